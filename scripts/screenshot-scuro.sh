#!/usr/bin/env bash
# Walks the windows of other screenshot scripts again on a user's desktop (by default a
# dark colour scheme; DESKTOP_UTENTE may name another, e.g. scripts/desktop/scuro-grande.
# kdeglobals for a large system font too), with the pictures kept aside in
# BUILD_DIR/foto-scuro; those named in SCURO_IN_DOCS are then copied into docs/ with the
# prefix PREFISSO_DOCS (default "scuro-"; "scuro-grande-" for the large font).
#   screenshot-scuro.sh [SCRIPT...]   (default: screenshot-scarico.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
export DESKTOP_UTENTE="${DESKTOP_UTENTE:-$PWD/scripts/desktop/scuro.kdeglobals}"
export FOTO_DIR="${FOTO_DIR:-$BUILD_DIR/foto-scuro}"
[ $# -gt 0 ] || set -- screenshot-scarico.sh
for script in "$@"; do bash "scripts/$script"; done
PREFISSO_DOCS="${PREFISSO_DOCS:-scuro-}"
for foto in ${SCURO_IN_DOCS:-}; do
  cp "$FOTO_DIR/$foto" "docs/$PREFISSO_DOCS$foto"
  echo "screenshot: docs/$PREFISSO_DOCS$foto"
done
