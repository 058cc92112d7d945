#!/usr/bin/python3
# davaro2000 - engineering calculator for process plant design.
# Writes the computed cases of register.csv: the independent computations (numerical integration,
# geometry identities) and the peer cases from python3-fluids. The other cases of the register
# (worked examples, published and table values) are kept as they are. Nothing here reads the
# program or its output: every expected value is computed below from the geometry alone.
#
#     verification/generate.py            rewrites register.csv beside this file
#     verification/generate.py --check    exit 1 when register.csv is not what it would write
import csv
import io
import math
import os
import sys

import fluids
from fluids.geometry import TANK

HERE = os.path.dirname(os.path.abspath(__file__))
REGISTER = os.path.join(HERE, "register.csv")
COLUMNS = ["id", "page", "command", "inputs", "output", "expected", "tolerance", "agreement", "kind", "source"]
GENERATED = ("independent", "peer")
PAGE_ORDER = ["parts", "pad", "head", "fill", "flange", "manhole", "support", "standards", "roof", "stairway", "sphere"]

# The program computes with pi = 3.141593 in most places: 1.1e-7 of a value above the true pi.
PI_SHARE = 2e-7


def simpson(f, a, b, n=4000):
    h = (b - a) / n
    s = f(a) + f(b)
    for i in range(1, n):
        s += f(a + i * h) * (4 if i % 2 else 2)
    return s * h / 3


def printed(value, decimals):
    """Tolerance of a figure printed with that many decimals: half its last unit and pi's share."""
    return 0.5 * 10.0 ** -decimals + PI_SHARE * abs(value)


def sig6(value):
    """Tolerance of a figure printed with six significant digits."""
    exponent = math.floor(math.log10(abs(value)))
    return 0.5 * 10.0 ** (exponent - 5) + PI_SHARE * abs(value)


def cylinder_share(cylinder):
    """The gauging list computes the cylinder's share with pi = 3.141593 (asin(a) / pi near -1/2 at the
    lowest levels): it can lie up to 1e-7 of the cylinder's volume above the true share."""
    return 1e-7 * cylinder


def num(value):
    return f"{value:.9g}"


def case(id, page, command, inputs, output, expected, tolerance, source, agreement="tolerance", kind="independent"):
    return {"id": id, "page": page, "command": command, "inputs": inputs, "output": output,
            "expected": num(expected) if isinstance(expected, float) else str(expected),
            "tolerance": "" if tolerance is None else f"{tolerance:.3g}",
            "agreement": agreement if tolerance is not None else "exact", "kind": kind, "source": source}


# --- parts -----------------------------------------------------------------------------------------

def parts_cases():
    rows = []
    steel = 7850.0
    for D, t, L in [(45, 4, 1000), (159, 7, 6000), (480, 11, 6000)]:
        ring = math.pi / 4 * (D * D - (D - 2 * t) ** 2)  # mm2
        weight = ring * L * 1e-9 * steel
        bore = math.pi / 4 * (D - 2 * t) ** 2 * L * 1e-9
        inputs = f"D={D} t={t} L={L}"
        rows.append(case(f"parts-pipe-ring-{D}x{t}", "parts", "pipe", inputs, "weight", weight,
                         printed(weight, 2) + 3e-6 * weight,
                         "steel ring pi/4 (D2 - d2) times L times 7850 kg/m3 (the program's 3.1416 adds 2.3e-6)"))
        rows.append(case(f"parts-pipe-bore-{D}x{t}", "parts", "pipe", inputs, "volume", bore,
                         printed(bore, 3) + 3e-6 * bore, "bore pi/4 d2 L"))
    for D1, D2, Lr, tr in [(300, 200, 300, 4), (1000, 500, 800, 8), (2000, 600, 1500, 12)]:
        R1, R2, h = D1 / 2000, D2 / 2000, Lr / 1000
        slant = math.hypot(R1 - R2, h)
        r = lambda s: R1 + (R2 - R1) * s
        volume = simpson(lambda s: math.pi * r(s) ** 2 * h, 0, 1)
        area = simpson(lambda s: 2 * math.pi * r(s) * slant, 0, 1)
        weight = area * tr / 1000 * 7850
        inputs = f"D1={D1} D2={D2} Lr={Lr} tr={tr}"
        rows.append(case(f"parts-reducer-weight-{D1}-{D2}", "parts", "reducer", inputs, "weight", weight,
                         printed(weight, 2), "cone surface integrated along the slant, times tr and 7850 kg/m3"))
        rows.append(case(f"parts-reducer-volume-{D1}-{D2}", "parts", "reducer", inputs, "volume", volume,
                         printed(volume, 2), "cone volume integrated along the axis"))
    # Thickness s from the hoop stress on the mean diameter, p (Di + s) / (2 s) = sigma phi, solved by
    # bisection; the 2:1 head from its own equation p Di / (2 s) + p / 4 = sigma phi.
    for p, phi, sigma, D, t in [(1.6, 0.85, 170, 1000, 10), (2.5, 1.0, 133, 2000, 16), (0.6, 0.85, 113, 3000, 12)]:
        Di = D - 2 * t
        shell = bisect(lambda s: p * (Di + s) / (2 * s) - sigma * phi, 1e-6, Di)
        head = bisect(lambda s: p * Di / (2 * s) + p / 4 - sigma * phi, 1e-6, Di)
        inputs = f"p={p} phi={phi} sigma={sigma} D={D} t={t}"
        rows.append(case(f"parts-wall-shell-{p}MPa-{D}", "parts", "wall", inputs, "shell", shell, printed(shell, 3),
                         "hoop stress p (Di + s) / 2s equal to the allowed stress, solved by bisection"))
        rows.append(case(f"parts-wall-head-{p}MPa-{D}", "parts", "wall", inputs, "head", head, printed(head, 3),
                         "2:1 elliptical head p Di / 2s + p/4 equal to the allowed stress, solved by bisection"))
    return rows


def bisect(f, lo, hi):
    flo = f(lo)
    for _ in range(200):
        mid = (lo + hi) / 2
        if (f(mid) > 0) == (flo > 0):
            lo, flo = mid, f(mid)
        else:
            hi = mid
    return (lo + hi) / 2


# --- pad: insertion depth ---------------------------------------------------------------------------

def pad_cases():
    rows = []
    # The wall's height above the nozzle's first contact, across the nozzle's end: a cylinder of radius
    # R is y = sqrt(R2 - x2); a 2:1 head's meridian y = sqrt(R2 - x2) / 2.
    for Di, d, e in [(1000, 219, 0), (1000, 219, 200), (2400, 457, 600), (600, 89, 150)]:
        R = Di / 2
        wall = lambda x: math.sqrt(R * R - x * x)
        if e == 0:
            depth = wall(0) - wall(d / 2)
            rows.append(case(f"pad-insertion-shell-{Di}-{d}", "pad", "insertion", f"case=0 Di={Di} d={d}", "depth",
                             depth, printed(depth, 6) + 1e-9, "cylinder height difference across the nozzle"))
            rows.append(case(f"pad-insertion-head-{Di}-{d}", "pad", "insertion", f"case=2 Di={Di} d={d}", "depth",
                             depth / 2, printed(depth / 2, 6) + 1e-9, "2:1 head meridian across the nozzle"))
        else:
            depth = wall(e - d / 2) - wall(e + d / 2)
            rows.append(case(f"pad-insertion-eccentric-shell-{Di}-{d}-{e}", "pad", "insertion",
                             f"case=1 Di={Di} d={d} e={e}", "depth", depth, printed(depth, 6) + 1e-9,
                             "cylinder height difference between the nozzle's two sides"))
            rows.append(case(f"pad-insertion-eccentric-head-{Di}-{d}-{e}", "pad", "insertion",
                             f"case=3 Di={Di} d={d} e={e}", "depth", depth / 2, printed(depth / 2, 6) + 1e-9,
                             "2:1 head meridian between the nozzle's two sides"))
    return rows


# --- head ------------------------------------------------------------------------------------------

def offset_meridian(a, b, t):
    """Volume (from the equator plane up) and area of the surface of revolution of the ellipse
    (a cos u, b sin u) moved by t along its outward normal, by integration along u."""
    def point(u):
        w = math.hypot(b * math.cos(u), a * math.sin(u))
        return a * math.cos(u) + t * b * math.cos(u) / w, b * math.sin(u) + t * a * math.sin(u) / w

    def derivative(u, k=1e-6):
        (x1, y1), (x2, y2) = point(u - k), point(u + k)
        return (x2 - x1) / (2 * k), (y2 - y1) / (2 * k)

    def vol(u):
        x, _ = point(u)
        return math.pi * x * x * derivative(u)[1]

    def area(u):
        x, _ = point(u)
        dx, dy = derivative(u)
        return 2 * math.pi * x * math.hypot(dx, dy)

    k = 1e-6
    return simpson(vol, k, math.pi / 2 - k, 4000), simpson(area, k, math.pi / 2 - k, 4000)


def head_cases():
    rows = []
    rho = 7850.0
    src = "2:1 head: the meridian ellipse and its parallel at the plate thickness, volume and area integrated"
    for DN, t in [(300, 4), (1000, 10), (2000, 16), (3000, 20)]:
        a, b = DN / 2000, DN / 4000
        h = (25 if DN <= 2000 else 40) / 1000
        v0, a0 = offset_meridian(a, b, 0)
        vt, _ = offset_meridian(a, b, t / 1000)
        volume = v0 + math.pi * a * a * h
        area = a0 + 2 * math.pi * a * h
        mass = rho * (vt - v0 + math.pi * ((a + t / 1000) ** 2 - a * a) * h)
        inputs = f"DN={DN} thickness={t}"
        depth = DN / 4 + h * 1000
        rows.append(case(f"head-eha-depth-{DN}", "head", "head", inputs, "depth", depth, printed(depth, 0),
                         "Di/4 plus the straight flange (25 mm to DN 2000, 40 mm above)"))
        rows.append(case(f"head-eha-volume-{DN}", "head", "head", inputs, "volume", volume, printed(volume, 4), src))
        rows.append(case(f"head-eha-area-{DN}", "head", "head", inputs, "area", area, printed(area, 4), src))
        rows.append(case(f"head-eha-weight-{DN}x{t}", "head", "head", inputs, "weight", mass, printed(mass, 1),
                         src + ", times 7850 kg/m3"))
    for DN, t in [(159, 8), (273, 10), (426, 12)]:
        a, b = DN / 2000, DN / 4000
        h = 0.025
        v0, _ = offset_meridian(a, b, 0)
        vi, ai = offset_meridian(a, b, -t / 1000)
        ri = a - t / 1000
        volume = vi + math.pi * ri * ri * h
        area = ai + 2 * math.pi * ri * h
        mass = rho * (v0 - vi + math.pi * (a * a - ri * ri) * h)
        inputs = f"DN={DN} thickness={t}"
        osrc = "2:1 head on its outside diameter: the inner surface is the parallel at the plate thickness, integrated"
        rows.append(case(f"head-ehb-volume-{DN}x{t}", "head", "head", inputs, "volume", volume, printed(volume, 5),
                         osrc))
        rows.append(case(f"head-ehb-area-{DN}x{t}", "head", "head", inputs, "area", area, printed(area, 4), osrc))
        rows.append(case(f"head-ehb-weight-{DN}x{t}", "head", "head", inputs, "weight", mass, printed(mass, 2),
                         osrc + ", times 7850 kg/m3"))
    # ft.lib carries the same heads in the older edition's layout.
    for DN, t in [(1000, 8), (2400, 14)]:
        a, b = DN / 2000, DN / 4000
        h = (25 if DN <= 2000 else 40) / 1000
        v0, a0 = offset_meridian(a, b, 0)
        vt, _ = offset_meridian(a, b, t / 1000)
        mass = rho * (vt - v0 + math.pi * ((a + t / 1000) ** 2 - a * a) * h)
        volume = v0 + math.pi * a * a * h
        inputs = f"mode=file DN={DN} thickness={t}"
        rows.append(case(f"head-ftlib-weight-{DN}x{t}", "head", "head", inputs, "weight", mass, printed(mass, 1),
                         src + ", times 7850 kg/m3 (ft.lib)"))
        rows.append(case(f"head-ftlib-volume-{DN}", "head", "head", inputs, "volume", volume, printed(volume, 4),
                         src + " (ft.lib)"))
    return rows


# --- fill ------------------------------------------------------------------------------------------

def horizontal_volume(D, L, elliptical, h):
    """Liquid volume (m3) up to level h by integrating horizontal slices: the shell's slice is L times
    the circle's chord, the heads' (together a sphere, halved for 2:1 heads) a disc."""
    r = D / 2
    end = math.acos(1 - h / r)
    shell = simpson(lambda u: L * 2 * r * r * math.sin(u) ** 2, 0, end)
    heads = simpson(lambda u: math.pi * (r * math.sin(u)) ** 2 * r * math.sin(u), 0, end)
    return (shell + heads / (2 if elliptical else 1)) * 1e-9


def fill_cases():
    rows = []
    for heads in ("elliptical", "hemispherical"):
        for level in (10, 650, 1300, 1950, 2590):
            v = horizontal_volume(2600, 8630, heads == "elliptical", level)
            tol = sig6(v) + cylinder_share(math.pi * 2600 ** 2 / 4 * 8630 * 1e-9)
            rows.append(case(f"fill-integrated-{heads}-{level}", "fill", "fill", f"heads={heads}", f"row:{level}:2", v,
                             tol, "horizontal slices integrated over the level (Simpson, 4000 intervals)"))
    for level in (10, 650, 1300, 2600):
        r = 1300
        v = simpson(lambda y: math.pi * (r * r - (y - r) ** 2), 0, level) * 1e-9
        rows.append(case(f"fill-integrated-sphere-{level}", "fill", "fill", "vessel=1", f"row:{level}:2", v,
                         printed(v, 3), "horizontal discs integrated over the level (Simpson)"))
    return rows


def peer_cases():
    rows = []
    version = fluids.__version__
    for D, L in [(500, 1500), (1200, 4000), (2600, 8630), (5000, 20000)]:
        for heads, side, depth in [("elliptical", "ellipsoidal", D / 4), ("hemispherical", "spherical", D / 2)]:
            tank = TANK(D=D / 1000, L=L / 1000, horizontal=True, sideA=side, sideB=side,
                        sideA_a=depth / 1000, sideB_a=depth / 1000)
            cylinder = math.pi * D * D / 4 * L * 1e-9
            for level in sorted({1, D // 10, D // 4, D // 2, 3 * D // 4, D - 1, D}):
                v = tank.V_from_h(level / 1000)
                src = (f"python3-fluids {version}: TANK(D={D / 1000:g}, L={L / 1000:g}, horizontal=True, "
                       f"sideA=sideB='{side}', sideA_a=sideB_a={depth / 1000:g}).V_from_h({level / 1000:g})")
                x = level / D
                share = math.asin(2 * x - 1) / math.pi + math.sqrt((1 - x) * x) * 2 * (2 * x - 1) / math.pi + 0.5
                inputs = f"D={D} L={L} step=1 heads={heads}"
                if share < 0.00001:
                    # The list zeroes a cylinder share below 0.00001: it shows the heads' liquid alone,
                    # which is fluids' total less the liquid of the same vessel without heads.
                    bare = TANK(D=D / 1000, L=L / 1000, horizontal=True).V_from_h(level / 1000)
                    heads_only = v - bare
                    rows.append(case(f"fill-peer-{heads}-{D}-{level}", "fill", "fill", inputs, f"row:{level}:2",
                                     heads_only, sig6(heads_only),
                                     src + f" less TANK(D={D / 1000:g}, L={L / 1000:g}, horizontal=True)"
                                     f".V_from_h({level / 1000:g}) ({bare:.4g} m3): the list zeroes the cylinder's "
                                     f"share below 0.00001 (here {share:.2g}) and shows the heads' liquid alone",
                                     agreement="known", kind="peer"))
                else:
                    rows.append(case(f"fill-peer-{heads}-{D}-{level}", "fill", "fill", inputs, f"row:{level}:2", v,
                                     sig6(v) + cylinder_share(cylinder), src, kind="peer"))
    for D in (500, 1200, 2600, 5000):
        tank = TANK(D=D / 1000, L=0, horizontal=False, sideA="spherical", sideB="spherical",
                    sideA_a=D / 2000, sideB_a=D / 2000)
        for level in sorted({1, D // 4, D // 2, 3 * D // 4, D}):
            v = tank.V_from_h(level / 1000)
            src = (f"python3-fluids {version}: TANK(D={D / 1000:g}, L=0, horizontal=False, sideA=sideB='spherical', "
                   f"sideA_a=sideB_a={D / 2000:g}).V_from_h({level / 1000:g})")
            rows.append(case(f"fill-peer-sphere-{D}-{level}", "fill", "fill", f"vessel=1 D={D} step=1",
                             f"row:{level}:2", v, printed(v, 3), src, kind="peer"))
    return rows


# --- roof ------------------------------------------------------------------------------------------

def roof_cases():
    rows = []
    for Rn, D, D2, a, n, t in [(9000, 8000, 1400, 20, 16, 5.5), (12000, 10000, 1600, 30, 20, 6)]:
        inputs = f"Rn={Rn} D={D} D2={D2} a={a} n={n} t={t}"
        edge = (D - 2 * a) / 2
        hole = D2 / 2
        z = lambda r: math.sqrt(Rn * Rn - r * r)
        # Meridian length between the hole and the edge, integrated along the radius.
        meridian = simpson(lambda r: math.sqrt(1 + (r / z(r)) ** 2), hole, edge)
        rows.append(case(f"roof-meridian-{Rn}-{D}", "roof", "roof", inputs, "after:展开长度L1=", meridian,
                         printed(meridian, 1), "meridian of the dome from the hole to the edge, integrated"))
        # Development radii: the tangent at the meridian point meets the axis; its length to there.
        for name, r, label in [("edge", edge, "after:大头展开半径R1="), ("hole", hole, "after:小头展开半径R2=")]:
            apex = z(r) + r * r / z(r)
            slant = math.hypot(r, apex - z(r))
            rows.append(case(f"roof-cone-slant-{name}-{Rn}-{D}", "roof", "roof", inputs, label, slant,
                             printed(slant, 1), "slant of the cone tangent to the dome, from the point to its apex"))
        height = Rn - z(edge) + t
        rows.append(case(f"roof-height-{Rn}-{D}", "roof", "roof", inputs, "after:罐顶高度H=", height,
                         printed(height, 0), "sagitta of the dome at the edge plus the plate"))
    return rows


# --- stairway --------------------------------------------------------------------------------------

def stairway_cases():
    rows = []
    for H1, Ro, R, h, A, R1, B in [(7016, 2600, 6240, 566, 45, 2806, 706), (12000, 5000, 12000, 800, 40, 5200, 800)]:
        l = 800
        inputs = f"H1={H1} Ro={Ro} R={R} h={h} A={A} R1={R1} B={B} l={l}"
        top = math.sqrt(R * R - (Ro - l) ** 2) + h - R
        hp = top + H1
        treads = int(hp // 250)
        while hp - 250 * treads >= 350:
            treads += 1
        while hp - 250 * treads < 100:
            treads -= 1
        rise = 250 * treads + 50
        a = math.radians(A)
        turn = rise / math.tan(a) / R1  # the inner stringer's wrap, radians

        def helix(radius, pieces=20000):
            # The helix of that radius rising by rise over turn, as the sum of its chords.
            total = 0.0
            px, py, pz = radius, 0.0, 0.0
            for k in range(1, pieces + 1):
                u = turn * k / pieces
                x, y, zz = radius * math.cos(u), radius * math.sin(u), rise * k / pieces
                total += math.dist((px, py, pz), (x, y, zz))
                px, py, pz = x, y, zz
            return total

        inner, outer = helix(R1), helix(R1 + B)
        src = "helix of the stringer's radius through the rise, length as the sum of 20000 chords"
        rows.append(case(f"stairway-inner-helix-{H1}", "stairway", "stairway", inputs, "after:内侧板展开长度:",
                         inner, printed(inner, 0) + 1e-6 * inner, src))
        rows.append(case(f"stairway-outer-helix-{H1}", "stairway", "stairway", inputs, "after:外侧板展开长度:",
                         outer, printed(outer, 0) + 1e-6 * outer, src + " (radius R1 + B)"))
        wrap = math.degrees(turn)
        rows.append(case(f"stairway-wrap-{H1}", "stairway", "stairway", inputs, "after:盘梯包角:", wrap,
                         printed(wrap, 2), "the inner helix's horizontal run over its radius, in degrees"))
    return rows


# --- sphere ----------------------------------------------------------------------------------------

def sphere_cases():
    rows = []
    for D in (12300, 15700):
        v = math.pi / 6 * (D / 1000) ** 3
        rows.append(case(f"sphere-volume-{D}", "sphere", "sphere", f"scheme=1 D={D}", "after:V=", v, printed(v, 3),
                         "pi D3 / 6"))
    # Each petal edge is an arc of a great circle with its chord: both lie on the sphere, so the
    # radius they imply, c = 2 R sin(s / 2R), is the sphere's own.
    pairs = {
        "scheme=1": [("A1=", "C1="), ("A2=", "C2="), ("BA=", "BC=")],
        "scheme=0 belts=5 N=20 angles=0,22,38,60": [("A=", "C="), ("A=@2", "C=@2"), ("A=@3", "C=@3")],
        "scheme=2 belts=30 N=24": [("A3=", "C3=")],
    }
    for inputs, labels in pairs.items():
        scheme = inputs.split()[0].split("=")[1]
        for arc, chord in labels:
            name = arc.replace("=", "").replace("@", "-")
            rows.append(case(f"sphere-arc-chord-{scheme}-{name}", "sphere", "sphere", f"{inputs} D=12300",
                             f"radius:{arc}:{chord}", 6150.0, 1.0,
                             "an arc and its chord on the sphere give its radius, c = 2 R sin(s/2R); R = D/2"))
    return rows


def main():
    with open(REGISTER, newline="", encoding="utf-8") as f:
        kept = [row for row in csv.DictReader(f) if row["kind"] not in GENERATED]
    made = (parts_cases() + pad_cases() + head_cases() + fill_cases() + peer_cases() + roof_cases()
            + stairway_cases() + sphere_cases())
    rows = sorted(kept + made, key=lambda row: PAGE_ORDER.index(row["page"]))
    text = io.StringIO()
    writer = csv.DictWriter(text, fieldnames=COLUMNS, lineterminator="\n")
    writer.writeheader()
    writer.writerows(rows)
    if "--check" in sys.argv:
        with open(REGISTER, encoding="utf-8", newline="") as f:
            if f.read() != text.getvalue():
                print("register.csv is not what generate.py writes: run verification/generate.py", file=sys.stderr)
                sys.exit(1)
        return
    with open(REGISTER, "w", encoding="utf-8", newline="") as f:
        f.write(text.getvalue())


if __name__ == "__main__":
    main()
