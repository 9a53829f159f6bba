#!/usr/bin/env bash
# Photographs the windows of a new installation and of the support request into docs/, as
# a user meets them: the operator selection, the e-mail entry, the confirmation of the
# downloaded data, the installation number, and, from the main window, "Contatta
# l'assistenza". Builds the program, prepares a fresh demo folder as a new installation
# leaves it, starts the stand-in services and Vordan on a virtual display, and types what
# a user types (group A, code 1234, an e-mail address, regime F).
#   BUILD_DIR   build folder (default: build)
#   DISPLAY_NUM first virtual display to try (default: 99; a display in use is skipped)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
source scripts/schermo.sh
prepara_schermo_e_programma "$BUILD_DIR"

DEMO="$BUILD_DIR/screenshot-installazione"
rm -rf "$DEMO"
source scripts/demo.sh
prepara_cartella_demo "$BUILD_DIR" "$DEMO"
DEMO="$(cd "$DEMO" && pwd)"

avvia_vordan_su_schermo "$BUILD_DIR" "$DEMO"

scrivi() { xdotool type --delay 40 "$1"; }

attendi_finestra 'Selezione Operatore' rispondi
scrivi A; xdotool key Tab; scrivi 1234
foto frm-inst-oper.png
xdotool key Tab space

attendi_finestra '^Pratovel 2001$'
scrivi segreteria@valmora.it
foto frm-mail-agg-inst.png
xdotool key Tab space

attendi_finestra 'Verifica dati immessi'
foto frm-conferma.png
xdotool key Tab space

attendi_finestra 'Regime Contabile'
scrivi F; xdotool key Return

attendi_finestra '^Installazione$'
xdotool key Return

attendi_finestra 'Installazione Applicativo - A\.1234'
foto frm-nreg.png
xdotool key Return

# The start-up's notices, then the main frame; a first installation also opens the help,
# which is moved out of the way.
attendi_finestra 'Guida in linea' rispondi
xdotool getwindowfocus windowmove 1400 0
cornice=""
for _ in $(seq 1 40); do
  cornice="$(xdotool search --onlyvisible --name '^Pratovel( - .*)?$' 2>/dev/null | head -1 || true)"
  [ -n "$cornice" ] && break
  sleep 0.5
done
[ -n "$cornice" ] || { echo "screenshot: the main frame never showed" >&2; exit 1; }
xdotool windowfocus "$cornice"
attendi_finestra '^Pratovel( - .*)?$' rispondi
foto main-window-dopo-installazione.png
# "Contatta l'assistenza": its notice first, then the form.
xdotool mousemove --window "$cornice" 366 323 click 1
attendi_finestra "Contatta l'assistenza" rispondi
foto frm-email.png
