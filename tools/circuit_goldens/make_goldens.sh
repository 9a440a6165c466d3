#!/bin/sh
# Regenerates the circuit output goldens in tests/circuit/data with gfortran.
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../tests/circuit/data"
tmp=$(mktemp -d)
cd "$tmp"
gfortran -o circuit_goldens "$here/circuit_goldens.f90"
./circuit_goldens
cp circuit_report.txt barmo_one_leg.txt barmo_two_legs.txt tecplot_cir.txt "$out/"
rm -rf "$tmp"
