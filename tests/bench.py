#!/usr/bin/env python3
"""bench/run's and bench/sweep's command line, a case a test (Bench.*,
labelled tools; tests/CMakeLists.txt holds the table).

The table's cases end before anything is built: without gnuplot on the
PATH, bench/run sweep stops at once, naming it with the Debian packages that
bring it, installs nothing (an apt-get in the way notes any call) and builds
nothing; --help prints the usage on standard output, and a usage error stops
it with the usage on standard error and exit 2. Each runs on a PATH of this
one's commands less gnuplot, with the build folder (BENCH_DIR) new, and must
leave it unmade. Then two runs that build, in a folder whose path holds a
space and a ': a trial sweep (SWEEP_BYTES), which must measure every program
and hand gnuplot its files; and bench/run stopped while making its corpora,
which must remove what it made there and keep the files it did not make. No
case makes build-bench or changes the committed figures, and each writes in
WORK alone, emptied first.
  tests/bench.py WORK 'COMMAND ARGS' STATUS out|err SAYS   a case of the table
  tests/bench.py WORK trial-sweep|stopped                  a run that builds
"""
import csv
import hashlib
import os
import shutil
import subprocess
import sys
from pathlib import Path

sources = Path(__file__).resolve().parent.parent
work = Path(sys.argv[1]).resolve()
shutil.rmtree(work, ignore_errors=True)
(work / "tmp").mkdir(parents=True)
called = work / "called"


def stand_in(path, text):
    path.write_text("#!/bin/sh\n" + text + "\n")
    path.chmod(0o755)


# Every command on the PATH, the first of each name as a lookup finds it,
# but gnuplot; and in place of the package tools, ones that note the call.
# Asking dpkg which architecture this is changes nothing: a configure does,
# to name the tree's .deb (tavolozza-facts.txt).
bin_dir = work / "bin"
bin_dir.mkdir()
for d in map(Path, os.environ["PATH"].split(os.pathsep)):
    for f in d.iterdir() if d.is_dir() else ():
        link = bin_dir / f.name
        found = f.is_file() and os.access(f, os.X_OK) and not f.name.startswith("gnuplot")
        if found and not os.path.lexists(link):
            link.symlink_to(f)
dpkg = shutil.which("dpkg")
for tool in ("apt-get", "apt", "aptitude", "dpkg", "sudo"):
    (bin_dir / tool).unlink(missing_ok=True)
    note = f'echo "{tool} $*" >>"{called}"\nexit 1'
    if tool == "dpkg" and dpkg:
        note = f'[ "$*" = --print-architecture ] && exec {dpkg} "$@"\n{note}'
    stand_in(bin_dir / tool, note)


def state():
    """The committed figures, and whether there is a build-bench."""
    figures = [(sources / "bench" / f).read_bytes() for f in ("sweep.csv", "throughput.svg", "memory.svg")]
    return [hashlib.sha256(f).digest() for f in figures], (sources / "build-bench").exists()


before = state()


def bench(words, build, path=bin_dir, **env):
    """Runs the command `words` in the sources, on `path`, with BENCH_DIR `build`."""
    env = dict(os.environ, PATH=str(path), BENCH_DIR=str(build), TMPDIR=str(work / "tmp"), **env)
    return subprocess.run(words, cwd=sources, env=env, capture_output=True, text=True, timeout=600)


def report(what, run, *checks):
    """Fails where a check (a fault, and what it is called) finds its fault, or
    the run did not leave as it was what every case must, saying so with the
    run's standard error; else says the case passed."""
    why = [said for fault, said in checks if fault]
    if called.exists():
        why.append("it called " + "; ".join(called.read_text().splitlines()))
    if state() != before:
        why.append("it changed the committed figures or made build-bench")
    if why:
        sys.exit(f"FAIL {what}: {'; '.join(why)}\n{run.stderr}")
    print(f"ok: {what}")


if len(sys.argv) == 6:
    words, status, stream, says = sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
    build = work / "build"
    run = bench(words.split(), build)
    report(words, run,
           (run.returncode != status, f"exit status {run.returncode}, not {status}"),
           (says not in getattr(run, "std" + stream),
            f'it did not say "{says}" on standard {"output" if stream == "out" else "error"}'),
           (stream == "out" and run.stderr, "it wrote on standard error"),
           (status != 0 and run.stdout, "it stopped and wrote on standard output"),
           (build.exists(), f"it made {build}"))
    sys.exit()

# The runs that build. The commands the sweep runs are shell text and gnuplot
# reads its file names as strings of its own, so the folder's name holds what
# each would take for its own syntax. The tables' measuring tools are
# stand-ins the stopped run must not reach.
build = work / "a maintainer's tree" / "build-bench"
tools = work / "tools"
tools.mkdir()
for tool in ("valgrind", "strace"):
    stand_in(tools / tool, f'echo "{tool} is not to be reached here" >&2\nexit 1')
path = f"{tools}{os.pathsep}{bin_dir}"
env = {"RUNS": "1", "CMAKE_BUILD_PARALLEL_LEVEL": "2"}
if sys.argv[2] == "trial-sweep":
    # Every program measured in both series, with the floor, and the peak
    # memory of both programs measured there, its CSV and pictures beside the
    # build and no file it measured left.
    gnuplot = shutil.which("gnuplot")
    if not gnuplot:
        print("skipped: no gnuplot to draw the trial's pictures (Debian: gnuplot-nox)")
        sys.exit()
    (tools / "gnuplot").symlink_to(gnuplot)
    run = bench(["bench/run", "sweep"], build, path, SWEEP_BYTES="65536", **env)
    table = build / "sweep.csv"
    seen = set()
    if table.exists():
        with open(table, newline="") as f:
            rows = list(csv.reader(line for line in f if not line.startswith("#")))[1:]
        seen = {(row[0], row[3]) for row in rows if row[6 if row[0] == "memory" else 4]}
    programs = ("tavolozza", "tr", "tr-line", "mawk", "wc", "dd", "floor")
    wanted = [(s, p) for s in ("spaced", "mixed") for p in programs]
    wanted += [("memory", "tavolozza"), ("memory", "tr")]
    unmeasured = ", ".join(f"{s} {p}" for s, p in wanted if (s, p) not in seen)
    pictures = (build / "throughput.svg", build / "memory.svg")
    report(f'bench/run sweep, SWEEP_BYTES=65536, in "{build}"', run,
           (run.returncode != 0, f"exit status {run.returncode}"),
           (not table.exists(), f"no {table}"),
           (table.exists() and unmeasured, f"no figure for {unmeasured}"),
           *((not p.is_file() or p.stat().st_size == 0, f"no {p}") for p in pictures),
           ((build / "sweep").exists() or (build / "sweep.csv.part").exists(),
            "it left the files it measured"))
elif sys.argv[2] == "stopped":
    # bench/run stopped at its second corpus, whose folder's name a file
    # holds: it has made the first corpus and its folder, and must remove both
    # and keep the file and the notes that were in BENCH_DIR/corpus before.
    corpus = build / "corpus"
    corpus.mkdir(parents=True)
    kept = {"notes.txt": "what the long corpus took last time\n", "big": "not a folder\n"}
    for name, text in kept.items():
        (corpus / name).write_text(text)
    run = bench(["bench/run"], build, path, **env)
    report("bench/run stopped at its second corpus", run,
           (run.returncode == 0, "it did not stop"),
           *((said not in run.stderr, f'it did not say "{said}"')
             for said in ("corpus short: making it", "removing the corpora")),
           ((corpus / "short").exists(), "it left corpus/short"),
           *((not (corpus / name).is_file() or (corpus / name).read_text() != text,
              f"it removed or changed corpus/{name}") for name, text in kept.items()))
else:
    sys.exit(f"no case {sys.argv[2:]}")
