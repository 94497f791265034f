#!/bin/sh
# Installing into a fresh prefix puts the program in bin/ and its manual page
# in share/man/man1/, and the installed program runs.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/benchmk"
test -f "$prefix/share/man/man1/benchmk.1"
"$prefix/bin/benchmk" | grep -q 'Stringoperationen'
