#!/usr/bin/env bash
# Photographs the credentials window into docs/frm-pwd.png, as a new user meets it: after
# the first installation (group A, code 1234), "Rilascio pratiche" opens the download menu
# and its first command asks for the credentials. Short on purpose: it runs on a large
# system font too (screenshot-scuro.sh with scripts/desktop/scuro-grande.kdeglobals), where
# the longer scripts' clicks miss.
#   BUILD_DIR   build folder (default: build)
#   DISPLAY_NUM first virtual display to try (default: 99; a display in use is skipped)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
source scripts/schermo.sh
prepara_schermo_e_programma "$BUILD_DIR"

avvia_nuova_installazione_su_schermo "$BUILD_DIR" screenshot-pwd
installa_operatore_demo
attendi_menu_scarico
xdotool mousemove --window "$(xdotool getwindowfocus)" 28 48 click 1
attendi_finestra '^Pratovel 2001$'
foto frm-pwd.png
