#!/usr/bin/env bash
# Photographs the windows of a new installation and of the support request into docs/, as
# a user meets them: the operator selection, the e-mail entry, the confirmation of the
# downloaded data, the installation number, the screen with the help beside the main
# window, the main window (the download menu that the
# start-up opens is left at once), and, from it, "Contatta l'assistenza". Builds the program, prepares a fresh demo folder as a new installation
# leaves it, starts the stand-in services and Vordan on a virtual display, and types what
# a user types (group A, code 1234, an e-mail address, regime F).
#   BUILD_DIR   build folder (default: build)
#   DISPLAY_NUM first virtual display to try (default: 99; a display in use is skipped)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
source scripts/schermo.sh
prepara_schermo_e_programma "$BUILD_DIR"

avvia_nuova_installazione_su_schermo "$BUILD_DIR" screenshot-installazione

FOTO_INSTALLAZIONE=1 installa_operatore_demo
# The database has no dossier yet: the start-up opens the download menu, left with "Esci".
attendi_menu_scarico
xdotool mousemove --window "$(xdotool getwindowfocus)" 28 258 click 1
# The help that opens after the installation, beside the main frame: the whole screen.
FOTO_AIUTO=aiuto-dopo-installazione.png attendi_cornice
foto main-window-dopo-installazione.png
# "Contatta l'assistenza": its notice first, then the form.
xdotool mousemove --window "$CORNICE" 366 323 click 1
attendi_finestra "Contatta l'assistenza" rispondi
foto frm-email.png
