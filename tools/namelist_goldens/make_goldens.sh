#!/bin/sh
# Regenerates the namelist goldens with the gfortran runtime as the oracle:
# every case of tests/common/data/namelist/cases.txt is read by nml_oracle
# and the values it read go to tests/common/data/namelist/golden.txt.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../tests/common/data/namelist"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gfortran -O0 -o "$work/nml_oracle" "$here/nml_oracle.f90"
"$work/nml_oracle" "$data/cases.txt" "$data" "$data/golden.txt"
echo "wrote $data/golden.txt"
