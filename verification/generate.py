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
COLUMNS = ["id", "page", "command", "inputs", "output", "expected", "tolerance", "agreement", "kind", "source",
           "notes"]
GENERATED = ("independent", "peer")
PAGE_ORDER = ["parts", "pad", "head", "fill", "flange", "manhole", "support", "standards", "roof", "stairway", "sphere"]

# Where the program computes with its stored pi = 3.141593 (1.1e-7 of a value above the true pi),
# a figure may lie up to 2e-7 of its value from the true one: allowed only where pi enters, with PI.
PI_SHARE = 2e-7


def simpson(f, a, b, n=4000):
    h = (b - a) / n
    s = f(a) + f(b)
    for i in range(1, n):
        s += f(a + i * h) * (4 if i % 2 else 2)
    return s * h / 3


def printed(value, decimals, pi=False):
    """Tolerance of a figure printed with that many decimals: half its last unit, and pi's share where
    the figure is computed with the stored pi."""
    return 0.5 * 10.0 ** -decimals + (PI_SHARE * abs(value) if pi else 0.0)


def sig6(value, pi=False):
    """Tolerance of a figure printed with six significant digits (and pi's share, as printed)."""
    exponent = math.floor(math.log10(abs(value)))
    return 0.5 * 10.0 ** (exponent - 5) + (PI_SHARE * abs(value) if pi else 0.0)


def cylinder_share(cylinder):
    """The gauging list computes the cylinder's share with pi = 3.141593 (asin(a) / pi near -1/2 at the
    lowest levels): it can lie up to 1e-7 of the cylinder's volume above the true share."""
    return 1e-7 * cylinder


PI = "and 2e-7 of the value: computed with the stored pi = 3.141593, 1.1e-7 above pi"
PIPE_PI = "and 3e-6 of the value: the pipe weight computes with pi = 3.1416, 2.3e-6 above pi"
ROOTS = "and 1e-9 mm: the depth is the difference of two square roots near R, rounded in the last bits"
CYLINDER = ("and 1e-7 of the cylinder's volume: the list's stored pi in asin(a) / pi moves the cylinder's share "
            "by up to that, which matters at the lowest levels")


def num(value):
    return f"{value:.9g}"


def case(id, page, command, inputs, output, expected, tolerance, source, agreement="tolerance", kind="independent",
         notes="", pi=False):
    """A row of the register. A tolerance wider than the printed digits allow (davaro-calc verify
    refuses it otherwise) needs its reason in notes; pi: the figure takes pi's share (PI)."""
    if pi:
        notes = PI if not notes else notes + "; " + PI
    return {"id": id, "page": page, "command": command, "inputs": inputs, "output": output,
            "expected": num(expected) if isinstance(expected, float) else str(expected),
            "tolerance": "" if tolerance is None else f"{tolerance:.6g}",
            "agreement": agreement if tolerance is not None else "exact", "kind": kind, "source": source,
            "notes": notes}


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
                         "steel ring pi/4 (D2 - d2) times L times 7850 kg/m3", notes=PIPE_PI))
        rows.append(case(f"parts-pipe-bore-{D}x{t}", "parts", "pipe", inputs, "volume", bore,
                         printed(bore, 3) + 3e-6 * bore, "bore pi/4 d2 L", notes=PIPE_PI))
    for D1, D2, Lr, tr in [(300, 200, 300, 4), (1000, 500, 800, 8), (2000, 600, 1500, 12)]:
        R1, R2, h = D1 / 2000, D2 / 2000, Lr / 1000
        slant = math.hypot(R1 - R2, h)
        r = lambda s: R1 + (R2 - R1) * s
        volume = simpson(lambda s: math.pi * r(s) ** 2 * h, 0, 1)
        area = simpson(lambda s: 2 * math.pi * r(s) * slant, 0, 1)
        weight = area * tr / 1000 * 7850
        inputs = f"D1={D1} D2={D2} Lr={Lr} tr={tr}"
        rows.append(case(f"parts-reducer-weight-{D1}-{D2}", "parts", "reducer", inputs, "weight", weight,
                         printed(weight, 2, pi=True), "cone surface integrated along the slant, times tr and 7850 kg/m3",
                         pi=True))
        rows.append(case(f"parts-reducer-volume-{D1}-{D2}", "parts", "reducer", inputs, "volume", volume,
                         printed(volume, 2, pi=True), "cone volume integrated along the axis", pi=True))
    # Thickness s from the hoop stress on the mean diameter, p (Di + s) / (2 s) = sigma phi, solved by
    # bisection; the 2:1 head from its own equation p Di / (2 s) + p / 4 = sigma phi.
    # The last, a pressure near the allowed stress, weighs the head's p/4 enough to be seen.
    for p, phi, sigma, D, t in [(1.6, 0.85, 170, 1000, 10), (2.5, 1.0, 133, 2000, 16), (0.6, 0.85, 113, 3000, 12),
                                (40, 1.0, 100, 2000, 20)]:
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
                             depth, printed(depth, 6) + 1e-9, "cylinder height difference across the nozzle", notes=ROOTS))
            rows.append(case(f"pad-insertion-head-{Di}-{d}", "pad", "insertion", f"case=2 Di={Di} d={d}", "depth",
                             depth / 2, printed(depth / 2, 6) + 1e-9, "2:1 head meridian across the nozzle", notes=ROOTS))
        else:
            depth = wall(e - d / 2) - wall(e + d / 2)
            rows.append(case(f"pad-insertion-eccentric-shell-{Di}-{d}-{e}", "pad", "insertion",
                             f"case=1 Di={Di} d={d} e={e}", "depth", depth, printed(depth, 6) + 1e-9,
                             "cylinder height difference between the nozzle's two sides", notes=ROOTS))
            rows.append(case(f"pad-insertion-eccentric-head-{Di}-{d}-{e}", "pad", "insertion",
                             f"case=3 Di={Di} d={d} e={e}", "depth", depth / 2, printed(depth / 2, 6) + 1e-9,
                             "2:1 head meridian between the nozzle's two sides", notes=ROOTS))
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
            tol = sig6(v, pi=True) + cylinder_share(math.pi * 2600 ** 2 / 4 * 8630 * 1e-9)
            rows.append(case(f"fill-integrated-{heads}-{level}", "fill", "fill", f"heads={heads}", f"row:{level}:2", v,
                             tol, "horizontal slices integrated over the level (Simpson, 4000 intervals)",
                             notes=CYLINDER, pi=True))
    # The sphere's list prints volumes to 0.001 m3: at 10 mm (0.0004 m3) any small figure would pass,
    # so the lowest level checked is a tenth of the diameter.
    for level in (260, 650, 1300, 2600):
        r = 1300
        v = simpson(lambda y: math.pi * (r * r - (y - r) ** 2), 0, level) * 1e-9
        rows.append(case(f"fill-integrated-sphere-{level}", "fill", "fill", "vessel=1", f"row:{level}:2", v,
                         printed(v, 3, pi=True), "horizontal discs integrated over the level (Simpson)", pi=True))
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
                                     heads_only, sig6(heads_only, pi=True),
                                     src + f" less TANK(D={D / 1000:g}, L={L / 1000:g}, horizontal=True)"
                                     f".V_from_h({level / 1000:g}) ({bare:.4g} m3): the list zeroes the cylinder's "
                                     f"share below 0.00001 (here {share:.2g}) and shows the heads' liquid alone",
                                     agreement="known", kind="peer", pi=True))
                else:
                    rows.append(case(f"fill-peer-{heads}-{D}-{level}", "fill", "fill", inputs, f"row:{level}:2", v,
                                     sig6(v, pi=True) + cylinder_share(cylinder), src, kind="peer", notes=CYLINDER,
                                     pi=True))
    for D in (500, 1200, 2600, 5000):
        tank = TANK(D=D / 1000, L=0, horizontal=False, sideA="spherical", sideB="spherical",
                    sideA_a=D / 2000, sideB_a=D / 2000)
        # Not the lowest levels: the list's 0.001 m3 would let any figure near zero pass there.
        for level in sorted({D // 10, D // 4, D // 2, 3 * D // 4, D}):
            v = tank.V_from_h(level / 1000)
            src = (f"python3-fluids {version}: TANK(D={D / 1000:g}, L=0, horizontal=False, sideA=sideB='spherical', "
                   f"sideA_a=sideB_a={D / 2000:g}).V_from_h({level / 1000:g})")
            rows.append(case(f"fill-peer-sphere-{D}-{level}", "fill", "fill", f"vessel=1 D={D} step=1",
                             f"row:{level}:2", v, printed(v, 3, pi=True), src, kind="peer", pi=True))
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
                         inner, printed(inner, 0, pi=True), src, pi=True))
        rows.append(case(f"stairway-outer-helix-{H1}", "stairway", "stairway", inputs, "after:外侧板展开长度:",
                         outer, printed(outer, 0, pi=True), src + " (radius R1 + B)", pi=True))
        wrap = math.degrees(turn)
        rows.append(case(f"stairway-wrap-{H1}", "stairway", "stairway", inputs, "after:盘梯包角:", wrap,
                         printed(wrap, 2, pi=True), "the inner helix's horizontal run over its radius, in degrees",
                         pi=True))
    return rows


# --- sphere ----------------------------------------------------------------------------------------

def sphere_cases():
    rows = []
    for D in (12300, 15700):
        v = math.pi / 6 * (D / 1000) ** 3
        rows.append(case(f"sphere-volume-{D}", "sphere", "sphere", f"scheme=1 D={D}", "after:V=", v, printed(v, 3, pi=True),
                         "pi D3 / 6", pi=True))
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
                             "an arc and its chord on the sphere give its radius, c = 2 R sin(s/2R); R = D/2",
                             notes="the radius from an arc and a chord each printed to 0.001 mm: their rounding "
                                   "moves it by up to about 1 mm"))
    return rows


# --- roof: plates, weights and loads ---------------------------------------------------------------

RIBS = {"E": 192000, "te": 4.5, "h1": 40, "b1": 8, "S1": 1400, "h2": 40, "b2": 8, "S2": 1620}


def roof_formula_cases():
    """The page's development and weights for several roofs. The angles come from the points of the
    dome (edge and hole on the sphere), the plate from its development on the two tangent cones (the
    sector of the edge's cone less that of the hole's, each integrated over its area), the centre plate
    from its cap integrated along the meridian; the loads from the page's formulas for a ribbed dome,
    P = 1.15 Wo / (pi D2 / 4) + 1200 and [P] = 0.1 E (tm / Rn)2 sqrt(te / tm), evaluated here."""
    rows = []
    roofs = [(9000, 8000, 1400, 20, 16, 5.5, 40), (12000, 10000, 1600, 30, 20, 6, 40),
             (30000, 40000, 6000, 50, 48, 12, 60), (6000, 5000, 1000, 20, 12, 100, 40)]
    for Rn, D, D2, a, n, t, s in roofs:
        inputs = f"Rn={Rn} D={D} D2={D2} a={a} n={n} t={t} s={s}"
        name = f"{Rn}-{D}-{t}"
        edge, hole = (D - 2 * a) / 2, D2 / 2
        theta1 = math.atan2(edge, math.sqrt(Rn * Rn - edge * edge))
        theta2 = math.atan2(hole, math.sqrt(Rn * Rn - hole * hole))
        AB = 2 * math.pi * edge / n + s
        CD = 2 * math.pi * hole / n + s
        R1, R2 = Rn * math.tan(theta1), Rn * math.tan(theta2)
        # A sector of radius R and arc length L, as the integral of its circles' arcs r (L / R) dr.
        sector = lambda R, L: simpson(lambda r: r * L / R, 0, R, 200)
        area = sector(R1, AB) - sector(R2, CD)  # mm2
        surface = (simpson(lambda u: 2 * math.pi * Rn * math.sin(u) * Rn, theta2, theta1) / n
                   + s * Rn * (theta1 - theta2))
        plate = area * t * 7850e-9
        # The centre plate: a cap of radius Rn + t around the axis out to the arc D2/2 + s, its zone taken
        # on Rn: the page's cap integrated along the meridian.
        reach = (hole + s) / (Rn + t)
        centre = simpson(lambda u: 2 * math.pi * (Rn + t) * math.sin(u) * Rn, 0, reach) * t * 7850e-9
        roof = n * plate + centre
        src = (f"the page's development: sector of the edge's tangent cone (R1, AB) less the hole's (R2, CD), "
               f"integrated, times t and 7850 kg/m3 (the dome's own surface per plate is "
               f"{(1 - surface / area) * 100:.1f}% smaller: the page weighs the development)")
        rows.append(case(f"roof-plate-weight-{name}", "roof", "roof", inputs, "after:单重W=", plate,
                         printed(plate, 1, pi=True), src, pi=True))
        rows.append(case(f"roof-plates-weight-{name}", "roof", "roof", inputs, "after:总重", n * plate,
                         printed(n * plate, 1, pi=True), src + f", {n} plates", pi=True))
        rows.append(case(f"roof-centre-weight-{name}", "roof", "roof", inputs, "after:中心顶板重m=", centre,
                         printed(centre, 1, pi=True), "the centre plate's cap integrated along the meridian, times t "
                         "and 7850 kg/m3", pi=True))
        rows.append(case(f"roof-weight-{name}", "roof", "roof", inputs, "after:Wo=", roof, printed(roof, 1, pi=True),
                         "the plates and the centre plate, as integrated above", pi=True))
        # The edge angle, cut to whole seconds; the case is kept only away from a whole second, where
        # pi's share (1.1e-7 of the angle) cannot move it.
        seconds = math.degrees(theta1) * 3600
        if 0.02 < seconds % 1 < 0.98:
            whole = int(seconds)
            rows.append(case(f"roof-edge-angle-{name}", "roof", "roof", inputs, "after:顶板夹角φo=",
                             f"{whole // 3600}度{whole // 60 % 60}分{whole % 60}秒", None,
                             f"the edge point's angle from the axis, atan2(edge, height above the centre), "
                             f"{seconds:.3f} seconds in all"))
        P = 1.15 * roof / (math.pi * D * D / 4 * 1e-6) + 1200
        rows.append(case(f"roof-load-{name}", "roof", "roof", inputs + " check=1", "after:P=", P, printed(P, 1, pi=True),
                         "design load: 1.15 times the roof's weight over the tank's plan area, plus 1200 Pa", pi=True))
    for ribs in [dict(RIBS), dict(RIBS, E=206000, te=5, h1=60, b1=10, S1=1200, h2=50, b2=8, S2=1500)]:
        for Rn, e1, e2 in [(9000, 1.5223, 1.4253), (15000, 2.0, 1.2)]:
            te = ribs["te"]

            def inertia(h, b, S, e):
                # Twelve times the second moment per unit width about the centroid: the plate and the
                # rib strip about the plate's mid-plane, less the area times e2.
                k = b * h / te / S + 1
                return (te ** 3 / 12 + (h * b / S) * (h * h / 3 + h * te / 2 + te * te / 4) - k * te * e * e) * 12

            J1 = inertia(ribs["h1"], ribs["b1"], ribs["S1"], e1)
            J2 = inertia(ribs["h2"], ribs["b2"], ribs["S2"], e2)
            tm = ((2 * te ** 3 + J1 + J2) / 4) ** (1 / 3)
            allowed = 0.1 * ribs["E"] * (tm / Rn) ** 2 * math.sqrt(te / tm) * 1e6
            words = " ".join(f"{k}={v}" for k, v in ribs.items())
            inputs = f"Rn={Rn} check=1 {words} e1={e1} e2={e2}"
            rows.append(case(f"roof-allowed-{Rn}-{ribs['E']}-{ribs['h1']}", "roof", "roof", inputs, "after:[P]=",
                             allowed, printed(allowed, 1),
                             "allowable load of a ribbed dome, 0.1 E (tm/Rn)2 sqrt(te/tm), tm the cube root of "
                             "the mean of the plate's and the two rib sections' twelve-fold moments"))
    return rows


# --- sphere: petal corners built in 3D --------------------------------------------------------------

def unit(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def on_sphere(R, colatitude, longitude):
    return (R * math.sin(colatitude) * math.cos(longitude), R * math.sin(colatitude) * math.sin(longitude),
            R * math.cos(colatitude))


def great_arc(R, p, q):
    """The arc between two points of the sphere along its great circle."""
    return R * math.atan2(math.dist((0, 0, 0), cross(p, q)), sum(a * b for a, b in zip(p, q)))


def meet(R, n1, n2):
    """The point of the upper hemisphere on both great circles with those plane normals."""
    d = unit(cross(n1, n2))
    return tuple(R * c * (1 if d[2] > 0 else -1) for c in d)


def sphere_point_cases():
    rows = []
    src = "corner points on the sphere in 3D"

    def add(id, inputs, label, value, how):
        rows.append(case(id, "sphere", "sphere", inputs, f"after:{label}", value, printed(value, 3, pi=True),
                         f"{src}: {how}", pi=True))

    # Soccer-ball and mixed: a cube face centred on the pole, its edges the great circles tilted 3b/2
    # from the pole, the strips' sides those tilted b/2; the cap of the mixed scheme ends at the
    # colatitude 5b/2.
    layouts = [("scheme=1", 30, None, D) for D in (12300, 15700, 9000)]
    layouts += [(f"scheme=2 belts={b} N={N}", b, N, D) for b, N, D in [(30, 24, 12300), (25, 20, 15700), (33, 16, 9000)]]
    for inputs, b, N, D in layouts:
        inputs = f"{inputs} D={D}"
        tag = inputs.replace("scheme=", "s").replace(" belts=", "-b").replace(" N=", "-n").replace(" D=", "-")
        R = D / 2
        beta = math.radians(b)
        tilt = lambda axis, angle: (math.cos(angle), 0, -math.sin(angle)) if axis == "x" else \
            (0, math.cos(angle), -math.sin(angle))
        edge_x = tilt("x", 1.5 * beta)
        P1 = meet(R, edge_x, tilt("y", beta / 2))
        P1m = meet(R, edge_x, tilt("y", -beta / 2))
        P2 = meet(R, edge_x, tilt("y", 1.5 * beta))
        P2m = meet(R, edge_x, tilt("y", -1.5 * beta))
        Q2 = meet(R, tilt("x", -1.5 * beta), tilt("y", 1.5 * beta))
        inner_far = meet(R, tilt("x", -1.5 * beta), tilt("y", beta / 2))
        pole = (0, 0, R)
        centre_edge = meet(R, edge_x, (0, 1, 0))
        sizes = {
            "BA=": (great_arc(R, meet(R, (0, 1, 0), tilt("x", beta / 2)), meet(R, (0, 1, 0), tilt("x", -beta / 2))),
                    "arc across a strip at the face centre"),
            "BC=": (math.dist(meet(R, (0, 1, 0), tilt("x", beta / 2)), meet(R, (0, 1, 0), tilt("x", -beta / 2))),
                    "chord across a strip at the face centre"),
            "HA=": (2 * great_arc(R, pole, centre_edge), "arc along the face's centre line, edge to edge"),
            "HC=": (math.dist(centre_edge, meet(R, tilt("x", -1.5 * beta), (0, 1, 0))),
                    "chord along the face's centre line"),
            "C1=": (math.dist(P1, P1m), "chord of the middle strip's end, P1 to its mirror"),
            "A1=": (great_arc(R, P1, P1m), "arc of the middle strip's end on the face edge"),
            "RC1=": (math.dist(P1, meet(R, tilt("x", -1.5 * beta), tilt("y", beta / 2))),
                     "chord of the middle strip's side, P1 to the far edge"),
            "RA1=": (great_arc(R, P1, inner_far), "arc of the middle strip's side"),
            "DC1=": (math.dist(P1m, inner_far), "chord of the middle strip's diagonal"),
            "DA1=": (great_arc(R, P1m, inner_far), "arc of the middle strip's diagonal"),
            "C2=": (math.dist(P1, P2), "chord of a side strip's end, P1 to the face corner P2"),
            "A2=": (great_arc(R, P1, P2), "arc of a side strip's end"),
            "RC2=": (math.dist(P2, Q2), "chord of the face edge between two corners"),
            "RA2=": (great_arc(R, P2, Q2), "arc of the face edge between two corners"),
            "DC2=": (math.dist(P1, Q2), "chord of a side strip's diagonal"),
            "DA2=": (great_arc(R, P1, Q2), "arc of a side strip's diagonal"),
        }
        del P2m
        if N is not None:
            cap = 2.5 * beta
            P3 = on_sphere(R, cap, math.pi / 4)
            P3m = on_sphere(R, cap, 3 * math.pi / 4)
            top = on_sphere(R, cap, 0)
            top_next = on_sphere(R, cap, 2 * math.pi / N)
            bottom = on_sphere(R, math.pi - cap, 0)
            bottom_next = on_sphere(R, math.pi - cap, 2 * math.pi / N)
            ring = R * math.sin(cap)
            sizes.update({
                "C3=": (math.dist(P2, P3), "chord from the face corner P2 to the cap's edge P3 on the diagonal"),
                "A3=": (great_arc(R, P2, P3), "arc from P2 to P3"),
                "RC3=": (math.dist(P3, P3m), "chord of a quarter of the cap's edge"),
                "RA3=": (ring * math.pi / 2, "a quarter of the cap's edge, along its parallel"),
                "DC3=": (math.dist(P2, P3m), "chord from P2 to the next quarter's P3"),
                "DA3=": (great_arc(R, P2, P3m), "arc from P2 to the next quarter's P3"),
                "RC=": (math.dist(top, bottom), "chord of an equator petal's side, edge to edge of the belt"),
                "RA=": (great_arc(R, top, bottom), "arc of an equator petal's side"),
                "C=": (math.dist(top, top_next), "chord of an equator petal at the belt's edge"),
                "A=": (ring * 2 * math.pi / N, "arc of an equator petal along the belt's edge"),
                "OC=": (math.dist(on_sphere(R, math.pi / 2, 0), on_sphere(R, math.pi / 2, 2 * math.pi / N)),
                        "chord of an equator petal on the equator"),
                "OA=": (R * 2 * math.pi / N, "arc of an equator petal on the equator"),
                "DC=": (math.dist(top, bottom_next), "chord of an equator petal's diagonal"),
                "DA=": (great_arc(R, top, bottom_next), "arc of an equator petal's diagonal"),
            })
        for label, (value, how) in sizes.items():
            add(f"sphere-3d-{tag}-{label[:-1]}", inputs, label, value, how)

    # Orange-peel: belts between parallels, petals between meridians pi/N either side; a cap with a
    # middle plate is cut by the great circles tilted B(0) from the pole.
    for D, belts, layout, N, angles in [(12300, 5, 0, 20, (0, 22, 38, 60)), (15700, 4, 1, 16, (0, 25, 35, 30)),
                                        (12300, 5, 0, 18, (12, 22, 38, 60))]:
        inputs = f"scheme=0 D={D} belts={belts} layout={layout} N={N} angles={','.join(map(str, angles))}"
        tag = f"s0-{D}-{belts}-{layout}-{N}-{angles[0]}"
        R = D / 2
        alpha = [math.radians(a) for a in angles]
        m = belts - 1 if layout > 0 else (belts + 1) // 2
        cap_edge = on_sphere(R, alpha[1], 0), on_sphere(R, alpha[1], math.pi)
        add(f"sphere-3d-{tag}-cap-A", inputs, "A=", great_arc(R, *cap_edge), "arc across the cap through the pole")
        add(f"sphere-3d-{tag}-cap-C", inputs, "C=", math.dist(*cap_edge), "chord across the cap")
        if alpha[0]:
            z = R * math.cos(alpha[1])
            y = z * math.tan(alpha[0])  # on the great circle tilted B(0) from the pole, at the cap's edge
            x = math.sqrt(R * R - y * y - z * z)
            Q, Qx, Qy = (x, y, z), (-x, y, z), (x, -y, z)
            add(f"sphere-3d-{tag}-OC", inputs, "OC=", math.dist(Q, Qx), "chord of the middle plate's side")
            add(f"sphere-3d-{tag}-OA", inputs, "OA=", great_arc(R, Q, Qx), "arc of the middle plate's side")
            add(f"sphere-3d-{tag}-C1", inputs, "C1=", math.dist(Q, Qy), "chord of the middle plate's end")
            add(f"sphere-3d-{tag}-A1", inputs, "A1=", R * math.sin(alpha[1]) * 2 * math.atan2(y, x),
                "arc of the middle plate's end along the cap's edge")
            add(f"sphere-3d-{tag}-C0", inputs, "C0=", math.dist(meet(R, (0, math.cos(alpha[0]), -math.sin(alpha[0])),
                                                                        (1, 0, 0)),
                                                                   meet(R, (0, math.cos(alpha[0]), math.sin(alpha[0])),
                                                                        (1, 0, 0))),
                "chord across the middle plate through the pole")
        colatitude = alpha[1]
        for i in range(2, m + 1):
            upper, lower = colatitude, colatitude + alpha[i]
            half = math.pi / N
            ul, ur = on_sphere(R, upper, -half), on_sphere(R, upper, half)
            ll, lr = on_sphere(R, lower, -half), on_sphere(R, lower, half)
            pieces = {"A=": (great_arc(R, ur, lr), "arc of the petal's side"),
                      "C=": (math.dist(ur, lr), "chord of the petal's side"),
                      "RA=": (R * math.sin(upper) * 2 * half, "arc of the petal's upper edge along its parallel"),
                      "RC=": (math.dist(ul, ur), "chord of the petal's upper edge"),
                      "DA=": (great_arc(R, ul, lr), "arc of the petal's diagonal"),
                      "DC=": (math.dist(ul, lr), "chord of the petal's diagonal")}
            for label, (value, how) in pieces.items():
                # The cap's A= and C= come first; RA=, RC=, DA= and DC= only in the belts.
                occurrence = f"@{i}" if label in ("A=", "C=") else f"@{i - 1}"
                add(f"sphere-3d-{tag}-belt{i}-{label[:-1]}", inputs, label + occurrence, value, f"belt {i}: {how}")
            colatitude = lower
        eq = on_sphere(R, math.pi / 2, -math.pi / N), on_sphere(R, math.pi / 2, math.pi / N)
        add(f"sphere-3d-{tag}-AB", inputs, "*AB=", R * 2 * math.pi / N, "arc of a petal on the equator")
        add(f"sphere-3d-{tag}-CB", inputs, "*CB=", math.dist(*eq), "chord of a petal on the equator")
    return rows


# --- fill: level from volume ----------------------------------------------------------------------

def level_for(volume, D, L, elliptical):
    """The level whose integrated volume (horizontal_volume) is that volume, by bisection."""
    lo, hi = 0.0, float(D)
    for _ in range(100):
        mid = (lo + hi) / 2
        if horizontal_volume(D, L, elliptical, mid) < volume:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def peer_level(tank, volume):
    """The level (mm) at which the peer's V_from_h gives that volume: its own h_from_V where that
    returns it, else a bisection on V_from_h (h_from_V's solver stops early near the bottom)."""
    h = tank.h_from_V(volume)
    if abs(tank.V_from_h(h) - volume) <= 1e-12 * max(volume, 1e-9):
        return h * 1000, "h_from_V"
    lo, hi = 0.0, h * 2 + 1e-3
    for _ in range(200):
        mid = (lo + hi) / 2
        if tank.V_from_h(mid) < volume:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2 * 1000, "bisection on V_from_h (h_from_V stops short here)"


def fill_level_cases():
    rows = []
    version = fluids.__version__
    solver = "the level from a volume given to 17 digits"
    vessels = [(2600, 8630, "elliptical"), (2600, 8630, "hemispherical"), (1200, 4000, "elliptical"),
               (5000, 20000, "hemispherical")]
    for D, L, heads in vessels:
        side, depth = ("ellipsoidal", D / 4) if heads == "elliptical" else ("spherical", D / 2)
        tank = TANK(D=D / 1000, L=L / 1000, horizontal=True, sideA=side, sideB=side, sideA_a=depth / 1000,
                    sideB_a=depth / 1000)
        inputs = f"D={D} L={L} heads={heads}"
        for level in (0.1, 1, D / 4, D / 2, 3 * D / 4, D - 0.1, D):
            v = tank.V_from_h(level / 1000)
            back = tank.h_from_V(v) * 1000
            expected = back if abs(back - level) < 1e-4 else level
            how = (f"h_from_V({v:.9g}) = {back:.6g}" if expected == back else
                   f"h_from_V stops short at {back:.3g} mm here, so the level V_from_h was given")
            rows.append(case(f"fill-level-peer-{heads}-{D}-{level:g}", "fill", "fill-level",
                             f"{inputs} V={v!r}", "level", expected, printed(expected, 2),
                             f"python3-fluids {version}: TANK(D={D / 1000:g}, L={L / 1000:g}, horizontal=True, "
                             f"sideA=sideB='{side}', sideA_a=sideB_a={depth / 1000:g}).V_from_h({level / 1000:g}) "
                             f"= {v:.9g} m3; {how}", kind="peer"))
            if level in (0.1, D / 2, D - 0.1):
                v = horizontal_volume(D, L, heads == "elliptical", level)
                rows.append(case(f"fill-level-integrated-{heads}-{D}-{level:g}", "fill", "fill-level",
                                 f"{inputs} V={v!r}", "level", float(level), printed(level, 2),
                                 f"round trip: the volume integrated up to {level:g} mm (horizontal slices) "
                                 f"gives back that level"))
                weight = v * 870
                rows.append(case(f"fill-level-weight-{heads}-{D}-{level:g}", "fill", "fill-level",
                                 f"{inputs} density=870 W={weight!r}", "level", float(level), printed(level, 2),
                                 f"round trip: 870 kg/m3 times the volume integrated up to {level:g} mm"))
    for D in (2600, 5000):
        tank = TANK(D=D / 1000, L=0, horizontal=False, sideA="spherical", sideB="spherical", sideA_a=D / 2000,
                    sideB_a=D / 2000)
        for level in (0.1, D / 4, D / 2, D - 0.1, D):
            v = tank.V_from_h(level / 1000)
            back = tank.h_from_V(v) * 1000
            expected = back if abs(back - level) < 1e-4 else level
            how = (f"h_from_V gives {back:.6g}" if expected == back else
                   f"h_from_V stops short at {back:.3g} mm here, so the level V_from_h was given")
            rows.append(case(f"fill-level-peer-sphere-{D}-{level:g}", "fill", "fill-level", f"vessel=1 D={D} V={v!r}",
                             "level", expected, printed(expected, 2),
                             f"python3-fluids {version}: sphere TANK(D={D / 1000:g}).V_from_h({level / 1000:g}) = "
                             f"{v:.9g} m3; {how}", kind="peer"))
    # Tables by volume: row k from the top holds (n - k) steps of volume; its level is the peer's.
    for D, L, heads, step in [(2600, 8630, "elliptical", 0.5), (1200, 4000, "hemispherical", 0.05)]:
        side, depth = ("ellipsoidal", D / 4) if heads == "elliptical" else ("spherical", D / 2)
        tank = TANK(D=D / 1000, L=L / 1000, horizontal=True, sideA=side, sideB=side, sideA_a=depth / 1000,
                    sideB_a=depth / 1000)
        full = math.pi * D * D / 4 * L * 1e-9 + math.pi * D ** 3 / 6 / (2 if heads == "elliptical" else 1) * 1e-9
        n = math.floor(full / step * (1 + 1e-12))
        inputs = f"D={D} L={L} heads={heads} by=volume stepV={step}"
        for k in (n, n // 2, 1):
            v = k * step
            level, how = peer_level(tank, v)
            line = n - k + 2
            rows.append(case(f"fill-by-volume-peer-{heads}-{D}-{k}", "fill", "fill", inputs, f"field:{line}:0",
                             level, printed(level, 2),
                             f"python3-fluids {version}: TANK(D={D / 1000:g}, L={L / 1000:g}, horizontal=True, "
                             f"sideA=sideB='{side}'), the level of {v:g} m3 by {how}: row {line - 1} holds {k} steps of {step} m3",
                             kind="peer"))
            own = level_for(v, D, L, heads == "elliptical")
            rows.append(case(f"fill-by-volume-integrated-{heads}-{D}-{k}", "fill", "fill", inputs,
                             f"field:{line}:0", own, printed(own, 2),
                             f"the level whose integrated volume (horizontal slices) is {v:g} m3, by bisection"))
    return rows


def main():
    with open(REGISTER, newline="", encoding="utf-8") as f:
        kept = [row for row in csv.DictReader(f) if row["kind"] not in GENERATED]
    made = (parts_cases() + pad_cases() + head_cases() + fill_cases() + peer_cases() + fill_level_cases()
            + roof_cases() + roof_formula_cases() + stairway_cases() + sphere_cases() + sphere_point_cases())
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
