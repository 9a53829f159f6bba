#!/usr/bin/env bash
# Builds Vordan, prepares a demo program folder as a new installation leaves it, starts the
# stand-in administration services and the program on that folder; the services stop when
# the program ends.
# The demo folder (build/demo, or the folder VORDAN_DEMO names) keeps its state between
# runs, the CIF choice written to the stand-in services included (standin-stato.txt);
# delete it to start afresh. Its first start installs the operator from the stand-in
# services: type group A and code 1234, any valid e-mail address, confirm, and answer S or F
# for the accounting regime.
# The demo is a stand-alone installation: it holds its database alone, and a second program
# on it is refused. To try two workstations on it:
#   bash scripts/run.sh --server   the demo folder made a multi-user installation, its
#                                  program the SERVER workstation
#   bash scripts/run.sh --client   (in another terminal, the SERVER running) a CLIENT
#                                  folder (build/demo-client, or VORDAN_CLIENT) on the demo
#                                  folder's database, and a second program on it
# Any other argument is passed to the program (DEBUG, TEST).
set -euo pipefail
cd "$(dirname "$0")/.."

passo() { echo "run: $*" >&2; }

POSTAZIONE=""
case "${1:-}" in
  --server | --client) POSTAZIONE="${1#--}"; shift ;;
esac

passo "checking the packages the build needs"
bash scripts/setup-deps.sh

BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -x "$BUILD_DIR/src/app/vordan/vordan" ]; then
  passo "first run: the program is built now, which takes roughly ten minutes on four cores"
  passo "(the compiler's lines scroll by meanwhile; later runs build only what changed)"
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  passo "warning: no graphical display (DISPLAY is not set): the program's windows need one"
fi
# A configured tree is not configured again: the build itself re-runs CMake when a
# CMakeLists.txt changed.
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  passo "configuring the build in $BUILD_DIR"
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
passo "building vordan, its database maker and the stand-in services (only what changed)"
cmake --build "$BUILD_DIR" --target vordan crea-base-dati standin-server

DEMO="${VORDAN_DEMO:-$BUILD_DIR/demo}"
source scripts/demo.sh
if [ "$POSTAZIONE" = client ]; then
  if ! grep -q '^Tipo=Multiutenza' "$DEMO/Vordan.INI" 2>/dev/null; then
    passo "the CLIENT needs the demo folder as a multi-user installation with its SERVER"
    passo "started first: run 'bash scripts/run.sh --server' and leave it running"
    exit 1
  fi
  CARTELLA="${VORDAN_CLIENT:-$BUILD_DIR/demo-client}"
  passo "CLIENT folder $CARTELLA on the database of $DEMO"
  prepara_cartella_client "$CARTELLA" "$DEMO"
else
  if [ -f "$DEMO/Quinterell.mdb" ]; then
    passo "demo folder $DEMO: kept as the last run left it (delete it to install afresh)"
  else
    passo "demo folder $DEMO: a new installation (settings file and empty database)"
  fi
  prepara_cartella_demo "$BUILD_DIR" "$DEMO"
  if [ "$POSTAZIONE" = server ]; then
    passo "demo folder $DEMO: a multi-user installation, this program its SERVER"
    demo_multiutenza "$DEMO"
  fi
  CARTELLA="$DEMO"
fi

# The program checks the system's date format at every start: under an Italian locale
# (setup-deps generates it_IT.UTF-8) the demo starts without that warning.
if locale -a 2>/dev/null | grep -qi '^it_IT\.utf-\?8$'; then
  export LC_ALL=it_IT.UTF-8 LANG=it_IT.UTF-8
fi

# The administration's services: the stand-in server with the demo fixture, for as long
# as the program runs. What the program writes to them (the CIF choice) is kept in the demo
# folder, the SERVER's, which a CLIENT shares: the next run finds it as the administration
# would.
source scripts/standin.sh
trap ferma_standin EXIT
avvia_standin "$BUILD_DIR" "$CARTELLA/Vordan.INI" "$DEMO/$STANDIN_STATO"

passo "starting Vordan on $CARTELLA"
"$BUILD_DIR/src/app/vordan/vordan" --cartella "$CARTELLA" "$@"
