"""Constructed tables: the stated points joined by shape-preserving curves.

For gases of which no openly licensed cross-section set is at hand, a table
is fixed only by its stated facts (data/xsec/stated.txt: point count, range,
first, last and peak values, some stated points, repeated or stepped-back
energies by index). A recipe of source ("anchored", description) builds such
a table from those facts alone; the result is a construction, not measured
data, and its header says so.

1. Grid.  Every energy stated by index is pinned there (repeated energies and
   energies below their predecessor included); the energies of the peak, the
   minimum and the stated values, and the construction's own extra anchors,
   are pinned at the free index nearest to them; the remaining points are
   spread uniformly in u = ln(E - E0 + d) between neighbouring pins (E0 the
   threshold, d a recipe constant), or uniformly in log10 E for tables kept
   as logarithms. A recipe `step` grid instead takes the first energy, then
   every multiple of `step` from one step above it up to the last energy
   (points just below the last one dropped, every second one, to meet the
   count); a recipe `energies` list is the grid itself (with `grid_why`, its
   reason); every stated energy must lie on either.
2. Values.  The anchors are the stated values (and the recipe's extra
   anchors). Between two non-zero anchors the curve is the monotone cubic
   (Fritsch-Carlson) interpolation of ln(sigma) in u: it never passes an
   anchor, so a stated peak or minimum stays the extreme, equal anchors give
   a plateau, and a stated local maximum stays one; it meets the stated peak
   flat. From a zero anchor (a
   threshold) to the next anchor the value rises as x^p (x the fraction of
   the way in energy, p the recipe's `onset`, 1 by default), in the form
   (x e^(1-x))^p when that anchor is a maximum, so the rise meets it flat.
   From the last non-zero anchor to a final zero the curve continues the
   slope of the interpolation and bends down as a Gaussian in u, reaching the
   recipe's `fall` (0.1 by default) times the anchor value at the last point
   before the zero. Points between two zero anchors are 0; points of a run of
   equal energies are interpolated by index.
3. Extremes.  A point that is not stated and would reach the stated peak (or
   fall to the stated minimum) is held 1e-4 below (above) it, except inside a
   stated plateau at the peak.
4. Logarithms.  A table of kind `log` is built in the linear cross section
   (and energy) and written back as log10 values; -30 (a cross section of
   1e-30) marks the absence of a cross section and is treated as 0.
"""
import math
import os
import struct


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


ABSENT = -30.0  # log10 value that marks "no cross section" in a log table


class Table:
    def __init__(self, st, recipe):
        self.st = st
        self.r = recipe
        self.log_e = st.kind == "log" and recipe.get("abscissa", "logE") == "logE"
        self.log_v = st.kind == "log"

    # -- conversions between the stored numbers and E (eV), sigma (linear)
    def e_of(self, text):
        return 10 ** float(text) if self.log_e else float(text)

    def v_of(self, text):
        v = float(text)
        if self.log_v:
            return 0.0 if v <= ABSENT + 0.5 else 10 ** v
        return v


def pchip_slopes(x, y):
    """Fritsch-Carlson derivatives of the monotone cubic through (x, y)."""
    n = len(x)
    if n == 1:
        return [0.0]
    h = [x[k + 1] - x[k] for k in range(n - 1)]
    s = [(y[k + 1] - y[k]) / h[k] for k in range(n - 1)]
    if n == 2:
        return [s[0], s[0]]
    d = [0.0] * n
    for k in range(1, n - 1):
        if s[k - 1] * s[k] <= 0:
            d[k] = 0.0
        else:
            w1, w2 = 2 * h[k] + h[k - 1], h[k] + 2 * h[k - 1]
            d[k] = (w1 + w2) / (w1 / s[k - 1] + w2 / s[k])

    def end(h0, h1, s0, s1):
        v = ((2 * h0 + h1) * s0 - h0 * s1) / (h0 + h1)
        if v * s0 <= 0:
            return 0.0
        if s0 * s1 <= 0 and abs(v) > abs(3 * s0):
            return 3 * s0
        return v

    d[0] = end(h[0], h[1], s[0], s[1])
    d[-1] = end(h[-1], h[-2], s[-1], s[-2])
    return d


def hermite(x0, x1, y0, y1, d0, d1, x):
    h = x1 - x0
    t = (x - x0) / h
    return ((2 * t ** 3 - 3 * t ** 2 + 1) * y0 + (t ** 3 - 2 * t ** 2 + t) * h * d0
            + (-2 * t ** 3 + 3 * t ** 2) * y1 + (t ** 3 - t ** 2) * h * d1)


def step_grid(st, recipe):
    """First energy, the multiples of `step` from one step above it, the last
    energy; points just below the last dropped (every second one) to meet the
    stated count."""
    step = recipe["step"]
    e1, en = float(st.range[0]), float(st.range[1])
    k = math.ceil(round((e1 + step) / step, 6))
    inner = []
    while round(k * step, 6) < en - 1e-9:
        inner.append(round(k * step, 6))
        k += 1
    surplus = len(inner) + 2 - st.count
    if surplus < 0:
        raise SystemExit(f"{st.name}: a {step} eV grid holds only {len(inner) + 2} points")
    for j in range(surplus):
        del inner[len(inner) - 1 - j]  # drops the 1st, 3rd, 5th ... from the end
    digits = max(0, -int(math.floor(math.log10(step))))
    return [st.range[0]] + [f"{e:.{digits}f}" for e in inner] + [st.range[1]]


def build(st, recipe):
    """The energies and values (as stored text) of a constructed table."""
    T = Table(st, recipe)
    copies = recipe.get("copies")  # (k1, k2): the last points repeat points k1..k2
    n = st.count - (copies[1] - copies[0] + 1 if copies else 0)
    threshold = st.kind == "threshold" or (st.kind == "log" and T.v_of(st.first or "-30") == 0.0)

    # --- stated points by index and floating stated energies
    # (with copies, the last constructed point is the last one copied: its
    # energy is stated by index)
    pins = {1: st.range[0], n: st.range[1]}
    anchors = {}  # index -> value text
    for k, e, v in st.at:
        if k > n:
            continue
        pins[k] = e
        if v is not None:
            anchors[k] = v
    floating = [(e, st.peak[0]) for e in st.peak[1]]  # (energy text, value text)
    if st.min:
        floating.append((st.min[1], st.min[0]))
    floating += list(st.values) + list(recipe.get("extra", []))

    e1 = T.e_of(st.range[0])
    # A table that starts with zeros at pinned points ((0, 0), (threshold, 0))
    # spreads its points from the last of them.
    lead = e1
    k = 1
    while k + 1 in pins and k + 1 in anchors and T.v_of(anchors[k + 1]) == 0.0:
        k += 1
        lead = T.e_of(pins[k])
    origin = recipe.get("origin", lead if threshold else 0.0)
    peak_e = T.e_of(st.peak[1][0])
    d = recipe.get("d", 0.05 * (peak_e - origin) if threshold and peak_e > origin else
                   (e1 if e1 > 0 else 1e-4 * T.e_of(st.range[1])))

    def u(e):
        if T.log_e:
            return math.log(e)
        return math.log(max(e - origin, 0.0) + d)

    def u_inv(x):
        return math.exp(x) if T.log_e else math.exp(x) - d + origin

    if "step" in recipe or "energies" in recipe:
        etext = step_grid(st, recipe) if "step" in recipe else list(recipe["energies"])
        if len(etext) != st.count:
            raise SystemExit(f"{st.name}: the grid holds {len(etext)} points, stated {st.count}")
        where = {}
        for i, t in enumerate(etext):
            where.setdefault(f32(float(t)), i + 1)
        for e, v in floating:
            k = where.get(f32(float(e)))
            if k is None:
                raise SystemExit(f"{st.name}: stated energy {e} is not on the grid")
            anchors[k] = v
        for k, e in pins.items():
            if f32(float(etext[k - 1])) != f32(float(e)):
                raise SystemExit(f"{st.name}: point {k} of the grid is {etext[k - 1]}, stated {e}")
    else:
        # place each floating energy at the free index nearest to it
        for e, v in sorted(floating, key=lambda f: T.e_of(f[0])):
            ee = T.e_of(e)
            idx = sorted(pins)
            hit = [k for k in idx if abs(T.e_of(pins[k]) - ee) <= 1e-9 * max(1.0, abs(ee))]
            if hit:
                anchors.setdefault(hit[-1], v)
                continue
            for a, b in zip(idx, idx[1:]):
                if T.e_of(pins[a]) < ee < T.e_of(pins[b]):
                    break
            else:
                raise SystemExit(f"{st.name}: stated energy {e} lies outside the grid")
            if b - a < 2:
                raise SystemExit(f"{st.name}: no free point for the stated energy {e}")
            ua, ub = u(T.e_of(pins[a])), u(T.e_of(pins[b]))
            k = min(range(a + 1, b), key=lambda k: abs(ua + (ub - ua) * (k - a) / (b - a) - u(ee)))
            pins[k] = e
            anchors[k] = v
        etext = [None] * n
        idx = sorted(pins)
        for a, b in zip(idx, idx[1:]):
            etext[a - 1], etext[b - 1] = pins[a], pins[b]
            ea, eb = T.e_of(pins[a]), T.e_of(pins[b])
            for k in range(a + 1, b):
                if ea == eb:
                    etext[k - 1] = pins[a]
                    continue
                x = u_inv(u(ea) + (u(eb) - u(ea)) * (k - a) / (b - a))
                etext[k - 1] = x  # a number: formatted below
        for k in range(n):
            if not isinstance(etext[k], str):
                etext[k] = fmt_energy(T, etext, k)

    for k, v in recipe.get("set", {}).items():
        anchors[k] = v
    anchors.setdefault(1, st.first if st.first is not None else ("-30" if T.log_v else "0"))
    anchors.setdefault(n, st.last)

    energies = [T.e_of(t) for t in etext]
    aidx = sorted(anchors)
    aval = {k: T.v_of(anchors[k]) for k in aidx}

    # runs of consecutive non-zero anchors with increasing u
    runs = []
    cur = []
    for k in aidx:
        if aval[k] == 0.0:
            if cur:
                runs.append(cur)
            cur = []
            continue
        if cur and not u(energies[k - 1]) > u(energies[cur[-1] - 1]):
            runs.append(cur)
            cur = []
        cur.append(k)
    if cur:
        runs.append(cur)
    run_of = {}
    slopes = {}
    for r in runs:
        xs = [u(energies[k - 1]) for k in r]
        ys = [math.log(aval[k]) for k in r]
        for k, dk in zip(r, pchip_slopes(xs, ys)):
            run_of[k] = r
            slopes[k] = dk

    peak_v = T.v_of(st.peak[0])
    peak_idx = {k for k in aidx if aval[k] == peak_v}
    for r in runs:  # a run that starts or ends on the peak meets it flat
        for k in (r[0], r[-1]):
            if k in peak_idx:
                slopes[k] = 0.0
    onset = recipe.get("onset", 1.0)
    fall = recipe.get("fall", 0.1)

    def is_max(k):
        nxt = [j for j in aidx if j > k]
        prv = [j for j in aidx if j < k]
        return (not nxt or aval[nxt[0]] <= aval[k]) and (not prv or aval[prv[-1]] <= aval[k])

    min_below = (10 ** st.min[2] if T.log_e else st.min[2]) if st.min else None
    values = [None] * n
    held = 0
    for i in range(1, n + 1):
        if i in anchors:
            values[i - 1] = aval[i]
            continue
        a = max(k for k in aidx if k < i)
        b = min(k for k in aidx if k > i)
        e, ea, eb = energies[i - 1], energies[a - 1], energies[b - 1]
        va, vb = aval[a], aval[b]
        if threshold and e <= origin and not T.log_e:
            v = 0.0
        elif va == 0.0 and vb == 0.0:
            v = 0.0
        elif ea == eb:
            v = va + (vb - va) * (i - a) / (b - a)
        elif va == 0.0:
            x = min(max((e - ea) / (eb - ea), 0.0), 1.0)
            v = vb * ((x * math.exp(1 - x)) ** onset if is_max(b) else x ** onset)
        elif vb == 0.0:
            last_free = max(j for j in range(a + 1, b) if energies[j - 1] < eb or j == a + 1)
            dmax = max(u(energies[last_free - 1]) - u(ea), 1e-12)
            s = min(slopes.get(a, 0.0), 0.0) if len(run_of.get(a, [])) > 1 else 0.0
            c = max(0.0, (s * dmax - math.log(fall)) / dmax ** 2)
            dx = u(e) - u(ea)
            v = va * math.exp(s * dx - c * dx * dx)
        else:
            r = run_of[a]
            if b not in r:
                raise SystemExit(f"{st.name}: anchors {a} and {b} are not in one run")
            y = hermite(u(ea), u(eb), math.log(va), math.log(vb), slopes[a], slopes[b], u(e))
            v = math.exp(y)
        if v >= peak_v and not (a in peak_idx and b in peak_idx and v == peak_v):
            v = peak_v * (1 - 1e-4)
            held += 1
        if st.min and e < min_below and 0 < v <= T.v_of(st.min[0]):
            v = T.v_of(st.min[0]) * (1 + 1e-4)
            held += 1
        values[i - 1] = v

    vtext = []
    for i, v in enumerate(values):
        if i + 1 in anchors:
            vtext.append(anchors[i + 1])
        elif T.log_v:
            vtext.append("-30" if v == 0.0 else f"{math.log10(v):.5f}")
        else:
            t = "0" if v == 0.0 else f"{v:.5g}"
            if float(t) > peak_v:  # (five digits would round a held point above a six-digit peak)
                t = f"{v:.9g}"
            vtext.append(t)
    if copies:
        etext += etext[copies[0] - 1:copies[1]]
        vtext += vtext[copies[0] - 1:copies[1]]
    return etext, vtext, {"d": d, "origin": origin, "held": held}


def fmt_energy(T, etext, k):
    """Shortest text of a free energy that keeps it strictly between its
    neighbours in 32 bits."""
    x = etext[k]
    prev = f32(float(etext[k - 1])) if k > 0 else -math.inf
    nxt = etext[k + 1]
    nxt = f32(float(nxt)) if isinstance(nxt, str) else f32(nxt if not T.log_e else math.log10(nxt))
    for digits in range(5, 10):
        t = f"{math.log10(x):.{digits}f}" if T.log_e else f"{x:.{digits}g}"
        if prev < f32(float(t)) < nxt:
            return t
    raise SystemExit(f"point {k + 1}: no text of {x} lies between its neighbours")


def write(st, recipe, etext, vtext, info, outdir):
    T = Table(st, recipe)
    if T.log_e:
        axes = f"log10(E/eV) from {st.range[0]} to {st.range[1]}, values log10(cm^2), -30 = no cross section"
    elif T.log_v:
        axes = f"{st.range[0]} to {st.range[1]} eV, values log10(cm^2), -30 = no cross section"
    else:
        axes = f"{st.range[0]} to {st.range[1]} eV, values in units of {st.unit} cm^2"
    lines = [f"# {st.name}: {recipe['what']}",
             f"# {st.count} points, {axes}",
             "# CONSTRUCTED, NOT MEASURED DATA. " + recipe["why"],
             f"# Process: {recipe['source'][1]}.",
             "# Construction (tools/xsec/anchored.py): the stated points (data/xsec/stated.txt) are written",
             "#   verbatim and joined by the monotone cubic of ln(sigma) in "
             + ("log E" if T.log_e else f"u = ln(E - {info['origin']:g} + {info['d']:.4g}) (E in eV)")
             + "; free points uniform in that variable;"]
    lines.append(f"#   rise from a zero point as x^{recipe.get('onset', 1.0):g}, fall to a final zero as a Gaussian "
                 f"in u down to {recipe.get('fall', 0.1):g} of the last value.")
    if recipe.get("step"):
        lines.append(f"# Grid: the first energy, then every multiple of {recipe['step']} eV from one step above it "
                     "(points just below the last dropped to meet the count).")
    if recipe.get("energies"):
        lines.append(f"# Grid: {recipe['grid_why']}")
    if recipe.get("extra"):
        lines.append("# Anchors chosen by the construction (not stated): "
                     + ", ".join(f"{v} at {e}" for e, v in recipe["extra"]) + ".")
    if recipe.get("set"):
        lines.append("# Values chosen by the construction (not stated): "
                     + ", ".join(f"point {k} = {v}" for k, v in recipe["set"].items()) + ".")
    if recipe.get("copies"):
        a, b = recipe["copies"]
        lines.append(f"# The last {b - a + 1} points repeat points {a} to {b} (energies and values).")
    if info["held"]:
        lines.append(f"# {info['held']} point(s) held just inside the stated peak/minimum.")
    if recipe.get("note"):
        lines.append(f"# Note: {recipe['note']}")
    lines.append("# energy value")
    lines += [f"{e} {v}" for e, v in zip(etext, vtext)]
    with open(os.path.join(outdir, st.name + ".dat"), "w") as f:
        f.write("\n".join(lines) + "\n")
