#!/usr/bin/env python3
"""bench/run's and bench/sweep's command line, a table of cases.

The cases of the class CommandLine end before anything is built: without
gnuplot on the PATH, bench/run sweep stops at once, naming it with the
Debian packages that bring it, installs nothing (an apt-get in the way notes
any call) and builds nothing; --help prints the usage on standard output,
and a usage error stops it with the usage on standard error and exit 2.
Each runs on a PATH of this one's commands less gnuplot, with the build
folder (BENCH_DIR) new, and must leave it unmade. Then two runs that build,
a class each, in a folder whose path holds a space and a ': a trial sweep
(SWEEP_BYTES), which must measure every program and hand gnuplot its files;
and bench/run stopped while making its corpora, which must remove what it
made there and keep the files it did not make. No case makes build-bench,
calls a package tool or changes the committed figures, and each writes in
a temporary folder of the run's own, a folder a case.
  python3 tests/bench.py [CLASS...]
"""

import collections
import csv
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import tables  # tests/tables.py

SOURCES = Path(__file__).resolve().parent.parent
SCRATCH = BIN = CALLED = BEFORE = None


def stand_in(path, text):
    path.write_text("#!/bin/sh\n" + text + "\n")
    path.chmod(0o755)


def state():
    """The committed figures, and whether there is a build-bench."""
    figures = [(SOURCES / "bench" / f).read_bytes() for f in ("sweep.csv", "throughput.svg", "memory.svg")]
    return [hashlib.sha256(f).digest() for f in figures], (SOURCES / "build-bench").exists()


def setUpModule():
    global SCRATCH, BIN, CALLED, BEFORE
    unittest.addModuleCleanup(lambda: SCRATCH and shutil.rmtree(SCRATCH, ignore_errors=True))
    SCRATCH = Path(tempfile.mkdtemp(prefix="bench-test."))
    CALLED = SCRATCH / "called"
    # Every command on the PATH, the first of each name as a lookup finds
    # it, but gnuplot; and in place of the package tools, ones that note the
    # call. Asking dpkg which architecture this is changes nothing: a
    # configure does, to name the tree's .deb (tavolozza-facts.txt).
    BIN = SCRATCH / "bin"
    BIN.mkdir()
    for d in map(Path, os.environ["PATH"].split(os.pathsep)):
        for f in d.iterdir() if d.is_dir() else ():
            link = BIN / f.name
            found = f.is_file() and os.access(f, os.X_OK) and not f.name.startswith("gnuplot")
            if found and not os.path.lexists(link):
                link.symlink_to(f)
    dpkg = shutil.which("dpkg")
    for tool in ("apt-get", "apt", "aptitude", "dpkg", "sudo"):
        (BIN / tool).unlink(missing_ok=True)
        note = f'echo "{tool} $*" >>"{CALLED}"\nexit 1'
        if tool == "dpkg" and dpkg:
            note = f'[ "$*" = --print-architecture ] && exec {dpkg} "$@"\n{note}'
        stand_in(BIN / tool, note)
    BEFORE = state()


def bench(work, words, build, path=None, **env):
    """Runs the command `words` in the sources, on `path` (the one without
    gnuplot unless given), with BENCH_DIR `build` and a TMPDIR in `work`."""
    (work / "tmp").mkdir(parents=True, exist_ok=True)
    env = dict(os.environ, PATH=str(path or BIN), BENCH_DIR=str(build), TMPDIR=str(work / "tmp"), **env)
    return subprocess.run(words, cwd=SOURCES, env=env, capture_output=True, text=True, timeout=600)


# A case of the command line: its command and arguments, its exit status,
# where it says it (out or err) and what it says there.
Case = collections.namedtuple("Case", "group words status stream says")
CASES = {
    "sweep_without_gnuplot_names_its_packages": Case("CommandLine", "bench/run sweep", 1, "err",
                                                     "gnuplot (Debian: gnuplot-nox or gnuplot-qt)"),
    "run_help_goes_to_standard_output": Case("CommandLine", "bench/run --help", 0, "out", "Usage: bench/run"),
    "run_unknown_option_is_a_usage_error": Case("CommandLine", "bench/run --bogus", 2, "err", "Usage: bench/run"),
    "sweep_bytes_not_a_number_is_a_usage_error": Case("CommandLine", "env SWEEP_BYTES=lots bench/run sweep", 2, "err",
                                                      'SWEEP_BYTES is "lots", not a number of bytes'),
    "sweep_help_goes_to_standard_output": Case("CommandLine", "bench/sweep --help", 0, "out", "Usage: bench/sweep"),
    "sweep_unknown_option_is_a_usage_error": Case("CommandLine", "bench/sweep --bogus", 2, "err",
                                                  "Usage: bench/sweep"),
    "sweep_without_a_build_folder_is_a_usage_error": Case("CommandLine", "bench/sweep", 2, "err",
                                                          "Usage: bench/sweep"),
}


class Table(tables.Table):
    """The cases of CASES of the class's name, a test each; and what every
    run must leave as it was."""

    CASES = CASES

    def setUp(self):
        CALLED.unlink(missing_ok=True)
        self.work = SCRATCH / self.id().rpartition(".")[2]
        self.work.mkdir()

    def assertLeftAsItWas(self, run):
        """No package tool called, the committed figures as they were and no
        build-bench."""
        shown = f"\n-- standard error:\n{run.stderr}"
        self.assertFalse(CALLED.exists() and CALLED.read_text(), "it called a package tool" + shown)
        self.assertEqual(state(), BEFORE, "it changed the committed figures or made build-bench" + shown)

    def run_case(self, name, case):
        build = self.work / "build"
        run = bench(self.work, case.words.split(), build)
        shown = f"\n-- standard output:\n{run.stdout}\n-- standard error:\n{run.stderr}"
        self.assertEqual(run.returncode, case.status, shown)
        self.assertIn(case.says, {"out": run.stdout, "err": run.stderr}[case.stream], shown)
        if case.stream == "out":
            self.assertEqual(run.stderr, "", "it wrote on standard error" + shown)
        if case.status != 0:
            self.assertEqual(run.stdout, "", "it stopped and wrote on standard output" + shown)
        self.assertFalse(build.exists(), f"it made {build}" + shown)
        self.assertLeftAsItWas(run)

    def building(self):
        """The build folder of a run that builds, and the PATH it runs on.
        The commands the sweep runs are shell text and gnuplot reads its file
        names as strings of its own, so the folder's name holds what each
        would take for its own syntax. The tables' measuring tools are
        stand-ins the stopped run must not reach."""
        tools = self.work / "tools"
        tools.mkdir()
        for tool in ("valgrind", "strace"):
            stand_in(tools / tool, f'echo "{tool} is not to be reached here" >&2\nexit 1')
        return self.work / "a maintainer's tree" / "build-bench", tools


class CommandLine(Table):
    """Its options, usage and stops, before anything is built."""


class TrialSweep(Table):
    """A trial sweep, which builds: two jobs."""

    def test_measures_every_program(self):
        """Every program measured in both series, with the floor, and the
        peak memory of both programs measured there, its CSV and pictures
        beside the build and no file it measured left."""
        gnuplot = shutil.which("gnuplot")
        if not gnuplot:
            # (what tests/skips.py reads as the reason)
            print("skipped: no gnuplot to draw the trial's pictures (Debian: gnuplot-nox)", flush=True)
            self.skipTest("no gnuplot")
        build, tools = self.building()
        (tools / "gnuplot").symlink_to(gnuplot)
        run = bench(self.work, ["bench/run", "sweep"], build, f"{tools}{os.pathsep}{BIN}", SWEEP_BYTES="65536",
                    RUNS="1", CMAKE_BUILD_PARALLEL_LEVEL="2")
        shown = f"\n-- standard error:\n{run.stderr}"
        self.assertEqual(run.returncode, 0, shown)
        table = build / "sweep.csv"
        self.assertTrue(table.exists(), f"no {table}" + shown)
        with open(table, newline="") as f:
            rows = list(csv.reader(line for line in f if not line.startswith("#")))[1:]
        seen = {(row[0], row[3]) for row in rows if row[6 if row[0] == "memory" else 4]}
        programs = ("tavolozza", "tr", "tr-line", "mawk", "wc", "dd", "floor")
        wanted = [(s, p) for s in ("spaced", "mixed") for p in programs]
        wanted += [("memory", "tavolozza"), ("memory", "tr")]
        self.assertEqual([f"{s} {p}" for s, p in wanted if (s, p) not in seen], [], "no figure for these" + shown)
        for picture in (build / "throughput.svg", build / "memory.svg"):
            self.assertTrue(picture.is_file() and picture.stat().st_size > 0, f"no {picture}" + shown)
        for left in (build / "sweep", build / "sweep.csv.part"):
            self.assertFalse(left.exists(), f"it left the files it measured: {left}" + shown)
        self.assertLeftAsItWas(run)


class StoppedRun(Table):
    """bench/run stopped while it makes its corpora, which builds: two jobs."""

    def test_keeps_what_it_did_not_make(self):
        """Stopped at its second corpus, whose folder's name a file holds: it
        has made the first corpus and its folder, and must remove both and
        keep the file and the notes that were in BENCH_DIR/corpus before."""
        build, tools = self.building()
        corpus = build / "corpus"
        corpus.mkdir(parents=True)
        kept = {"notes.txt": "what the long corpus took last time\n", "big": "not a folder\n"}
        for name, text in kept.items():
            (corpus / name).write_text(text)
        run = bench(self.work, ["bench/run"], build, f"{tools}{os.pathsep}{BIN}", RUNS="1",
                    CMAKE_BUILD_PARALLEL_LEVEL="2")
        shown = f"\n-- standard error:\n{run.stderr}"
        self.assertNotEqual(run.returncode, 0, "it did not stop" + shown)
        for said in ("corpus short: making it", "removing the corpora"):
            self.assertIn(said, run.stderr, shown)
        self.assertFalse((corpus / "short").exists(), "it left corpus/short" + shown)
        for name, text in kept.items():
            self.assertTrue((corpus / name).is_file() and (corpus / name).read_text() == text,
                            f"it removed or changed corpus/{name}" + shown)
        self.assertLeftAsItWas(run)



if __name__ == "__main__":
    tables.main(Table)
