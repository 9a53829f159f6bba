# Sourced by the scripts that start Vordan on a demo folder: prepares the folder as a new
# installation leaves it, so that the first start goes straight to the operator
# installation against the stand-in administration services.
#   prepara_cartella_demo BUILD_DIR DEMO_DIR [ROWS.sql]
# Writes what is missing only, so a folder keeps its state between runs: the settings file
# (stand-alone, SERVER, the folder's database, every service address of the shipped
# settings file), the empty database the installation ships (with ROWS.sql added when
# given) and the help file. The report templates are the program's own files: they are
# laid out in the folder's `reports` at every preparation, as an update of the program
# would, so the folder is a whole installation and the program needs nothing else.
prepara_cartella_demo() {
  local build_dir="$1" demo="$2" righe="${3:-}"
  mkdir -p "$demo"
  demo="$(cd "$demo" && pwd)"
  if [ ! -f "$demo/Vordan.INI" ]; then
    scrivi_impostazioni_demo "$demo/Vordan.INI" "$demo/Quinterell.mdb" StandAlone SERVER || return 1
  fi
  copia_file_programma "$demo"
  if [ ! -f "$demo/Quinterell.mdb" ]; then
    if [ -n "$righe" ]; then
      "$build_dir/tools/crea-base-dati/crea-base-dati" "$demo/Quinterell.mdb" "$righe"
    else
      "$build_dir/tools/crea-base-dati/crea-base-dati" "$demo/Quinterell.mdb"
    fi
  fi
}

# The file of a demo folder in which the stand-in services keep what is written to them
# (the CIF choice), so that a later run finds it; it goes with the folder.
STANDIN_STATO=standin-stato.txt

# The program's own files in a program folder: the help file when missing, the report
# templates brought up to date.
#   copia_file_programma DIR
copia_file_programma() {
  [ -f "$1/Quinterell.hlp" ] || cp resources/help/Quinterell.hlp "$1/Quinterell.hlp"
  mkdir -p "$1/reports"
  cp -R resources/reports/. "$1/reports/"
}

# A complete settings file: the shipped one with the database's path and the installation
# type and role.
#   scrivi_impostazioni_demo FILE DATABASE TIPO RUOLO
scrivi_impostazioni_demo() {
  local ini="$1" base_dati
  # The settings file is Windows-1252 text, as the program reads and writes it: the
  # folder's name goes in as such ("Società"), and as plain text to sed's replacement.
  base_dati="$(printf '%s' "$2" | iconv -f UTF-8 -t WINDOWS-1252)" || {
    echo "prepara_cartella_demo: $2: the folder name has letters Windows-1252 lacks" >&2
    return 1
  }
  base_dati="$(printf '%s' "$base_dati" | LC_ALL=C sed -e 's/[\\|&]/\\&/g')"
  {
    tr -d '\r' <resources/Vordan.INI |
      LC_ALL=C sed -e "s|^Database=.*|Database=$base_dati|" \
          -e "s|^NFileDB=.*|NFileDB=$(basename "$2")|"
    printf '\n[Installazione]\nTipo=%s\nVersione=%s\nPROVIDER=Microsoft.Jet.OLEDB.4.0\n' "$3" "$4"
  } | LC_ALL=C sed 's/$/\r/' >"$ini"
}

# Two workstations on the demo. A stand-alone installation holds its database alone, so
# a second program on it is refused; a multi-user one shares it between its SERVER and
# its CLIENT workstations.
#   demo_multiutenza DEMO_DIR        the demo folder's installation made multi-user (its
#                                    role stays SERVER)
#   prepara_cartella_client CLIENT_DIR DEMO_DIR
#                                    a CLIENT folder on the demo folder's database: a
#                                    multi-user CLIENT settings file (written once), the
#                                    service addresses of the demo folder's, and the
#                                    program's own files; no database of its own
demo_multiutenza() {
  LC_ALL=C sed -i --follow-symlinks 's/^Tipo=StandAlone\r*$/Tipo=Multiutenza\r/' "$1/Vordan.INI"
}

prepara_cartella_client() {
  local client="$1" demo
  demo="$(cd "$2" && pwd)"
  mkdir -p "$client"
  client="$(cd "$client" && pwd)"
  if [ ! -f "$client/Vordan.INI" ]; then
    scrivi_impostazioni_demo "$client/Vordan.INI" "$demo/Quinterell.mdb" Multiutenza CLIENT || return 1
    local porta
    porta="$(LC_ALL=C sed -n 's|.*http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$demo/Vordan.INI" | head -1)"
    [ -z "$porta" ] || sed -i --follow-symlinks "s|http://127\.0\.0\.1:[0-9]*/|http://127.0.0.1:$porta/|g" "$client/Vordan.INI"
  fi
  copia_file_programma "$client"
}

# A demo folder whose operator (of the demo database) has one dossier, saved as the
# working selection, so that the start goes straight to the main window.
#   prepara_cartella_demo_con_pratica BUILD_DIR DEMO_DIR
prepara_cartella_demo_con_pratica() {
  local build_dir="$1" demo="$2"
  mkdir -p "$demo"
  cat resources/demo/operatore.sql - > "$demo/righe.sql" <<'SQL'
  INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione, TipoAttRendiconto)
    VALUES (5, '2006', 'Formazione continua', 'C');
  INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica,
    NumDetermina, DataDetermina, CodPercorso, TipoAttivita, DenCorso)
    VALUES (1, 'A', 1234, 5, '2006', 'DEMO-1', 'D12', '01/02/2006', 1, 'C', 'Corso dimostrativo');
SQL
  prepara_cartella_demo "$build_dir" "$demo" "$demo/righe.sql"
  {
    sed -e '/^\[Versione320\]/a AnnualitaCIF=2006' "$demo/Vordan.INI" | tr -d '\r'
    printf '[Impostazioni]\nGrupOpe=A\nOperatore=1234\nCodDiret=5\nAnnGest=2006\nNumPratica=DEMO-1\n'
  } | sed 's/$/\r/' > "$demo/Vordan.INI.nuovo"
  mv "$demo/Vordan.INI.nuovo" "$demo/Vordan.INI"
}
