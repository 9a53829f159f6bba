#!/usr/bin/env bash
# Fuzzes the import's staging with libFuzzer: configures build-fuzz with clang-14, builds
# fuzz_import alone, and runs it on a copy of fuzz/corpus (the seeds stay as they are).
# Exits non-zero on a crash, a hang, a memory blow-up or a sanitizer report; the input
# that caused it is left in the run's folder, named in the output.
#   FUZZ_BUILD_DIR        the fuzz build folder (default: build-fuzz)
#   VORDAN_FUZZ_SECONDS   how long the fuzzer runs (default: 30)
set -euo pipefail
cd "$(dirname "$0")/.."

FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
SECONDS_TO_RUN="${VORDAN_FUZZ_SECONDS:-30}"

CC=clang-14 CXX=clang++-14 cmake -S . -B "$FUZZ_BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORDAN_FUZZ=ON -DVORDAN_BUILD_BENCH=OFF >/dev/null
cmake --build "$FUZZ_BUILD_DIR" --target fuzz_import

run="$(mktemp -d "${TMPDIR:-/tmp}/vordan-fuzz-run.XXXXXX")"
mkdir -p "$run/corpus" "$run/artifacts"
cp -R fuzz/corpus/. "$run/corpus/"
echo "fuzz: corpus and findings in $run" >&2

# Leaks are reported as well (a loader that loses memory on a bad line is a finding), less
# the few bytes named in the project's suppression file.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
status=0
"$FUZZ_BUILD_DIR/fuzz/fuzz_import" "$run/corpus" \
  -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$run/artifacts/" -print_final_stats=1 || status=$?
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$run/artifacts")" ]; then
  echo "fuzz: FAILED (exit $status); inputs in $run/artifacts" >&2
  exit 1
fi
echo "fuzz: no findings in ${SECONDS_TO_RUN}s" >&2
