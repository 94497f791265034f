"""benchmk-compare with stand-in programs (fake_benchmk_ns.py): the order of the
rounds, what each program is asked, the pinning, the pairing of the rounds, the
gate, and the refusals. Nothing here is timed.
"""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

import chart_fixtures as fixtures

LAUNCHER = os.environ.get("BENCHMK_COMPARE") or os.path.join(fixtures.PACKAGE_PLACE,
                                                             "benchmk-compare")
FAKE = os.path.join(fixtures.HERE, "fake_benchmk_ns.py")


def rounds_of(nets_by_round):
    """Rounds as the fake writes them: each a dict test -> (estimate, low, high)."""
    return [{test: list(net) for test, net in nets.items()} for nets in nets_by_round]


def spread(estimate, half=0.05):
    return (estimate, estimate - half, estimate + half)


class Compare(unittest.TestCase):
    def setUp(self):
        directory = tempfile.TemporaryDirectory()
        self.addCleanup(directory.cleanup)
        self.directory = directory.name
        self.log = os.path.join(self.directory, "calls.log")

    def program(self, name, nets_by_round, **behaviour):
        path = os.path.join(self.directory, name)
        shutil.copy(FAKE, path)
        os.chmod(path, 0o755)
        with open(path + ".json", "w") as file:
            json.dump(dict({"name": name, "log": self.log, "fixtures": fixtures.HERE,
                            "nets": rounds_of(nets_by_round)},
                           **behaviour), file)
        return path

    def compare(self, *arguments):
        return subprocess.run([LAUNCHER, *arguments], capture_output=True, text=True,
                              timeout=300, cwd=self.directory)

    def calls(self):
        with open(self.log) as file:
            return [json.loads(line) for line in file]

    def exported(self, *arguments):
        export = os.path.join(self.directory, "comparison.json")
        result = self.compare("--export-json", export, *arguments)
        document = None
        if os.path.exists(export):
            with open(export) as file:
                document = json.load(file)
        return result, document

    def test_rounds_alternate_and_each_call_is_pinned_and_kept(self):
        a = self.program("a", [fixtures.NETS])
        b = self.program("b", [fixtures.NETS])
        c = self.program("c", [fixtures.NETS])
        out = os.path.join(self.directory, "rounds")
        cpu = min(os.sched_getaffinity(0))
        result, _ = self.exported("--rounds", "6", "--cpu", str(cpu), "--out", out, a, b, c)
        self.assertEqual(result.returncode, 0, result.stderr)
        calls = self.calls()
        self.assertEqual("".join(call["name"] for call in calls),
                         "abc" "cba" "abc" "cba" "abc" "cba")
        for number, call in enumerate(calls):
            round_number, letter = number // 3 + 1, "ABC"[ord(call["name"]) - ord("a")]
            written = os.path.join(out, f"round-{round_number:02d}-{letter}.json")
            self.assertEqual(call["cpus"], [cpu])
            # One round in a process of its own: the process is the unit.
            self.assertEqual(call["arguments"], ["--rounds=1", "--benchmark_filter=/net",
                                                 "--benchmark_format=json",
                                                 f"--benchmark_out={written}"])
            self.assertTrue(os.path.isfile(written), written)

    def test_the_change_is_paired_round_by_round(self):
        # The machine's moment swings every test by 30 % from round to round, alike for
        # both; B's Test12 is 4 % slower and its Test04 0.06 ns slower in every round.
        moments = [1.0, 1.3, 1.0, 1.3, 1.3, 1.0, 1.0, 1.3, 1.3, 1.0]
        first = [{test: spread(moment * value[0]) for test, value in fixtures.NETS.items()}
                 for moment in moments]
        later = [dict(nets, Test12=spread(nets["Test12"][0] * 1.04),
                      Test04=spread(nets["Test04"][0] + 0.06)) for nets in first]
        # B's rounds come in B's order: round 2 runs B first, so the fake's second
        # call is round 2's.
        result, document = self.exported("--rounds", "10", self.program("a", first),
                                          self.program("b", later))
        self.assertEqual(result.returncode, 0, result.stderr)
        found = {entry["test"]: entry for entry in document["comparisons"]}
        self.assertEqual((found["Test12"]["mode"], found["Test12"]["verdict"]),
                         ("ratio", "slower"))
        self.assertAlmostEqual(found["Test12"]["change"], 1.04)
        self.assertAlmostEqual(found["Test12"]["change_low"], 1.04)
        self.assertEqual((found["Test04"]["mode"], found["Test04"]["verdict"]),
                         ("difference", "slower"))
        self.assertAlmostEqual(found["Test04"]["change"], 0.06)
        self.assertEqual(found["Test07"]["verdict"], "same")
        self.assertTrue(any(line.startswith("B: ") for line in result.stdout.splitlines()),
                        result.stdout)
        # Each program's net is the median of its rounds' nets with the interval of the
        # median (ranks 2 and 9 of ten), not flagged for the one round of each process.
        nets = {(run["run"], test): net for run in document["runs"]
                for test, net in run["nets"].items() if net}
        test12 = sorted(moment * fixtures.NETS["Test12"][0] for moment in moments)
        net = nets[("A", "Test12")]
        self.assertAlmostEqual(net["estimate"], (test12[4] + test12[5]) / 2)
        self.assertEqual((net["low"], net["high"], net["rounds"]), (test12[1], test12[8], 10))
        self.assertFalse(any(entry["unstable"] for entry in nets.values()), nets)

    def test_the_gate_names_each_test_beyond_it(self):
        slower = dict(fixtures.NETS, Test04=spread(4.99), Test01=spread(3.0),
                      Test12=spread(9.89 * 1.02, 0.01))
        a = self.program("a", [dict(fixtures.NETS, Test12=spread(9.89, 0.01))])
        result, _ = self.exported("--rounds", "6", "--fail-above", "1.10", a,
                                  self.program("b", [slower]))
        self.assertEqual(result.returncode, 3, result.stderr)
        named = [line.split()[1] for line in result.stderr.splitlines()
                 if "slower beyond" in line]
        self.assertEqual(named, ["Test01", "Test04"])
        result, _ = self.exported("--rounds", "6", "--fail-above", "1.10", a, a)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_refusals(self):
        good = self.program("good", [fixtures.NETS])
        cases = [  # name, behaviour, status, words the one line holds
            ("fails", {"fail_round": 3}, 1, ["fails: round 3", "status 4", "says why"]),
            ("broken", {"broken_round": 1}, 1, ["broken: round 1", "no valid run"]),
            ("older", {"older": True}, 1, ["older: does not know --rounds=1"]),
        ]
        for name, behaviour, status, words in cases:
            with self.subTest(name=name):
                bad = self.program(name, [fixtures.NETS], **behaviour)
                result, _ = self.exported("--rounds", "6", good, bad)
                self.assertEqual(result.returncode, status, result.stderr)
                lines = [line for line in result.stderr.splitlines()
                         if "rounds' files go to" not in line and "warning:" not in line]
                self.assertEqual(len(lines), 1, result.stderr)
                for word in words:
                    self.assertIn(word, lines[0])
        plain = os.path.join(self.directory, "no-rules.py")
        with open(plain, "w") as file:
            file.write(f"#!/usr/bin/python3\nimport json, sys\n"
                       f"out = [a[16:] for a in sys.argv if a.startswith('--benchmark_out=')][0]\n"
                       f"json.dump({{'context': {{'host_name': 'vm'}}, 'benchmarks': "
                       f"{json.dumps(fixtures.run()['benchmarks'])}}}, open(out, 'w'))\n")
        os.chmod(plain, 0o755)
        svg = self.program("program.svg", [fixtures.NETS])
        for arguments, status, words in [
                ((good, plain), 1, ["no-rules.py: round 1", "older benchmk-ns"]),
                ((good, os.path.join(self.directory, "missing")), 1, ["not an executable"]),
                (("--rounds", "5", good, good), 2, ["--rounds 5", "6 rounds"]),
                (("--cpu", "100000", good, good), 2, ["--cpu 100000"]),
                ((good,), 2, ["two programs"]),
                (("-o", svg, good, svg), 2, ["never replaces an input"]),
        ]:
            with self.subTest(arguments=arguments):
                result, _ = self.exported(*arguments)
                self.assertEqual(result.returncode, status, result.stderr)
                last = result.stderr.strip().splitlines()[-1]
                for word in words:
                    self.assertIn(word, last)

    def test_an_earlier_round_is_never_replaced(self):
        good = self.program("good", [fixtures.NETS])
        out = os.path.join(self.directory, "kept")
        os.mkdir(out)
        earlier = os.path.join(out, "round-04-B.json")
        with open(earlier, "w") as file:
            file.write("earlier")
        result, _ = self.exported("--rounds", "6", "--out", out, good, good)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("round-04-B.json exists already", result.stderr)
        with open(earlier) as file:
            self.assertEqual(file.read(), "earlier")
        self.assertFalse(os.path.exists(self.log), "a program ran before the refusal")

    def test_without_out_a_new_folder_is_named(self):
        good = self.program("good", [fixtures.NETS])
        for _ in range(2):
            result, _ = self.exported("--rounds", "6", good, good)
            self.assertEqual(result.returncode, 0, result.stderr)
        folders = sorted(name for name in os.listdir(self.directory)
                         if name.startswith("benchmk-compare-"))
        self.assertEqual(len(folders), 2)
        for folder in folders:
            self.assertEqual(len(os.listdir(os.path.join(self.directory, folder))), 12)
            self.assertIn(folder, result.stderr if folder == folders[-1] else folder)


if __name__ == "__main__":
    unittest.main()
