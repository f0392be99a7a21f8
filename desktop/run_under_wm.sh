#!/usr/bin/env bash
# Runs a window test program under an X server with a window manager, as on a user's desktop,
# where a window becomes active only when the window manager makes it so: xvfb-run starts a
# virtual X server (Xvfb) on a free display, this script starts openbox on it, waits until openbox
# manages the screen, runs the program (bounded in time) and stops openbox again; xvfb-run then
# stops the server.
#
#   run_under_wm.sh [--screen WIDTHxHEIGHTxDEPTH] PROGRAM [ARGUMENT...]
#
# The exit status is the program's. Where one of the tools is missing the script exits 77, which
# ctest takes as a skip; scripts/bootstrap installs them all. VK_WM_TEST_SECONDS bounds the
# program's run (240 s by default).
set -u

readonly skip=77
screen=1280x1024x24
if [ "${1:-}" = --screen ]; then
  screen=${2:?--screen needs a size}
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--screen WIDTHxHEIGHTxDEPTH] PROGRAM [ARGUMENT...]" >&2
  exit 2
fi

if [ -z "${VK_WM_INSIDE:-}" ]; then
  for tool in xvfb-run Xvfb xauth openbox xprop xwininfo xdotool timeout setsid; do
    if ! command -v "$tool" > /dev/null 2>&1; then
      echo "SKIP: $tool is not installed (scripts/bootstrap installs it)"
      exit $skip
    fi
  done
  # xvfb-run -a takes the first free display from a number of this run's own, so that runs side
  # by side seldom meet, and moves on to the next one when a display is taken meanwhile. It runs
  # in a process group of its own with the server, the window manager and the program, so that a
  # signal that ends this script (ctest's timeout, Ctrl+C) ends them all.
  VK_WM_INSIDE=1 setsid xvfb-run -n $((100 + $$ % 400)) -a -s "-screen 0 $screen" "$0" "$@" &
  runner=$!
  trap 'kill -TERM -- "-$runner" 2> /dev/null' TERM INT HUP
  wait "$runner"
  status=$?
  while kill -0 "$runner" 2> /dev/null; do  # the wait ended by a signal
    wait "$runner"
    status=$?
  done
  exit $status
fi

# On the display xvfb-run has started: the window manager, with its own configuration only.
wm_log=$(mktemp)
config=()
if [ -f /etc/xdg/openbox/rc.xml ]; then config=(--config-file /etc/xdg/openbox/rc.xml); fi
openbox --sm-disable "${config[@]}" > "$wm_log" 2>&1 &
wm=$!
stop_wm() {
  kill "$wm" 2> /dev/null
  wait "$wm" 2> /dev/null
  rm -f "$wm_log"
}
trap stop_wm EXIT
trap 'exit 143' TERM INT HUP

# It manages the screen once it has named its check window on the root window (10 s at most).
up=
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; then
    up=1
    break
  fi
  kill -0 "$wm" 2> /dev/null || break
  sleep 0.1
done
if [ -z "$up" ]; then
  echo "openbox did not start on $DISPLAY:" >&2
  cat "$wm_log" >&2
  exit 1
fi

# In the foreground: the program stays in the process group that a signal to the script ends.
timeout --foreground --kill-after=10 "${VK_WM_TEST_SECONDS:-240}" "$@"
status=$?
exit $status
