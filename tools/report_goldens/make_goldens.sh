#!/bin/sh
# Regenerates the iteration-report goldens in tests/jex/data with gfortran.
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../tests/jex/data"
tmp=$(mktemp -d)
cd "$tmp"
gfortran -o report_goldens "$here/report_goldens.f90"
./report_goldens
cp report_adjusted.txt report_averaged.txt report_total_power.txt "$out/"
rm -rf "$tmp"
