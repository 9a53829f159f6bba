#!/usr/bin/env bash
# Photographs the emptying window into docs/frm-svuota-db.png as the user meets it: the
# window opened on a demo database holding dossiers with cost shares and two CIF years
# (the tests' small archive, written by build/tests/maintenance/svuota_schermo), one
# dossier moved into the deletion list by a double-click on its row.
#   BUILD_DIR   build folder (default: build)
#   DISPLAY_NUM first virtual display to try (default: 99; a display in use is skipped)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
source scripts/schermo.sh
prepara_strumenti_schermo
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target svuota_schermo >/dev/null

DEMO="$BUILD_DIR/screenshot-svuota"
rm -rf "$DEMO"
mkdir -p "$DEMO"
VORDAN_LOG="$DEMO/svuota.log"
trap 'kill "$VORDAN_PID" 2>/dev/null || true; ferma_schermo' EXIT
avvia_schermo
"$BUILD_DIR/tests/maintenance/svuota_schermo" "$DEMO" >"$VORDAN_LOG" 2>&1 &
VORDAN_PID=$!

attendi_finestra '^Cancellazione dalla Base Dati di \.\.\.$'
FINESTRA="$(xdotool getwindowfocus)"
# The first dossier of the grid (under the tab bar and the grid's header): double-click.
xdotool mousemove --window "$FINESTRA" 80 ${RIGA_Y:-75} click --repeat 2 --delay 80 1
sleep 0.7
foto frm-svuota-db.png
