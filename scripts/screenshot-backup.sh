#!/usr/bin/env bash
# Photographs the backup window into docs/ and walks a real backup and restore through it,
# on a demo folder whose database holds three documents. The window is opened by a small
# driver (tests/maintenance/test_backup_schermo.cpp) as the main window's backup command
# opens it, the connection held exclusively:
#   frm-backup.png           "Salvataggio Dati": the archive path typed, a folder with a
#                            blank and an accented letter, before "Conferma"
#   frm-backup-recupero.png  "Recupero Dati" after a fourth document was added: the path
#                            proposed from the last backup, the copy in "BackupDB" chosen
#   frm-backup-recupero-fallito.png
#                            the refusal of a restore from the same archive cut in half
# Each closing of the window is checked: the connection reopened exclusively, three
# documents after the backup, three again after the restore (the fourth is in BackupDB).
#   BUILD_DIR   build folder (default: build)
#   DISPLAY_NUM first virtual display to try (default: 99; a display in use is skipped)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
source scripts/schermo.sh
source scripts/demo.sh
bash scripts/setup-deps.sh
prepara_strumenti_schermo
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target backup_schermo crea-base-dati >/dev/null

DEMO="$BUILD_DIR/screenshot-backup"
rm -rf "$DEMO"
RIGHE="$(mktemp)"
for n in 1 2 3; do
  printf "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif, NumFattura, Descrizione) VALUES ('A', 1234, '00000%s', '9999', 1, 'F%s', 'Cancelleria');\n" "$n" "$n"
done >"$RIGHE"
prepara_cartella_demo "$BUILD_DIR" "$DEMO" "$RIGHE"
rm -f "$RIGHE"
DEMO="$(cd "$DEMO" && pwd)"
ARCHIVIO="$DEMO/Salvataggi ufficio/Copia è.zip"
mkdir -p "$(dirname "$ARCHIVIO")"

USCITA=""
ferma() {
  [ -n "$VORDAN_PID" ] && kill "$VORDAN_PID" 2>/dev/null || true
  ferma_schermo
}
trap ferma EXIT
avvia_schermo

# Opens the window on the demo folder; VORDAN_PID names the driver, USCITA its output.
apri_finestra() {
  USCITA="$(mktemp)"
  VORDAN_LOG="$USCITA"
  desktop_dell_utente "$DEMO/config"
  XDG_CONFIG_HOME="$DEMO/config" "$BUILD_DIR/tests/maintenance/backup_schermo" "$DEMO" >"$USCITA" 2>&1 &
  VORDAN_PID=$!
  attendi_finestra '^Salvataggio/Recupero Dati$'
  FINESTRA="$(xdotool getwindowfocus)"
}
# Clicks the window at x, y.
clic() { xdotool mousemove --window "$FINESTRA" "$1" "$2" click 1; }
# "Conferma", its closing notice answered (photographed first when a picture is named),
# then the window closed by its exit command and the driver's report checked: the
# connection exclusive and that many documents.
conferma_chiudi_e_verifica() {
  clic 390 207
  attendi_finestra "^Pratovel 2001$"
  [ -z "${2:-}" ] || foto "$2"
  xdotool key Return
  sleep 0.5
  xdotool windowfocus "$FINESTRA"
  attendi_finestra '^Salvataggio/Recupero Dati$'
  clic 492 207
  wait "$VORDAN_PID" || true
  VORDAN_PID=""
  grep -q '^connessione esclusiva$' "$USCITA" || { cat "$USCITA" >&2; exit 1; }
  grep -q "^documenti $1\$" "$USCITA" || { cat "$USCITA" >&2; exit 1; }
  rm -f "$USCITA"
}

# The backup: the path typed into "File di Backup:", then "Conferma".
apri_finestra
clic 260 77
scrivi "$ARCHIVIO"
foto frm-backup.png
conferma_chiudi_e_verifica 3
[ -f "$ARCHIVIO" ]

# A fourth document, then the restore with a copy of the replaced database kept.
printf "PRAGMA key = 'MR8462';\nINSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif, NumFattura, Descrizione) VALUES ('A', 1234, '000004', '9999', 1, 'F4', 'Toner');\n" |
  sqlcipher -batch "$DEMO/Quinterell.mdb" >/dev/null
apri_finestra
clic 190 24
sleep 0.5
clic 30 129
foto frm-backup-recupero.png
conferma_chiudi_e_verifica 3
[ -f "$DEMO/BackupDB/Quinterell.mdb" ]
[ ! -e "$DEMO/DBUnzip" ]

# The same archive cut in half: the restore refuses it, says why, and the database stays.
truncate -s "$(($(stat -c %s "$ARCHIVIO") / 2))" "$ARCHIVIO"
apri_finestra
clic 190 24
sleep 0.5
conferma_chiudi_e_verifica 3 frm-backup-recupero-fallito.png
echo "screenshot: backup and restore done"
