# Sourced by the screenshot scripts: the virtual display, the keys and the camera, which
# only they need (not builds and tests).
#   prepara_strumenti_schermo     installs Xvfb, xdotool and ImageMagick when missing
#   avvia_schermo                 starts Xvfb on the first free display from DISPLAY_NUM
#                                 (default 99) and exports DISPLAY; XVFB_PID names it
#   ferma_schermo                 stops it
prepara_strumenti_schermo() {
  local missing=() p SUDO=""
  for p in xvfb xauth x11-apps imagemagick xdotool; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    echo "screenshot: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq >/dev/null
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

XVFB_PID=""
avvia_schermo() {
  local numero="${DISPLAY_NUM:-99}"
  # A display of our own: keys must never go to somebody else's windows.
  while [ -e "/tmp/.X$numero-lock" ]; do numero=$((numero + 1)); done
  Xvfb ":$numero" -screen 0 1280x860x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$numero"
  for _ in $(seq 1 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  kill -0 "$XVFB_PID" 2>/dev/null || { echo "screenshot: Xvfb did not start on $DISPLAY" >&2; return 1; }
}

ferma_schermo() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
