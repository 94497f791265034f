"""Stand-ins for the fleet guide's tests: a benchmk-ns that tells what it was
asked and where it ran, and an ssh that runs the command on this machine.
"""
import os

# Writes its arguments, the CPUs it may use and its process id (no two runs
# write the same) as JSON: into its --benchmark_out file when it has one, else
# on standard output.
BENCHMK_NS = """#!/bin/sh
out=/dev/stdout
for argument; do
  case $argument in --benchmark_out=*) out=${argument#--benchmark_out=} ;; esac
done
printf '{"arguments": "%s", "cpus": "%s", "process": %s}\\n' \\
  "$*" "$(taskset -pc $$ | sed 's/.*: //')" $$ >"$out"
"""

# ssh -n -o BatchMode=yes HOST COMMAND: the host "unreachable" cannot be
# reached, the host "bare" has no benchmk-ns, every other runs the command.
SSH = """#!/bin/sh
host=$4 command=$5
case $host in
  unreachable) echo "ssh: connect to host $host port 22: No route to host" >&2; exit 255 ;;
  bare) PATH=/usr/bin:/bin exec sh -c "$command" ;;
  *) exec sh -c "$command" ;;
esac
"""


def install(folder, name, text):
    """Writes an executable script into folder; the folder goes first on PATH."""
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)
    os.chmod(path, 0o755)
    return path
