#!/bin/sh
# Installing into a fresh prefix puts the program in bin/ and its manual page
# in share/man/man1/, and the installed program runs.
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
test -x "$prefix/bin/benchmk"
test -f "$prefix/share/man/man1/benchmk.1"
"$@" "$prefix/bin/benchmk" | grep -q 'Stringoperationen'
