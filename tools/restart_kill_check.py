#!/usr/bin/env python3
"""Kills duvo at random moments of the bundled example and checks its restart file.

Run on demand (not in CI), after building the default preset:

    tools/restart_kill_check.py [--kills 50] [--continued 5] [--jobs 3] [--seed 1]

1. Meshes the example (examples/icp_argon) once and runs it uninterrupted to
   its end: the reference, whose peak electron density and bulk electron
   temperature are taken from its last jex1.res.
2. Starts the example again --kills times and sends each run SIGKILL at a
   moment drawn uniformly over the reference run's wall time. After each kill
   jex1.res must be absent (killed before the first write) or read back whole:
   framed records that end exactly at the end of the file, either the marker
   record of a first write or a full state with the record count and record
   lengths of the reference's file.
3. Continues --continued of the killed runs (those with the latest saved
   iterations spread over the run) from their jex1.res as restart.file with
   IRESTART = 1, to the end, and compares their peak electron density and bulk
   electron temperature with the reference's (within 1 %).

The bulk is the set of cells at more than half the peak electron density; its
temperature is the density-weighted mean of the fluid electron temperature.
Work folders go under run/restart_kill (or --work); the figures are printed at
the end, and the status is 1 when a check fails.
"""
import argparse
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLE = os.path.join(ROOT, "examples", "icp_argon")
DUVO = os.path.join(ROOT, "build", "default", "src", "app", "duvo")
ZONEPLAN = os.path.join(ROOT, "build", "default", "src", "app", "zoneplan")

# Record positions (0-based) in the example's restart file: records 1 and 2,
# then the section of the fluid state (TEFLUID is its 12th record), then 33
# records per species, the density of the species being the 7th.
TEFLUID_RECORD = 13
SPECIES_FIRST_RECORD = 35
RECORDS_PER_SPECIES = 33
DENSITY_IN_SPECIES = 6
ELECTRON_SPECIES = 4  # AR, AR*, AR^, E in the example's deck


def read_records(path):
    """The records of a file framed with 4-byte little-endian lengths, or None
    when the file is cut or damaged anywhere."""
    with open(path, "rb") as f:
        data = f.read()
    records, at = [], 0
    while at < len(data):
        if at + 4 > len(data):
            return None
        (n,) = struct.unpack_from("<i", data, at)
        if n < 0 or at + 8 + n > len(data):
            return None
        (m,) = struct.unpack_from("<i", data, at + 4 + n)
        if m != n:
            return None
        records.append(data[at + 4:at + 4 + n])
        at += 8 + n
    return records


def plasma_figures(records):
    """Peak electron density (cm^-3) and bulk electron temperature (eV)."""
    te = struct.unpack("<%dd" % (len(records[TEFLUID_RECORD]) // 8), records[TEFLUID_RECORD])
    rec = records[SPECIES_FIRST_RECORD + RECORDS_PER_SPECIES * (ELECTRON_SPECIES - 1) + DENSITY_IN_SPECIES]
    ne = struct.unpack("<%dd" % (len(rec) // 8), rec)
    peak = max(ne)
    w = sum(n for n in ne if n >= 0.5 * peak)
    bulk = sum(n * t for n, t in zip(ne, te) if n >= 0.5 * peak) / w
    return peak, bulk


def prepare(folder, mesh, restart=None):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    shutil.copy(os.path.join(EXAMPLE, "jex.dat"), folder)
    shutil.copy(mesh, folder)
    with open(os.path.join(EXAMPLE, "jex.nam")) as f:
        deck = f.read()
    if restart is not None:
        deck = deck.replace("&DATAIN_MODULES ", "&DATAIN_MODULES IRESTART = 1, ", 1)
        shutil.copy(restart, os.path.join(folder, "restart.file"))
    with open(os.path.join(folder, "jex.nam"), "w") as f:
        f.write(deck)


def run(folder, kill_after=None):
    env = dict(os.environ, OMP_NUM_THREADS="1")
    with open(os.path.join(folder, "stdout.txt"), "w") as out:
        p = subprocess.Popen([DUVO], cwd=folder, stdout=out, stderr=subprocess.STDOUT,
                             stdin=subprocess.DEVNULL, env=env)
        start = time.time()
        if kill_after is None:
            status = p.wait()
        else:
            try:
                status = p.wait(timeout=kill_after)
            except subprocess.TimeoutExpired:
                p.send_signal(signal.SIGKILL)
                status = p.wait()
    return status, time.time() - start


def main():
    global DUVO
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--kills", type=int, default=50)
    ap.add_argument("--continued", type=int, default=5)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--work", default=os.path.join(ROOT, "run", "restart_kill"))
    args = ap.parse_args()
    for exe in (DUVO, ZONEPLAN):
        if not os.access(exe, os.X_OK):
            sys.exit("build the default preset first: %s is missing" % exe)
    work = args.work
    os.makedirs(work, exist_ok=True)
    # A copy of the program, so that a rebuild during the check changes nothing.
    shutil.copy(DUVO, os.path.join(work, "duvo"))
    DUVO = os.path.join(work, "duvo")

    # The mesh, once.
    mesh_dir = os.path.join(work, "mesh")
    shutil.rmtree(mesh_dir, ignore_errors=True)
    os.makedirs(mesh_dir)
    shutil.copy(os.path.join(EXAMPLE, "zoneplan.dat"), mesh_dir)
    with open(os.path.join(EXAMPLE, "zoneplan.answers")) as answers, \
            open(os.path.join(mesh_dir, "zoneplan.log"), "w") as log:
        subprocess.run([ZONEPLAN], cwd=mesh_dir, stdin=answers, stdout=log, check=True)
    mesh = os.path.join(mesh_dir, "zoneplan.out")

    # The uninterrupted reference.
    ref = os.path.join(work, "reference")
    prepare(ref, mesh)
    status, seconds = run(ref)
    ref_records = read_records(os.path.join(ref, "jex1.res"))
    if status != 0 or ref_records is None:
        sys.exit("the reference run failed (status %d); see %s" % (status, ref))
    ref_peak, ref_bulk = plasma_figures(ref_records)
    ref_iter = struct.unpack("<i", ref_records[0])[0]
    print("reference: %d iterations in %.0f s, peak ne %.4e cm^-3, bulk Te %.4f eV" %
          (ref_iter, seconds, ref_peak, ref_bulk))
    shape = [len(r) for r in ref_records]

    # The killed runs.
    rng = random.Random(args.seed)
    moments = [rng.uniform(0.0, seconds) for _ in range(args.kills)]

    def killed(k):
        folder = os.path.join(work, "kill%02d" % k)
        prepare(folder, mesh)
        status, _ = run(folder, kill_after=moments[k])
        path = os.path.join(folder, "jex1.res")
        leftovers = [f for f in os.listdir(folder) if f.endswith(".tmp")]
        if not os.path.exists(path):
            return k, status, "absent", 0, leftovers
        recs = read_records(path)
        if recs is None:
            return k, status, "CUT", 0, leftovers
        if len(recs) == 1 and recs[0] == b"TAVEK ONCE":
            return k, status, "marker", 0, leftovers
        if [len(r) for r in recs] != shape:
            return k, status, "WRONG SHAPE", 0, leftovers
        return k, status, "whole", struct.unpack("<i", recs[0])[0], leftovers

    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = sorted(pool.map(killed, range(args.kills)))
    bad = 0
    for k, status, state, it, leftovers in results:
        print("kill %2d at %6.1f s: status %4d, jex1.res %s%s%s" %
              (k, moments[k], status, state, " (iteration %d)" % it if it else "",
               ", leftover " + " ".join(leftovers) if leftovers else ""))
        bad += state in ("CUT", "WRONG SHAPE")
    counts = {}
    for r in results:
        counts[r[2]] = counts.get(r[2], 0) + 1
    print("after %d kills: %s" % (args.kills, ", ".join("%s %d" % kv for kv in sorted(counts.items()))))

    # Continued runs from saved iterations spread over the run.
    whole = sorted((r for r in results if r[2] == "whole"), key=lambda r: r[3])
    picks = []
    if whole:
        for n in range(min(args.continued, len(whole))):
            picks.append(whole[round(n * (len(whole) - 1) / max(1, args.continued - 1))])
    picks = list(dict((r[0], r) for r in picks).values())

    def continued(r):
        k, it = r[0], r[3]
        folder = os.path.join(work, "continued%02d" % k)
        prepare(folder, mesh, restart=os.path.join(work, "kill%02d" % k, "jex1.res"))
        status, secs = run(folder)
        recs = read_records(os.path.join(folder, "jex1.res"))
        if status != 0 or recs is None:
            return k, it, status, secs, None
        return k, it, status, secs, (struct.unpack("<i", recs[0])[0],) + plasma_figures(recs)

    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        cont = list(pool.map(continued, picks))
    for k, it, status, secs, fig in cont:
        if fig is None:
            print("continued from kill %d (iteration %d): FAILED, status %d" % (k, it, status))
            bad += 1
            continue
        iters, peak, bulk = fig
        dn, dt = peak / ref_peak - 1.0, bulk / ref_bulk - 1.0
        ok = abs(dn) <= 0.01 and abs(dt) <= 0.01
        bad += not ok
        print("continued from iteration %3d (kill %2d): %3d more iterations in %.0f s, peak ne %.4e (%+.3f %%), "
              "bulk Te %.4f eV (%+.3f %%)%s" % (it, k, iters, secs, peak, 100 * dn, bulk, 100 * dt,
                                                "" if ok else "  OUTSIDE 1 %"))
    print("checks failed: %d" % bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
