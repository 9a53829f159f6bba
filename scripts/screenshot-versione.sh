#!/usr/bin/env bash
# Photographs the window of the start-up's version check while its request waits, into
# docs/attesa-versione.png, then the download menu's (see below). The start's road is the
# main window's (an operator with a working dossier); both run against the demo services
# whose version service never answers.
#   BUILD_DIR   build folder (default: build)
#   DISPLAY_NUM first virtual display to try (default: 99; a display in use is skipped)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
source scripts/schermo.sh
prepara_schermo_e_programma "$BUILD_DIR"

DEMO="$BUILD_DIR/screenshot-versione"
rm -rf "$DEMO"
mkdir -p "$DEMO"
DEMO="$(cd "$DEMO" && pwd)"
# The demo services, the version service silent.
cp -r tools/standin-server/fixture/demo "$DEMO/fixture"
printf 'VERSIONE=muto\r\n' >"$DEMO/fixture/guasti.txt"
export STANDIN_FIXTURE="$DEMO/fixture"

source scripts/demo.sh
prepara_cartella_demo_con_pratica "$BUILD_DIR" "$DEMO"

avvia_vordan_su_schermo "$BUILD_DIR" "$DEMO"

# The start-up's notices are answered until the waiting window has the focus.
attendi_finestra '^Controllo Versione$' rispondi
foto attesa-versione.png

# The same wait as the download menu meets it on a new installation (its note says the
# menu opens without waiting), into docs/attesa-versione-menu.png.
ferma_vordan_su_schermo
avvia_nuova_installazione_su_schermo "$BUILD_DIR" screenshot-versione-menu
installa_operatore_demo
attendi_finestra 'Controllo della versione' rispondi
xdotool key Return
attendi_finestra '^Controllo Versione$'
foto attesa-versione-menu.png
