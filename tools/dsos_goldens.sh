#!/usr/bin/env bash
# Regenerates the golden transcripts of the solver library with gfortran.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../tests/dsos/data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
gfortran -o "$tmp/gen" "$here/dsos_goldens.f90"
(cd "$out" && "$tmp/gen")
