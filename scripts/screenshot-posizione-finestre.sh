#!/usr/bin/env bash
# Photographs the whole screen into docs/finestra-sopra-cornice.png under a window manager
# (openbox, installed for this picture only when missing): the main frame pushed to the
# lower right corner of the screen, then "Impostazione Criteri" opened from it, which must
# open over the frame and wholly on the screen. The window's outer rectangle is checked
# against the screen as well.
#   BUILD_DIR   build folder (default: build)
#   DISPLAY_NUM first virtual display to try (default: 99; a display in use is skipped)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
source scripts/schermo.sh
prepara_schermo_e_programma "$BUILD_DIR"
if ! command -v openbox >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends openbox >/dev/null
fi

DEMO="$BUILD_DIR/screenshot-posizione-finestre"
rm -rf "$DEMO"
source scripts/demo.sh
prepara_cartella_demo_con_pratica "$BUILD_DIR" "$DEMO"
DEMO="$(cd "$DEMO" && pwd)"

avvia_vordan_su_schermo "$BUILD_DIR" "$DEMO"
# The window manager adopts the windows already there as it starts.
openbox --sm-disable >/dev/null 2>&1 &
OPENBOX_PID=$!
trap 'kill "$OPENBOX_PID" 2>/dev/null || true; ferma_vordan_su_schermo' EXIT

attendi_finestra '^Pratovel( - .*)?$' rispondi
CORNICE="$(xdotool getwindowfocus)"
read -r LARGO ALTO < <(xdotool getdisplaygeometry)
# The frame's lower right corner on the screen's: its title bar stays in reach.
eval "$(xdotool getwindowgeometry --shell "$CORNICE")"
xdotool windowmove "$CORNICE" $((LARGO - WIDTH)) $((ALTO - HEIGHT))
sleep 0.7
# "Impostazione Criteri", the second command of the first column.
xdotool mousemove --window "$CORNICE" 38 191 click 1
attendi_finestra '^Impostazione Criteri$'
FINESTRA="$(xdotool getwindowfocus)"
mkdir -p docs
import -window root docs/finestra-sopra-cornice.png
echo "screenshot: docs/finestra-sopra-cornice.png"

# The outer rectangle of the window, decorations included (the frame extents the window
# manager declares around the client), lies on the screen.
eval "$(xwininfo -id "$FINESTRA" | awk '
  /Absolute upper-left X/ {print "X=" $NF} /Absolute upper-left Y/ {print "Y=" $NF}
  /Width:/ {print "WIDTH=" $NF} /Height:/ {print "HEIGHT=" $NF}')"
read -r BS BD BA BB < <(xprop -id "$FINESTRA" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
SINISTRA=$((X - BS)) SOPRA=$((Y - BA)) DESTRA=$((X + WIDTH + BD)) SOTTO=$((Y + HEIGHT + BB))
echo "screenshot: window from ${SINISTRA},${SOPRA} to ${DESTRA},${SOTTO} on a ${LARGO}x${ALTO} screen"
if [ "$SINISTRA" -lt 0 ] || [ "$SOPRA" -lt 0 ] || [ "$DESTRA" -gt "$LARGO" ] || [ "$SOTTO" -gt "$ALTO" ]; then
  echo "screenshot: the window is not wholly on the screen" >&2
  exit 1
fi
