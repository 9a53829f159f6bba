#!/usr/bin/env bash
# Photographs the dossier download into docs/, as a new user meets it: after the first
# installation (group A, code 1234), "Rilascio pratiche" opens the download menu; the
# operator's own dossiers are listed after the credentials, dossier 2001/0203 is downloaded
# with its client companies; the other lead operator's list and the course-data refresh are
# opened and left; the main window, the dossier choice showing the working dossier, and the
# register of expense documents.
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

# Back in the menu (the focus may be nowhere once a list has closed).
torna_al_menu() {
  MENU="$(xdotool search --onlyvisible --name 'Selezionare il tipo di pratica' | head -1)"
  xdotool windowfocus "$MENU"
  attendi_finestra 'Selezionare il tipo di pratica'
}
torna_al_menu

# The dossiers of another lead operator: credentials, the list, "Esci".
xdotool mousemove --window "$MENU" 28 90 click 1
attendi_finestra '^Pratovel 2001$'
scrivi demo; xdotool key Return
attendi_finestra 'Capofila diverso'
foto frm-list-prat-non-intest.png
xdotool mousemove --window "$(xdotool getwindowfocus)" 425 346 click 1
torna_al_menu

# The course-data refresh: its notice, its question (Yes), its window.
xdotool mousemove --window "$MENU" 28 174 click 1
attendi_finestra '^Pratovel 2001$'
xdotool key Return
attendi_finestra 'Conferma Aggiornamento'
xdotool key Return
sleep 3
foto frm-list-prat-aggiorna.png
xdotool mousemove --window "$(xdotool getwindowfocus)" 408 253 click 1
torna_al_menu
xdotool mousemove --window "$MENU" 28 258 click 1

# The start-up goes on to the main frame: the downloaded dossier is the working one.
attendi_cornice
foto main-window-dopo-scarico.png
# "Impostazione Criteri": the dossier choice shows it.
xdotool mousemove --window "$CORNICE" 38 191 click 1
attendi_finestra '^Impostazione Criteri$'
foto selezion-dopo-scarico.png
xdotool mousemove --window "$(xdotool getwindowfocus)" 122 388 click 1
# "Giustificativi di Spesa": the register of the working dossier's documents.
xdotool windowfocus "$CORNICE"
attendi_finestra '^Pratovel( - .*)?$' rispondi
xdotool mousemove --window "$CORNICE" 38 257 click 1
attendi_finestra '^Giustificativi di spesa$' rispondi
foto cerca-da-main.png
