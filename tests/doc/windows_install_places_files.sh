#!/bin/sh
# The Windows build's install, which is what its zip holds: benchmk.exe,
# LICENSE.txt and README.txt in one folder, both texts with CR LF line ends
# only, and the installed program runs.
#
#   windows_install_places_files.sh BUILD_DIR [--emulator=WORD ...]
#
# The program is run under the emulator whose command words the --emulator
# options give, in order.
set -eu
build=$1
shift
for word in "$@"; do
  shift
  case $word in
    --emulator=*) set -- "$@" "${word#--emulator=}" ;;
    *) echo "windows_install_places_files.sh: unknown argument $word" >&2; exit 2 ;;
  esac
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -f "$prefix/benchmk.exe"
for text in LICENSE.txt README.txt; do
  test -s "$prefix/$text"
  # Every line ends in CR LF: no LF without its CR, no CR without its LF.
  lines=$(LC_ALL=C tr -cd '\n' <"$prefix/$text" | wc -c)
  pairs=$(LC_ALL=C grep -c "$(printf '\r')\$" "$prefix/$text" || true)
  returns=$(LC_ALL=C tr -cd '\r' <"$prefix/$text" | wc -c)
  if [ "$lines" -ne "$pairs" ] || [ "$returns" -ne "$lines" ]; then
    echo "$text: $lines line ends, $pairs of them CR LF, $returns carriage returns" >&2
    exit 1
  fi
done
"$@" "$prefix/benchmk.exe" | grep -q 'Stringoperationen'
