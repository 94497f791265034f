#!/usr/bin/env python3
"""The fleet guide's ssh loop keeps a run only when the host's run ended well.

The loop, taken from the guide, runs against a stand-in ssh and benchmk-ns
(this machine plays every host): hosts that answer get runs/HOST.json, a run
of the nets pinned to the last CPU this process may use; a host that cannot
be reached or has no benchmk-ns gets no runs/HOST.json, so the report's
command, which names every host, names it as missing. A second start with
runs/ already there runs nothing and changes no file. Exits 77 (skipped)
without taskset.

usage: fleet_ssh_loop_test.py FLEET_GUIDE.md
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

import fleet_stand_ins
from guide_blocks import block_holding

SKIPPED = 77
ANSWERING = ["alpha", "user@gamma"]
FAILING = ["unreachable", "bare"]


def run_loop(folder, loop):
    environment = dict(os.environ, PATH=folder + os.pathsep + os.environ.get("PATH", ""))
    return subprocess.run(["sh", "-c", loop], cwd=folder, env=environment, capture_output=True, text=True,
                          check=False)


def snapshot(folder):
    runs = os.path.join(folder, "runs")
    files = {}
    for name in sorted(os.listdir(runs)):
        with open(os.path.join(runs, name), "rb") as file:
            files[name] = file.read()
    return files


def main():
    if shutil.which("taskset") is None:
        print("skipped: taskset (util-linux) is not installed")
        return SKIPPED
    loop = block_holding(sys.argv[1], "while read -r host")
    last_cpu = str(max(os.sched_getaffinity(0)))
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        fleet_stand_ins.install(folder, "benchmk-ns", fleet_stand_ins.BENCHMK_NS)
        fleet_stand_ins.install(folder, "ssh", fleet_stand_ins.SSH)
        with open(os.path.join(folder, "hosts"), "w", encoding="utf-8") as file:
            file.write("\n".join(ANSWERING[:1] + FAILING[:1] + ANSWERING[1:] + FAILING[1:]) + "\n")
        first = run_loop(folder, loop)
        files = snapshot(folder)
        for host in ANSWERING:
            try:
                run = json.loads(files.get(f"{host}.json", b"").decode())
            except ValueError as error:
                run = {"error": str(error)}
            if run.get("cpus") != last_cpu or "--benchmark_filter=/net" not in run.get("arguments", ""):
                failures.append(f"{host}: {run}, not a run of the nets on CPU {last_cpu}")
        for host in FAILING:
            if f"{host}.json" in files or not files.get(f"{host}.err"):
                failures.append(f"{host}: failed, yet its files are {sorted(n for n in files if host in n)}")
        second = run_loop(folder, loop)
        if snapshot(folder) != files:
            failures.append("a second start with runs/ there changed its files")
        if failures:
            failures.append(f"first start: {first.returncode} {first.stderr}second: {second.stderr}")
    print("\n".join(failures) or "runs kept of the hosts that answered, none of the others")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
