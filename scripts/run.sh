#!/usr/bin/env bash
# Builds Vordan, prepares a demo program folder as a new installation leaves it, starts the
# stand-in administration services and the program on that folder; the services stop when
# the program ends.
# The demo folder (build/demo, or the folder VORDAN_DEMO names) keeps its state between
# runs; delete it to start afresh. Its first start installs the operator from the stand-in
# services: type group A and code 1234, any valid e-mail address, confirm, and answer S or F
# for the accounting regime.
set -euo pipefail
cd "$(dirname "$0")/.."

passo() { echo "run: $*" >&2; }

passo "checking the packages the build needs"
bash scripts/setup-deps.sh

BUILD_DIR="${BUILD_DIR:-build}"
# A configured tree is not configured again: the build itself re-runs CMake when a
# CMakeLists.txt changed.
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  passo "configuring the build in $BUILD_DIR"
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
passo "building vordan, its database maker and the stand-in services (only what changed)"
cmake --build "$BUILD_DIR" --target vordan crea-base-dati standin-server

DEMO="${VORDAN_DEMO:-$BUILD_DIR/demo}"
if [ -f "$DEMO/Quinterell.mdb" ]; then
  passo "demo folder $DEMO: kept as the last run left it (delete it to install afresh)"
else
  passo "demo folder $DEMO: a new installation (settings file and empty database)"
fi
source scripts/demo.sh
prepara_cartella_demo "$BUILD_DIR" "$DEMO"

# The program checks the system's date format at every start: under an Italian locale
# (setup-deps generates it_IT.UTF-8) the demo starts without that warning.
if locale -a 2>/dev/null | grep -qi '^it_IT\.utf-\?8$'; then
  export LC_ALL=it_IT.UTF-8 LANG=it_IT.UTF-8
fi

# The administration's services: the stand-in server with the demo fixture, for as long
# as the program runs.
source scripts/standin.sh
trap ferma_standin EXIT
avvia_standin "$BUILD_DIR" "$DEMO/Vordan.INI"

passo "starting Vordan on $DEMO"
"$BUILD_DIR/src/app/vordan/vordan" --cartella "$DEMO" "$@"
