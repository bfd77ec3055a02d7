#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, 1280x1024, 24 bits), so display tests can run side by side.
# Xvfb picks a free display number itself and writes it to the pipe once it accepts connections.
set -u
folder="$(mktemp -d "${TMPDIR:-/tmp}/qm-x.XXXXXX")" || exit 1
mkfifo "$folder/display"
# -noreset: by default the server resets whenever its last client leaves, and a client connecting meanwhile
# (a test's next game, right after the last one and the window probes closed) is turned away.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$folder/display" \
     >"$folder/xvfb.log" 2>&1 &
server=$!
# Xvfb checks for a stop just before it sleeps, and a SIGTERM landing between the two waits out its next timer:
# with no client left, its screen saver's, ten minutes on. Until the server has ended, the signal goes again each
# second, and after ten seconds a KILL (the helper's output away from the caller's, whose end it would hold up).
cleanup() {
  kill -TERM "$server" 2>/dev/null
  (
    for ((i = 0; i < 10; i++)); do
      sleep 1
      kill -TERM "$server" 2>/dev/null || exit 0
    done
    kill -KILL "$server" 2>/dev/null
  ) >/dev/null 2>&1 &
  local again=$!
  wait "$server" 2>/dev/null
  kill "$again" 2>/dev/null
  rm -rf "$folder"
}
trap cleanup EXIT

# The read ends when Xvfb writes its number, or when it exits without one.
number=""
read -r number <"$folder/display"
if [ -z "$number" ]; then
  echo "with_x_server: Xvfb did not start" >&2
  cat "$folder/xvfb.log" >&2
  exit 1
fi
# Mesa's renderer would start a thread per core in every test running side by side.
DISPLAY=":$number" LP_NUM_THREADS="${LP_NUM_THREADS:-2}" "$@" &
child=$!
# A stop (CTest's timeout, Ctrl+C) goes on to the command; its own exit status is kept.
trap 'kill -TERM "$child" 2>/dev/null' TERM INT
status=0
wait "$child" || status=$?
while kill -0 "$child" 2>/dev/null; do
  status=0
  wait "$child" || status=$?
done
exit "$status"
