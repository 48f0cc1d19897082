"""What tests/release_test.py, tests/bench.py and tests/skips_test.py
share: a table of cases, each a test of the class its group names, and a
run of the classes named that fails where a case is of no class, which no
run would run, or where no case ran (unittest, given a class of none, runs
none and passes)."""

import sys
import unittest


class Table(unittest.TestCase):
    """Each subclass gets a test_<name> for every case of CASES (name: a case
    with a group) whose group is the subclass's name, which runs
    self.run_case(name, case)."""

    CASES = {}

    def __init_subclass__(cls, **options):
        super().__init_subclass__(**options)
        for name, case in cls.CASES.items():
            if case.group == cls.__name__:
                setattr(cls, f"test_{name}", lambda self, name=name, case=case: self.run_case(name, case))


def main(table):
    """Runs the classes of table (a subclass of Table) named on the command
    line, every one without."""
    classes = {c.__name__ for c in table.__subclasses__()}
    strays = [f"{name} ({case.group})" for name, case in table.CASES.items() if case.group not in classes]
    if strays:
        sys.exit(f"{sys.argv[0]}: cases of no class, which no run runs: {', '.join(strays)}")
    result = unittest.main(module="__main__", exit=False).result
    if result.testsRun == 0:
        sys.exit(f"{sys.argv[0]}: no case ran: {' '.join(sys.argv[1:]) or 'the classes'} hold none")
    sys.exit(0 if result.wasSuccessful() else 1)
