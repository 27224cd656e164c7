#!/usr/bin/env bash
# Runs the server on the example sheet the way the spreadsheet front end does,
# with `illumtrace run`: a scratch folder with IN_FM.txt, the server started
# there, "1" written into flag.txt, the report read when the flag turns "2", and
# "Z" to end the server. Prints the three totals, where the report is, the
# figures of merit on the 24 x 18 mm panel the train is made for, and the
# pictures of IXY, IUV and IUV_P (in colour on a terminal; NO_COLOR=1 for text),
# and writes the report, the pictures as PNG figures and a layout of the train
# and its rays into the build folder's demo/.
#
# Run from anywhere after building (make demo does both); BUILD_DIR names the
# build folder, relative to the repository root (default: build).
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-build}
case $build_dir in
  /*) tool=$build_dir/bin/illumtrace ;;
  *) tool=$repo_root/$build_dir/bin/illumtrace ;;
esac

if [[ ! -x $tool ]]; then
  echo "demo: no illumtrace at $tool; build first (make demo builds and runs)" >&2
  exit 1
fi

case $build_dir in
  /*) figures=$build_dir/demo ;;
  *) figures=$repo_root/$build_dir/demo ;;
esac
mkdir -p "$figures"
# run keeps the report as OUT_M.XLS in the folder it is started in.
cd "$figures"
"$tool" run "$repo_root/examples/IN_FM.txt" --target 24x18 --png example
"$tool" layout "$repo_root/examples/IN_FM.txt" --target 24x18 --png example > /dev/null
echo "Report: $figures/OUT_M.XLS"
echo "Figures: $figures/example-IXY.png, -IUV.png, -IUV_P.png and -layout.png"
