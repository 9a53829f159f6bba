#!/usr/bin/env bash
# Photographs the print window of the draft statements and a statement it prints, into docs/,
# on demo dossier 2001/0203 of the stand-in administration with a few months of documents:
#   st-quote-parte.png            the window, "tutte le quote parte dichiarate" chosen: the
#                                 preview of every declared share
#   st-quote-parte-anteprima.png  the preview window of the statement of activity 120301
#   st-quote-parte-pdf.png        the first page of that statement as the print writes it
#                                 (PDF turned into a picture by pdftoppm)
# The driver (tests/reports/test_st_quote_parte_foto.cpp) runs on a virtual display.
#   BUILD_DIR   build folder (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
source scripts/schermo.sh
prepara_strumenti_schermo
command -v pdftoppm >/dev/null || { echo "screenshot: pdftoppm (poppler-utils) is missing" >&2; exit 1; }
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target foto_st_quote_parte >/dev/null

PDF="$(mktemp -d)"
trap 'ferma_schermo; rm -rf "$PDF"' EXIT
avvia_schermo
QT_QPA_PLATFORM=xcb "$BUILD_DIR/tests/reports/foto_st_quote_parte" docs/st-quote-parte.png \
  docs/st-quote-parte-anteprima.png "$PDF"
pdftoppm -r 90 -png -f 1 -l 1 -singlefile "$PDF/StampaQP_Pieno_120301_SenzaPartner.pdf" \
  docs/st-quote-parte-pdf
echo "docs/st-quote-parte.png docs/st-quote-parte-anteprima.png docs/st-quote-parte-pdf.png"
