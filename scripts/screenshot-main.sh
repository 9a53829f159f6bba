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

# A fresh demo folder each time: the operator of the demo database and one dossier, saved
# as the working selection, so the road goes straight to the main window.
DEMO="$BUILD_DIR/screenshot-main"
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

# The frame is the window named "Pratovel"; anything else with the focus is a notice or a
# question of the start-up, answered with its default button.
attendi_finestra '^Pratovel( - .*)?$' rispondi
sleep 1  # the clock's first tick
foto main-window.png
