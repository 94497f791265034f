"""benchmk-compare: two or more builds of benchmk-ns run in turn on one core, compared.

Each program is run once per round, all on one core, the order alternating
from round to round (A B, then B A, ...), each time as

    PROGRAM --rounds=1 --benchmark_filter=/net --benchmark_format=json
            --benchmark_out=DIR/round-NN-X.json

one round of benchmk-ns in a process of its own: some of a net is fixed for a
whole process (where its code and data land), so the process is the unit of
the variation, and many short processes see more of it than a few long ones.
Two builds measured seconds apart share the machine's moment. Per test, the
change of each round against A (B_r / A_r, or B_r - A_r where A's net is too
close to zero for a ratio) gives the median change and its order-statistics
interval over the rounds, and a verdict (compare.py); the outputs are
benchmk-chart's: the summary line and table on standard output, the chart,
the page and the exports (report.py). A process's net of one round is flagged
unstable by benchmk-ns (too few rounds for an interval of its own); here it is
one round's figure, and the interval is the one over the rounds.

A program is one executable path: a benchmk-ns, or anything that behaves like
one, such as a script that sets its environment and execs one. Every round's
JSON is kept in the folder --out names.

Exit status: 0 done; 1 a program that fails or writes no run, a file that
cannot be written, no matplotlib; 2 a wrong option or output; 3 done, but a
test fails --fail-above.
"""
import argparse
import datetime
import importlib.util
import os
import subprocess
import sys
import tempfile

from .compare import beyond, paired_comparisons
from .cores import busy_now
from .median_interval import interval_rank, median_interval
from .options import add_output_options, command_status, positive_number
from .outputs import Refusal, check_outputs, printable
from .report import render_outputs
from .rules import differing_rules
from .runs import Net, NotARun, Run, TESTS, combine, letter, read_run, shown

PROGRAM = "benchmk-compare"
GATE_FAILED = 3
# The rounds: a process of one round of the thirteen nets takes about 0.6 s
# on the development machine, so two programs are compared in about 50 s.
ROUNDS = 40
# A round that takes this long is a program that hangs.
LONGEST_ROUND = 600


def _count(text):
    if not (text.isdigit() and len(text) <= 6):
        raise argparse.ArgumentTypeError(f"not a whole number of 1 to 999999: {shown(text)}")
    if int(text) < 1:
        raise argparse.ArgumentTypeError(f"not a whole number of 1 to 999999: {shown(text)}")
    return int(text)


def _parser():
    allowed = sorted(os.sched_getaffinity(0))
    parser = argparse.ArgumentParser(
        prog=PROGRAM,
        description="Builds of benchmk-ns run in turn on one core, round by round (A B, "
                    "B A, ...), and compared test by test against the first: the paired "
                    "change per round, its median with its interval, a verdict; the same "
                    "table, chart, page and exports as benchmk-chart.")
    parser.add_argument("programs", nargs="+", metavar="PROGRAM",
                        help="a benchmk-ns program, or an executable that behaves like one "
                             "(one path, no arguments); the first is the one the others are "
                             "compared with")
    parser.add_argument("--cpu", type=int, default=allowed[-1], metavar="N",
                        help=f"the core every run is pinned to (default {allowed[-1]}, the "
                             "last this process may use)")
    parser.add_argument("--rounds", type=_count, default=ROUNDS, metavar="N",
                        help=f"rounds of each program, each one process of the program "
                             f"with --rounds=1 (default {ROUNDS})")
    parser.add_argument("--fail-above", type=positive_number, metavar="RATIO",
                        help="end with status 3 when a test of a later program is slower than "
                             "the first beyond RATIO (1.03: 3 %% slower), or unknown")
    parser.add_argument("--out", metavar="DIR",
                        help="the folder that keeps every round's JSON (default: a new "
                             "folder benchmk-compare-DATE here)")
    add_output_options(parser, "benchmk-compare.svg in the --out folder")
    return parser


def options_of(arguments):
    parser = _parser()
    options = parser.parse_args(arguments)
    if len(options.programs) < 2:
        parser.error("two programs or more are compared")
    if options.cpu not in os.sched_getaffinity(0):
        parser.error(f"--cpu {options.cpu}: not one of the CPUs this process may use "
                     f"({','.join(map(str, sorted(os.sched_getaffinity(0))))})")
    return options


def round_order(count, round_index):
    """The programs' indices in the order of one round: forwards, then backwards."""
    order = list(range(count))
    return order if round_index % 2 == 0 else order[::-1]


def round_file(folder, round_index, index, rounds):
    width = max(2, len(str(rounds)))
    return os.path.join(folder, f"round-{round_index + 1:0{width}d}-{letter(index)}.json")


def command_of(program, out):
    return [program, "--rounds=1", "--benchmark_filter=/net", "--benchmark_format=json",
            f"--benchmark_out={out}"]


def _folder(options, say):
    """The folder for the rounds' files: --out (made when missing), else a new one here
    named by the date and time, else a new temporary one."""
    if options.out is not None:
        try:
            os.makedirs(options.out, exist_ok=True)
        except OSError as error:
            raise Refusal(f"--out {printable(options.out)}: {error.strerror or error}") from None
        return options.out
    stamp = datetime.datetime.now().strftime("%Y%m%d-%H%M%S")
    try:
        folder = tempfile.mkdtemp(prefix=f"{PROGRAM}-{stamp}-", dir=os.getcwd())
    except OSError:
        folder = tempfile.mkdtemp(prefix=f"{PROGRAM}-{stamp}-")
    say(f"the rounds' files go to {printable(folder)}")
    return folder


def _check_programs(programs):
    for program in programs:
        if not (os.path.isfile(program) and os.access(program, os.X_OK)):
            raise Refusal(f"{printable(program)}: not an executable file")


def _refusal(program, round_index, what):
    return Refusal(f"{printable(program)}: round {round_index + 1}: {what}")


def run_once(program, out, cpu, round_index):
    """One run of program pinned to cpu, its results in out; the Run it wrote."""
    try:
        result = subprocess.run(command_of(program, out), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                timeout=LONGEST_ROUND,
                                preexec_fn=lambda: os.sched_setaffinity(0, {cpu}))
    except subprocess.TimeoutExpired:
        raise _refusal(program, round_index, f"still running after {LONGEST_ROUND} s, "
                                             "stopped") from None
    except OSError as error:
        raise _refusal(program, round_index, error.strerror or str(error)) from None
    if result.returncode != 0:
        lines = result.stderr.decode("utf-8", "replace").strip().splitlines()
        if any("--rounds" in line for line in lines):
            raise Refusal(f"{printable(program)}: does not know --rounds=1 (an older "
                          "benchmk-ns?): each round is one process of one round; give a "
                          "benchmk-ns that takes --rounds")
        said = f": {shown(lines[-1], 120)}" if lines else ""
        raise _refusal(program, round_index, f"ended with status {result.returncode}{said}")
    try:
        return read_run(out)
    except NotARun as reason:
        raise _refusal(program, round_index,
                       f"wrote no valid run to {printable(out)}: {reason}") from None


def _checked_rounds(rules, rounds):
    """rounds enough for the rules: their fewest rounds, and an interval at their
    confidence; a Refusal (status 2) otherwise."""
    fewest = rules.fewest_rounds
    while interval_rank(fewest, rules.confidence) < 1:
        fewest += 1
    if rounds < fewest:
        raise Refusal(f"--rounds {rounds}: the rules of the first run ask for {fewest} rounds "
                      "or more", 2)


def _net_over_rounds(test, figures, rules):
    """A program's net of a test over its rounds. Each process's net is one round's
    figure: the median of their estimates with its interval at the rules' confidence.
    A process of fewer rounds than the rules' fewest is unstable by those rules alone
    (too few rounds for an interval of its own), so its flag and its interval say
    nothing here; processes of more rounds are read as a run's repetitions are."""
    if all(net.rounds < rules.fewest_rounds for net in figures):
        spread = median_interval([net.estimate for net in figures], rules.confidence)
        if spread is not None:
            samples = sum(net.samples or 0 for net in figures) or None
            return Net(*spread, samples, False, len(figures))
    return combine(test, [{"net_ns": net.estimate, "net_low_ns": net.low,
                           "net_high_ns": net.high, "unstable": int(net.unstable)}
                          for net in figures], rules)


def _program_run(program, rounds_of_program, rules):
    """One Run for a program from its rounds: each test's net over the rounds."""
    nets, titles = {}, {}
    for run in rounds_of_program:
        for test, title in run.titles.items():
            titles.setdefault(test, title)
    for test in TESTS:
        figures = [run.nets[test] for run in rounds_of_program if test in run.nets]
        if figures:
            nets[test] = _net_over_rounds(test, figures, rules)
    first = rounds_of_program[0]
    return Run(program, nets, titles, first.context, first.rules)


def measure(options, folder, say):
    """Every round of every program; each program's list of round Runs."""
    count = len(options.programs)
    planned = [round_file(folder, r, i, options.rounds)
               for r in range(options.rounds) for i in range(count)]
    for path in planned:
        if os.path.lexists(path):
            raise Refusal(f"{printable(path)} exists already: give --out a new or empty "
                          "folder; no earlier round is replaced")
    measured = [[] for _ in range(count)]
    for round_index in range(options.rounds):
        for index in round_order(count, round_index):
            program = options.programs[index]
            out = round_file(folder, round_index, index, options.rounds)
            measured[index].append(run_once(program, out, options.cpu, round_index))
            if round_index == 0 and index == 0:
                _checked_rounds(measured[0][0].rules, options.rounds)
    return measured


def run(options, say):
    """The rounds, the comparison and its outputs; the status."""
    _check_programs(options.programs)
    folder_given = options.out is not None
    outputs = [("-o", options.output), ("--html", options.html),
               ("--export-json", options.export_json), ("--export-csv", options.export_csv)]
    check_outputs(outputs, options.programs)
    default_chart = options.output is None and not (options.html or options.export_json
                                                   or options.export_csv)
    if (default_chart or options.output or options.html) and \
            importlib.util.find_spec("matplotlib") is None:
        raise Refusal(f"{sys.executable} has no matplotlib: run {PROGRAM} with "
                      "/usr/bin/python3 and Debian's python3-matplotlib")
    folder = _folder(options, say)
    if default_chart:
        options.output = os.path.join(folder, f"{PROGRAM}.svg")
    if options.cpu in busy_now({options.cpu}):
        say(f"warning: CPU {options.cpu} is busy with another process already: the runs share "
            "their core; --cpu picks another")
    measured = measure(options, folder, say)
    rules = measured[0][0].rules
    programs = [_program_run(program, rounds, rules)
                for program, rounds in zip(options.programs, measured)]
    for line in differing_rules(programs, lambda each: printable(each.path)):
        say(f"warning: {line}")
    estimates = [[{test: net.estimate for test, net in run.nets.items()} for run in rounds]
                 for rounds in measured]
    compared = paired_comparisons(programs, estimates, rules)
    order = " ".join(letter(i) for i in range(len(programs)))
    notes = [f"{options.rounds} rounds on CPU {options.cpu}, the programs in turn ({order}, "
             "then backwards, and so on); each change is the median of the rounds' paired "
             "changes with its interval"]
    if folder_given or not default_chart:
        notes.append(f"the rounds' files are in {printable(folder)}")
    report = render_outputs(programs, compared, options, notes)
    if options.fail_above is not None:
        lines = beyond(compared, report.titles, options.fail_above)
        for line in lines:
            say(line)
        if lines:
            return GATE_FAILED
    return 0


def main(arguments):
    return command_status(PROGRAM, lambda say: run(options_of(arguments), say))
