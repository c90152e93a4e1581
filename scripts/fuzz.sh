#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) with their seed
# corpus from the data tool, then runs every target for SECONDS seconds (default 60), JOBS at a time (default 3).
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
# A target that finds a fault (crash, leak, out-of-memory, hang, broken heap) stops with the input saved as
# build-fuzz/findings/<target>/crash-* (or leak-, oom-, timeout-), and the script fails. What each target
# learnt goes into build-fuzz/findings/<target>/corpus, which the next run starts from; LOG_DIR keeps its log.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
LV_PACKAGES+=(clang libclang-rt-14-dev)
lv_install_packages
SECONDS_EACH=${1:-60}
shift || true
JOBS=${JOBS:-3}
BUILD=${FUZZ_BUILD:-$LV_ROOT/build-fuzz}
CC=clang CXX=clang++ cmake -S "$LV_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMIVANE_FUZZ=ON \
  -DLUMIVANE_TESTS=OFF -DLUMIVANE_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target lv_fuzz
FUZZ="$BUILD/tests/fuzz"
FINDINGS="$BUILD/findings"
LOG_DIR=${LOG_DIR:-$FINDINGS/logs}
mkdir -p "$LOG_DIR"

if [ $# -gt 0 ]; then
  TARGETS=("$@")
else
  TARGETS=()
  for t in "$FUZZ"/fuzz_*; do TARGETS+=("$(basename "$t" | sed 's/^fuzz_//')"); done
fi

# run_one NAME: the target for SECONDS_EACH seconds on its own learnt corpus and its seeds. Leaks are looked for
# in every input (the heaps are checked by the targets themselves); an input that runs 10 s is a hang, and one
# that asks for more than 2 GB is out of memory.
run_one() {
  local name=$1
  local out="$FINDINGS/$name"
  mkdir -p "$out/corpus"
  local seeds=()
  [ -d "$FUZZ/corpus/$name" ] && seeds=("$FUZZ/corpus/$name")
  (cd "$out" && ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "$FUZZ/fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/" "$out/corpus" "${seeds[@]}" >"$LOG_DIR/$name.log" 2>&1)
  local rc=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$LOG_DIR/$name.log" | grep -o '[0-9]*$')
  if [ $rc -eq 0 ]; then
    echo "fuzz $name: ${runs:-?} inputs in ${SECONDS_EACH} s, nothing found"
  else
    echo "fuzz $name: FAULT (exit $rc), see $LOG_DIR/$name.log and $out/"
    grep -m3 -E 'ERROR|SUMMARY|fuzz: ' "$LOG_DIR/$name.log" | sed 's/^/    /'
  fi
  return $rc
}
export -f run_one
export SECONDS_EACH FUZZ FINDINGS LOG_DIR

printf '%s\n' "${TARGETS[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one "$@"' _ {}
