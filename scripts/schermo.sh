# Sourced by the screenshot scripts: the virtual display, the keys and the camera, which
# only they need (not builds and tests).
#   prepara_schermo_e_programma B the project's and the camera's packages, and the program,
#                                 its database maker and the stand-in server built in B
#   prepara_strumenti_schermo     installs Xvfb, xdotool and ImageMagick when missing
#   avvia_schermo                 starts Xvfb on the first free display from DISPLAY_NUM
#                                 (default 99) and exports DISPLAY; XVFB_PID names it
#   ferma_schermo                 stops it
#   avvia_vordan_su_schermo B D   the stand-in services, the display and Vordan on folder D
#   avvia_nuova_installazione_su_schermo B N   the same on a fresh demo folder B/N
#   attendi_finestra PATTERN [rispondi]   waits for the focused window of that name
#   foto FILE                     the focused window into docs/FILE (FOTO_DIR/FILE if set)
#   installa_operatore_demo       a first installation typed as a user types it
#   attendi_menu_scarico          the download menu that follows it
#   attendi_cornice               the main frame (CORNICE) at the end of the start-up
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

prepara_schermo_e_programma() {
  local build_dir="$1"
  bash scripts/setup-deps.sh
  prepara_strumenti_schermo
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build_dir" --target vordan crea-base-dati standin-server >/dev/null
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

# The desktop settings a user's session gives every Qt program, when DESKTOP_UTENTE names a
# KDE settings file (kdeglobals: colour scheme, system font): copied into the program's
# configuration folder, where Qt's own KDE desktop support reads it. Without it the
# programs run on the plain default desktop.
#   desktop_dell_utente CONFIG_DIR
desktop_dell_utente() {
  [ -n "${DESKTOP_UTENTE:-}" ] || return 0
  mkdir -p "$1"
  cp "$DESKTOP_UTENTE" "$1/kdeglobals"
  export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
}

# Starts the stand-in services, the virtual display and Vordan on the demo folder (its
# per-user settings and its log, vordan.log, kept in the folder); everything stops when the
# calling script ends. VORDAN_PID names the program.
#   avvia_vordan_su_schermo BUILD_DIR DEMO_DIR
VORDAN_PID=""
VORDAN_LOG=""
avvia_vordan_su_schermo() {
  local build_dir="$1" demo="$2"
  VORDAN_LOG="$demo/vordan.log"
  source scripts/standin.sh
  trap ferma_vordan_su_schermo EXIT
  avvia_standin "$build_dir" "$demo/Vordan.INI"
  avvia_schermo
  desktop_dell_utente "$demo/config"
  XDG_CONFIG_HOME="$demo/config" "$build_dir/src/app/vordan/vordan" --cartella "$demo" \
    >"$VORDAN_LOG" 2>&1 &
  VORDAN_PID=$!
}

# A fresh demo folder BUILD_DIR/NAME, as a new installation leaves it, and Vordan started
# on it (DEMO names the folder).
#   avvia_nuova_installazione_su_schermo BUILD_DIR NAME
DEMO=""
avvia_nuova_installazione_su_schermo() {
  local build_dir="$1"
  DEMO="$build_dir/$2"
  rm -rf "$DEMO"
  source scripts/demo.sh
  prepara_cartella_demo "$build_dir" "$DEMO"
  DEMO="$(cd "$DEMO" && pwd)"
  avvia_vordan_su_schermo "$build_dir" "$DEMO"
}

ferma_vordan_su_schermo() {
  [ -n "$VORDAN_PID" ] && kill "$VORDAN_PID" 2>/dev/null || true
  ferma_schermo
  ferma_standin
}

# Waits until the window with the focus has a name matching the pattern; anything else
# that takes the focus meanwhile (a notice of the start-up) is answered with Return when
# `rispondi` is given.
attendi_finestra() {
  local modello="$1" rispondi="${2:-}" nome
  for _ in $(seq 1 120); do
    kill -0 "$VORDAN_PID" 2>/dev/null ||
      { echo "screenshot: vordan ended early" >&2; cat "$VORDAN_LOG" >&2; exit 1; }
    nome="$(xdotool getwindowfocus getwindowname 2>/dev/null || true)"
    if printf '%s' "$nome" | grep -Eq -- "$modello"; then
      sleep 0.7  # the first paint
      return 0
    fi
    [ -n "$rispondi" ] && [ -n "$nome" ] && xdotool key Return
    # Without a window manager the focus may be left to the pointer once a notice closes:
    # the window awaited, when it is there, is given it.
    if [ -z "$nome" ]; then
      local finestra
      finestra="$(xdotool search --onlyvisible --name "$modello" 2>/dev/null | head -1 || true)"
      [ -n "$finestra" ] && xdotool windowfocus "$finestra" 2>/dev/null || true
    fi
    sleep 0.5
  done
  echo "screenshot: no window like '$modello' (focus: '$nome')" >&2
  exit 1
}
# The window with the focus, photographed into docs/ (or into FOTO_DIR when set: a script
# that only walks another's road to reach its own windows keeps those pictures aside).
foto() {
  local cartella="${FOTO_DIR:-docs}"
  mkdir -p "$cartella"
  import -window "$(xdotool getwindowfocus)" "$cartella/$1"
  echo "screenshot: $cartella/$1"
}

# Types what a user types into the windows of a first installation: group A, code 1234, an
# e-mail address, regime F. With FOTO_INSTALLAZIONE=1 each dialog is photographed on the
# way.
scrivi() { xdotool type --delay 40 "$1"; }
foto_installazione() { [ "${FOTO_INSTALLAZIONE:-0}" != 1 ] || foto "$1"; }
CORNICE=""
installa_operatore_demo() {
  attendi_finestra 'Selezione Operatore' rispondi
  scrivi A; xdotool key Tab; scrivi 1234
  foto_installazione frm-inst-oper.png
  xdotool key Tab space

  attendi_finestra '^Pratovel 2001$'
  scrivi segreteria@valmora.it
  foto_installazione frm-mail-agg-inst.png
  xdotool key Tab space

  attendi_finestra 'Verifica dati immessi'
  foto_installazione frm-conferma.png
  xdotool key Tab space

  attendi_finestra 'Regime Contabile'
  scrivi F; xdotool key Return

  attendi_finestra '^Installazione$'
  xdotool key Return

  attendi_finestra 'Installazione Applicativo - A\.1234'
  foto_installazione frm-nreg.png
  xdotool key Return
}

# After a first installation: the download menu the start-up opens on a database with no
# activity (its version check answered), until the menu has the focus.
attendi_menu_scarico() {
  attendi_finestra 'Controllo della versione' rispondi
  xdotool key Return
  attendi_finestra 'Selezionare il tipo di pratica' rispondi
}

# The main frame, once the start-up is over; CORNICE names it. The help that a first
# installation opens stands beside the frame (with FOTO_AIUTO set, the whole screen is
# photographed into that file of docs/ to show them both); then it is moved out of the
# way, so that it never shows in the pictures of wider windows to come.
attendi_cornice() {
  # The notices of the first activation are answered. Without a window manager the focus
  # may be left to the pointer once they close: the help is given it then.
  local nome aiuto
  for _ in $(seq 1 120); do
    kill -0 "$VORDAN_PID" 2>/dev/null ||
      { echo "screenshot: vordan ended early" >&2; cat "$VORDAN_LOG" >&2; exit 1; }
    nome="$(xdotool getwindowfocus getwindowname 2>/dev/null || true)"
    printf '%s' "$nome" | grep -q 'Guida in linea' && break
    if [ -n "$nome" ]; then
      xdotool key Return
    else
      aiuto="$(xdotool search --onlyvisible --name 'Guida in linea' 2>/dev/null | head -1 || true)"
      if [ -n "$aiuto" ]; then
        xdotool mousemove --window "$aiuto" 40 40 2>/dev/null || true
        xdotool windowfocus "$aiuto" 2>/dev/null || true
      fi
    fi
    sleep 0.5
  done
  attendi_finestra 'Guida in linea' rispondi
  if [ -n "${FOTO_AIUTO:-}" ]; then
    sleep 0.5
    import -window root "${FOTO_DIR:-docs}/$FOTO_AIUTO"
    echo "screenshot: ${FOTO_DIR:-docs}/$FOTO_AIUTO"
  fi
  xdotool getwindowfocus windowmove 1400 0
  CORNICE=""
  for _ in $(seq 1 40); do
    CORNICE="$(xdotool search --onlyvisible --name '^Pratovel( - .*)?$' 2>/dev/null | head -1 || true)"
    [ -n "$CORNICE" ] && break
    sleep 0.5
  done
  [ -n "$CORNICE" ] || { echo "screenshot: the main frame never showed" >&2; exit 1; }
  xdotool windowfocus "$CORNICE"
  # The pointer over the middle of the frame, where the notices still to come open.
  xdotool mousemove --window "$CORNICE" 500 320
  attendi_finestra '^Pratovel( - .*)?$' rispondi
}
