#!/usr/bin/env bash
# Photographs the import window and a real import through it into docs/, as the user meets
# them. The transmission file comes from the program itself: the download script's road
# (first installation, dossier 2001/0203 downloaded, an invoice recorded and shared, the
# export of the working dossier) is walked first, its pictures kept aside. Vordan is then
# started on a copy of that folder, whose database still holds the exported documents:
#   importa.png              the import window, no file chosen yet (its first file dialog
#                            cancelled)
#   frm-opzioni-import.png   the file chosen through the folder button, "Importa il file
#                            selezionato" with "Arresta ad ogni messaggio di errore" on: the
#                            operator's own invoice is already in the archive, and the run
#                            asks whether to overwrite it ("No tutti" is the answer; the
#                            shares of the invoice left out are then reported as errors, and
#                            "No" lets the run go on without showing the next ones)
#   import-riepilogo.png     the closing summary ("Importazione terminata."); OK opens the log
#   import-log.png           the log in the text viewer; "Chiudi", then the rows discarded
#                            are undone ("Sì") and the run's last notice is acknowledged.
#   BUILD_DIR   build folder (default: build)
#   DISPLAY_NUM first virtual display to try (default: 99; a display in use is skipped)
#   RIUSA_SCARICO=1  reuse BUILD_DIR/screenshot-scarico from an earlier run of this script
#                    or of screenshot-scarico.sh instead of walking the download road again
# With the program built: under two minutes, nearly all of it the download road (the import
# part alone, with RIUSA_SCARICO=1: about 20 s).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
source scripts/schermo.sh
prepara_schermo_e_programma "$BUILD_DIR"

# The transmission file, written by the program's own export; the pictures of the road go
# to a scratch folder, docs/ keeps the download script's own.
SCARICO="$BUILD_DIR/screenshot-scarico"
if [ "${RIUSA_SCARICO:-0}" != 1 ] || ! ls "$SCARICO"/esportazioni/Vordan_*.A1234 >/dev/null 2>&1; then
  FOTO_STRADA="$(mktemp -d)"
  FOTO_DIR="$FOTO_STRADA" BUILD_DIR="$BUILD_DIR" bash scripts/screenshot-scarico.sh
  rm -rf "$FOTO_STRADA"
fi

# A copy of the folder, its settings pointing at the copy's database.
DEMO="$BUILD_DIR/screenshot-import"
rm -rf "$DEMO"
cp -a "$SCARICO" "$DEMO"
DEMO="$(cd "$DEMO" && pwd)"
sed -i "s|^Database=[^\r]*|Database=$DEMO/Quinterell.mdb|" "$DEMO/Vordan.INI"
rm -f "$DEMO"/esportazioni/*.log
TRASMISSIONE="$(ls "$DEMO"/esportazioni/Vordan_*.A1234 | head -1)"

avvia_vordan_su_schermo "$BUILD_DIR" "$DEMO"
attendi_finestra '^Pratovel( - .*)?$' rispondi
CORNICE="$(xdotool getwindowfocus)"

# "Importazione / Esportazione dati": the menu, then "Importa".
xdotool mousemove --window "$CORNICE" 38 521 click 1
attendi_finestra 'Importa / Esporta' rispondi
MENU_IE="$(xdotool getwindowfocus)"
xdotool mousemove --window "$MENU_IE" 40 41 click 1
# The window's first showing opens the file dialog: cancelled, no file is chosen.
attendi_finestra 'Seleziona il file contenente i dati da importare'
xdotool key Escape
attendi_finestra '^Importa Dati Esterni$'
foto importa.png
IMPORTA="$(xdotool getwindowfocus)"

# The folder button: the transmission file typed into the file dialog.
xdotool mousemove --window "$IMPORTA" 494 22 click 1
attendi_finestra 'Seleziona il file contenente i dati da importare'
scrivi "$TRASMISSIONE"
xdotool key Return
sleep 1
xdotool windowfocus "$IMPORTA"
attendi_finestra '^Importa Dati Esterni$'

# "Importa il file selezionato". Each step is waited for by name: a Return sent to the
# import window itself would start a second run.
xdotool mousemove --window "$IMPORTA" 29 58 click 1
attendi_finestra 'quote parte CIF nella modalit.*a FORFAIT'
xdotool key Return
attendi_finestra '^File di log\.$'
xdotool key Return
attendi_finestra 'Opzioni di importazione - \(sovrascrittura\)'
foto frm-opzioni-import.png
xdotool mousemove --window "$(xdotool getwindowfocus)" 591 123 click 1   # "No tutti"
attendi_finestra 'Opzioni di importazione - \(segnalazione errore\)'
xdotool mousemove --window "$(xdotool getwindowfocus)" 341 167 click 1   # "No"
attendi_finestra '^Importazione terminata\.$'
foto import-riepilogo.png
xdotool key Return
attendi_finestra '^Vordan_.*\.log$'
foto import-log.png
# "Chiudi" sits in the viewer's bottom right corner, whatever the window's size.
visore="$(xdotool getwindowfocus)"
eval "$(xdotool getwindowgeometry --shell "$visore")"
xdotool mousemove --window "$visore" $((WIDTH - 52)) $((HEIGHT - 23)) click 1
attendi_finestra '^Importazione$'
xdotool key Return
sleep 1
attendi_finestra '^Importazione$'
xdotool key Return
xdotool windowfocus "$IMPORTA"
attendi_finestra '^Importa Dati Esterni$'
# The log the run wrote beside the file, with the overwrite refused.
grep -q 'Sovrascrittura: Non importato per scelta utente' "$DEMO"/esportazioni/Vordan_*.log
