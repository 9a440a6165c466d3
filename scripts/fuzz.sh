#!/usr/bin/env bash
# Fuzzes the readers of the files a user writes, with libFuzzer on the
# sanitised clang build (the checked preset: bounds checks, AddressSanitizer,
# UBSan; the build preset fuzz builds only the drivers).
#
#   scripts/fuzz.sh [-t SECONDS | -n INPUTS] [-j PARALLEL] [reader ...]
#
# readers: deck (jex.nam), mechanism (jex.dat), meshfile (zoneplan.out),
# map (zoneplan.dat), surface (jex_surface.dat), surface_restart
# (surface_old.res), surf (surf.dat), surfpdt (surf.pdt); all eight when
# none is named. Each reader runs for SECONDS (default 30) or for INPUTS inputs,
# PARALLEL readers at a time (default 1), starting from its seeds (tests/fuzz/seeds/<reader>.list) and
# from the corpus that earlier runs kept in $DUVO_FUZZ_CORPUS/<reader>
# (default $DUVO_FUZZ_OUT/fuzz-corpus, DUVO_FUZZ_OUT default build). A crash,
# a hang (an input over 20 s), a leak or a sanitizer report is written to
# $DUVO_FUZZ_OUT/fuzz-findings/<reader>/ and makes
# the script end with status 1; once mended, the input goes to
# tests/fuzz/regressions/<reader>/, where every test run replays it.
# A long run: scripts/fuzz.sh -n 1000000 -j 4
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
inputs=""
parallel=1
while getopts "t:n:j:" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    n) inputs=$OPTARG ;;
    j) parallel=$OPTARG ;;
    *) sed -n '2,17p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
readers=("$@")
((${#readers[@]})) || readers=(deck mechanism meshfile map surface surface_restart surf surfpdt)

# DUVO_FUZZ_BIN: a folder of drivers built earlier (a long run goes on from
# a copy while the tree is rebuilt); otherwise the drivers of the checked
# preset are built here.
bin=${DUVO_FUZZ_BIN:-}
if [ -z "$bin" ]; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
  cmake --preset checked >/dev/null
  cmake --build --preset fuzz -j "$(nproc)"
  bin=build/checked/tests/fuzz
fi

# Absolute paths: each driver changes into a scratch directory of its own.
out=$(realpath -m "${DUVO_FUZZ_OUT:-build}")
corpus_root=$(realpath -m "${DUVO_FUZZ_CORPUS:-$out/fuzz-corpus}")
findings_root=$out/fuzz-findings
logs=$out/fuzz-logs
mkdir -p "$corpus_root" "$findings_root" "$logs"
# A smaller quarantine than the default keeps four drivers side by side
# within a few hundred megabytes.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64}

# Words that help the engine past the first checks of each format.
dictionary() {
  case $1 in
    deck)
      printf '"&%s"\n' $(sed -n 's/^OPTION(\([A-Z_0-9]*\),.*/\1/p' src/jex/option_catalogue.def | sort -u)
      printf '"%s"\n' $(sed -n 's/^OPTION([A-Z_0-9]*, *\([A-Z_0-9]*\),.*/\1/p' src/jex/option_catalogue.def | sort -u)
      printf '"%s"\n' " = " "/" "*" "," "'" "NaN" "Inf" "-Inf" "-2147483648" "2147483647" "1.0E38" "-1.0" "3*" ;;
    mechanism)
      printf '"%s"\n' ":" ";" "&" "]" "[" "@" "!" '$' ">" "*" " + " " > " "HV" "E " "AR^" "-2147483648" "NaN" "-1.0E-10" ;;
    meshfile)
      printf '"%s"\n' "-2147483648" "2147483647" "99999" "-1" "0" "1" "1000" "1001" ;;
    map)
      printf '"%s"\n' "#" "0" "/" "\\\\" "Z" "99.9" "-9.9" "100.0" ;;
    surface)
      printf '"%s"\n' "&DATAIN_DIAGNOSTICS" "&DATAIN_SURFACE" "IDIAG" "CDIAG" "ISURFMATS" "CSURFMAT" "IENERGY" \
        "EREF" "ECAP" "IMOVINGSUR" "IDEBUG_SF" '$INIT_SF' '$END_INIT' '$START_CHEM' '$END_CHEM' ":" ";" "!" \
        ">" " + " "*" "#" "M_" "F_A" "MSUM_" ":G" ":S" ":P" ":H" "192" "195" "201" "300" "NaN" "-1.0" ;;
    surf)
      printf '"%s"\n' "&DATAIN_SURF" "SRADIUS" "NPART" "DISTX" "DISTY" "DISTZ" "ISZMAX" "ATOMDEN" "FRACELL" \
        "TEMPSURF" "ISEEDSURF" '$START_MESH' '$END_MESH' '$START_CHEM' '$END_CHEM' '$START_INITIAL' \
        '$END_INITIAL' ":" ";" "#" ">" " + " "(" ")" "s" "0" "NaN" "-1.0" "1.0E38" ;;
    surfpdt)
      printf '"%s"\n' "UNCOVERED " "    1" "    0" "   -1" "99999" " 1.0000E-01" " 9.9999E+37" "NaN" ;;
  esac
}

run_reader() {
  local reader=$1
  local corpus=$corpus_root/$reader findings=$findings_root/$reader
  mkdir -p "$corpus" "$findings"
  local seed file
  while read -r seed; do
    [ -n "$seed" ] || continue
    for file in $(find "$seed" -maxdepth 1 -type f); do
      [ -e "$corpus/seed-$(basename "$file")" ] || cp "$file" "$corpus/seed-$(basename "$file")"
    done
  done <"tests/fuzz/seeds/$reader.list"
  dictionary "$reader" >"$logs/$reader.dict"
  # libFuzzer refuses an empty dictionary: a reader without words runs without.
  local dict=()
  [ -s "$logs/$reader.dict" ] && dict=(-dict="$logs/$reader.dict")
  local limit=(-max_total_time="$seconds")
  [ -n "$inputs" ] && limit=(-runs="$inputs")
  local status=0 marker
  marker=$(mktemp)
  "$bin/fuzz_$reader" "${limit[@]}" -timeout=20 -rss_limit_mb=4096 -close_fd_mask=3 \
    "${dict[@]}" -artifact_prefix="$findings/" -print_final_stats=1 \
    "$corpus" >"$logs/$reader.log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$reader.log" | tail -1)
  # libFuzzer ends a run stopped by SIGINT with status 72; that is a finding
  # only if the run wrote an input to the findings folder.
  local fresh
  fresh=$(find "$findings" -type f -newer "$marker" | head -n 1)
  rm -f "$marker"
  if ((status == 72)) && [ -z "$fresh" ]; then
    echo "fuzz $reader: interrupted after ${runs:-?} inputs, no finding"
    status=0
  elif ((status == 0)); then
    echo "fuzz $reader: ${runs:-?} inputs, no finding"
  else
    echo "fuzz $reader: FINDING after ${runs:-?} inputs (status $status); see $logs/$reader.log and $findings/"
    tail -n 40 "$logs/$reader.log"
  fi
  return $status
}

status=0
pids=()
for reader in "${readers[@]}"; do
  run_reader "$reader" &
  pids+=($!)
  if ((${#pids[@]} >= parallel)); then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
