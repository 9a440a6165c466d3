#!/bin/sh
# Regenerates tests/common/data/records_golden.dat with gfortran (default
# 4-byte record markers, little-endian host). Run from anywhere.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../tests/common/data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gfortran -O0 -o "$work/records_golden" "$here/records_golden.f90"
(cd "$work" && ./records_golden)
mkdir -p "$out"
cp "$work/records_golden.dat" "$out/records_golden.dat"
echo "wrote $out/records_golden.dat"
