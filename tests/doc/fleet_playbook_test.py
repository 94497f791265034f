#!/usr/bin/env python3
"""The fleet guide's playbook refuses an inventory without hosts to measure.

The playbook, taken from the guide, runs against inventories whose group
`benchmk` is missing or empty: it must fail, say why, and run nothing. With
one host in the group (this machine, over Ansible's local connection) it must
run a stand-in benchmk-ns pinned to the last CPU this process may use and
fetch its file as runs/HOST.json; started again, with that runs/ there, it
must fail before any host runs. Exits 77 (skipped) without ansible-playbook
or taskset.

usage: fleet_playbook_test.py FLEET_GUIDE.md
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
REFUSAL = "the inventory has no hosts in the group benchmk"
def play(folder, inventory):
    """Runs the playbook against the inventory text: status and output."""
    with open(os.path.join(folder, "inventory"), "w", encoding="utf-8") as file:
        file.write(inventory)
    environment = dict(os.environ, ANSIBLE_NOCOLOR="1", ANSIBLE_LOCAL_TEMP=os.path.join(folder, "tmp"),
                       ANSIBLE_REMOTE_TEMP=os.path.join(folder, "tmp"), ANSIBLE_RETRY_FILES_ENABLED="0",
                       PATH=folder + os.pathsep + os.environ.get("PATH", ""))
    run = subprocess.run(["ansible-playbook", "-i", "inventory", "benchmk-ns.yml"], cwd=folder,
                         env=environment, capture_output=True, text=True, check=False)
    return run.returncode, run.stdout + run.stderr


def main():
    for tool in ("ansible-playbook", "taskset"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return SKIPPED
    playbook = block_holding(sys.argv[1], "ansible.builtin.assert")
    local = f"ansible_connection=local ansible_python_interpreter={sys.executable}"
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        # The run's file goes to the test's own folder, not the machine's /tmp.
        playbook = playbook.replace("/tmp/benchmk-ns.json", os.path.join(folder, "benchmk-ns.json"))
        with open(os.path.join(folder, "benchmk-ns.yml"), "w", encoding="utf-8") as file:
            file.write(playbook)
        fleet_stand_ins.install(folder, "benchmk-ns", fleet_stand_ins.BENCHMK_NS)
        runs = os.path.join(folder, "runs")
        for name, inventory in [("no group", f"[others]\nalpha {local}\n"),
                                ("an empty group", f"[benchmk]\n\n[others]\nalpha {local}\n"),
                                ("no inventory at all", "")]:
            status, output = play(folder, inventory)
            if status == 0 or REFUSAL not in output or os.path.exists(runs):
                failures.append(f"{name}: status {status}, runs made: {os.path.exists(runs)}\n{output}")
        status, output = play(folder, f"[benchmk]\nalpha {local}\n")
        last_cpu = str(max(os.sched_getaffinity(0)))
        try:
            with open(os.path.join(runs, "alpha.json"), encoding="utf-8") as file:
                fetched = json.load(file)
        except (OSError, ValueError) as error:
            fetched = {"error": str(error)}
        if status != 0 or fetched.get("cpus") != last_cpu or "--benchmark_filter=/net" not in fetched.get(
                "arguments", ""):
            failures.append(f"one host: status {status}, fetched {fetched}, not a run of the nets "
                            f"on CPU {last_cpu}\n{output}")
        # Started again, with runs/ from the first: it must stop before any host runs.
        status, output = play(folder, f"[benchmk]\nalpha {local}\n")
        with open(os.path.join(runs, "alpha.json"), encoding="utf-8") as file:
            again = json.load(file)
        if status == 0 or again != fetched:
            failures.append(f"started again with runs/ there: status {status}, runs/alpha.json now {again}"
                            f"\n{output}")
    print("\n".join(failures) or "refused without hosts; one host run pinned and fetched")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
