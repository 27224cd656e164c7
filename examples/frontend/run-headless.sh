#!/usr/bin/env bash
# Runs the reference front end without a screen, as a user presses Run:
# copies illumtrace.fods into a new folder, opens it there with LibreOffice
# Calc headless in the locale LOCALE (headless-office.sh: a fresh user
# profile, the locale made where the system lacks it) and runs the document's
# Run against the real server. Prints the three totals as the Results sheet
# then holds them, one a line with six decimals, and the front end's state
# line and the office's decimal sign on standard error. Exits 0 only if the
# run succeeded.
#
#   run-headless.sh [--programs DIR] [--folder DIR] [--pdf DIR] [--time-out S]
#                   [--again CELL=V] LOCALE
#
#   --programs DIR  where illumtrace-server and illumtrace are (default: the
#                   build/bin folder of this repository)
#   --folder DIR    the new folder to run in, kept afterwards (default: a
#                   temporary folder, removed at the end)
#   --pdf DIR       print the Input and Results sheets after the run into
#                   Input.pdf and Results.pdf in the folder DIR
#   --time-out S    the document's Time-out setting, in seconds
#   --again CELL=V  after the run, set the Input sheet's CELL (C5) to the number
#                   V and run again
#   LOCALE          for example en_US.UTF-8 or de_DE.UTF-8
set -euo pipefail

usage() {
  echo "usage: run-headless.sh [--programs DIR] [--folder DIR] [--pdf DIR] [--time-out S]" \
    "[--again CELL=V] LOCALE" >&2
  exit 64
}

fail() {
  echo "run-headless: $*" >&2
  exit 1
}

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
programs=$here/../../build/bin
folder=
pdf=
time_out=
again=
locale_name=
while (($# > 0)); do
  case $1 in
    --programs) (($# >= 2)) || usage; programs=$2; shift 2 ;;
    --folder) (($# >= 2)) || usage; folder=$2; shift 2 ;;
    --pdf) (($# >= 2)) || usage; pdf=$(cd "$2" && pwd) || fail "no folder $2"; shift 2 ;;
    --time-out) (($# >= 2)) || usage; time_out=$2; shift 2 ;;
    --again) (($# >= 2)) || usage; again=$2; shift 2 ;;
    -*) usage ;;
    *) [[ -z $locale_name ]] || usage; locale_name=$1; shift ;;
  esac
done
[[ -n $locale_name ]] || usage

[[ -d $programs ]] || fail "no folder $programs"
programs=$(cd "$programs" && pwd)
if [[ -n $folder ]]; then
  mkdir "$folder" || fail "cannot make the folder $folder"
  folder=$(cd "$folder" && pwd)
else
  folder=$(mktemp -d "${TMPDIR:-/tmp}/illumtrace-frontend-XXXXXX")
  trap 'rm -rf "$folder"' EXIT
fi
case $folder$programs$pdf$time_out$again in
  *\"*) fail "the folders must not hold a double quote" ;;
esac

cp "$here/illumtrace.fods" "$folder/illumtrace.fods"
result=$folder/.office/result.txt
status=0
"$here/headless-office.sh" "$locale_name" "$folder" "$folder/illumtrace.fods" \
  "Standard.Headless.RunHeadless(\"$programs\",\"$result\",\"$pdf\",\"$time_out\",\"$again\")" || status=$?

# Whatever the office did, no server stays behind in a kept folder.
if [[ -e $folder/flag.txt && $(head -c 1 "$folder/flag.txt") != Z ]]; then
  printf Z > "$folder/flag.txt"
fi

[[ -f $result ]] || fail "the office ended (exit status $status) without running the document's Run"
{ read -r outcome; read -r state; read -r office; } < "$result"
echo "run-headless: $state" >&2
echo "run-headless: $office" >&2
[[ $outcome == ok ]] || exit 1
tail -n +4 "$result"
