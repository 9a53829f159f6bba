# Sourced by the scripts that start Vordan on a demo folder: prepares the folder as a new
# installation leaves it, so that the first start goes straight to the operator
# installation against the stand-in administration services.
#   prepara_cartella_demo BUILD_DIR DEMO_DIR [ROWS.sql]
# Writes what is missing only, so a folder keeps its state between runs: the settings file
# (stand-alone, SERVER, the folder's database, every service address of the shipped
# settings file), the empty database the installation ships (with ROWS.sql added when
# given) and the help file.
prepara_cartella_demo() {
  local build_dir="$1" demo="$2" righe="${3:-}"
  mkdir -p "$demo"
  demo="$(cd "$demo" && pwd)"
  if [ ! -f "$demo/Vordan.INI" ]; then
    # The settings file is Windows-1252 text, as the program reads and writes it: the
    # folder's name goes in as such ("Società"), and as plain text to sed's replacement.
    local base_dati
    base_dati="$(printf '%s/Quinterell.mdb' "$demo" | iconv -f UTF-8 -t WINDOWS-1252)" || {
      echo "prepara_cartella_demo: $demo: the folder name has letters Windows-1252 lacks" >&2
      return 1
    }
    base_dati="$(printf '%s' "$base_dati" | LC_ALL=C sed -e 's/[\\|&]/\\&/g')"
    {
      tr -d '\r' <resources/Vordan.INI |
        LC_ALL=C sed -e "s|^Database=.*|Database=$base_dati|" \
            -e "s|^NFileDB=.*|NFileDB=Quinterell.mdb|"
      printf '\n[Installazione]\nTipo=StandAlone\nVersione=SERVER\nPROVIDER=Microsoft.Jet.OLEDB.4.0\n'
    } | LC_ALL=C sed 's/$/\r/' >"$demo/Vordan.INI"
  fi
  [ -f "$demo/Quinterell.hlp" ] || cp resources/help/Quinterell.hlp "$demo/Quinterell.hlp"
  if [ ! -f "$demo/Quinterell.mdb" ]; then
    if [ -n "$righe" ]; then
      "$build_dir/tools/crea-base-dati/crea-base-dati" "$demo/Quinterell.mdb" "$righe"
    else
      "$build_dir/tools/crea-base-dati/crea-base-dati" "$demo/Quinterell.mdb"
    fi
  fi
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
