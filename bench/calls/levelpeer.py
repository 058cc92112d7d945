# The peer of a list through davaro-calc fill-level: one Python process that reads one volume a
# line and solves each level of the default horizontal vessel (D 2600, L 8630, elliptical heads of
# a quarter of D) by bisection on the closed-form volume, printing one level a line.
import math
import sys

R = 1.3
L = 8.63
H = 0.65


def volume(h):
    segment = R * R * math.acos((R - h) / R) - (R - h) * math.sqrt(2 * R * h - h * h)
    heads = math.pi * H * h * h * (3 * R - h) / (3 * R)
    return segment * L + heads


def level(v):
    lo, hi = 0.0, 2 * R
    for _ in range(60):
        mid = (lo + hi) / 2
        if volume(mid) < v:
            lo = mid
        else:
            hi = mid
    return lo * 1000


out = []
for line in sys.stdin:
    line = line.strip()
    if line:
        out.append("level=%.2f" % level(float(line)))
sys.stdout.write("\n".join(out) + "\n")
