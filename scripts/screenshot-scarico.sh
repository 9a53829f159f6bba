#!/usr/bin/env bash
# Photographs the dossier download into docs/, as a new user meets it: after the first
# installation (group A, code 1234), "Rilascio pratiche" opens the download menu; the
# operator's own dossiers are listed after the credentials, dossier 2001/0203 is downloaded
# with its client companies, and the main window shows it as the working dossier.
#   BUILD_DIR   build folder (default: build)
#   DISPLAY_NUM first virtual display to try (default: 99; a display in use is skipped)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
source scripts/schermo.sh
prepara_schermo_e_programma "$BUILD_DIR"

avvia_nuova_installazione_su_schermo "$BUILD_DIR" screenshot-scarico
installa_operatore_demo
attendi_menu_scarico
foto tipo-scarico-pratica.png

# The operator's own dossiers: the credentials first.
xdotool mousemove --window "$(xdotool getwindowfocus)" 28 48 click 1
attendi_finestra '^Pratovel 2001$'
scrivi demo; xdotool key Return
attendi_finestra '^Scarico pratiche$'
LISTA="$(xdotool getwindowfocus)"
xdotool mousemove --window "$LISTA" 90 66 click 1
sleep 0.5
foto frm-list-prat.png
xdotool mousemove --window "$LISTA" 327 346 click 1
attendi_finestra '^Rilascio pratiche$'
xdotool key Return

# Back in the menu (the focus may be nowhere once the list has closed): "Esci".
MENU="$(xdotool search --onlyvisible --name 'Selezionare il tipo di pratica' | head -1)"
xdotool windowfocus "$MENU"
attendi_finestra 'Selezionare il tipo di pratica'
xdotool mousemove --window "$MENU" 28 258 click 1

# The start-up goes on to the main frame: the downloaded dossier is the working one.
attendi_cornice
foto main-window-dopo-scarico.png
# "Impostazione Criteri": the dossier choice shows it.
xdotool mousemove --window "$CORNICE" 38 191 click 1
attendi_finestra '^Impostazione Criteri$'
foto selezion-dopo-scarico.png
