#!/usr/bin/env bash
# Proves that the suite passes every time, not once, on a built tree: the whole suite three
# times over at twice the processors' count (cases meet a busy machine), then every case
# that starts a second process (a workstation forked beside the test, a killed or
# size-limited child, the stand-in server, the browser engine, another program) thirty
# times over, apart from the rest of the suite, as many cases at once as there are
# processors: the cases labelled "processi", which the build finds by what their sources
# call and include (cmake/Processi.cmake). The road cases all start the stand-in server:
# they are repeated last, apart again, since they are the longest. A case that fails is not
# run again; the stage it belongs to runs its other cases to their end, and then the script
# stops there, non-zero, with ctest's list of the cases that failed.
#   BUILD_DIR             the built tree (default: build)
#   VORDAN_GIRI_SUITE     rounds of the whole suite (default: 3)
#   VORDAN_GIRI_PROCESSI  rounds of each case that starts a second process (default: 30)
#   VORDAN_GIRI_PERCORSI  rounds of each road case (default: VORDAN_GIRI_PROCESSI)
# A count of 0 leaves its part out.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
GIRI_SUITE="${VORDAN_GIRI_SUITE:-3}"
GIRI_PROCESSI="${VORDAN_GIRI_PROCESSI:-30}"
GIRI_PERCORSI="${VORDAN_GIRI_PERCORSI:-$GIRI_PROCESSI}"
export QT_QPA_PLATFORM=offscreen

if (( GIRI_SUITE > 0 )); then
  ctest --test-dir "$BUILD_DIR" --output-on-failure --repeat "until-fail:$GIRI_SUITE" \
    -j "$(( 2 * $(nproc) ))"
fi

if (( GIRI_PROCESSI > 0 )); then
  ctest --test-dir "$BUILD_DIR" --output-on-failure -L processi -LE percorsi \
    --repeat "until-fail:$GIRI_PROCESSI" -j "$(nproc)"
fi

if (( GIRI_PERCORSI > 0 )); then
  ctest --test-dir "$BUILD_DIR" --output-on-failure -L percorsi \
    --repeat "until-fail:$GIRI_PERCORSI" -j "$(nproc)"
fi
