#!/bin/sh
# Installing into a fresh prefix puts the program in bin/, its gzipped manual
# page in share/man/man1/ and its copyright and changelog in share/doc/benchmk/,
# and the installed program runs; likewise for the companion when it is built,
# with the chart and the comparison of its runs beside it.
#
#   install_places_files.sh BUILD_DIR [--emulator=WORD ...]
#
# A program built for another machine is run under the emulator whose command
# words the --emulator options give, in order.
set -eu
build=$1
shift
# The positional parameters become the emulator's words.
for word in "$@"; do
  shift
  case $word in
    --emulator=*) set -- "$@" "${word#--emulator=}" ;;
    *) echo "install_places_files.sh: unknown argument $word" >&2; exit 2 ;;
  esac
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
programs=benchmk
if [ -x "$build/benchmk-ns" ]; then programs="benchmk benchmk-ns"; fi
for program in $programs; do
  test -x "$prefix/bin/$program"
  gzip -t "$prefix/share/man/man1/$program.1.gz"
  test -f "$prefix/share/doc/$program/copyright"
  gzip -t "$prefix/share/doc/$program/changelog.gz"
done
"$@" "$prefix/bin/benchmk" | grep -q 'Stringoperationen'
if [ -x "$prefix/bin/benchmk-ns" ]; then
  "$@" "$prefix/bin/benchmk-ns" --benchmark_filter=Test13/net | grep -q 'Test13/net'
  # The chart and the comparison: their launchers, their one package and
  # their pages, which the benchmk-chart package holds.
  test -x "$prefix/bin/benchmk-chart"
  test -f "$prefix/lib/python3/dist-packages/benchmk_chart/report.py"
  test -f "$prefix/share/doc/benchmk-chart/copyright"
  gzip -t "$prefix/share/doc/benchmk-chart/changelog.gz"
  gzip -t "$prefix/share/man/man1/benchmk-chart.1.gz"
  # The launchers find their package under the prefix they were installed in,
  # from any folder.
  (cd / && /usr/bin/python3 "$prefix/bin/benchmk-chart" --help) | grep -q "usage: benchmk-chart"
  if [ -f "$(dirname "$0")/../../companion/chart/benchmk-compare" ]; then
    test -x "$prefix/bin/benchmk-compare"
    (cd / && /usr/bin/python3 "$prefix/bin/benchmk-compare" --help) | grep -q "usage: benchmk-compare"
  fi
  if [ -f "$(dirname "$0")/../../doc/benchmk-compare.1" ]; then
    gzip -t "$prefix/share/man/man1/benchmk-compare.1.gz"
  fi
fi
