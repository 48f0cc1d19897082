#!/usr/bin/env python3
"""scripts/release against what a user may give it, a table of cases.

Each case makes its folder (the folder given is <case>/dist) and, where it
needs one, a tree of its own (<case>/tree), a command put in the way
(<case>/bin, first on the PATH) or a PATH of its own (<case>/path); then
runs the script and holds it to its exit status and to what it says. Its
folder must be byte for byte as it was after the run, whether the run went
on or stopped, and a release that stops prints nothing on standard output.
Most cases stop before anything is built, or are dry runs, and take a
second; those of the class Builds build the program, as that is their
point. Everything is made in a temporary folder of the run's own, gpg's
keys too (a throwaway key, test@invalid: the caller's are never read).
  python3 tests/release_test.py [CLASS...]   (needs gpg: Debian's gnupg)
"""

import collections
import contextlib
import hashlib
import io
import os
import shutil
import signal
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest
import zipfile
from pathlib import Path

import tables  # tests/tables.py

ROOT = Path(__file__).resolve().parent.parent
RELEASE = ROOT / "scripts/release"
SCRATCH = VERSION = NAMES = GNUPG = None


def setUpModule():
    global SCRATCH, VERSION, NAMES, GNUPG
    # Where this fails (in unpacked sources, say), unittest skips
    # tearDownModule; a cleanup registered first runs whatever happens.
    unittest.addModuleCleanup(clean_up)
    SCRATCH = Path(tempfile.mkdtemp(prefix="release-test."))
    # gpg's agent listens on sockets in its home, whose path a socket's name
    # holds to 107 bytes: under a deep TMPDIR the home goes into /tmp.
    home = SCRATCH / "gnupg"
    home = home if len(str(home)) <= 80 else Path(tempfile.mkdtemp(prefix="release-test-gnupg.", dir="/tmp"))
    home.mkdir(mode=0o700, exist_ok=True)
    os.environ["GNUPGHOME"] = GNUPG = str(home)
    subprocess.run(["gpg", "--batch", "--passphrase", "", "--quick-gen-key", "tavolozza test <test@invalid>",
                    "ed25519", "sign", "never"], check=True, capture_output=True)
    said = subprocess.run(["cmake", "-P", ROOT / "cmake/version.cmake"], check=True, capture_output=True, text=True)
    VERSION = dict(line.split("=", 1) for line in said.stdout.splitlines())["version"]
    # The names the release writes, as the script itself lists them.
    said = subprocess.run([RELEASE, "--dry-run", SCRATCH / "probe"], check=True, capture_output=True, text=True)
    NAMES = said.stdout.split()


def clean_up():
    """gpg's agent stopped and every folder of the run's gone: only those
    this run made (the caller's GNUPGHOME is never touched)."""
    if GNUPG:
        subprocess.run(["gpgconf", "--kill", "all"], env=dict(os.environ, GNUPGHOME=GNUPG), capture_output=True)
        shutil.rmtree(GNUPG, ignore_errors=True)
    if SCRATCH:
        shutil.rmtree(SCRATCH, ignore_errors=True)


def any_name():
    return NAMES[0]


def commit(tree, message):
    git = ["git", "-C", tree, "-c", "user.name=ci", "-c", "user.email=ci@localhost", "-c", "commit.gpgsign=false"]
    subprocess.run(git + ["add", "-A"], check=True)
    subprocess.run(git + ["commit", "-q", "-m", message], check=True)


def fake_tree(tree):
    """A clone of the tree's script and what it reads, for the cases that
    break one or run it in a tree of its own."""
    (tree / "scripts").mkdir(parents=True)
    (tree / "cmake").mkdir()
    shutil.copy(RELEASE, tree / "scripts")
    for name in ("CMakeLists.txt", "CMakePresets.json"):
        shutil.copy(ROOT / name, tree)
    for path in (ROOT / "cmake").glob("*.cmake"):
        shutil.copy(path, tree / "cmake")
    subprocess.run(["git", "init", "-q", tree], check=True)
    commit(tree, "the release's inputs")


def sources(tree):
    """The sources as committed, with the tree's script."""
    tree.mkdir()
    archive = subprocess.run(["git", "-C", ROOT, "archive", "HEAD"], check=True, capture_output=True).stdout
    tarfile.open(fileobj=io.BytesIO(archive)).extractall(tree)
    shutil.copy(RELEASE, tree / "scripts")


def sources_clone(tree):
    """The same in a clone of their own, for the cases that build."""
    sources(tree)
    subprocess.run(["git", "init", "-q", tree], check=True)
    commit(tree, "the sources")


def edit(path, old, new, unless=None):
    """Replaces old by new in each line of path (but for those holding unless)."""
    lines = path.read_text().splitlines(keepends=True)
    edited = "".join(line if unless and unless in line else line.replace(old, new) for line in lines)
    if edited == path.read_text():
        raise AssertionError(f"{path} holds no {old}")
    path.write_text(edited)


def put_in_the_way(case, name, script):
    """A command of that name first on the case's PATH."""
    (case / "bin").mkdir(exist_ok=True)
    (case / "bin" / name).write_text("#!/bin/sh\n" + script)
    (case / "bin" / name).chmod(0o755)


def path_without(case, *hidden):
    """A PATH of its own: a link to every command of the caller's PATH, the
    first of each name, but for those hidden."""
    (case / "path").mkdir()
    for entry in os.environ["PATH"].split(os.pathsep):
        if not os.path.isabs(entry) or not os.path.isdir(entry):
            continue
        for command in Path(entry).iterdir():
            link = case / "path" / command.name
            if command.name not in hidden and command.is_file() and os.access(command, os.X_OK) \
                    and not os.path.lexists(link):
                link.symlink_to(command)


def earlier_release(case):
    (case / "dist").mkdir()
    for name in NAMES:
        (case / "dist" / name).write_text(f"earlier {name}\n")


def someone_elses_sums(case):
    (case / "dist").mkdir()
    (case / "dist/debian-12.iso").write_text("an image\n")
    (case / "dist/two words.img").write_text("two words\n")
    (case / "outside").write_text("next door\n")
    (case / "dist/SHA256SUMS").write_text("".join(f"{hashlib.sha256(p.read_bytes()).hexdigest()}  {n}\n" for n, p in (
        ("debian-12.iso", case / "dist/debian-12.iso"), ("two words.img", case / "dist/two words.img"),
        ("../outside", case / "outside"))))


def someone_elses_sums_naming_the_release(case):
    (case / "dist").mkdir()
    (case / "dist" / any_name()).write_text("not ours\n")
    (case / "dist/debian-12.iso").write_text("an image\n")
    (case / "dist/SHA256SUMS").write_text(f"0  {any_name()}\n0  debian-12.iso\n")


def earlier_release_and_more(case):
    earlier_release(case)
    (case / "dist/notes.txt").write_text("my notes\n")


def a_folder_of_a_release_name(case):
    (case / "dist" / any_name()).mkdir(parents=True)
    (case / "dist" / any_name() / "inside").write_text("kept\n")


def a_link_of_a_release_name(case):
    (case / "dist").mkdir()
    (case / "target").write_text("elsewhere\n")
    (case / "dist" / any_name()).symlink_to("../target")


def a_file(case):
    (case / "dist").write_text("a file\n")


def nothing(case):
    pass


def an_empty_folder(case):
    (case / "dist").mkdir()


def own_tree(case):
    """Run in the case's folder from a tree of its own, so that a ./--help
    or a dist/ it made would show."""
    fake_tree(case / "tree")


def cross_compilers_missing(case):
    """Two targets' compilers, one Linux and one Windows, gone from the PATH."""
    path_without(case, "s390x-linux-gnu-g++", "x86_64-w64-mingw32-g++-posix")


def an_unreleased_target_without_its_compiler(case):
    """s390x, its preset saying it is not released, and its compiler gone
    from the PATH: the release neither needs nor names it."""
    fake_tree(case / "tree")
    edit(case / "tree/CMakePresets.json", '"name": "s390x", "inherits": "cross",',
         '"name": "s390x", "inherits": "cross", "vendor": {"tavolozza": {"released": false}},')
    path_without(case, "s390x-linux-gnu-g++")


def no_version(case):
    fake_tree(case / "tree")
    edit(case / "tree/cmake/version.cmake", f"set(TAVOLOZZA_VERSION {VERSION})", "")


def a_version_not_of_digits(case):
    fake_tree(case / "tree")
    edit(case / "tree/cmake/version.cmake", f"set(TAVOLOZZA_VERSION {VERSION})", "set(TAVOLOZZA_VERSION 1.4.0-rc1)")


def a_target_list_that_fails(case):
    fake_tree(case / "tree")
    edit(case / "tree/CMakePresets.json", "cmake/i686-linux-gnu.cmake", "cmake/gone.cmake")


def no_targets(case):
    fake_tree(case / "tree")
    edit(case / "tree/CMakePresets.json", '"inherits": "cross"', '"inherits": "ci"')


def unpacked_sources(case):
    sources(case / "tree")


def a_stale_name_in_the_readme(case):
    """A README naming a release file of a version bumped past."""
    fake_tree(case / "tree")
    (case / "tree/README.md").write_text(f"Install tavolozza_0.9.0_amd64.deb, or tavolozza_{VERSION}_amd64.deb.\n")
    commit(case / "tree", "a stale name")


def a_build_for_another_machine(case):
    """A native tree that says it was built for another machine than the
    compiler's: the release stops before it builds it."""
    sources_clone(case / "tree")
    edit(case / "tree/CMakeLists.txt", "machine=${tavolozza_machine}", "machine=mips64el-linux-gnuabi64")
    commit(case / "tree", "a machine of its own")


def a_failed_run_over_an_earlier_release(case):
    """The build stops at its first package, after the native build."""
    earlier_release(case)
    put_in_the_way(case, "cpack", 'echo "cpack: made to fail" >&2\nexit 1\n')


def an_interrupt_while_it_builds(case):
    """A build that runs until it is stopped, telling its process id."""
    earlier_release(case)
    put_in_the_way(case, "cmake", f'case " $* " in *" --build "*) echo $$ >"{case}/building"; exec sleep 3600;; esac\n'
                   f'exec {shutil.which("cmake")} "$@"\n')


def public_key(user):
    """The armoured public key of the user's, made in the run's gpg home the
    first time it is asked for (test@invalid's is there from the start):
    subkey@invalid's, as a maintainer's key often is, certifies alone and
    signs with a subkey of its own."""
    listed = subprocess.run(["gpg", "--batch", "--list-keys", user], capture_output=True)
    if listed.returncode != 0:
        subkey = user == "subkey@invalid"
        subprocess.run(["gpg", "--batch", "--passphrase", "", "--quick-gen-key", f"another <{user}>", "ed25519",
                        "cert" if subkey else "sign", "never"], check=True, capture_output=True)
        if subkey:
            said = subprocess.run(["gpg", "--batch", "--with-colons", "--list-keys", user], check=True,
                                  capture_output=True, text=True).stdout
            primary = next(line.split(":")[9] for line in said.splitlines() if line.startswith("fpr:"))
            subprocess.run(["gpg", "--batch", "--passphrase", "", "--quick-add-key", primary, "ed25519", "sign",
                            "never"], check=True, capture_output=True)
    return subprocess.run(["gpg", "--batch", "--armor", "--export", user], check=True, capture_output=True).stdout


def signed_for(tree, keys, tag=True):
    """The tree's KEYS holding keys, committed, and its last commit tagged as
    the version unless not tag: a tree a signed release may be made of."""
    (tree / "KEYS").write_bytes(keys)
    commit(tree, "the signers' keys")
    if tag:
        subprocess.run(["git", "-C", tree, "tag", f"v{VERSION}"], check=True)


def signers_tree(keys="test@invalid", tag=True, tagged_before=False):
    """A tree of its own whose KEYS holds the public key of the user keys
    (or, given bytes, those), tagged unless not tag; with tagged_before, the
    tag is on the commit before the last."""
    def make(case):
        fake_tree(case / "tree")
        signed_for(case / "tree", keys if isinstance(keys, bytes) else public_key(keys), tag)
        if tagged_before:
            (case / "tree/NEWS").write_text("A commit after the tag.\n")
            commit(case / "tree", "after the tag")
    return make


def a_signature_of_other_bytes(case):
    """A signature made of other bytes than the file it signs, by a gpg that
    otherwise is gpg: the release must catch it in its own check, before it
    writes anything. One target, the one this kernel runs, keeps it short."""
    sources_clone(case / "tree")
    edit(case / "tree/CMakePresets.json", '"inherits": "cross"', '"inherits": "strict"', unless='"name": "i686"')
    commit(case / "tree", "one target")
    signed_for(case / "tree", public_key("test@invalid"))
    gpg = shutil.which("gpg")
    put_in_the_way(case, "gpg", f"""case " $* " in
*" --detach-sign "*)
  out=""; prev=""
  for word; do [ "$prev" != --output ] || out=$word; prev=$word; done
  echo "other bytes" | {gpg} --batch --yes --local-user test@invalid --armor --detach-sign --output "$out"
  exit ;;
esac
exec {gpg} "$@"
""")


# A release of files of the right names, made here for check, each but
# those a case gives it holding a line of its own, and its SHA256SUMS.
def fake_release(case, files=None, sums=True):
    dist = case / "dist"
    dist.mkdir()
    for name in NAMES:
        if name != "SHA256SUMS":
            (dist / name).write_bytes((files or {}).get(name, f"{name}\n".encode()))
    if sums:
        (dist / "SHA256SUMS").write_text("".join(
            f"{hashlib.sha256((dist / n).read_bytes()).hexdigest()}  {n}\n" for n in NAMES if n != "SHA256SUMS"))


def signed_release(case, signer="test@invalid", keys="test@invalid"):
    """A fake release signed for real by signer, with keys's public key as
    its KEYS and as the case's own KEYS, which its check is given."""
    fake_release(case)
    dist = case / "dist"
    (dist / "KEYS").write_bytes(public_key(keys))
    (case / "KEYS").write_bytes(public_key(keys))
    for name in (f"tavolozza-{VERSION}.tar.gz", "SHA256SUMS"):
        subprocess.run(["gpg", "--batch", "--yes", "--local-user", signer, "--armor", "--detach-sign", "--output",
                        dist / f"{name}.asc", dist / name], check=True, capture_output=True)


def signers_the_keys_beside_it_lack_one_of(case):
    """The source tarball signed by another key than SHA256SUMS, both in
    the KEYS the check is given, the KEYS beside the release holding the
    second alone."""
    signed_release(case)
    (case / "KEYS").write_bytes(public_key("test@invalid") + public_key("other@invalid"))
    tarball = case / "dist" / f"tavolozza-{VERSION}.tar.gz"
    subprocess.run(["gpg", "--batch", "--yes", "--local-user", "other@invalid", "--armor", "--detach-sign",
                    "--output", f"{tarball}.asc", tarball], check=True, capture_output=True)


def a_signature_of_other_bytes_in_a_release(case):
    signed_release(case)
    dist = case / "dist"
    (dist / "SHA256SUMS.asc").write_bytes(subprocess.run(
        ["gpg", "--batch", "--local-user", "test@invalid", "--armor", "--detach-sign"], input=b"other bytes\n",
        check=True, capture_output=True).stdout)


def plain_text_as_a_signature(case):
    signed_release(case)
    (case / "dist/SHA256SUMS.asc").write_text("signed, trust me\n")


def a_signature_missing(case):
    signed_release(case)
    (case / "dist" / f"tavolozza-{VERSION}.tar.gz.asc").unlink()


def a_tampered_file(case):
    fake_release(case)
    (case / "dist" / f"tavolozza_{VERSION}_arm64.deb").write_text("tampered\n")


def a_file_missing(case):
    fake_release(case)
    (case / "dist" / f"tavolozza-{VERSION}-win32.zip").unlink()


def a_file_too_many(case):
    fake_release(case)
    (case / "dist/notes.txt").write_text("my notes\n")


def sums_of_other_files(case):
    fake_release(case)
    sums = case / "dist/SHA256SUMS"
    sums.write_text("".join(line for line in sums.read_text().splitlines(keepends=True) if "win64" not in line))


def arm64_tarball(case, program, page):
    """The arm64 tarball, holding program and the man page page."""
    folder = f"tavolozza-{VERSION}-aarch64-linux-gnu"
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w:gz") as tar:
        for name, data, mode in (("tavolozza", program, 0o755), ("tavolozza.1", page, 0o644),
                                 ("README.md", b"", 0o644), ("LICENSE", b"", 0o644), ("tavolozza.txt", b"", 0o644)):
            info = tarfile.TarInfo(f"{folder}/{name}")
            info.size, info.mode = len(data), mode
            tar.addfile(info, io.BytesIO(data))
    fake_release(case, {f"{folder}.tar.gz": out.getvalue()})


def page_of(version):
    return f'.TH TAVOLOZZA 1 2026-12-24 "tavolozza {version}" "User Commands"\n'.encode()


def a_program_of_another_machine(case):
    """This machine's program in the arm64 tarball."""
    arm64_tarball(case, Path(shutil.which("true")).read_bytes(), page_of(VERSION))


def a_man_page_of_another_version(case):
    """An aarch64 program, as the toolchain builds the least of them, with
    the man page of another version."""
    (case / "main.c").write_text("int main(void) { return 0; }\n")
    subprocess.run(["aarch64-linux-gnu-gcc", "-static", "-o", case / "a.out", case / "main.c"], check=True)
    arm64_tarball(case, (case / "a.out").read_bytes(), page_of("0.9.0"))
    for name in ("main.c", "a.out"):
        (case / name).unlink()


def sums_of(lines):
    """A release's SHA256SUMS whose lines are lines, each else as it was."""
    def make(case):
        fake_release(case)
        sums = case / "dist/SHA256SUMS"
        sums.write_text("".join(lines(sums.read_text().splitlines(keepends=True))))
    return make


# Releases really made, once for each class of cases that checks one: by a
# clone of the sources whose presets keep this machine's target and the one
# named, with faults (file, what, what instead) planted in its build and
# committed. Each case checks a copy, changed, with its SHA256SUMS written
# again, by the script of that clone, whose targets those are.
RELEASES = {}


def make_release(group, keep, faults=()):
    clone = SCRATCH / group / "tree"
    clone.parent.mkdir()
    sources_clone(clone)
    edit(clone / "CMakePresets.json", '"inherits": "cross"', '"inherits": "strict"', unless=f'"name": "{keep}"')
    for path, old, new in faults:
        edit(clone / path, old, new)
    commit(clone, "two targets" + ", faults in its build" * bool(faults))
    (SCRATCH / group / "tmp").mkdir()
    env = dict(os.environ, TMPDIR=str(SCRATCH / group / "tmp"))
    env.setdefault("CMAKE_BUILD_PARALLEL_LEVEL", "4")
    made = subprocess.run([sys.executable, clone / "scripts/release", SCRATCH / group / "dist"], env=env,
                          capture_output=True, text=True)
    if made.returncode != 0:
        raise AssertionError(f"the release of {group} failed:\n{made.stderr}")
    RELEASES[group] = SCRATCH / group


def write_sums(dist):
    names = sorted(p.name for p in dist.iterdir() if p.name != "SHA256SUMS")
    (dist / "SHA256SUMS").write_text("".join(f"{hashlib.sha256((dist / n).read_bytes()).hexdigest()}  {n}\n"
                                             for n in names))


def made(group, change=None):
    """A case on a copy of the group's release, changed by change(dist)."""
    def make(case):
        shutil.copytree(RELEASES[group] / "dist", case / "dist")
        (case / "tree").symlink_to(RELEASES[group] / "tree")
        if change:
            change(case / "dist")
            write_sums(case / "dist")
    return make


def rewrite_zip(path, change):
    """The zip again, each file's bytes as change(name, data) gives them."""
    with zipfile.ZipFile(path) as old:
        files = [(info, change(info.filename, old.read(info))) for info in old.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as new:
        for info, data in files:
            new.writestr(info, data)


def other_papers_and_time_in_the_zip(dist):
    """The README replaced, the LICENSE emptied and the program's PE time
    stamp (4 bytes into its COFF header, after PE\\0\\0) changed."""
    def change(name, data):
        if name.endswith("/README.md"):
            return b"Another README.\n"
        if name.endswith("/LICENSE"):
            return b""
        if name.endswith("/tavolozza.exe"):
            at = int.from_bytes(data[0x3c:0x40], "little") + 8
            return data[:at] + (int.from_bytes(data[at:at + 4], "little") ^ 1).to_bytes(4, "little") + data[at + 4:]
        return data
    rewrite_zip(dist / f"tavolozza-{VERSION}-win64.zip", change)


def retar(dist, change):
    """The x86-64 tarball again, each member and its bytes (None for a
    folder) as change(member, data) gives them back: None leaves it out."""
    path = dist / f"tavolozza-{VERSION}-x86_64-linux-gnu.tar.gz"
    out = io.BytesIO()
    with tarfile.open(path) as old, tarfile.open(fileobj=out, mode="w:gz") as new:
        for member in old.getmembers():
            changed = change(member, old.extractfile(member).read() if member.isfile() else None)
            if changed is not None:
                member, data = changed
                if data is not None:
                    member.size = len(data)
                new.addfile(member, io.BytesIO(data) if data is not None else None)
    path.write_bytes(out.getvalue())


def no_readme_in_the_tarball(dist):
    retar(dist, lambda member, data: None if member.name.endswith("/README.md") else (member, data))


def other_times_in_the_tarball(dist):
    def later(member, data):
        member.mtime += 60
        return member, data
    retar(dist, later)


def another_man_page_in_the_tarball(dist):
    def longer(member, data):
        return member, data + b".\\\" a line more\n" if member.name.endswith("/tavolozza.1") else data
    retar(dist, longer)


def repack_deb(dist, change):
    """The native .deb unpacked, changed by change(root), its md5sums
    written again and packed again by dpkg-deb."""
    deb = dist / f"tavolozza_{VERSION}_amd64.deb"
    root = dist.parent / "deb"
    subprocess.run(["dpkg-deb", "-R", deb, root], check=True)
    change(root)
    files = sorted(p for p in root.rglob("*") if p.is_file() and "DEBIAN" not in p.parts)
    (root / "DEBIAN/md5sums").write_text("".join(
        f"{hashlib.md5(p.read_bytes()).hexdigest()}  {p.relative_to(root)}\n" for p in files))
    subprocess.run(["dpkg-deb", "--root-owner-group", "-b", root, deb], check=True, capture_output=True)
    shutil.rmtree(root)


def a_helper_in_the_deb(dist):
    def change(root):
        (root / "usr/lib/tavolozza").mkdir(parents=True)
        (root / "usr/lib/tavolozza/helper").write_text("#!/bin/sh\n")
        (root / "usr/lib/tavolozza/helper").chmod(0o755)
    repack_deb(dist, change)


def another_copyright_in_the_deb(dist):
    def change(root):
        with open(root / "usr/share/doc/tavolozza/copyright", "a") as copyright:
            copyright.write("\nAnother licence.\n")
    repack_deb(dist, change)


def binary_sums(dist):
    """SHA256SUMS in sha256sum's binary form, a space and *, as -c takes it."""
    sums = dist / "SHA256SUMS"
    sums.write_text(sums.read_text().replace("  ", " *"))


def readme_in_crlf(member, data):
    """README.md in CR LF, as git archive writes it for a releaser whose git
    has core.autocrlf."""
    return data.replace(b"\n", b"\r\n") if member.name.endswith("/README.md") else data


def bench_run_not_runnable(member, data):
    """bench/run without its run bit, as a copy through a file system that
    keeps none leaves it."""
    if member.name.endswith("/bench/run"):
        member.mode &= ~0o111
    return data


def a_source_tarball(change):
    """The source tarball of the last commit, each file's member and bytes
    changed by change(member, data)."""
    return lambda case: source_tarball_of(case, change)


def source_tarball_of(case, change):
    folder = f"tavolozza-{VERSION}"
    committed = subprocess.run(["git", "-c", "core.autocrlf=false", "-c", "core.eol=lf", "-C", ROOT, "archive",
                                f"--prefix={folder}/", "HEAD"], check=True, capture_output=True,
                               env=dict(os.environ, GIT_CONFIG_NOSYSTEM="1", GIT_CONFIG_GLOBAL="/dev/null")).stdout
    out = io.BytesIO()
    with tarfile.open(fileobj=io.BytesIO(committed)) as tar, tarfile.open(fileobj=out, mode="w:gz") as shipped:
        for member in tar.getmembers():
            data = change(member, tar.extractfile(member).read() if member.isfile() else b"")
            member.size = len(data)
            shipped.addfile(member, io.BytesIO(data) if member.isfile() else None)
        recipe = f"Name: tavolozza\nVersion: {VERSION}\n".encode()
        info = tarfile.TarInfo(f"{folder}/tavolozza.spec")
        info.size, info.mtime = len(recipe), member.mtime  # the release stamps every file with one time
        shipped.addfile(info, io.BytesIO(recipe))
    fake_release(case, {f"{folder}.tar.gz": out.getvalue()})


# case | its class | its folder | exit status: 0, 1 for a stop, 2 for a
# usage error, 128 and the signal for an interrupt | its arguments, DIR for
# the case's folder | where it says it: out or err | what it says, each
# ({VERSION} the project's version, {any} a name of the release).
# Dry only where it would go on, or where the dry run itself once went on
# where the run would stop: a stop must come before any build.
Case = collections.namedtuple("Case", "group make status args stream says")
CASES = {
    "someone_elses_sums": Case("Folders", someone_elses_sums, 1, ["DIR"], "err",
                               ["holds files that are not this release's"]),
    "someone_elses_sums_naming_the_release": Case("Folders", someone_elses_sums_naming_the_release, 1, ["DIR"],
                                                  "err", ["debian-12.iso"]),
    "earlier_release_and_more": Case("Folders", earlier_release_and_more, 1, ["DIR"], "err",
                                     ["Not this release's: notes.txt"]),
    "a_folder_of_a_release_name": Case("Folders", a_folder_of_a_release_name, 1, ["DIR"], "err",
                                       ["Not this release's: {any}"]),
    "a_link_of_a_release_name": Case("Folders", a_link_of_a_release_name, 1, ["DIR"], "err",
                                     ["Not this release's: {any}"]),
    "a_file": Case("Folders", a_file, 1, ["DIR"], "err", ["is not a folder"]),
    "earlier_release": Case("Folders", earlier_release, 0, ["--dry-run", "DIR"], "err", ["can take these"]),
    "an_empty_folder": Case("Folders", an_empty_folder, 0, ["--dry-run", "DIR"], "err", ["can take these"]),
    "a_new_folder": Case("Folders", nothing, 0, ["--dry-run", "DIR"], "err", ["can take these"]),
    "a_folder_named_like_an_option": Case("Folders", own_tree, 0, ["--dry-run", "--", "-folder"], "err",
                                          ["/-folder can take these"]),
    "a_folder_named_check": Case("Folders", own_tree, 0, ["--dry-run", "--", "check"], "err",
                                 ["/check can take these"]),
    "a_bogus_option": Case("Options", own_tree, 2, ["--bogus"], "err", ["usage: scripts/release", "--bogus"]),
    "asked_for_help": Case("Options", own_tree, 0, ["--help"], "out", ["usage: scripts/release", "--sign KEYID"]),
    "asked_for_the_check's_help": Case("Options", own_tree, 0, ["check", "--help"], "out",
                                       ["usage: scripts/release check [--keys FILE] DIST"]),
    "a_key_left_out": Case("Options", nothing, 2, ["--dry-run", "--sign=", "DIR"], "err",
                           ["--sign takes the key to sign with"]),
    "an_option_for_a_key": Case("Options", nothing, 2, ["--sign", "--dry-run", "DIR"], "err",
                                ["--sign: expected one argument"]),
    "two_folders": Case("Options", nothing, 2, ["--dry-run", "DIR", "DIR"], "err", ["unrecognized arguments"]),
    "a_check_of_no_target": Case("Options", earlier_release, 2, ["check", "DIR", "nowhere"], "err",
                                 ["no target nowhere"]),
    "cross_compilers_missing": Case("Needs", cross_compilers_missing, 1, ["--dry-run", "DIR"], "err", [
        "s390x-linux-gnu-g++ (Debian: g++-s390x-linux-gnu)",
        "x86_64-w64-mingw32-g++-posix (Debian: g++-mingw-w64-x86-64-posix)"]),
    "an_unreleased_target_without_its_compiler": Case("Needs", an_unreleased_target_without_its_compiler, 0,
                                                      ["--dry-run", "DIR"], "out",
                                                      ["tavolozza_{VERSION}_riscv64.deb SHA256SUMS$"]),
    "a_key_gpg_lacks": Case("Needs", nothing, 1, ["--dry-run", "--sign", "nobody@invalid", "DIR"], "err",
                            ["gpg has no secret key nobody@invalid"]),
    "a_key_of_its_own": Case("Needs", signers_tree(), 0, ["--dry-run", "--sign", "test@invalid", "DIR"], "out",
                             ["KEYS", "tavolozza-{VERSION}.tar.gz.asc", "SHA256SUMS.asc"]),
    "a_key_keys_lacks": Case("Needs", signers_tree(b"No key here.\n"), 1, ["--dry-run", "--sign", "test@invalid",
                                                                          "DIR"], "err",
                             ["is not one of", "which holds no key: add it as KEYS's header says"]),
    "a_key_of_another_keys_file": Case("Needs", signers_tree(), 1, ["--dry-run", "--sign", "test@invalid", "--keys",
                                                                    "KEYS", "DIR"], "err",
                                       ["there is no keys file KEYS"]),
    "a_key_of_another_signer": Case("Needs", signers_tree("other@invalid"), 1, ["--dry-run", "--sign",
                                                                             "test@invalid", "DIR"], "err",
                                    ["is not one of", "which holds"]),
    "a_tag_on_an_earlier_commit": Case("Needs", signers_tree(tagged_before=True), 1, ["--dry-run", "--sign",
                                                                                     "test@invalid", "DIR"], "err",
                                       ["does not carry the tag v{VERSION}"]),
    "an_untagged_head": Case("Needs", signers_tree(tag=False), 1, ["--dry-run", "--sign", "test@invalid", "DIR"],
                             "err", ["does not carry the tag v{VERSION}", "git tag -s v{VERSION}"]),
    "no_version": Case("Needs", no_version, 1, ["DIR"], "err",
                       ["cannot read the version from", 'the version "" is not digits and dots']),
    "a_version_not_of_digits": Case("Needs", a_version_not_of_digits, 1, ["DIR"], "err",
                                    ["cannot read the version from", 'the version "1.4.0-rc1" is not']),
    "a_target_list_that_fails": Case("Needs", a_target_list_that_fails, 1, ["--dry-run", "DIR"], "err",
                                     ["gone.cmake", "targets.cmake failed"]),
    "no_targets": Case("Needs", no_targets, 1, ["DIR"], "err", ["no preset that inherits"]),
    "unpacked_sources": Case("Needs", unpacked_sources, 1, ["--dry-run", "DIR"], "err", ["git clone"]),
    "a_stale_name_in_the_readme": Case("Needs", a_stale_name_in_the_readme, 1, ["--dry-run", "DIR"], "err",
                                       ["README.md of the last commit names tavolozza_0.9.0_amd64.deb,"]),
    "a_build_for_another_machine": Case("Builds", a_build_for_another_machine, 1, ["DIR"], "err",
                                        ["for mips64el-linux-gnuabi64, not for", "is as it was"]),
    "a_failed_run_over_an_earlier_release": Case("Builds", a_failed_run_over_an_earlier_release, 1, ["DIR"],
                                                 "err", ["cpack: made to fail", "is as it was"]),
    "an_interrupt_while_it_builds": Case("Builds", an_interrupt_while_it_builds, 128 + signal.SIGTERM, ["DIR"],
                                         "err", ["stopped by SIGTERM;", "is as it was"]),
    "a_signature_of_other_bytes": Case("Builds", a_signature_of_other_bytes, 1, ["--sign", "test@invalid", "DIR"],
                                       "err", ["gpg --verify tavolozza-{VERSION}.tar.gz.asc"
                                               " tavolozza-{VERSION}.tar.gz fails", "is as it was"]),
    "a_signed_release": Case("Check", signed_release, 1, ["check", "--keys", "KEYS", "DIR"], "out", [
        "tavolozza-{VERSION}.tar.gz.asc is a good signature of tavolozza-{VERSION}.tar.gz by",
        "SHA256SUMS.asc is a good signature of SHA256SUMS by"]),
    "a_release_signed_by_a_subkey": Case("Check", lambda case: signed_release(case, "subkey@invalid", "subkey@invalid"),
                                         1, ["check", "--keys", "KEYS", "DIR"], "out",
                                         ["SHA256SUMS.asc is a good signature of SHA256SUMS by"]),
    "a_signer_the_keys_file_lacks": Case("Check", lambda case: signed_release(case, keys="other@invalid"), 1,
                                         ["check", "--keys", "KEYS", "DIR"], "err",
                                         ["tavolozza-{VERSION}.tar.gz.asc is signed by a key that KEYS does not"
                                          " hold"]),
    "signers_the_keys_beside_it_lack_one_of": Case("Check", signers_the_keys_beside_it_lack_one_of, 1,
                                                   ["check", "--keys", "KEYS", "DIR"], "err",
                                                   ["the KEYS beside the release lacks the key that signed"
                                                    " tavolozza-{VERSION}.tar.gz.asc,"]),
    "a_signature_of_other_bytes_in_a_release": Case("Check", a_signature_of_other_bytes_in_a_release, 1,
                                                    ["check", "--keys", "KEYS", "DIR"], "err",
                                                    ["SHA256SUMS.asc is not a good signature of SHA256SUMS"]),
    "plain_text_as_a_signature": Case("Check", plain_text_as_a_signature, 1, ["check", "--keys", "KEYS", "DIR"],
                                      "err", ["SHA256SUMS.asc is not a good signature of SHA256SUMS"]),
    "a_signature_missing": Case("Check", a_signature_missing, 1, ["check", "--keys", "KEYS", "DIR"], "err",
                                ["lacks tavolozza-{VERSION}.tar.gz.asc"]),
    "an_unsigned_release": Case("Check", fake_release, 1, ["check", "DIR"], "out",
                                ["an unsigned release: no signature to check"]),
    "a_tampered_file": Case("Check", a_tampered_file, 1, ["check", "DIR"], "err",
                            ["SHA256SUMS does not hold the sum of tavolozza_{VERSION}_arm64.deb"]),
    "a_file_missing": Case("Check", a_file_missing, 1, ["check", "DIR"], "err",
                           ["lacks tavolozza-{VERSION}-win32.zip"]),
    "a_file_too_many": Case("Check", a_file_too_many, 1, ["check", "DIR"], "err",
                            ["holds what it should not: notes.txt"]),
    "sums_of_other_files": Case("Check", sums_of_other_files, 1, ["check", "DIR"], "err",
                                ["SHA256SUMS lists other files than the release holds"]),
    "a_program_of_another_machine": Case("Check", a_program_of_another_machine, 1, ["check", "DIR", "arm64"], "err",
                                         ["aarch64-linux-gnu/tavolozza is not a program for arm64"]),
    "a_man_page_of_another_version": Case("Check", a_man_page_of_another_version, 1, ["check", "DIR", "arm64"],
                                          "err", ["not for tavolozza {VERSION}"]),
    "sums_of_one_space": Case("Check", sums_of(lambda lines: [lines[0].replace("  ", " ", 1)] + lines[1:]), 1,
                              ["check", "DIR"], "err", ["SHA256SUMS line 1 is not <sha256"]),
    "a_blank_line_in_the_sums": Case("Check", sums_of(lambda lines: lines[:1] + ["\n"] + lines[1:]), 1,
                                     ["check", "DIR"], "err", ["SHA256SUMS line 2 is not <sha256"]),
    "a_target_named_twice": Case("Check", fake_release, 2, ["check", "DIR", "native", "arm64", "native"], "err",
                                 ["usage: scripts/release check [--keys FILE] DIST [TARGET...]", "native named more than once"]),
    "a_check_of_no_release": Case("Check", nothing, 2, ["check"], "err",
                                  ["usage: scripts/release check [--keys FILE] DIST [TARGET...]", "required: DIST$"]),
    "the_release_as_made": Case("Made", made("Made", binary_sums), 0, ["check", "DIR"], "out", [
        "SHA256SUMS lists the release's", "tavolozza-{VERSION}-win64.zip is the zip the source tarball makes,"
        " byte for byte", "tavolozza-{VERSION}-1.x86_64.rpm is the rpm the source tarball makes, byte for byte"]),
    "other_papers_and_time_in_the_zip": Case(
        "Made", made("Made", other_papers_and_time_in_the_zip), 1, ["check", "DIR", "windows"], "err",
        ["tavolozza-{VERSION}-win64.zip is not the zip the source tarball makes as the release does: differ:"
         " tavolozza-{VERSION}-win64/LICENSE tavolozza-{VERSION}-win64/README.md"
         " tavolozza-{VERSION}-win64/tavolozza.exe$"]),
    "another_man_page_in_the_tarball": Case(
        "Made", made("Made", another_man_page_in_the_tarball), 1, ["check", "DIR", "native"], "err",
        ["x86_64-linux-gnu.tar.gz is not the tarball the source tarball makes as the release does: differ:"
         " tavolozza-{VERSION}-x86_64-linux-gnu/tavolozza.1$"]),
    "no_readme_in_the_tarball": Case(
        "Made", made("Made", no_readme_in_the_tarball), 1, ["check", "DIR", "native"], "err",
        ["x86_64-linux-gnu.tar.gz holds other files than a tarball of the release does: missing"
         " tavolozza-{VERSION}-x86_64-linux-gnu/README.md$"]),
    "other_times_in_the_tarball": Case(
        "Made", made("Made", other_times_in_the_tarball), 1, ["check", "DIR", "native"], "err",
        ["x86_64-linux-gnu.tar.gz is not the tarball the source tarball makes as the release does: the same"
         " files, in other bytes"]),
    "a_helper_in_the_deb": Case("Made", made("Made", a_helper_in_the_deb), 1, ["check", "DIR", "native"], "err",
                                ["tavolozza_{VERSION}_amd64.deb holds other files than a deb of the release does:"
                                 " extra /usr/lib/tavolozza/helper$"]),
    "another_copyright_in_the_deb": Case(
        "Made", made("Made", another_copyright_in_the_deb), 1, ["check", "DIR", "native"], "err",
        ["tavolozza_{VERSION}_amd64.deb is not the deb the source tarball makes as the release does: differ:"
         " /usr/share/doc/tavolozza/copyright DEBIAN/md5sums$"]),
    "a_depends_of_too_old_a_libc": Case("Miscompiled", made("Miscompiled"), 1, ["check", "DIR", "native"], "err",
                                        ["tavolozza_{VERSION}_amd64.deb says Depends: libc6 (>= 2.",
                                         "but its program needs GLIBC_2."]),
    "a_program_without_its_stack_guard": Case(
        "Miscompiled", made("Miscompiled"), 1, ["check", "DIR", "s390x"], "out",
        ["not hardened: tavolozza-{VERSION}-s390x-linux-gnu/tavolozza: no stack protector"
         " (no object calls __stack_chk_fail)"]),
    "a_source_tarball_of_other_bytes": Case("Check", a_source_tarball(readme_in_crlf), 1, ["check", "DIR", "sources"],
                                            "err", ["files are not the last commit's", "presence): README.md"]),
    "a_source_tarball_of_other_modes": Case("Check", a_source_tarball(bench_run_not_runnable), 1,
                                            ["check", "DIR", "sources"], "err",
                                            ["files are not the last commit's", "presence): bench/run"]),
}


def state(folder):
    """What a folder holds, by name, kind and content."""
    held = []
    for path in sorted([folder, *folder.rglob("*")]):
        if path.is_symlink():
            held.append((str(path), "link", os.readlink(path)))
        elif path.is_dir():
            held.append((str(path), "folder", ""))
        else:
            held.append((str(path), "file", hashlib.sha256(path.read_bytes()).hexdigest()))
    return held


class Table(tables.Table):
    """The cases of CASES of the class's name, a test each."""

    CASES = CASES

    def run_case(self, name, case):
        folder = SCRATCH / name
        folder.mkdir()
        case.make(folder)
        script = folder / "tree/scripts/release" if (folder / "tree").is_dir() else RELEASE
        # The release's own temporary files, and the builds, in the case's folder.
        (folder / "tmp").mkdir()
        env = dict(os.environ, TMPDIR=str(folder / "tmp"))
        env.setdefault("CMAKE_BUILD_PARALLEL_LEVEL", "4")
        if (folder / "bin").is_dir():
            env["PATH"] = f"{folder / 'bin'}{os.pathsep}{env['PATH']}"
        if (folder / "path").is_dir():
            env["PATH"] = str(folder / "path")
        args = [str(folder / "dist") if arg == "DIR" else arg for arg in case.args]
        before = state(folder)
        run = subprocess.Popen([sys.executable, script, *args], cwd=folder, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
        building = None
        if name == "an_interrupt_while_it_builds":
            while not (folder / "building").exists() and run.poll() is None:
                time.sleep(0.1)
            building = int((folder / "building").read_text())
            (folder / "building").unlink()
            run.send_signal(signal.SIGTERM)
        try:
            out, err = run.communicate(timeout=600)
        except subprocess.TimeoutExpired:
            run.kill()
            if building:
                os.kill(building, signal.SIGKILL)
            raise AssertionError("it has not ended in 10 minutes")
        said = {"out": out, "err": err}[case.stream]
        # A stop is named; a crash, which ends in a status of 1 too, is no stop.
        self.assertNotIn("Traceback (most recent call last)", err)
        shown = f"\n-- standard output:\n{out}\n-- standard error:\n{err}"
        self.assertEqual(run.returncode, case.status, shown)
        for words in case.says:
            words = words.replace("{any}", any_name()).replace("{VERSION}", VERSION)
            # (A $ at the end: what it says last.)
            if words.endswith("$"):
                self.assertTrue(" ".join(said.split()).endswith(words[:-1]), f"it does not end {words[:-1]}" + shown)
            else:
                self.assertIn(words, " ".join(said.split()), shown)
        # (A dry run that goes on says so on standard error, beside its list,
        # the check's tools say what they find there, and a stop says why.)
        if case.stream == "out" and case.status == 0 and not {"--dry-run", "check"} & set(case.args):
            self.assertEqual(err, "", shown)
        if case.status != 0 and case.args[0] != "check":
            self.assertEqual(out, "", "a stop printed on standard output" + shown)
        self.assertEqual(state(folder), before, "the case's folder changed" + shown)
        if building:
            # The build it stopped went with it.
            with self.assertRaises(ProcessLookupError):
                os.kill(building, 0)


class Folders(Table):
    """The folders the release may write into, and those it must not."""


class Options(Table):
    """Its options and usage."""


class Needs(Table):
    """What it needs, there before it builds."""


class Builds(Table):
    """What it checks of its own build, and a stop half-way."""


class Check(Table):
    """Faults planted in a release, which its check must catch."""


class Made(Table):
    """A release made, of this machine's target and win64, whole and with a
    fault planted in a copy: each file must be the one the source tarball
    makes."""

    @classmethod
    def setUpClass(cls):
        make_release("Made", "windows")


class Miscompiled(Table):
    """A release made from a clone whose build has two faults: the .deb's
    Depends of one digit's glibc version (cpack-project.cmake) and the
    static programs without their stack guard (hardening.cmake), on this
    machine's target and s390x, made without its .deb so that the check
    of its tarball reaches the hardening table; each is caught, a check of a
    target each."""

    @classmethod
    def setUpClass(cls):
        make_release("Miscompiled", "s390x", [
            ("CMakePresets.json", '"TAVOLOZZA_DEB_ARCH": "s390x",', ""),
            ("cmake/cpack-project.cmake", 'MATCHALL "GLIBC_2\\\\.[0-9]+"', 'MATCHALL "GLIBC_2\\\\.[0-9]"'),
            ("cmake/hardening.cmake", "INTERFACE -fstack-protector-strong)",
             "INTERFACE -fstack-protector-strong)\n    if(TAVOLOZZA_STATIC)\n"
             "      target_compile_options(tavolozza_hardening INTERFACE -fno-stack-protector)\n    endif()")])



def release_from(tree, args, env=()):
    """The tree's script run with args and the environment's changes env,
    its outcome; with the caller's compile jobs, else 4."""
    jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
    return subprocess.run([sys.executable, tree / "scripts/release", *map(str, args)], capture_output=True,
                          text=True, timeout=600, env=dict(os.environ, CMAKE_BUILD_PARALLEL_LEVEL=jobs, **dict(env)))


class Makers(Table):
    """The same bytes by whomever and wherever it is made, and nothing left
    in the caller's TMPDIR. One release of two targets (this machine's and
    i686) is made under a TMPDIR holding a space, and held to a second made
    as another maker would make it, to its archives' owners and to the
    check."""

    @classmethod
    def setUpClass(cls):
        cls.case = SCRATCH / "makers"
        cls.case.mkdir()
        cls.tree = cls.case / "tree"
        sources_clone(cls.tree)
        edit(cls.tree / "CMakePresets.json", '"inherits": "cross"', '"inherits": "strict"', unless='"name": "i686"')
        commit(cls.tree, "two targets")
        cls.dist = cls.case / "dist"
        cls.tmp = cls.case / "a TMPDIR's space"
        cls.tmp.mkdir()
        cls.made = release_from(cls.tree, [cls.dist], {"TMPDIR": str(cls.tmp)})

    def assertNothingIn(self, tmp, err):
        self.assertEqual(sorted(os.listdir(tmp)), [], f"left in TMPDIR\n-- standard error:\n{err}")

    def test_a_tmpdir_with_a_space(self):
        self.assertEqual(self.made.returncode, 0, self.made.stderr)
        self.assertNothingIn(self.tmp, self.made.stderr)

    def test_another_maker(self):
        """tests/release.sh's second maker, CI's (another user where this
        runs as root, whose git writes CR LF, its own time zone, umask and
        clock), from a clone of the tree: the same bytes, and nothing left
        in its TMPDIR."""
        self.assertEqual(self.made.returncode, 0, self.made.stderr)
        work = self.case / "second"
        said = subprocess.run(["bash", ROOT / "tests/release.sh", "second", work, self.tree],
                              capture_output=True, text=True, timeout=600,
                              env=dict(os.environ, CMAKE_BUILD_PARALLEL_LEVEL=os.environ.get(
                                  "CMAKE_BUILD_PARALLEL_LEVEL", "4")))
        self.assertEqual(said.returncode, 0, said.stdout + said.stderr)
        differ = [p.name for p in sorted(self.dist.iterdir())
                  if p.read_bytes() != (work / "second/dist" / p.name).read_bytes()]
        self.assertEqual(differ, [], "the releases differ")

    def test_archives_own_nothing(self):
        """Each tarball's members are root's or no one's, whoever made it
        (CI's second release, as another user, shows it where this runs
        as root)."""
        self.assertEqual(self.made.returncode, 0, self.made.stderr)
        for archive in sorted(self.dist.glob("*.tar.gz")):
            with tarfile.open(archive) as tar:
                owners = {(m.uid, m.gid, m.uname, m.gname) for m in tar.getmembers()}
            self.assertLessEqual(owners, {(0, 0, "", ""), (0, 0, "root", "root")}, archive.name)

    def test_the_check(self):
        """The check passes, holding the source tarball to the tree's
        commit, and leaves its caller's TMPDIR as it was (lintian's files
        once stayed there)."""
        self.assertEqual(self.made.returncode, 0, self.made.stderr)
        tmp = self.case / "the check's TMPDIR"
        tmp.mkdir()
        said = release_from(self.tree, ["check", self.dist], {"TMPDIR": str(tmp)})
        self.assertEqual(said.returncode, 0, said.stdout + said.stderr)
        self.assertIn("its files are the last commit's, byte for byte", said.stdout)
        self.assertNothingIn(tmp, said.stderr)

    def test_an_interrupt_while_it_compiles(self):
        """Stopped while the compiler's assembler runs, with the compiler's
        files in TMPDIR: none is left there, and the assembler goes."""
        case = self.case / "interrupted"
        (case / "tmp").mkdir(parents=True)
        put_in_the_way(case, "as", f'echo $$ >"{case}/assembling"\nexec sleep 3600\n')
        run = subprocess.Popen([sys.executable, self.tree / "scripts/release", case / "dist"], text=True,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=dict(os.environ, TMPDIR=str(case / "tmp"),
                                        PATH=f"{case / 'bin'}{os.pathsep}{os.environ['PATH']}"))
        while not (case / "assembling").exists() and run.poll() is None:
            time.sleep(0.1)
        time.sleep(0.2)  # its pid written
        assembler = int((case / "assembling").read_text())
        run.send_signal(signal.SIGTERM)
        try:
            out, err = run.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            run.kill()
            os.kill(assembler, signal.SIGKILL)
            raise AssertionError("it has not stopped in a minute")
        self.assertEqual(run.returncode, 128 + signal.SIGTERM, err)
        self.assertNothingIn(case / "tmp", err)
        # Gone, or a zombie until init reaps it.
        with contextlib.suppress(FileNotFoundError):
            state = Path(f"/proc/{assembler}/stat").read_text().rpartition(")")[2].split()[0]
            self.assertEqual(state, "Z", "the assembler runs on")

if __name__ == "__main__":
    tables.main(Table)
