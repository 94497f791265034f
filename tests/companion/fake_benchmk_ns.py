#!/usr/bin/python3
"""A stand-in for benchmk-ns that benchmk-compare's tests run: no timing, canned runs.

Its behaviour comes from PROGRAM.json beside the copy that is run (PROGRAM
being that copy's path): {"name": ..., "log": FILE, "nets": [{test: [estimate,
low, high]} per round, used in turn], "fail_round": R, "broken_round": R,
"older": true}. Each call appends one JSON line to the log: its name, its
arguments and the CPUs it may use. It writes the round's nets to
--benchmark_out as benchmk-ns would, each of one round and so unstable when
--rounds=1 asks for one round; in fail_round it ends with status 4 and a line
on standard error; in broken_round it writes a file that is not JSON; when
older, it refuses --rounds as the library refuses a flag it does not know.
"""
import json
import os
import sys



def main(arguments):
    with open(sys.argv[0] + ".json") as file:
        config = json.load(file)
    sys.path.insert(0, config["fixtures"])
    import chart_fixtures
    out = next(a.split("=", 1)[1] for a in arguments if a.startswith("--benchmark_out="))
    with open(config["log"], "a") as log:
        log.write(json.dumps({"name": config["name"], "arguments": arguments,
                              "cpus": sorted(os.sched_getaffinity(0))}) + "\n")
    with open(config["log"]) as log:
        call = sum(1 for line in log if json.loads(line)["name"] == config["name"])
    if config.get("older") and any(a.startswith("--rounds") for a in arguments):
        flag = next(a for a in arguments if a.startswith("--rounds"))
        print(f"{sys.argv[0]}: error: unrecognized command-line flag: {flag}", file=sys.stderr)
        return 1
    if call == config.get("fail_round"):
        print("fake: cannot run the nets\nfake: the last line says why", file=sys.stderr)
        return 4
    with open(out, "w") as file:
        if call == config.get("broken_round"):
            file.write("{\"context\": ")
            return 0
        rounds = config["nets"]
        nets = {test: tuple(net) for test, net in rounds[(call - 1) % len(rounds)].items()}
        json.dump(chart_fixtures.run(nets, unstable=int("--rounds=1" in arguments)), file)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
