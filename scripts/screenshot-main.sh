#!/usr/bin/env bash
# Photographs the main window into docs/main-window.png, so the picture can be refreshed
# whenever the window changes. Builds the program, prepares a demo folder whose operator
# has a working dossier, starts Vordan on a virtual display, answers each start-up notice
# with its default button (Return) until the main frame has the focus, and takes the
# frame's picture.
#   BUILD_DIR   build folder (default: build)
#   DISPLAY_NUM first virtual display to try (default: 99; a display in use is skipped)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
source scripts/schermo.sh
prepara_schermo_e_programma "$BUILD_DIR"

# A fresh demo folder each time, whose operator's dossier is the working selection.
DEMO="$BUILD_DIR/screenshot-main"
rm -rf "$DEMO"
source scripts/demo.sh
prepara_cartella_demo_con_pratica "$BUILD_DIR" "$DEMO"
DEMO="$(cd "$DEMO" && pwd)"

avvia_vordan_su_schermo "$BUILD_DIR" "$DEMO"

# The frame is the window named "Pratovel"; anything else with the focus is a notice or a
# question of the start-up, answered with its default button.
attendi_finestra '^Pratovel( - .*)?$' rispondi
sleep 1  # the clock's first tick
foto main-window.png
