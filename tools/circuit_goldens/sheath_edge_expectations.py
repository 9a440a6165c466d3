#!/usr/bin/python3
"""Expected plasma values at the electrodes of the prshe_ave fixtures of
tests/circuit/test_prshe_ave.cpp, computed independently of the C++ code.

The fixture mesh (tests/fixtures/circuit) has four rows of plasma nodes,
z = 3..6, between a bottom electrode S (its faces look up, the walk into the
plasma goes z = 3, 4, 5) and a top electrode T (faces look down, walk
z = 6, 5, 4). Every row is uniform in r, so the area weights cancel.

Between the first quasi-neutral node A and the node B before it, every
density follows Q(x) = (QA - a) + a exp(-5x) with Q(0) = QA, Q(1) = QB. The
sheath edge is where the minority carrier density is 0.8 of the majority's;
it is found here by bisection on the model itself, not by its closed form.
Densities and collision frequencies are 32-bit in the fixture: they are
rounded to float first. Species: AR (neutral), AR^ (+1), E (-1).
"""
import math
import struct


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def model(qa, qb, x):
    a = (qa - qb) / (1.0 - math.exp(-5.0))
    return (qa - a) + a * math.exp(-5.0 * x)


def quasi_neutral(node):
    return abs(node["ni"] - node["ne"]) / (node["ne"] + 1.0) <= 0.25


def edge(A, B):
    ions_majority = B["ni"] > B["ne"]

    def g(x):
        ne, ni = model(A["ne"], B["ne"], x), model(A["ni"], B["ni"], x)
        return ne - 0.8 * ni if ions_majority else ni - 0.8 * ne

    lo, hi = 0.0, 1.0
    assert g(lo) * g(hi) <= 0.0
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if g(lo) * g(mid) <= 0.0:
            hi = mid
        else:
            lo = mid
    return 0.5 * (lo + hi)


def node(ni, ne, te, nu):
    return dict(ni=f32(ni), ne=f32(ne), te=te, nu=f32(nu))


# Ion fluxes (cm^-2 s^-1) through the axial face above node z (z = 2..6).
FLUX = {2: -3.0e14, 3: -2.5e14, 4: -2.0e14, 5: -1.0e14, 6: 4.0e14}


def leg_values(rows, walk, sigma):
    """rows: node values by z; walk: the nodes c0, c1, c2; sigma: +1 when the
    walk goes down (velocity toward the wall counted positive)."""
    found = -1
    for k, z in enumerate(walk):
        if quasi_neutral(rows[z]):
            found = k
            break
    faces = lambda z: FLUX[z - 1] + FLUX[z]
    if found < 1:
        c0 = rows[walk[0]]
        te, nu, ne, ni = c0["te"], c0["nu"], c0["ne"], c0["ni"]
        vi_cm = sigma * faces(walk[0]) / (2 * ni + 1)
    else:
        A, B = rows[walk[found]], rows[walk[found - 1]]
        x = edge(A, B)
        te = x * A["te"] + (1 - x) * B["te"]
        nu = x * A["nu"] + (1 - x) * B["nu"]
        ne = model(A["ne"], B["ne"], x)
        ni = model(A["ni"], B["ni"], x)
        vi_cm = sigma * faces(walk[found - 1]) * B["ni"] / (2 * B["ni"] + 1) / max(ni, 1.0)
    xne = max(610000.0 * ne, 1.0e12)
    vi = 0.01 * ni * vi_cm / xne * 1.0e6
    return te, nu, xne, vi


bulk = lambda te, nu: node(1.2e10, 1.0e10, te, nu)
CASES = {
    "QuasiNeutralFirstNode": {3: bulk(1.0, 3e7), 4: bulk(2.0, 2e7), 5: bulk(4.0, 1e7), 6: bulk(5.0, 5e6)},
    "EdgeAtTheSecondNode": {3: node(5e9, 1e9, 1.0, 3e7), 4: bulk(2.0, 2e7), 5: bulk(4.0, 1e7), 6: bulk(5.0, 5e6)},
    "EdgeAtTheThirdNode": {3: node(3e9, 1e9, 1.0, 3e7), 4: node(6e9, 3e9, 2.0, 2e7), 5: bulk(4.0, 1e7),
                           6: bulk(5.0, 5e6)},
    "ElectronsInExcessBeforeTheEdge": {3: node(1e9, 5e9, 1.0, 3e7), 4: node(1.0e10, 1.2e10, 2.0, 2e7),
                                       5: bulk(4.0, 1e7), 6: bulk(5.0, 5e6)},
    "SheathThickerThanThreeNodes": {3: bulk(1.0, 3e7), 4: node(6e9, 3e9, 2.0, 2e7), 5: node(5e9, 2e9, 4.0, 1e7),
                                    6: node(4e9, 1e9, 5.0, 5e6)},
    "TenuousPlasma": {z: node(1.2e6, 1.0e6, 3.0, 1e7) for z in (3, 4, 5, 6)},
}

for name, rows in CASES.items():
    s = leg_values(rows, (3, 4, 5), -1.0)
    t = leg_values(rows, (6, 5, 4), 1.0)
    print(f"{name}")
    print("  S: TE %.17g COLF %.17g XNE %.17g VI %.17g" % s)
    print("  T: TE %.17g COLF %.17g XNE %.17g VI %.17g" % t)
