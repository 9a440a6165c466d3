#!/usr/bin/env bash
# Checks the layout of mesh files (zoneplan.out) with gfortran as an
# independent oracle: each file is read with the reader's layouts and written
# again with the writer's layouts by tools/meshfile_relayout.f90; the two must
# be identical. Usage: tools/check_meshfile_layout.sh FILE...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gfortran -O0 -o "$work/relayout" "$here/meshfile_relayout.f90"
status=0
for f in "$@"; do
  "$work/relayout" "$f" "$work/out"
  if cmp -s "$f" "$work/out"; then
    echo "layout ok: $f"
  else
    echo "LAYOUT DIFFERS: $f"
    diff "$f" "$work/out" | head -20
    status=1
  fi
done
exit $status
