#!/usr/bin/env bash
# Installs what the project needs, configures, builds and runs every test; then builds a
# second tree with AddressSanitizer and UndefinedBehaviorSanitizer and runs there the
# tests labelled "sanitize" (the platform layer, the database loader, the record parser
# and the text conversions); last, the import's loaders under libFuzzer for a short while
# (scripts/fuzz.sh). Exits non-zero on any failure.
#   BUILD_DIR            the ordinary build folder (default: build)
#   SANITIZE_BUILD_DIR   the sanitizer build folder (default: build-san)
#   VORDAN_SANITIZE_ALL  1: run the whole suite under the sanitizers (the embedded
#                        browser's cases with the engine's own faults let pass, below)
#   VORDAN_SANITIZE      0: skip the sanitizer run
#   VORDAN_FUZZ          0: skip the fuzz run (VORDAN_FUZZ_SECONDS: its length, 30)
#   CTEST_PARALLEL_LEVEL tests run at once (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh

BUILD_DIR="${BUILD_DIR:-build}"
SANITIZE_BUILD_DIR="${SANITIZE_BUILD_DIR:-build-san}"
JOBS="${CTEST_PARALLEL_LEVEL:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"

if [ "${VORDAN_SANITIZE:-1}" != 0 ]; then
  # The sanitizer tree builds only the test executables it runs (and what they link):
  # no programs, no benchmarks.
  if [ "${VORDAN_SANITIZE_ALL:-0}" = 1 ]; then
    target=vordan_tests
    selection=()
  else
    target=vordan_tests_sanitize
    selection=(-L sanitize)
  fi
  cmake -S . -B "$SANITIZE_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORDAN_SANITIZE=ON -DVORDAN_BUILD_BENCH=OFF >/dev/null
  cmake --build "$SANITIZE_BUILD_DIR" --target "$target"

  # The first fault stops the test with its stack; leaks are checked at exit, less the few
  # bytes named in the suppression file.
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  if [ "${VORDAN_SANITIZE_ALL:-0}" = 1 ]; then
    # The embedded browser's cases run the browser engine's own library, which frees
    # memory with a delete of another size than its new and keeps objects to the end of
    # the process (reported in the engine's code, not ours): they run apart, with that one
    # check off and the engine's leaks suppressed (tests/sanitizers/lsan-browser.supp).
    browser='^test_platform_browser\.'
    ctest --test-dir "$SANITIZE_BUILD_DIR" --output-on-failure -j "$JOBS" -E "$browser"
    ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0" \
    LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan-browser.supp:print_suppressions=0" \
      ctest --test-dir "$SANITIZE_BUILD_DIR" --output-on-failure -j "$JOBS" -R "$browser"
  else
    ctest --test-dir "$SANITIZE_BUILD_DIR" --output-on-failure -j "$JOBS" "${selection[@]}"
  fi
fi

# The import's loaders under libFuzzer for a short while (scripts/fuzz.sh, its own tree
# build-fuzz built with clang); VORDAN_FUZZ=0 skips it.
if [ "${VORDAN_FUZZ:-1}" != 0 ]; then
  bash scripts/fuzz.sh
fi
