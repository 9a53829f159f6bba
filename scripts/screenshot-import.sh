#!/usr/bin/env bash
# Photographs the import window into docs/importa.png, as the user meets it: from the main
# window, "Importazione / Esportazione dati" opens the menu, "Importa" the import window,
# whose first showing opens the file dialog; the dialog is cancelled and the window, with
# no file chosen yet, is photographed.
#   BUILD_DIR   build folder (default: build)
#   DISPLAY_NUM first virtual display to try (default: 99; a display in use is skipped)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
source scripts/schermo.sh
prepara_schermo_e_programma "$BUILD_DIR"

# A fresh demo folder: the operator of the demo database and one dossier, saved as the
# working selection, so the road goes straight to the main window.
DEMO="$BUILD_DIR/screenshot-import"
rm -rf "$DEMO"
mkdir -p "$DEMO"
DEMO="$(cd "$DEMO" && pwd)"
cat resources/demo/operatore.sql - > "$DEMO/righe.sql" <<'SQL'
INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione, TipoAttRendiconto)
  VALUES (5, '2006', 'Formazione continua', 'C');
INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica,
  NumDetermina, DataDetermina, CodPercorso, TipoAttivita, DenCorso)
  VALUES (1, 'A', 1234, 5, '2006', 'DEMO-1', 'D12', '01/02/2006', 1, 'C', 'Corso dimostrativo');
SQL
source scripts/demo.sh
prepara_cartella_demo "$BUILD_DIR" "$DEMO" "$DEMO/righe.sql"
{
  sed -e '/^\[Versione320\]/a AnnualitaCIF=2006' "$DEMO/Vordan.INI" | tr -d '\r'
  printf '[Impostazioni]\nGrupOpe=A\nOperatore=1234\nCodDiret=5\nAnnGest=2006\nNumPratica=DEMO-1\n'
} | sed 's/$/\r/' > "$DEMO/Vordan.INI.nuovo"
mv "$DEMO/Vordan.INI.nuovo" "$DEMO/Vordan.INI"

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
