# Sourced by the scripts that start Vordan on a demo folder: starts the stand-in
# administration services with the demo fixture (or the one STANDIN_FIXTURE names) on a
# free loopback port, points the folder's settings file at that port, and stops the server
# when the script ends. With STATE_FILE the CIF choices written to the services are kept in
# that file, so the next start answers them as the administration would (without it, only
# while the server runs). What the server says on standard error (a state file it could
# not read) reaches the terminal.
#   avvia_standin BUILD_DIR SETTINGS_FILE [STATE_FILE]
avvia_standin() {
  local build_dir="$1" ini="$2" stato="${3:-}" uscita porta=""
  local opzioni=(--porta 0 --fixture "${STANDIN_FIXTURE:-tools/standin-server/fixture/demo}")
  [ -z "$stato" ] || opzioni+=(--stato "$stato")
  uscita="$(mktemp)"
  "$build_dir/tools/standin-server/standin-server" "${opzioni[@]}" >"$uscita" &
  STANDIN_PID=$!
  for _ in $(seq 1 50); do
    porta="$(sed -n 's/^porta \([0-9]*\).*/\1/p' "$uscita")"
    [ -n "$porta" ] && break
    sleep 0.1
  done
  rm -f "$uscita"
  if [ -z "$porta" ]; then
    echo "standin-server did not start" >&2
    return 1
  fi
  # Every service address of the settings file, whatever port it named before.
  # A settings file kept elsewhere through a link is written where the link leads.
  sed -i --follow-symlinks "s|http://127\.0\.0\.1:[0-9]*/|http://127.0.0.1:$porta/|g" "$ini"
  echo "stand-in services on 127.0.0.1:$porta (demo operator: group A, code 1234)" >&2
}

ferma_standin() {
  [ -n "${STANDIN_PID:-}" ] && kill "$STANDIN_PID" 2>/dev/null || true
}
