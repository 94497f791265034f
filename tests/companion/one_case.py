#!/usr/bin/env python3
"""The companion's unittest cases as ctest entries, one case each.

    one_case.py list MODULE.py ...   the ids of the cases (module.Class.test), one a line
    one_case.py run ID               runs the case: status 0 passed, 1 failed, 77 skipped
                                     (its reason printed), as ctest's SKIP_RETURN_CODE takes

The cases are found by unittest's own loader, in the folder of this file.
"""
import os
import sys
import unittest

SKIPPED = 77


def _cases(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from _cases(test)
        else:
            yield test


def main(arguments):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    loader = unittest.TestLoader()
    if arguments[:1] == ["list"]:
        for path in arguments[1:]:
            module = os.path.splitext(os.path.basename(path))[0]
            suite = loader.loadTestsFromName(module)
            if loader.errors:
                raise SystemExit(f"{module}: cannot be loaded: {loader.errors[-1]}")
            for case in _cases(suite):
                print(case.id())
        return 0
    if len(arguments) == 2 and arguments[0] == "run":
        result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(
            loader.loadTestsFromName(arguments[1]))
        if not result.wasSuccessful():
            return 1
        if result.skipped and not result.testsRun - len(result.skipped):
            print(f"skipped: {result.skipped[0][1]}")
            return SKIPPED
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
