#!/usr/bin/env python3
"""The tests that may skip in each tree CI runs, and why, and the check of a
test run against them.

  python3 tests/skips.py [--expected] [--list FILE] TREE RESULTS

CI's machine has everything the tests ask for (.ci/install-deps), so any
other test that did not run is one that stopped running unseen: a tool gone,
a probe gone wrong, a build that lost what a test needs, a test disabled
and forgotten. .ci/run, the workflows (tests/workflow.cmake), the builds
(tests/builds.cmake) and the recipes (tests/recipes.cmake) check each test
run of theirs against the list below, and fail on a test that did not run
where it does not let it, and on a run in which no test ran at all.

RESULTS is ctest's JUnit file (ctest --output-junit, a test preset's
outputJUnitFile), or, where another command runs ctest (dh, rpmbuild, the
README's), ctest's own output, which names the tests that did not run but
not why a test skipped. TREE is the tree's name in the list. With
--expected, a run in which no test skipped fails too. --list reads the
entries from FILE in place of the list below (the check's own tests).
Exit status 0 where the run passes the check, 1 where it does not, naming
each test and its reason on standard error; 2 for a usage error.

Every test that did not run counts: a skip (ctest's status "notrun": a
GoogleTest skip, SKIP_RETURN_CODE, SKIP_REGULAR_EXPRESSION) and a test
disabled (ctest's DISABLED property, GoogleTest's DISABLED_ prefix), as
any other status than ctest's "run" and "fail". A skip's reason is
GoogleTest's message after its "Skipped" line, else what follows the
tree's own "skipped: ", else ctest's word for it (a return code, a program
not found); a disabled test's reason is "disabled", so that an entry lets
one be disabled only where it says so.

The standard library alone: the check runs wherever the tests do.
"""

import argparse
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ME = "tests/skips.py"

# One entry a line: the tree, as .ci/run and tests/recipes.cmake name it; the
# test, as ctest names it; and the reason the test gives when it skips
# there (GoogleTest's skip message, or what follows "skipped: "), so that a
# test let skip for one reason still fails for another. All three are
# globs, as the shell's: * stands for any run of characters, ? for any one,
# {a,b} for either a or b. Where the results keep no reason for a skip
# (ctest's own output), the tree and the test decide.
MAY_SKIP = r"""
# The cap on the address space would fall on the sanitizers' shadow memory,
# or on qemu, which needs far more (its code buffer alone is 128 MiB), or
# on wine.
sanitize       Program.MemoryRunningOutEndsTheListingQuietly                 needs an uninstrumented native program
sanitize       Program/FailedWrite.IsTheLast/DevFullShortOfMemory*           needs an uninstrumented native program
{ci,Recipe.unity_build}  cpu-*:Program.MemoryRunningOutEndsTheListingQuietly  needs an uninstrumented native program
{ci,Recipe.unity_build}  cpu-*:Program/FailedWrite.IsTheLast/DevFullShortOfMemory*  needs an uninstrumented native program
ci             {arm64,armhf,armel,s390x,sparc64,riscv64,ppc64el,windows,win32}:Program.MemoryRunningOutEndsTheListingQuietly  needs an uninstrumented native program
ci             {arm64,armhf,armel,s390x,sparc64,riscv64,ppc64el}:Program/FailedWrite.IsTheLast/DevFullShortOfMemory*    needs an uninstrumented native program
# A Windows program run by wine has no pty or FIFO of its own to read, and
# strace cannot watch its calls, which go through wine's server.
ci             {windows,win32}:Program.TerminalAsThePaletteHangsUpQuietly    a pty is no Windows file
ci             {windows,win32}:Fifo.*                                        a FIFO is no Windows file
ci             {windows,win32}:Program.{ReadErrorEndsTheListingQuietly,WritesEachLineInOneCall,InterruptedWaitForAFullOutputLosesNoLine}  strace cannot watch a program run by wine*
ci             {windows,win32}:Program/FailedWrite.IsTheLast/*               strace cannot watch a program run by wine*
# cmd is Windows' shell, and 0x1A ends only a Windows program's input: on
# a Linux terminal the console tests leave those two out.
*              {,*:}Console.CmdSeesErrorlevelZero                            cmd is Windows' shell
*              {,*:}Program/Screens.ShowEachEntryOnALineOfItsOwn/CrLfAndCtrlZ*  0x1A is a byte of an entry here*
# Nothing here runs a macOS program: its trees build and link the program
# and the unit tests, and CI's tree has no end-to-end test of it.
macos-*        palette_test.NotRunHere                                       nothing here runs a macOS program*
ci             macos-*:Program.NotRunHere                                    nothing here runs a macOS program*
# Under an outer tracer no strace of the tests' can attach: that is what
# the recipe shows, and it must see them skip (Recipe.in_source_build_under_a_tracer).
Recipe.in_source_build_under_a_tracer  Program.{ReadErrorEndsTheListingQuietly,WritesEachLineInOneCall,InterruptedWaitForAFullOutputLosesNoLine}  strace cannot trace here: *
Recipe.in_source_build_under_a_tracer  Program/FailedWrite.IsTheLast/*                   strace cannot trace here: *
"""

DISABLED = "disabled"


class Stop(Exception):
    """A failed check: said on standard error, with exit status 1."""


def glob_regex(glob):
    """A glob as an anchored regular expression."""
    regex, depth = "", 0
    for c in glob:
        if c == "*":
            regex += ".*"
        elif c == "?":
            regex += "."
        elif c == "{":
            regex += "(?:"
            depth += 1
        elif c == "}" and depth:
            regex += ")"
            depth -= 1
        elif c == "," and depth:
            regex += "|"
        else:
            regex += re.escape(c)
    if depth:
        raise Stop(f'{ME}: "{glob}" opens a {{ it does not close')
    return re.compile(regex + r"\Z", re.DOTALL)


def entries_for(tree, listed):
    """The entries of `listed` for the tree: (test regex, reason regex)."""
    entries = []
    for line in listed.splitlines():
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        fields = line.split(None, 2)
        if len(fields) < 3:
            raise Stop(f'{ME}: "{line}" is not a tree, a test and a reason')
        tree_glob, test_glob, why = fields[0], fields[1], fields[2].strip()
        if glob_regex(tree_glob).match(tree):
            entries.append((glob_regex(test_glob), glob_regex(why)))
    return entries


def from_junit(path):
    """The tests of ctest's JUnit file that did not run, as (name, reason),
    the reason None where it keeps none; and how many ran."""
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        raise Stop(f"{path} is not ctest's JUnit, its XML is broken: {e}") from None
    if root.tag not in ("testsuite", "testsuites"):
        raise Stop(f"{path} is not ctest's JUnit: its top element is <{root.tag}>, not <testsuite>")
    not_run, ran = [], 0
    for case in root.iter("testcase"):
        name = case.get("name", "")
        status = case.get("status", "")
        if status in ("run", "fail"):
            ran += 1
            continue
        output = case.findtext("system-out") or ""
        skipped = case.find("skipped")
        message = skipped.get("message", "") if skipped is not None else ""
        # GoogleTest's reason follows its "Skipped" line; a skip of the tree's
        # own says "skipped: <reason>"; else ctest's word for it.
        said = re.search(r": Skipped\n([^\n]+)", output) or re.search(r"skipped: ([^\n]+)", output)
        if status == "disabled":
            reason = DISABLED
        elif said:
            reason = said.group(1)
        elif message and message != "SKIP_REGULAR_EXPRESSION_MATCHED":
            reason = message
        else:
            reason = f'status "{status}"' if status != "notrun" else None
        not_run.append((name, reason))
    return not_run, ran


def from_output(text):
    """The tests ctest's own output says did not run, as (name, reason), the
    reason None for a skip, whose output it does not keep; and how many ran,
    as its summary counts them."""
    not_run = []
    for block in re.findall(r"The following tests did not run:\n((?:[ \t]*[0-9]+ - [^\n]*\n?)*)", text):
        for name, word in re.findall(r"[ \t]*[0-9]+ - (.+) \(([^()\n]+)\)[ \t]*(?:\n|$)", block):
            not_run.append((name, DISABLED if word == "Disabled" else None))
    ran = sum(int(n) for n in re.findall(r"(?m)^[0-9]+% tests passed, [0-9]+ tests? failed out of ([0-9]+)", text))
    return not_run, ran


def check(tree, results, expected, listed):
    """Holds the run in `results` to the list for `tree`; returns what it
    lets skip, one line a test, and raises Stop where it does not pass."""
    entries = entries_for(tree, listed)
    path = Path(results)
    try:
        data = path.read_bytes()
    except OSError as e:
        raise Stop(f"{tree}: no test results in {results} ({e.strerror})") from None
    if data.lstrip().startswith(b"<"):
        not_run, ran = from_junit(path)
    else:
        not_run, ran = from_output(data.decode("utf-8", "replace"))
    if ran == 0:
        raise Stop(f"{tree}: no test ran, as {results} has it")
    let, unlet = [], []
    for name, reason in not_run:
        fits = [why for test, why in entries if test.match(name) and (reason is None or why.match(reason))]
        shown = reason if reason is not None else "its output kept no reason"
        (let if fits else unlet).append(f"  {name}: {shown}")
    if unlet:
        raise Stop(f"{tree}: did not run, which {ME} does not let them, though CI's machine has what they"
                   " need:\n" + "\n".join(unlet))
    if expected and not not_run:
        raise Stop(f"{tree}: no test skipped, though here some must")
    return let


def main():
    parser = argparse.ArgumentParser(prog=ME, usage=f"python3 {ME} [--expected] [--list FILE] TREE RESULTS",
                                     description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--expected", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--list", metavar="FILE", help=argparse.SUPPRESS)
    parser.add_argument("tree", metavar="TREE", help=argparse.SUPPRESS)
    parser.add_argument("results", metavar="RESULTS", help=argparse.SUPPRESS)
    args = parser.parse_args()
    try:
        listed = MAY_SKIP if args.list is None else Path(args.list).read_text()
        let = check(args.tree, args.results, args.expected, listed)
    except (Stop, OSError) as e:
        print(e if isinstance(e, Stop) else f"{ME}: {e}", file=sys.stderr)
        return 1
    if let:
        print(f"{args.tree}: did not run, as {ME} lets them:\n" + "\n".join(let))
    return 0


if __name__ == "__main__":
    sys.exit(main())
