#!/usr/bin/env python3
"""benchmk-ns as a user runs it: short runs read back from their outputs.

The benchmarks are the ones the manual page lists, each with the iteration
count of its test in benchmk's report and its title as label; a net is made
of rounds, with its interval, rounds and verdict in the counters, the run's
one line on standard error naming the unstable ones; the context names
where the figures come from and the rules they were made by; repetitions
are held by their aggregate rows; the console shows counters in plain
numbers; the results file is written aside and put in place when complete,
whatever signal ends the run; each refused option ends with 1 and one short
line, before any work; each result that cannot be written with 2.

Every check decides on what the program does, never on how fast the
machine is: they pass on two busy cores. The program is the first argument
(or BENCHMK_NS); BENCHMK_PORTABLE_PLATFORM=1 says it was built with the
portable platform, whose processor model does not come from /proc.
"""
import csv
import io
import json
import multiprocessing
import os
import random
import re
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = os.environ.get("BENCHMK_NS", "")
PORTABLE = os.environ.get("BENCHMK_PORTABLE_PLATFORM") == "1"

# The iteration counts of benchmk's report, test by test (its manual page).
COUNTS = {1: 9_000_000, 2: 9_000_000, 3: 9_000_000, 4: 1_000_000, 5: 5_000_000,
          6: 2_000_000, 7: 400_000, 8: 100_000, 9: 1_000_000, 10: 1_500_000,
          11: 1_000_000, 12: 100_000, 13: 1_000_000}
NO_REFERENCE = {11}
# The titles of benchmk's report, test by test.
TITLES = {1: "Addiere 1 auf Halbwort", 2: "Addiere 300 auf Halbwort",
          3: "Move 1000 auf Halbwort", 4: "MOVE 1000 10*FACH AUF HALBWORT",
          5: "Addiere 1 auf Vollwort", 6: "Addiere 256 auf Doppelwort",
          7: "Addiere gepackt s9(4) auf s9(8)", 8: "Dividiere Tabellenelemente",
          9: "Transform x(4) from space to zero", 10: "Inspect x(20000) tallying all char",
          11: "Kombiniert: Schleife", 12: "Potenzierung", 13: "Stringoperationen"}
NET_COUNTERS = ("net_ns", "net_low_ns", "net_high_ns", "samples", "rounds", "unstable")
QUICK = "--benchmark_min_time=0.01"
COMPARE_SCRIPT = "/usr/share/benchmark/compare.py"
CONTEXT_KEYS = ("benchmk_version", "compiler", "build_type", "build_flags", "lto", "cpu_model",
                "cpus_allowed")
# The rules every run names; their values are the program's to say.
RULE_KEYS = ("rule_confidence", "rule_interval", "rule_tolerance_relative", "rule_tolerance_ns",
             "rule_fewest_rounds", "rule_noise_margin", "rule_threshold_ns",
             "rule_between_run_relative", "rule_between_run_ns")


def run(*arguments, stdout=subprocess.PIPE, env=None, timeout=240, prefix=(), **options):
    return subprocess.run([*prefix, PROGRAM, *arguments], stdout=stdout, stderr=subprocess.PIPE,
                          text=True, timeout=timeout, env=env, check=False, **options)


def run_json(*arguments, prefix=()):
    result = run(QUICK, "--benchmark_format=json", *arguments, prefix=prefix)
    if result.returncode != 0:
        raise AssertionError(f"benchmk-ns {' '.join(arguments)} ended with {result.returncode}:\n"
                             f"{result.stdout}{result.stderr}")
    return json.loads(result.stdout), result.stderr


def rules_of(context):
    return {key: context[key] for key in RULE_KEYS}


def number_text(value):
    """A rule's number as the program prints it (the shortest that reads back)."""
    return value[:-2] if value.endswith(".0") else value


def tolerance_text(context):
    """The tolerance as the program names it, from the run's own rules."""
    percent = float(context["rule_tolerance_relative"]) * 100
    return f"max({number_text(repr(round(percent, 12)))} %, {context['rule_tolerance_ns']} ns)"


def tolerance(context, net_ns):
    return max(float(context["rule_tolerance_relative"]) * abs(net_ns),
               float(context["rule_tolerance_ns"]))


def nets(output):
    return [b for b in output["benchmarks"]
            if "/net/" in b["name"] and b.get("run_type", "iteration") == "iteration"]


def name(number, loop):
    # A net benchmark runs a fixed count: one batch of the test's.
    fixed = f"/iterations:{COUNTS[number]}" if loop == "net" else ""
    return f"Test{number:02d}/{loop}{fixed}/manual_time"


def expected_names():
    names = []
    for number in COUNTS:
        loops = ["operation"] + ([] if number in NO_REFERENCE else ["reference"]) + ["net"]
        names += [name(number, loop) for loop in loops]
    return names


class Case(unittest.TestCase):
    def assert_unstable_line(self, output, stderr):
        """One line on standard error for each reason names exactly the tests flagged
        unstable for it: too few rounds for an interval (--rounds below the fewest),
        else too wide or the core shared."""
        fewest = int(output["context"]["rule_fewest_rounds"])
        flagged = [b for b in nets(output) if b["unstable"] == 1]
        too_few = sorted({b["name"][:6] for b in flagged if b["rounds"] < fewest})
        unsteady = sorted({b["name"][:6] for b in flagged if b["rounds"] >= fewest})
        expected = []
        if too_few:
            expected.append(f"benchmk-ns: unstable (too few rounds for an interval, fewer than "
                            f"{fewest}): {', '.join(too_few)}")
        if unsteady:
            expected.append(f"benchmk-ns: unstable (interval wider than "
                            f"{tolerance_text(output['context'])}, or the core shared): "
                            f"{', '.join(unsteady)}")
        self.assertEqual([line for line in stderr.splitlines() if "unstable" in line], expected)


class WholeRun(Case):
    """One quick run of every benchmark, in JSON."""

    @classmethod
    def setUpClass(cls):
        cls.output, cls.stderr = run_json()

    def test_context_names_the_build_and_the_rules(self):
        context = self.output["context"]
        for key in CONTEXT_KEYS + RULE_KEYS:
            self.assertTrue(context.get(key), key)
        self.assertIn(context["lto"], ("yes", "no"))
        self.assertEqual(context["rule_interval"], "median order statistics")
        for key in RULE_KEYS:
            if key != "rule_interval":
                self.assertGreaterEqual(float(context[key]), 0, key)

    def test_processor_model(self):
        """From /proc/cpuinfo where it names one; the portable build says it does not know."""
        model = self.output["context"]["cpu_model"]
        if PORTABLE:
            self.assertEqual(model, "unknown")
            return
        try:
            with open("/proc/cpuinfo") as cpuinfo:
                named = [line.split(":", 1)[1].strip() for line in cpuinfo
                         if line.split(":")[0].strip() == "model name"]
        except OSError:
            named = []
        if not named:
            self.skipTest("/proc/cpuinfo names no model name here")
        self.assertEqual(model, named[0])

    def test_benchmarks_and_their_counters(self):
        context = self.output["context"]
        fewest = int(context["rule_fewest_rounds"])
        benchmarks = self.output["benchmarks"]
        self.assertEqual([b["name"] for b in benchmarks], expected_names())
        for b in benchmarks:
            with self.subTest(b["name"]):
                number = int(b["name"][4:6])
                count = COUNTS[number]
                self.assertEqual(b.get("label"), TITLES[number])
                self.assertEqual(b["time_unit"], "ns")
                self.assertEqual(b["count"], count)
                if "/net/" in b["name"]:
                    self.check_net(b, count, fewest, context)
                    self.assertGreater(b["operation_ns"], 0)
                    if number in NO_REFERENCE:
                        self.assertEqual(b["reference_ns"], 0)
                    else:
                        self.assertGreater(b["reference_ns"], 0)
                else:
                    self.assertEqual(b["iterations"], b["loops"] * count)
                    self.assertGreaterEqual(b["loops"], 1)
                    self.assertGreater(b["real_time"], 0)
                    # The same counters as a net, for a table of one column each.
                    self.assertTrue(all(b[c] == 0 for c in ("operation_ns", "reference_ns",
                                                              *NET_COUNTERS)))

    def check_net(self, b, count, fewest, context):
        # One batch of the test's count; its rounds, each a burst of samples.
        self.assertEqual(b["iterations"], count)
        self.assertGreaterEqual(b["rounds"], fewest)
        self.assertEqual(b["loops"], b["samples"])
        self.assertGreaterEqual(b["samples"], b["rounds"])
        self.assertLessEqual(b["net_low_ns"], b["net_ns"])
        self.assertLessEqual(b["net_ns"], b["net_high_ns"])
        self.assertAlmostEqual(b["real_time"], b["net_ns"], delta=1e-6 * max(1, abs(b["net_ns"])))
        # The interval is widened by the between-run term on both sides.
        widening = max(float(context["rule_between_run_relative"]) * abs(b["net_ns"]),
                       float(context["rule_between_run_ns"]))
        self.assertGreaterEqual(b["net_high_ns"] - b["net_low_ns"], 2 * widening * (1 - 1e-9))
        # Wide is unstable; narrow may be too, when the core was shared.
        wide = b["net_high_ns"] - b["net_low_ns"] > tolerance(context, b["net_ns"])
        self.assertIn(b["unstable"], (0, 1))
        if wide:
            self.assertEqual(b["unstable"], 1)

    def test_every_net_has_the_same_rounds(self):
        """Every selected test is measured once in every round."""
        self.assertEqual(len({b["rounds"] for b in nets(self.output)}), 1)

    def test_unstable_line(self):
        self.assert_unstable_line(self.output, self.stderr)


class Rounds(Case):
    def test_no_time_gives_the_fewest_rounds(self):
        output, _ = run_json("--benchmark_min_time=0", "--benchmark_filter=Test0[478]/net")
        fewest = int(output["context"]["rule_fewest_rounds"])
        self.assertEqual([b["rounds"] for b in nets(output)], [fewest] * 3)

    def test_repetitions_are_held_by_their_aggregates(self):
        """Each repetition is made of rounds of its own; the mean and median
        rows hold every repetition's interval, whatever they were."""
        output, stderr = run_json("--benchmark_min_time=0", "--benchmark_repetitions=3",
                                  "--benchmark_filter=Test0[78]/net")
        fewest = int(output["context"]["rule_fewest_rounds"])
        for number in (7, 8):
            rows = [b for b in output["benchmarks"] if b["name"].startswith(f"Test{number:02d}")]
            repetitions = [b for b in rows if b["run_type"] == "iteration"]
            self.assertEqual(len(repetitions), 3)
            self.assertTrue(all(b["rounds"] >= fewest for b in repetitions))
            low = min(b["net_low_ns"] for b in repetitions)
            high = max(b["net_high_ns"] for b in repetitions)
            for aggregate in ("mean", "median"):
                row = next(b for b in rows if b.get("aggregate_name") == aggregate)
                # Three repetitions are too few for their own interval: the hull.
                self.assertEqual((row["net_low_ns"], row["net_high_ns"]), (low, high), aggregate)
                disjoint = max(b["net_low_ns"] for b in repetitions) > min(
                    b["net_high_ns"] for b in repetitions)
                if disjoint or any(b["unstable"] for b in repetitions):
                    self.assertEqual(row["unstable"], 1)
        self.assert_unstable_line(output, stderr)


class RoundsOption(Case):
    """--rounds=N: every net of exactly N rounds, whatever the minimum time."""

    def test_exactly_the_rounds_asked_for(self):
        for asked, time, repetitions in (("1", QUICK, "1"), ("2", "--benchmark_min_time=0.5", "1"),
                                         ("7", "--benchmark_min_time=0", "1"),
                                         ("2", "--benchmark_min_time=0", "2")):
            with self.subTest(rounds=asked, time=time, repetitions=repetitions):
                output, stderr = run_json(f"--rounds={asked}", time,
                                          f"--benchmark_repetitions={repetitions}",
                                          "--benchmark_filter=Test(08|12)/net")
                context = output["context"]
                fewest = int(context["rule_fewest_rounds"])
                measured = nets(output)
                self.assertEqual(len(measured), 2 * int(repetitions))
                for b in measured:
                    # Every round asked for, unless some shared the core and enough were
                    # the test's own: then the figure is made of its own rounds alone.
                    self.assertTrue(b["rounds"] == int(asked)
                                    or fewest <= b["rounds"] < int(asked), b)
                    self.assertGreaterEqual(b["samples"], b["rounds"])
                    # Too few for an interval of their own: unstable, and still an
                    # interval that holds the estimate, widened by the between-run term.
                    if int(asked) < fewest:
                        self.assertEqual(b["unstable"], 1, b["name"])
                    widening = max(float(context["rule_between_run_relative"]) * abs(b["net_ns"]),
                                   float(context["rule_between_run_ns"]))
                    self.assertLessEqual(b["net_low_ns"], b["net_ns"] - widening * (1 - 1e-9))
                    self.assertGreaterEqual(b["net_high_ns"], b["net_ns"] + widening * (1 - 1e-9))
                self.assert_unstable_line(output, stderr)
                self.assertEqual(any("too few rounds" in line for line in stderr.splitlines()),
                                 int(asked) < fewest)


def bursts():
    """Busy for a few milliseconds, idle for a few, at random."""
    while True:
        end = time.monotonic() + random.uniform(0.002, 0.015)
        while time.monotonic() < end:
            pass
        time.sleep(random.uniform(0.002, 0.015))


def busy():
    while True:
        pass


class SharedCore(Case):
    def test_a_rival_on_the_core_is_flagged(self):
        """Test 01 (loops of 12 ms) beside a rival on its own core: the run must
        not give it as a confident figure. A rival in bursts of a few milliseconds
        lengthens some loops and not others, by random amounts; a rival that never
        stops takes every other slice, so every sample shared the core."""
        cpu = min(os.sched_getaffinity(0))
        for rival_loop in (bursts, busy):
            with self.subTest(rival_loop.__name__):
                rival = multiprocessing.Process(target=rival_loop, daemon=True)
                rival.start()
                try:
                    os.sched_setaffinity(rival.pid, {cpu})
                    output, stderr = run_json("--benchmark_filter=Test01/net",
                                              prefix=("taskset", "-c", str(cpu)))
                finally:
                    rival.terminate()
                    rival.join()
                self.assertEqual(nets(output)[0]["unstable"], 1, nets(output)[0])
                self.assert_unstable_line(output, stderr)


def cpu_list(cpus):
    """CPU numbers as ranges, "0-3,8"."""
    ranges = []
    for cpu in sorted(cpus):
        if ranges and cpu == ranges[-1][1] + 1:
            ranges[-1][1] = cpu
        else:
            ranges.append([cpu, cpu])
    return ",".join(str(a) if a == b else f"{a}-{b}" for a, b in ranges)


class CpusAllowed(unittest.TestCase):
    def check(self, cpus):
        output, _ = run_json("--benchmark_filter=Test08/net", "--benchmark_min_time=0",
                             prefix=("taskset", "-c", ",".join(map(str, cpus))))
        self.assertEqual(output["context"].get("cpus_allowed"), cpu_list(cpus))

    def test_as_taskset_gave_them(self):
        allowed = sorted(os.sched_getaffinity(0))
        self.check(allowed)
        self.check(allowed[:1])

    def test_a_gap_then_a_range(self):
        allowed = sorted(os.sched_getaffinity(0))
        if len(allowed) < 4:
            self.skipTest(f"a gap then a range needs 4 allowed CPUs, this process has "
                          f"{len(allowed)}")
        self.check([allowed[0], *allowed[2:4]])


class Formats(unittest.TestCase):
    def test_csv_has_every_counter(self):
        result = run(QUICK, "--benchmark_format=csv", "--benchmark_filter=Test1[01]/")
        self.assertEqual(result.returncode, 0, result.stderr[-300:])
        rows = list(csv.DictReader(io.StringIO(result.stdout)))
        self.assertEqual([row["name"] for row in rows],
                         [n for n in expected_names() if n.startswith(("Test10", "Test11"))])
        for row in rows:
            self.assertTrue(all(row[c] != "" for c in ("count", "loops", "operation_ns",
                                                       "reference_ns", *NET_COUNTERS)), row)
            self.assertEqual(row["label"], TITLES[int(row["name"][4:6])])

    def test_console_counters_are_plain_numbers(self):
        """Nanoseconds with three decimals and counts whole: never 1.51678m or 9M."""
        result = run(QUICK, "--benchmark_filter=Test0[18]/", "--benchmark_color=false")
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = [line for line in result.stdout.splitlines() if line.startswith("Test")]
        self.assertEqual(len(lines), 6, result.stdout)
        for line in lines:
            counters = dict(re.findall(r" (\w+)=(\S+)", line))
            self.assertEqual(set(counters), {"count", "loops", "operation_ns", "reference_ns",
                                             *NET_COUNTERS}, line)
            for key, value in counters.items():
                pattern = r"-?\d+\.\d{3}" if key.endswith("_ns") else r"\d+"
                self.assertRegex(value, f"^{pattern}$", f"{key} in {line}")
            self.assertIn(counters["count"], ("9000000", "100000"))
            self.assertTrue(line.endswith(TITLES[int(line[4:6])]), line)

    def test_results_files_in_each_format(self):
        """The same benchmarks, no colours in a file, the context first."""
        with tempfile.TemporaryDirectory() as directory:
            for out_format in ("json", "csv", "console"):
                with self.subTest(out_format):
                    path = os.path.join(directory, f"run.{out_format}")
                    result = run(QUICK, "--benchmark_filter=Test0[78]/net",
                                 f"--benchmark_out={path}", f"--benchmark_out_format={out_format}")
                    self.assertEqual(result.returncode, 0, result.stderr[-300:])
                    with open(path) as file:
                        text = file.read()
                    self.assertNotIn("\x1b", text)
                    if out_format == "json":
                        output = json.loads(text)
                        self.assertTrue(output["context"].get("benchmk_version"))
                        self.assertEqual(len(output["benchmarks"]), 2)
                        continue
                    self.assertEqual(text.count("/net/iterations:"), 2, text[-300:])
                    lines = text.splitlines()
                    table = next((i for i, line in enumerate(lines)
                                  if line.startswith(("name,", "Benchmark "))), len(lines))
                    self.assertTrue(any(line.startswith("cpus_allowed: ")
                                        for line in lines[:table]), text[:300])
            # Nothing but the files themselves is left beside them.
            self.assertEqual(sorted(os.listdir(directory)), ["run.console", "run.csv", "run.json"])


class ResultsFile(unittest.TestCase):
    """The results file is written aside and put in place when complete."""

    def wait_for_aside(self, directory, process):
        """The file aside appears as the run starts, long before the end."""
        for _ in range(400):
            if any(name.endswith(".tmp") for name in os.listdir(directory)):
                return
            if process.poll() is not None:
                self.fail(f"the run ended with {process.returncode} before its file aside appeared")
            time.sleep(0.025)
        self.fail(f"no file aside in {os.listdir(directory)}")

    def start_over_earlier(self, directory, stderr):
        """A long run whose results go to run.json, where an earlier file is."""
        path = os.path.join(directory, "run.json")
        with open(path, "w") as earlier:
            earlier.write('{"earlier": true}\n')
        process = subprocess.Popen(
            [PROGRAM, "--benchmark_filter=/net", "--benchmark_min_time=10",
             f"--benchmark_out={path}", "--benchmark_format=json"],
            stdout=subprocess.DEVNULL, stderr=stderr, text=True)
        return path, process

    def test_a_signal_never_leaves_a_cut_file_nor_loses_the_earlier_one(self):
        for signal_number in (signal.SIGINT, signal.SIGTERM, signal.SIGKILL):
            with self.subTest(signal.Signals(signal_number).name), \
                    tempfile.TemporaryDirectory() as directory:
                path, process = self.start_over_earlier(directory, subprocess.DEVNULL)
                try:
                    self.wait_for_aside(directory, process)
                    process.send_signal(signal_number)
                    self.assertEqual(process.wait(timeout=60), -signal_number)
                finally:
                    process.kill()
                    process.wait()
                with open(path) as file:
                    self.assertEqual(json.load(file), {"earlier": True})
                left = sorted(os.listdir(directory))
                if signal_number == signal.SIGKILL:
                    # Nothing can remove it then; it has a name of its own.
                    self.assertEqual(left, sorted(["run.json", f".run.json.{process.pid}.tmp"]))
                else:
                    self.assertEqual(left, ["run.json"])

    def round_process_of(self, process):
        """The child that takes the current round: rounds follow one another,
        so one is nearly always there."""
        children = f"/proc/{process.pid}/task/{process.pid}/children"
        if not os.path.exists(children):
            self.skipTest("the system does not list a process's children in /proc")
        for _ in range(400):
            with open(children) as listed:
                pids = listed.read().split()
            if pids:
                return int(pids[0])
            if process.poll() is not None:
                self.fail(f"the run ended with {process.returncode} before a round's process")
            time.sleep(0.01)
        self.fail("no round's process appeared")

    def test_a_rounds_process_that_dies_ends_the_run_and_leaves_the_earlier_file(self):
        with tempfile.TemporaryDirectory() as directory:
            path, process = self.start_over_earlier(directory, subprocess.PIPE)
            try:
                self.wait_for_aside(directory, process)
                os.kill(self.round_process_of(process), signal.SIGKILL)
                _, error = process.communicate(timeout=60)
            finally:
                process.kill()
                process.wait()
            self.assertEqual(process.returncode, 128 + signal.SIGKILL)
            self.assertEqual(error, "benchmk-ns: the process of a round ended by signal 9\n")
            with open(path) as file:
                self.assertEqual(json.load(file), {"earlier": True})
            self.assertEqual(os.listdir(directory), ["run.json"])

    def test_a_new_file_has_the_umasks_mode(self):
        """Opened once, under the umask: even one that forbids writing it again."""
        for mask, mode in ((0o022, 0o644), (0o077, 0o600), (0o277, 0o400)):
            with self.subTest(oct(mask)), tempfile.TemporaryDirectory() as directory:
                path = os.path.join(directory, "run.json")
                result = run(QUICK, "--benchmark_filter=Test08/net", f"--benchmark_out={path}",
                             preexec_fn=lambda mask=mask: os.umask(mask))
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), mode)
                with open(path) as file:
                    self.assertEqual(len(json.load(file)["benchmarks"]), 1)

    def test_a_fifo_gets_the_results_and_the_run_waits_for_no_second_reader(self):
        with tempfile.TemporaryDirectory() as directory:
            fifo = os.path.join(directory, "results")
            os.mkfifo(fifo)
            reader = subprocess.Popen(["cat", fifo], stdout=subprocess.PIPE, text=True)
            try:
                result = run(QUICK, "--benchmark_filter=Test08/net", f"--benchmark_out={fifo}",
                             timeout=120)
                received = reader.communicate(timeout=30)[0]
            except subprocess.TimeoutExpired:
                self.fail("--benchmark_out=FIFO: the run waits for ever")
            finally:
                reader.kill()
                # A run still waiting for a reader: one more open lets it go.
                os.close(os.open(fifo, os.O_RDONLY | os.O_NONBLOCK))
            self.assertEqual(result.returncode, 0)
            self.assertEqual(len(json.loads(received)["benchmarks"]), 1, received[-300:])

    def test_nothing_run_leaves_the_earlier_file(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "run.json")
            with open(path, "w") as earlier:
                earlier.write("earlier\n")
            out = f"--benchmark_out={path}"
            self.assertEqual(run(QUICK, "--benchmark_filter=Test99", out).returncode, 1)
            listed = run("--benchmark_list_tests=true", out)
            self.assertEqual(listed.returncode, 0, listed.stderr)
            with open(path) as file:
                self.assertEqual(file.read(), "earlier\n")
            self.assertEqual(os.listdir(directory), ["run.json"])

    def test_results_that_cannot_be_written_end_with_2(self):
        one = (QUICK, "--benchmark_filter=Test08/net", "--benchmark_min_time=0")
        with open("/dev/full", "w") as full:
            for arguments in ((), ("--benchmark_format=json",), ("--benchmark_format=csv",),
                              ("--version",), ("--help",)):
                with self.subTest(f"full standard output {arguments}"):
                    self.assertEqual(run(*one, *arguments, stdout=full).returncode, 2)
        with tempfile.TemporaryDirectory() as directory:
            for out in ("/dev/full", os.path.join(directory, "missing", "run.json"), directory):
                for out_format in ("json", "csv", "console"):
                    with self.subTest(f"{out} {out_format}"):
                        result = run(*one, f"--benchmark_out={out}",
                                     f"--benchmark_out_format={out_format}")
                        self.assertEqual(result.returncode, 2)
                        # One line says so (beside the context, and an unstable
                        # line where the run was unsteady).
                        own = [line for line in result.stderr.splitlines()
                               if line.startswith("benchmk-ns: ")
                               and not line.startswith("benchmk-ns: unstable")]
                        self.assertEqual(len(own), 1, result.stderr)
                        self.assertTrue(own[0].startswith("benchmk-ns: --benchmark_out="))
            self.assertEqual(os.listdir(directory), [])


class OwnOptions(Case):
    def test_version(self):
        version = run("--version")
        self.assertEqual(version.returncode, 0)
        self.assertRegex(version.stdout, r"^benchmk-ns \d+\.\d+")

    def test_help_names_its_options_tests_and_rules(self):
        context = run_json("--benchmark_filter=Test08/net", "--benchmark_min_time=0")[0]["context"]
        for option in ("--help", "-h"):
            shown = run(option)
            self.assertEqual(shown.returncode, 0)
            self.assertTrue(shown.stdout.startswith("usage: benchmk-ns"), shown.stdout[:80])
            for named in ("--version", "-h, --help", *(f"Test{n:02d}" for n in COUNTS),
                          tolerance_text(context), "--rounds=N",
                          f"at least {context['rule_fewest_rounds']}"):
                self.assertIn(named, shown.stdout, option)
            self.assertTrue(all(len(line) <= 80 for line in shown.stdout.splitlines()))


class RefusedOptions(unittest.TestCase):
    """Each bad value ends with 1 and one short line naming its option, before any work."""

    REFUSED = [
        ("--benchmark_repetitions=-1", "--benchmark_repetitions"),
        ("--benchmark_repetitions=0", "--benchmark_repetitions"),
        ("--benchmark_repetitions=two", "--benchmark_repetitions"),
        ("--benchmark_repetitions=999999999", "--benchmark_repetitions"),   # once bad_alloc
        ("--benchmark_time_unit=parsec", "--benchmark_time_unit"),
        ("--benchmark_format=xml", "--benchmark_format"),
        ("--benchmark_out_format=xml", "--benchmark_out_format"),
        ("--benchmark_filter=" + "a" * 20_000, "--benchmark_filter"),   # too deep for the library
        ("--benchmark_filter=(.*)*x", "--benchmark_filter"),           # matching for hours
        ("--benchmark_filter=(.|.)*x", "--benchmark_filter"),          # the same, by a choice
        ("--benchmark_filter=((a*))*x", "--benchmark_filter"),         # the same, one group in
        ("--benchmark_filter=.*.*.*.*.*x", "--benchmark_filter"),
        ("--benchmark_filter=Test(0", "--benchmark_filter"),
        ("--benchmark_filter=Test[0", "--benchmark_filter"),
        ("--benchmark_filter=*Test", "--benchmark_filter"),
        ("--benchmark_filter=a{1000}", "--benchmark_filter"),
        ("--benchmark_filter=(((((((((a)))))))))", "--benchmark_filter"),
        # A repetition straight after another nests them as a group would.
        ("--benchmark_filter=.**Z", "--benchmark_filter"),
        ("--benchmark_filter=.+*Z", "--benchmark_filter"),
        ("--benchmark_filter=.*{0,100}Z", "--benchmark_filter"),
        ("--benchmark_filter=.{0,10}{0,10}Z", "--benchmark_filter"),
        ("--benchmark_filter=.+{2,100}Z", "--benchmark_filter"),
        ("--benchmark_filter=(a)*+Z", "--benchmark_filter"),
        ("--benchmark_min_time=abc", "--benchmark_min_time"),
        ("--benchmark_min_time=-1", "--benchmark_min_time"),
        ("--benchmark_min_time=inf", "--benchmark_min_time"),
        ("--benchmark_min_warmup_time=abc", "--benchmark_min_warmup_time"),
        ("--v=abc", "--v"),
        # Hostile values: a newline, a terminal's escape, 100,000 digits.
        ("--benchmark_time_unit=n\ns", "--benchmark_time_unit"),
        ("--benchmark_format=\x1b[2Jjson", "--benchmark_format"),
        ("--benchmark_repetitions=" + "9" * 100_000, "--benchmark_repetitions"),
        # benchmk-ns's own: from 1 to 1000 rounds, at most 100000 with the repetitions.
        ("--rounds=0", "--rounds=0"),
        ("--rounds=-1", "--rounds=-1"),
        ("--rounds=", "--rounds="),
        ("--rounds=two", "--rounds=two"),
        ("--rounds=1.5", "--rounds=1.5"),
        ("--rounds=1001", "--rounds=1001"),
        ("--rounds=" + "9" * 100_000, "--rounds=999"),
        ("--rounds", "--rounds: "),
        (("--rounds=11", "--benchmark_repetitions=10000"), "--rounds=11"),
        (("--rounds=3", "--rounds=0"), "--rounds=0"),
    ]

    def test_refused_in_one_short_line(self):
        for argument, option in self.REFUSED:
            arguments = argument if isinstance(argument, tuple) else (argument,)
            shown = " ".join(arguments)
            shown = shown if len(shown) < 60 else shown[:40] + "..."
            with self.subTest(shown):
                result = run(*arguments, timeout=20)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, "")
                self.assertEqual(result.stderr.count("\n"), 1, result.stderr[:200])
                self.assertTrue(result.stderr.startswith(f"benchmk-ns: {option}"),
                                result.stderr[:200])
                self.assertLess(len(result.stderr), 200)
                self.assertNotIn("\x1b", result.stderr)

    def test_the_most_rounds_are_taken(self):
        for arguments in (("--rounds=1000",), ("--rounds=10", "--benchmark_repetitions=10000")):
            with self.subTest(arguments=arguments):
                result = run(*arguments, "--benchmark_list_tests=true", timeout=20)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn("Test13/net/", result.stdout)

    def test_a_value_is_echoed_escaped(self):
        result = run("--benchmark_time_unit=n\ns", timeout=20)
        self.assertTrue(result.stderr.startswith("benchmk-ns: --benchmark_time_unit=n\\x0as: "),
                        result.stderr)
        result = run("--benchmark_format=" + "x" * 1000, timeout=20)
        self.assertIn("=" + "x" * 60 + "...: ", result.stderr)
        # A filter is named by its length, of one character too.
        self.assertIn("(1 character)", run("--benchmark_filter=(", timeout=20).stderr)

    def test_refused_from_the_environment(self):
        """The library reads its options from the environment as well, those it
        cannot read as numbers as soon as it is loaded: still one line, and 1."""
        for variable, value in (("BENCHMARK_REPETITIONS", "-1"), ("BENCHMARK_REPETITIONS", "abc"),
                                ("BENCHMARK_REPETITIONS", ""), ("BENCHMARK_MIN_TIME", "abc"),
                                ("BENCHMARK_REPETITIONS", "999999999"), ("V", "abc")):
            with self.subTest(f"{variable}={value}"):
                result = run(env=dict(os.environ, **{variable: value}), timeout=20)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, "")
                self.assertEqual(result.stderr.count("\n"), 1, result.stderr)

    def test_filters_of_the_usual_shapes_and_at_the_limits_are_taken(self):
        longest = "Test0[78]/net" + "|x" * 121 + "y"
        for good in ("Test0[78]/net", "-/net/|/operation", "^Test1(1|2)/net",
                     longest,                                 # exactly 256 characters
                     "Test0[78]/net|a*b*c*d*",                # exactly four repetitions
                     "((((((((Test08/net))))))))"):           # groups eight deep
            with self.subTest(good[:60]):
                self.assertLessEqual(len(good), 256)
                result = run("--benchmark_min_time=0", "--benchmark_filter=" + good,
                             "--benchmark_format=json")
                self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(longest), 256)
        result = run("--benchmark_filter=" + longest + "y", timeout=20)
        self.assertEqual(result.returncode, 1, "257 characters")


class Failures(unittest.TestCase):
    def test_nothing_matched_and_unknown_arguments(self):
        self.assertEqual(run(QUICK, "--benchmark_filter=Test99").returncode, 1)
        unknown = run("--no-such-flag")
        self.assertEqual(unknown.returncode, 1)
        self.assertIn("--no-such-flag", unknown.stderr)


def comparison_python():
    """A Python that can run the comparison tool (it needs scipy), or None."""
    if not os.path.exists(COMPARE_SCRIPT):
        return None
    for python in ("/usr/bin/python3", sys.executable):
        if os.path.exists(python) and subprocess.run(
                [python, "-c", "import scipy, numpy"], capture_output=True,
                check=False).returncode == 0:
            return python
    return None


class LibraryComparison(unittest.TestCase):
    def test_two_runs_compared_benchmark_by_benchmark(self):
        python = comparison_python()
        if python is None:
            self.skipTest(f"{COMPARE_SCRIPT} or scipy is not installed")
        with tempfile.TemporaryDirectory() as directory:
            outputs = []
            for run_name in ("before", "after"):
                path = os.path.join(directory, f"{run_name}.json")
                result = run(QUICK, "--benchmark_filter=Test0[78]/", "--benchmark_min_time=0",
                             "--benchmark_repetitions=3", f"--benchmark_out={path}")
                self.assertEqual(result.returncode, 0, result.stderr)
                outputs.append(path)
            comparison = subprocess.run(
                [python, COMPARE_SCRIPT, "--no-color", "benchmarks", *outputs],
                capture_output=True, text=True, timeout=120, check=False)
            self.assertEqual(comparison.returncode, 0, comparison.stderr)
            rows = [line.split() for line in comparison.stdout.splitlines()]
            for number in (7, 8):
                for loop in ("operation", "reference", "net"):
                    benchmark = name(number, loop)
                    # One row per repetition, its median, and the U test.
                    self.assertEqual(sum(1 for row in rows if row and row[0] == benchmark), 3)
                    for suffix in ("_median", "_pvalue"):
                        self.assertTrue(any(row and row[0] == benchmark + suffix for row in rows),
                                        comparison.stdout)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        PROGRAM = sys.argv.pop(1)
    if not PROGRAM:
        sys.exit("usage: benchmk_ns_test.py BENCHMK_NS [unittest options] (or BENCHMK_NS=...)")
    unittest.main()
