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
    {
      tr -d '\r' <resources/Vordan.INI |
        sed -e "s|^Database=.*|Database=$demo/Quinterell.mdb|" \
            -e "s|^NFileDB=.*|NFileDB=Quinterell.mdb|"
      printf '\n[Installazione]\nTipo=StandAlone\nVersione=SERVER\nPROVIDER=Microsoft.Jet.OLEDB.4.0\n'
    } | sed 's/$/\r/' >"$demo/Vordan.INI"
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
