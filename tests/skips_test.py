#!/usr/bin/env python3
"""tests/skips.py on the results each ctest writes, a table of cases.

The results are tests/skips/ctest-<version>.xml and .txt, the JUnit and the
own output of ctest 3.22, 3.25 and 4.3 on one project (tests/skips/shapes.cmake
makes them again): two tests that pass, a GoogleTest skip, a "skipped: "
skip, a SKIP_RETURN_CODE skip, a GoogleTest DISABLED_ test and a DISABLED
one. A case of the classes JUnit and Output runs the check on each
version's file, or on a copy it cuts down; one of Faults on a file of its
own. Each holds the check to its exit status and to what it says, and
none may end in a traceback.
  python3 tests/skips_test.py [CLASS...]
"""

import collections
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

import tables  # tests/tables.py

HERE = Path(__file__).resolve().parent
SKIPS = HERE / "skips.py"
VERSIONS = ("3.22", "3.25", "4.3")
SCRATCH = None

# What each version's files hold that did not run, as the check names them.
SKIPPED = ['Shapes.Skips: no tracer here: <ptrace> & "co"; denied', 'Plain.SkipsSaying: a <pty> & "tty"; none',
           "Plain.SkipsByStatus: SKIP_RETURN_CODE=77"]
DISABLED = ["Shapes.Waits: disabled", "Plain.Disabled: disabled"]
# Each test that did not run let, by the reason it gives.
EVERY_ONE = """
t  Shapes.Skips                  no tracer here: *
t  Plain.SkipsSaying             a <pty> & "tty"; *
t  Plain.SkipsByStatus           SKIP_RETURN_CODE=77
t  {Shapes.Waits,Plain.Disabled} disabled
"""
# The skips let, by globs that name the disabled tests as well.
SKIPS_ALONE = """
t  Shapes.*  no tracer here: *
t  Plain.*   {a <pty>*,SKIP_RETURN_CODE=77}
"""


def setUpModule():
    global SCRATCH
    SCRATCH = Path(tempfile.mkdtemp(prefix="skips-test."))


def tearDownModule():
    shutil.rmtree(SCRATCH, ignore_errors=True)


def junit(version, folder=None):
    """A version's JUnit, as it is."""
    return HERE / f"skips/ctest-{version}.xml"


def output(version, folder=None):
    """A version's own output, as it is."""
    return HERE / f"skips/ctest-{version}.txt"


def junit_keeping(ran):
    """Makes the results a copy of a version's JUnit with only the tests
    that ran (ran=True) or only those that did not (ran=False)."""
    def make(version, folder):
        tree = ET.parse(junit(version))
        for suite in tree.iter("testsuite"):
            for case in list(suite.iter("testcase")):
                if (case.get("status") in ("run", "fail")) != ran:
                    suite.remove(case)
        tree.write(folder / "results", encoding="UTF-8", xml_declaration=True)
        return folder / "results"
    return make


def cut_in_half(version, folder):
    data = junit(version).read_bytes()
    (folder / "results").write_bytes(data[:len(data) // 2])
    return folder / "results"


def output_without_not_run(version, folder):
    text = output(version).read_text()
    text, found = re.subn(r"The following tests did not run:\n(?:[ \t]*[0-9]+ - [^\n]*\n)*", "", text)
    assert found == 1, f"ctest-{version}.txt lists no tests that did not run"
    (folder / "results").write_text(text)
    return folder / "results"


def written(text):
    def make(version, folder):
        (folder / "results").write_text(text)
        return folder / "results"
    return make


Case = collections.namedtuple("Case", "group results listed args status says never", defaults=((),))

CASES = {
    # ctest's JUnit, every version's.
    "an_unlisted_test_fails_named_with_its_reason": Case(
        "JUnit", junit, "other * *", [], 1, SKIPPED + DISABLED),
    "each_test_listed_with_its_reason_passes": Case(
        "JUnit", junit, EVERY_ONE, ["--expected"], 0, SKIPPED + DISABLED),
    "a_listed_test_skipping_for_another_reason_fails": Case(
        "JUnit", junit, EVERY_ONE.replace("no tracer here: *", "no pty here"), [], 1, [SKIPPED[0]],
        ["Plain.SkipsSaying", "Shapes.Waits"]),
    "a_disabled_test_needs_an_entry_saying_disabled": Case(
        "JUnit", junit, SKIPS_ALONE, [], 1, DISABLED, ["Shapes.Skips", "Plain.SkipsSaying"]),
    "expected_skips_where_none_skipped_fail": Case(
        "JUnit", junit_keeping(ran=True), EVERY_ONE, ["--expected"], 1, ["no test skipped, though here some must"]),
    "a_run_of_skips_alone_fails": Case(
        "JUnit", junit_keeping(ran=False), EVERY_ONE, [], 1, ["t: no test ran"]),
    "a_cut_file_is_named_not_read": Case(
        "JUnit", cut_in_half, EVERY_ONE, [], 1, ["is not ctest's JUnit, its XML is broken"]),
    # ctest's own output, as dh and rpmbuild print it, every version's.
    "an_unlisted_test_fails_named": Case(
        "Output", output, "other * *", [], 1,
        ["Shapes.Skips: its output kept no reason", "Plain.SkipsByStatus: its output kept no reason"] + DISABLED),
    "each_test_listed_passes_whatever_its_reason": Case(
        "Output", output, "t Shapes.Skips x\nt Plain.Skips* y\nt {Shapes.Waits,Plain.Disabled} disabled",
        ["--expected"], 0, ["Plain.SkipsSaying: its output kept no reason", "Plain.Disabled: disabled"]),
    "a_disabled_test_needs_an_entry_saying_disabled_too": Case(
        "Output", output, SKIPS_ALONE, [], 1, DISABLED, ["Shapes.Skips", "Plain.SkipsSaying"]),
    "expected_skips_where_none_did_not_run_fail": Case(
        "Output", output_without_not_run, EVERY_ONE, ["--expected"], 1, ["no test skipped, though here some must"]),
    # Results and lists of the check's own making.
    "no_results_file": Case("Faults", lambda version, folder: folder / "nothing.xml", EVERY_ONE, [], 1,
                            ["t: no test results in"]),
    "garbled_xml": Case("Faults", written('<?xml version="1.0"?>\n<testsuite><testcase name="x" status="run">\n'),
                        EVERY_ONE, [], 1, ["is not ctest's JUnit, its XML is broken"]),
    "xml_that_is_no_junit": Case("Faults", written("<html><body>no tests</body></html>\n"), EVERY_ONE, [], 1,
                                 ["is not ctest's JUnit: its top element is <html>"]),
    "an_empty_file": Case("Faults", written(""), EVERY_ONE, [], 1, ["t: no test ran"]),
    # ctest where it finds no test, unless told --no-tests=error.
    "no_tests_were_found": Case("Faults", written("Test project /tmp/x\nNo tests were found!!!\n"), EVERY_ONE,
                                [], 1, ["t: no test ran"]),
    # A recipe's log in which its check ran nothing (rpmbuild without %check).
    "a_log_without_a_test_run": Case("Faults", written("+ cmake --install build\n+ exit 0\n"), EVERY_ONE, [], 1,
                                     ["t: no test ran"]),
    "a_list_line_without_a_reason": Case("Faults", junit, "t Shapes.Skips\n", [], 1,
                                         ['"t Shapes.Skips" is not a tree, a test and a reason']),
    "a_list_glob_left_open": Case("Faults", junit, "t {Shapes.Skips,Plain.Disabled x\n", [], 1,
                                  ['"{Shapes.Skips,Plain.Disabled" opens a { it does not close']),
    # The house's own list reads, and lets none of these in CI's tree.
    "the_house_list": Case("Faults", junit, None, [], 1, ["ci: did not run"] + SKIPPED + DISABLED),
}


class Table(tables.Table):
    """The cases of CASES of the class's name: for JUnit and Output a test
    for each version's results, for Faults one."""

    CASES = CASES

    def __init_subclass__(cls):
        # (In place of the base's one test a case.)
        for name, case in cls.CASES.items():
            if case.group != cls.__name__:
                continue
            for version in VERSIONS if case.group != "Faults" else ("4.3",):
                suffix = f"_{version.replace('.', '_')}" if case.group != "Faults" else ""
                setattr(cls, f"test_{name}{suffix}",
                        lambda self, name=name, case=case, version=version: self.run_case(name, case, version))

    def run_case(self, name, case, version):
        folder = SCRATCH / f"{name}-{version}"
        folder.mkdir()
        results = case.results(version, folder)
        args = list(case.args)
        tree = "t"
        if case.listed is None:
            tree = "ci"
        else:
            (folder / "list").write_text(case.listed)
            args += ["--list", str(folder / "list")]
        run = subprocess.run([sys.executable, SKIPS, *args, tree, results], capture_output=True, text=True)
        shown = f"\n-- standard output:\n{run.stdout}\n-- standard error:\n{run.stderr}"
        self.assertEqual(run.returncode, case.status, shown)
        said = run.stdout if case.status == 0 else run.stderr
        for words in case.says:
            self.assertIn(words, said, shown)
        for words in case.never:
            self.assertNotIn(words, said, shown)
        self.assertNotIn("Traceback", run.stderr, shown)


class JUnit(Table):
    """ctest's JUnit, as each version writes it."""


class Output(Table):
    """ctest's own output, as dh and rpmbuild print it."""


class Faults(Table):
    """Results that are none, and lists that do not read."""


if __name__ == "__main__":
    tables.main(Table)
