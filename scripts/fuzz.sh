#!/usr/bin/env bash
# Builds every fuzz target under fuzz/ (libFuzzer, clang, AddressSanitizer + UBSan) in its own build
# folder and runs each one for FUZZ_SECONDS (default 60) on a copy of its seed corpus.
# Fails when a target crashes, hangs (FUZZ_TIMEOUT seconds per input, default 10), runs out of
# memory or a sanitizer reports anything. Adding a target: see fuzz/README.md.
#
#   FUZZ_BUILD_DIR  build folder (default build-fuzz)
#   FUZZ_SECONDS    seconds per target (default 60)
#   FUZZ_ONLY       build and run only the target of this name
#   JOBS            build jobs (default 4)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_PER_TARGET=${FUZZ_SECONDS:-60}
TIMEOUT=${FUZZ_TIMEOUT:-10}
JOBS=${JOBS:-4}
SAN_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link -fno-omit-frame-pointer"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is needed (run scripts/setup.sh)" >&2
  exit 1
fi

cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHM_FUZZ=ON -DHM_BUILD_TESTS=OFF \
  -DCMAKE_C_FLAGS="$SAN_FLAGS" -DCMAKE_CXX_FLAGS="$SAN_FLAGS" >/dev/null
cmake --build "$BUILD_DIR" --target "${FUZZ_ONLY:-hm_fuzz_all}" -j "$JOBS"

shopt -s nullglob
manifests=("$BUILD_DIR"/fuzz_targets/*.txt)
if [ ${#manifests[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets under fuzz/" >&2
  exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
passed=0
for manifest in "${manifests[@]}"; do
  name=$(basename "$manifest" .txt)
  if [ -n "${FUZZ_ONLY:-}" ] && [ "$name" != "$FUZZ_ONLY" ]; then continue; fi
  binary=$(sed -n 1p "$manifest")
  seeds=$(sed -n 2p "$manifest")
  dict=$(sed -n 3p "$manifest")
  if [ ! -x "$binary" ]; then
    echo "fuzz: $name: no binary at $binary (stale manifest?), skipped" >&2
    continue
  fi
  work="$BUILD_DIR/fuzz-work/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  log="$work/fuzz.log"
  extra=()
  if [ -n "$dict" ]; then extra+=("-dict=$dict"); fi
  corpus_args=("$work/corpus")
  if [ -d "$seeds" ]; then corpus_args+=("$seeds"); else echo "fuzz: $name: no seed corpus at $seeds" >&2; fi
  echo "fuzz: $name for ${SECONDS_PER_TARGET}s (log: $log)"
  status=0
  "$binary" -max_total_time="$SECONDS_PER_TARGET" -timeout="$TIMEOUT" -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "${extra[@]}" "${corpus_args[@]}" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ] || grep -qE "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: " "$log"; then
    echo "fuzz: $name FAILED (exit $status); last lines of $log:" >&2
    tail -n 40 "$log" >&2
    ls "$work/artifacts" >&2 || true
    failed+=("$name")
  else
    runs=$(grep -oE "stat::number_of_executed_units: *[0-9]+" "$log" | grep -oE "[0-9]+$" || echo "?")
    cov=$(grep -oE "cov: [0-9]+" "$log" | tail -n 1 || true)
    echo "fuzz: $name ok: $runs inputs, $cov, no crash, hang or sanitizer report"
    passed=$((passed + 1))
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: $passed target(s) ran clean"
