#!/usr/bin/env bash
# Regenerates tests/cf/data/fields_pdt.golden with gfortran.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
gfortran -o "$tmp/gen" "$here/fields_pdt_golden.f90"
(cd "$here/../../tests/cf/data" && "$tmp/gen")
