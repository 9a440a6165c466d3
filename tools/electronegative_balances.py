#!/usr/bin/python3
"""Particle and power balances of a finished run of the O2/Ar or Cl2/Ar
example, from its output files alone (TECPLOT2D.PDT, jex.out) and its
input deck (jex.nam, jex.dat for the heavy-particle rates, the sticking
and the feed).

    tools/electronegative_balances.py o2ar|cl2ar RUNDIR [--port RMIN RMAX ZMAX]

Every balance sums over the plasma cells (a node with gas in TECPLOT2D.PDT;
its cell spans half a spacing to each side, as the program's cell volumes)
and over the faces between a plasma node and a solid one:

  power      sum of POW-TOT x cell volume against the requested PWRNORM
             (jex.out "NORMALIZATION POWER");
  electrons  net electron-impact gain (S-E) and the heavy-particle
             detachment, against the electron flux out through the walls
             (E FLUX-R, E FLUX-Z on the wall faces);
  positive   net electron-impact gain of the positive ions (S-<ion>:
  ions       ionisation less dissociative recombination) against ion-ion
             neutralisation (the deck's rates, the densities and the gas
             temperature TG-AVE of each cell) and the wall loss; the walls
             draw no net current in the steady state (every metal is
             grounded, the negative ions stay inside), so the positive ions
             leave through them as fast as the electrons;
  atoms      the atoms in every form (atom, excited atom, atomic ion,
             negative ion: wall neutralisation and quenching move atoms
             between these forms, never out of them); their net gain by
             electron impact (S-) and by heavy-particle reactions against
             the sticking on the walls (gamma n v/4, v/4 = 3627 sqrt(T/M)
             cm/s, on every wall face but the pump port's), the pumping
             (each neutral by its share of the particles in the cells above
             the port; the port removes SCCMOUT particles per second without
             pressure control, IPRESSTYPE 0 or 1, and the mass fed through
             the nozzle, SCCM of the feed's mixture, with IPRESSTYPE 2 or
             3) and
             their growth in the chamber (jex.out's reactor averages and
             their change in the last full iteration, over its neutral
             time: DTPOS, or XMULTDTN times it up to iteration IACCELN).

The pump port of the examples lies under the annulus between the substrate
and the side wall: the downward faces of the nodes at r = 10..14 cm below
z = 1.5 cm (--port)."""
import argparse
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from electronegative_global_model import heavy_reactions  # noqa: E402
from electronegative_summary import last_averages, neutral_time, read_tecplot2d, report_lines  # noqa: E402

SCCM = 4.07e17  # particles per second in one sccm, as the program feeds and pumps them

POOLS = {
    "o2ar": dict(atoms={"O": 1, "O*": 1, "O+": 1, "O-": 1},
                 pos=["AR+", "O2+", "O+"], neutral_atoms=["O", "O*"]),
    "cl2ar": dict(atoms={"CL": 1, "CL*": 1, "CL+": 1, "CL-": 1},
                  pos=["AR+", "CL2+", "CL+"], neutral_atoms=["CL", "CL*"]),
}


def plot_name(species):
    """Name of a deck species in TECPLOT2D.PDT (positive ions end in +)."""
    return species.replace("^", "+")


def read_heavy(path):
    """Heavy-particle reactions of jex.dat under their plot names:
    (reactants, products, A, B, C)."""
    return [([plot_name(x) for x in reac], [plot_name(x) for x in prod], a, b, c)
            for reac, prod, a, b, c in heavy_reactions(path)]


def read_deck(rundir):
    nam = open(os.path.join(rundir, "jex.nam")).read()
    feed = dict((plot_name(s), float(x)) for s, x in re.findall(r"^(\S+)\s+([0-9.]+)\s+[0-9.]+\s+\S+\s*$", nam, re.M))
    dat = open(os.path.join(rundir, "jex.dat")).read()
    species = {}
    for name, mass, stick in re.findall(r"^(\S+)\s*:\s*-?\d+\s*;\s*([0-9.Ee+-]+)\s*&\s*([0-9.Ee+-]+)", dat, re.M):
        species[plot_name(name)] = (float(mass), float(stick))
    sccm_out = float(re.search(r"\bSCCMOUT\s*=\s*([0-9.Ee+-]+)", nam).group(1))
    sccm_in = float(re.search(r"\bSCCM\s*=\s*([0-9.Ee+-]+)", nam).group(1))
    m = re.search(r"\bIPRESSTYPE\s*=\s*(-?\d+)", nam)
    presstype = int(m.group(1)) if m else 0
    requested = float(re.search(r"PWRNORM\s*=\s*([0-9.Ee+-]+)", nam).group(1))
    pump = dict(sccm_out=sccm_out, sccm_in=sccm_in, mass_following=presstype in (2, 3))
    return feed, species, pump, requested


class Mesh:
    """Cells and wall faces of the plasma nodes of a TECPLOT2D.PDT."""

    def __init__(self, d, ni, nj, neutrals):
        self.d, self.ni, self.nj = d, ni, nj
        R, Z = d["R (cm)"], d["Z (cm)"]
        self.r = [R[0][i] for i in range(ni)]
        self.z = [Z[j][0] for j in range(nj)]
        self.dr = self.r[1] - self.r[0]
        self.dz = self.z[1] - self.z[0]
        rtop = self.r[-1]
        self.rm = [max(r - self.dr / 2, 0.0) for r in self.r]
        self.rp = [min(r + self.dr / 2, rtop) for r in self.r]
        self.plasma = [[sum(d[n][j][i] for n in neutrals) > 0 for i in range(ni)] for j in range(nj)]

    def volume(self, i, j):
        return math.pi * (self.rp[i] ** 2 - self.rm[i] ** 2) * self.dz

    def cells(self):
        return [(i, j) for j in range(self.nj) for i in range(self.ni) if self.plasma[j][i]]

    def wall_faces(self):
        """(i, j, direction, area) of every face between a plasma node and a
        solid node; direction +r, -r, +z, -z points into the wall. The axis
        (r = 0) is no wall."""
        out = []
        for i, j in self.cells():
            axial = math.pi * (self.rp[i] ** 2 - self.rm[i] ** 2)
            for di, dj, key, area in ((1, 0, "+r", 2 * math.pi * self.rp[i] * self.dz),
                                      (-1, 0, "-r", 2 * math.pi * self.rm[i] * self.dz),
                                      (0, 1, "+z", axial), (0, -1, "-z", axial)):
                ii, jj = i + di, j + dj
                if ii < 0:
                    continue
                if ii >= self.ni or jj < 0 or jj >= self.nj or not self.plasma[jj][ii]:
                    out.append((i, j, key, area))
        return out

    def outflow(self, fr, fz, i, j, key):
        """Flux density out through the wall face of (i, j): the face arrays
        hold at (i, j) the flux from node i to i + 1 (j to j + 1)."""
        if key == "+r":
            return fr[j][i]
        if key == "-r":
            return -fr[j][i - 1]
        if key == "+z":
            return fz[j][i]
        return -fz[j - 1][i]


def heavy_gain(heavy, d, i, j, species_weights):
    """Net gain (cm^-3 s^-1) of a weighted pool of species by the
    heavy-particle reactions at node (i, j)."""
    t = d["TG-AVE"][j][i] if "TG-AVE" in d else 300.0
    total = 0.0
    for reac, prod, a, b, c in heavy:
        change = sum(species_weights.get(s, 0) for s in prod) - sum(species_weights.get(s, 0) for s in reac)
        if change == 0:
            continue
        rate = a * (t / 298.0) ** b * math.exp(-c / t)
        for s in reac:
            rate *= d[s][j][i] if s in d else 0.0
        total += change * rate
    return total


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("mix", choices=sorted(POOLS))
    ap.add_argument("rundir")
    ap.add_argument("--port", type=float, nargs=3, default=[10.0, 14.0, 1.5], metavar=("RMIN", "RMAX", "ZMAX"),
                    help="the pump port: downward wall faces of the nodes with RMIN < r < RMAX, z < ZMAX (cm)")
    a = ap.parse_args()
    pool = POOLS[a.mix]
    d, ni, nj = read_tecplot2d(os.path.join(a.rundir, "TECPLOT2D.PDT"))
    feed, species, pump, requested = read_deck(a.rundir)
    heavy = read_heavy(os.path.join(a.rundir, "jex.dat"))
    neutrals = [s for s in species if s in d and not s.endswith("+") and not s.endswith("-") and s != "E"]
    mesh = Mesh(d, ni, nj, neutrals)
    cells = mesh.cells()
    faces = mesh.wall_faces()
    vol = lambda i, j: mesh.volume(i, j)
    integral = lambda f: sum(f(i, j) * vol(i, j) for i, j in cells)
    _, collisional, its, converged = report_lines(os.path.join(a.rundir, "jex.out"))
    print("run: %d iterations, %s; %d plasma cells (%.0f cm^3), %d wall faces (%.0f cm^2)"
          % (its, "converged" if converged else "NOT converged", len(cells), integral(lambda i, j: 1.0),
             len(faces), sum(f[3] for f in faces)))

    def line(label, gain, terms):
        loss = sum(v for _, v in terms)
        print("  %-44s %.4e /s" % (label, gain))
        for name, v in terms:
            print("  %-44s %.4e /s" % (name, v))
        print("  %-44s %+.2f %%" % ("gain / loss - 1", 100 * (gain / loss - 1) if loss else float("nan")))

    # Power.
    p = integral(lambda i, j: d["POW-TOT"][j][i])
    print("power (TECPLOT2D.PDT POW-TOT x cell volumes; jex.out, deck PWRNORM):")
    print("  sum P.V = %.2f W, requested %.2f W (%+.2f %%); jex.out collisional J.E %.2f W (%+.2f %%)"
          % (p, requested, 100 * (p / requested - 1), collisional, 100 * (collisional / requested - 1)))

    # Electrons.
    fr, fz = d["E FLUX-R"], d["E FLUX-Z"]
    e_wall = sum(mesh.outflow(fr, fz, i, j, key) * area for i, j, key, area in faces)
    e_gain = integral(lambda i, j: d["S-E"][j][i]) + integral(lambda i, j: heavy_gain(heavy, d, i, j, {"E": 1}))
    print("electrons (S-E, deck heavy rates; E FLUX-R/Z on the wall faces):")
    line("net gain by electron impact and detachment", e_gain, [("flux out through the walls", e_wall)])

    # Positive ions.
    pos = {s: 1 for s in pool["pos"]}
    ei = integral(lambda i, j: sum(d["S-" + s][j][i] for s in pool["pos"]))
    hv = integral(lambda i, j: heavy_gain(heavy, d, i, j, pos))
    print("positive ions (S-<ion>; deck heavy rates x densities; walls as the electrons):")
    line("net gain by electron impact", ei, [("ion-ion neutralisation (heavy reactions)", -hv),
                                             ("wall loss (= electron flux out)", e_wall)])

    # Atoms in every form.
    atoms = pool["atoms"]
    ei = integral(lambda i, j: sum(d["S-" + s][j][i] for s in atoms if "S-" + s in d))
    hv = integral(lambda i, j: heavy_gain(heavy, d, i, j, atoms))
    rmin, rmax, zmax = a.port
    is_port = lambda i, j, key: key == "-z" and rmin < mesh.r[i] < rmax and mesh.z[j] < zmax
    stick = 0.0
    for i, j, key, area in faces:
        if is_port(i, j, key):
            continue
        t = d["TG-AVE"][j][i]
        for s in pool["neutral_atoms"]:
            mass, gamma = species[s]
            if s == pool["neutral_atoms"][0]:
                stick += gamma * d[s][j][i] * 3627.0 * math.sqrt(t / mass) * area
    port = [(i, j, area) for i, j, key, area in faces if is_port(i, j, key)]
    port_area = sum(area for _, _, area in port)
    share = lambda s: sum(area * d[s][j][i] / sum(d[n][j][i] for n in neutrals) for i, j, area in port) / port_area
    if pump["mass_following"]:
        # The port's factor makes the mass pumped follow the mass fed.
        fed_mass = pump["sccm_in"] * SCCM * sum(x * species[s][0] for s, x in feed.items()) / sum(feed.values())
        port_mass = sum(share(n) * species[n][0] for n in neutrals)
        pumped = fed_mass / port_mass * sum(share(s) for s in pool["neutral_atoms"])
    else:
        pumped = pump["sccm_out"] * SCCM * sum(share(s) for s in pool["neutral_atoms"])
    averages = {plot_name(k): v for k, v in last_averages(os.path.join(a.rundir, "jex.out")).items()}
    growth = sum(averages[s][0] * averages[s][1] for s in atoms if s in averages) * integral(lambda i, j: 1.0) / \
        neutral_time(a.rundir)
    print("atoms, every form (%s; S-, deck heavy rates, sticking, the pump, jex.out; %d port faces):"
          % (", ".join(atoms), len(port)))
    line("net gain (electron impact + heavy particles)", ei + hv,
         [("wall recombination (sticking)", stick),
          ("pumped (%s)" % ", ".join(pool["neutral_atoms"]), pumped), ("growth in the chamber", growth)])
    print("  electron impact alone %.4e /s, heavy-particle reactions %+.4e /s" % (ei, hv))
    print("  without the growth: gain / (wall + pumped) - 1 = %+.2f %%" % (100 * ((ei + hv) / (stick + pumped) - 1)))


if __name__ == "__main__":
    main()
