#!/usr/bin/env bash
# Runs the server on the example sheet the way the spreadsheet front end does:
# a scratch folder with IN_FM.txt, the server started there, "1" written into
# flag.txt, the report read when the flag turns "2", and "Z" to end the server.
# Prints the three totals, where the report is, and a text picture of IXY.
#
# Run from anywhere after building (make demo does both); BUILD_DIR names the
# build folder, relative to the repository root (default: build).
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-build}
case $build_dir in
  /*) server=$build_dir/bin/illumtrace-server ;;
  *) server=$repo_root/$build_dir/bin/illumtrace-server ;;
esac
sheet=$repo_root/examples/IN_FM.txt

if [[ ! -x $server ]]; then
  echo "demo: no server at $server; build first (make demo builds and runs)" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/illumtrace-demo.XXXXXX")
cp "$sheet" "$work/IN_FM.txt"

server_pid=
stop_server() {
  if [[ -n $server_pid ]] && kill -0 "$server_pid" 2>/dev/null; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_server EXIT
trap 'echo "demo: interrupted" >&2; exit 130' INT TERM

fail() {
  echo "demo: $*" >&2
  echo "demo: the scratch folder is kept: $work" >&2
  exit 1
}

# The server works in its current directory and takes no arguments.
(cd "$work" && exec "$server") >"$work/server.out" 2>&1 &
server_pid=$!

flag() { head -c 1 "$work/flag.txt" 2>/dev/null || true; }
set_flag() { printf '%s' "$1" >"$work/flag.txt"; }

# Waits up to $2 seconds for flag.txt to hold $1, in steps of a tenth of a second.
wait_for_flag() {
  local want=$1 steps=$(($2 * 10))
  while ((steps-- > 0)); do
    [[ $(flag) == "$want" ]] && return 0
    kill -0 "$server_pid" 2>/dev/null || fail "the server ended unexpectedly"
    sleep 0.1
  done
  fail "flag.txt did not turn \"$want\" within $2 s (it holds \"$(flag)\")"
}

wait_for_flag 0 10
echo "Server started in $work; tracing the example sheet ..."
started=$SECONDS
set_flag 1
wait_for_flag 2 300
elapsed=$((SECONDS - started))

set_flag Z
steps=100
while kill -0 "$server_pid" 2>/dev/null; do
  ((steps-- > 0)) || fail "the server did not end within 10 s of \"Z\""
  sleep 0.1
done
status=0
wait "$server_pid" || status=$?
server_pid=
((status == 0)) || fail "the server ended with status $status"

report=$work/OUT_M.XLS
[[ -s $report ]] || fail "no report was written"

echo "Run finished in about $elapsed s (including the server's one-second polls)."
echo
LC_ALL=C awk -F'\t' '
  { sub(/\r$/, "") }
  NR == 1 { printf "  Total ray weight (launched):              %s\n", $3 }
  NR == 2 { printf "  Transmitted weight (landed in IXY):       %s\n", $3 }
  NR == 3 { printf "  Transmitted ratio:                        %s\n", $3 }
' "$report"
echo
echo "Report: $report"
echo

# IXY block: a heading line, then 41 lines (y cells 0..40, top to bottom) of
# 41 values (x cells 0..40, left to right). One character per cell, darkest
# for the brightest cell; a blank cell received no light at all.
LC_ALL=C awk -F'\t' '
  { sub(/\r$/, "") }
  /^IXY\[/ { heading = $0; inBlock = 1; next }
  inBlock {
    ++rows
    for (a = 1; a <= 41; a++) {
      cell[rows, a] = $a + 0
      if (cell[rows, a] > peak) peak = cell[rows, a]
    }
    if (rows == 41) inBlock = 0
  }
  END {
    ramp = " .:-=+*#%@"
    printf "Illuminance on the target, %s: x to the right, y downward\n", heading
    border = "  +"
    for (a = 1; a <= 41; a++) border = border "-"
    print border "+"
    for (b = 1; b <= rows; b++) {
      line = ""
      for (a = 1; a <= 41; a++) {
        level = peak > 0 ? int(cell[b, a] / peak * 9 + 0.5) : 0
        if (cell[b, a] > 0 && level == 0) level = 1
        line = line substr(ramp, level + 1, 1)
      }
      print "  |" line "|"
    }
    print border "+"
    printf "  ramp \"%s\" from no light to the peak cell (%.3f)\n", ramp, peak
  }
' "$report"
