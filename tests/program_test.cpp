// Runs the built program from outside, in a fresh folder each time, and looks
// only at what a caller sees: standard output, standard error, exit status.
//
// TAVOLOZZA_PROGRAM names the program, TAVOLOZZA_EMULATOR what runs it if
// not the host itself (qemu-aarch64 for an aarch64 build; words split at
// spaces). A Windows build (a name ending in .exe) is run under wine unless
// told otherwise, and held to the Windows C library's text mode: LF written
// as CR LF, input ending at 0x1A.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "read_policy.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using tavolozza::read_policy::first_read;
using tavolozza::read_policy::full_read;

std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool windows()
{
    const std::string program = env("TAVOLOZZA_PROGRAM");
    return program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0;
}

std::string emulator()
{
    const std::string chosen = env("TAVOLOZZA_EMULATOR");
    return !chosen.empty() || !windows() ? chosen : "wine";
}

// The emulator's command, split at spaces: "qemu-x86_64 -cpu Nehalem".
std::vector<std::string> emulator_words()
{
    std::vector<std::string> words;
    std::istringstream runner(emulator());
    for (std::string word; runner >> word;) {
        words.push_back(word);
    }
    return words;
}

// How the program would write `lines` (each ending in LF) on its platform.
std::string as_written(std::string lines)
{
    if (!windows()) {
        return lines;
    }
    std::string crlf;
    for (const char c : lines) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return crlf;
}

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class Stdout { File, DevFull, Closed, BrokenPipe, Pipe, NonBlockingPipe };

struct Options {
    std::vector<std::string> args;
    Stdout out = Stdout::File;
    std::optional<std::string> stdin_bytes = "";  // none: standard input closed
    rlim_t address_space = RLIM_INFINITY;
    rlim_t file_size = RLIM_INFINITY;  // what any file the program writes may grow to
    std::vector<std::string> prefix;   // a command to run the program under
    std::vector<std::pair<std::string, std::string>> env;  // set for the program only
    bool new_session = false;  // a session of its own, with no controlling terminal
};

struct Result {
    std::string out;
    std::string err;
    int status = -1;
    pid_t pid = -1;
    int out_pipe = -1;  // read end, for the pipes the test reads
};

#ifndef TAVOLOZZA_SANITIZED
#define TAVOLOZZA_SANITIZED 0
#endif

bool native()
{
    return emulator().empty();
}

bool on_path(const std::string& name)
{
    const std::string dirs = env("PATH");
    for (std::size_t from = 0; from <= dirs.size();) {
        const std::size_t to = std::min(dirs.find(':', from), dirs.size());
        if (access((dirs.substr(from, to - from) + '/' + name).c_str(), X_OK) == 0) {
            return true;
        }
        from = to + 1;
    }
    return false;
}

// The C strings of `words`, for posix_spawn, with its closing null.
std::vector<char*> argv_of(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    std::transform(words.begin(), words.end(), std::back_inserter(argv),
                   [](std::string& w) { return w.data(); });
    argv.push_back(nullptr);
    return argv;
}

// Runs `words`, a command found on the PATH, to its end, with no standard
// input: its status as waitpid gives it, or -1 if it could not start. `said`
// gets its standard output and error, or why it could not start.
int run_tool(std::vector<std::string> words, std::string& said)
{
    said.clear();
    int out[2] = {-1, -1};
    if (pipe2(out, O_CLOEXEC) != 0) {
        said = std::strerror(errno);
        return -1;
    }
    std::vector<char*> argv = argv_of(words);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char buf[4096];
    for (ssize_t n = 0; error == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) {
        said.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (error != 0) {
        said = std::strerror(error);
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// What strace says when it cannot trace even `true`, empty if it can: an
// installed strace may still be denied ptrace, by a sandbox, a container's
// seccomp profile, or another tracer that already holds these tests.
std::string strace_refusal()
{
    std::string said;
    const int status = run_tool({"strace", "-qq", "-o", "/dev/null", "true"}, said);
    if (status == -1) {
        return said;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return "";
    }
    // Its lines, on one line.
    std::string reason;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        reason += (reason.empty() ? "" : "; ") + line;
    }
    return !reason.empty() ? reason : "strace ended with status " + std::to_string(status);
}

class Program : public testing::Test {
protected:
    void SetUp() override
    {
        program_ = env("TAVOLOZZA_PROGRAM");
        ASSERT_FALSE(program_.empty()) << "TAVOLOZZA_PROGRAM is not set";
        std::string tmpl = (fs::temp_directory_path() / "tavolozza-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr) << std::strerror(errno);
        dir_ = tmpl;
        fs::create_directory(dir_ / "run");
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The folder the program runs in.
    [[nodiscard]] fs::path cwd() const { return dir_ / "run"; }

    void write_palette(const std::string& bytes) const
    {
        std::ofstream(cwd() / "tavolozza.txt", std::ios::binary) << bytes;
    }

    // What runs the program: its emulator's words and the program.
    [[nodiscard]] std::vector<std::string> program_words() const
    {
        std::vector<std::string> words = emulator_words();
        words.push_back(program_);
        return words;
    }

    // Runs the program; with Stdout::Pipe it returns at once with the pipe's
    // read end, otherwise it waits for the program to end and collects its output.
    [[nodiscard]] Result run(const Options& o = {}) const
    {
        std::vector<std::string> words = o.prefix;
        const std::vector<std::string> runner = program_words();
        words.insert(words.end(), runner.begin(), runner.end());
        words.insert(words.end(), o.args.begin(), o.args.end());
        std::vector<char*> argv = argv_of(words);

        std::ofstream(dir_ / "stdin", std::ios::binary) << o.stdin_bytes.value_or("");
        int pipe_fds[2] = {-1, -1};
        const bool piped = o.out == Stdout::BrokenPipe || o.out == Stdout::Pipe
                           || o.out == Stdout::NonBlockingPipe;
        if (piped) {
            EXPECT_EQ(pipe(pipe_fds), 0);
        }
        if (o.out == Stdout::BrokenPipe) {
            close(pipe_fds[0]);  // the reader is gone before the program starts
            pipe_fds[0] = -1;
        }
        if (o.out == Stdout::NonBlockingPipe) {
            // The flag belongs to the pipe, which the program shares.
            EXPECT_EQ(fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK), 0);
        }
        const std::string out_path = (dir_ / "stdout").string();
        const std::string err_path = (dir_ / "stderr").string();
        const std::string run_dir = cwd().string();

        for (const auto& [name, value] : o.env) {
            EXPECT_EQ(setenv(name.c_str(), value.c_str(), 1), 0);
        }
        Result r;
        r.pid = fork();
        if (r.pid == 0) {
            // Only async-signal-safe calls from here on.
            const int in = open((dir_ / "stdin").c_str(), O_RDONLY);
            const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(in, 0);
            dup2(err, 2);
            switch (o.out) {
            case Stdout::File:
                dup2(open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
                break;
            case Stdout::DevFull:
                dup2(open("/dev/full", O_WRONLY), 1);
                break;
            case Stdout::Closed:
                close(1);
                break;
            case Stdout::BrokenPipe:
            case Stdout::Pipe:
            case Stdout::NonBlockingPipe:
                dup2(pipe_fds[1], 1);
                close(pipe_fds[0]);
                close(pipe_fds[1]);
                break;
            }
            if (!o.stdin_bytes) {
                close(0);  // last: every open above takes the lowest free descriptor
            }
            // The program must guard itself against SIGPIPE and SIGXFSZ, not
            // inherit that: an ignored signal stays ignored across exec.
            (void)signal(SIGPIPE, SIG_DFL);
            (void)signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{o.address_space, o.address_space};
            setrlimit(RLIMIT_AS, &limit);
            const rlimit file_limit{o.file_size, o.file_size};
            setrlimit(RLIMIT_FSIZE, &file_limit);
            if (o.new_session) {
                setsid();
            }
            if (chdir(run_dir.c_str()) != 0) {
                _exit(126);
            }
            execvp(argv[0], argv.data());
            _exit(127);
        }
        EXPECT_GT(r.pid, 0);
        for (const auto& [name, value] : o.env) {
            unsetenv(name.c_str());
        }
        if (o.out == Stdout::BrokenPipe) {
            close(pipe_fds[1]);
        }
        if (o.out == Stdout::Pipe || o.out == Stdout::NonBlockingPipe) {
            close(pipe_fds[1]);
            r.out_pipe = pipe_fds[0];
            return r;
        }
        finish(r);
        if (o.out == Stdout::File) {
            r.out = slurp(out_path);
        }
        return r;
    }

    void finish(Result& r) const
    {
        int status = 0;
        EXPECT_EQ(waitpid(r.pid, &status, 0), r.pid);
        r.status = status;
        r.err = slurp(dir_ / "stderr");
    }

    static void expect_clean_exit(const Result& r)
    {
        EXPECT_TRUE(WIFEXITED(r.status)) << "ended by signal " << WTERMSIG(r.status);
        if (WIFEXITED(r.status)) {
            EXPECT_EQ(WEXITSTATUS(r.status), 0);
        }
        EXPECT_EQ(r.err, "");
    }

    // Why strace cannot watch the program's calls here; empty if it can.
    // Under qemu's user-mode emulator each of the program's system calls is
    // made by the emulator, one for one; wine's go through its server.
    [[nodiscard]] static std::string strace_unusable()
    {
        if (windows()) {
            return "strace cannot watch a program run by wine, whose calls go through its server";
        }
        if (!on_path("strace")) {
            return "needs strace, which is not on the PATH";
        }
        static const std::string refused = strace_refusal();
        return refused.empty() ? "" : "strace cannot trace here: " + refused;
    }

    // Options that run the program under strace with `args`, where
    // strace_unusable() has nothing against it.
    [[nodiscard]] static Options under_strace(const std::vector<std::string>& args)
    {
        Options o;
        o.prefix = {"strace", "-qq"};
        o.prefix.insert(o.prefix.end(), args.begin(), args.end());
        // LeakSanitizer cannot work under ptrace; the leak check is not the point here.
        o.env = {{"ASAN_OPTIONS", "detect_leaks=0"}};
        return o;
    }

    std::string program_;
    fs::path dir_;
};

struct FileCase {
    const char* name;
    std::optional<std::string> file;           // none: no file of that name
    std::string lines;                         // the lines, each with LF
    std::optional<std::string> windows_lines;  // where text mode reads it otherwise
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

const FileCase kFiles[] = {
    {"Missing", std::nullopt, "", std::nullopt},
    {"Empty", "", "", std::nullopt},
    {"WhiteSpaceOnly", " \t\r\n\v\f\n", "", std::nullopt},
    {"MixedSeparators", "  rosso\t\tverde\n\n\vblu\f \r\n#a0b1c2 ;nota",
     "rosso\nverde\nblu\n#a0b1c2\n;nota\n", std::nullopt},
    {"CrLf", "uno\r\ndue\r\n\r\ntre\r\n", "uno\ndue\ntre\n", std::nullopt},
    {"BytesKept", "a\0b \x80\xff\xa0\xc3\xa8\n"s, "a\0b\n\x80\xff\xa0\xc3\xa8\n"s, std::nullopt},
    {"CtrlZ",
     "prima\x1a"
     "dopo altro\n",
     "prima\x1a"
     "dopo\naltro\n",
     "prima\n"},
};

class Files : public Program, public testing::WithParamInterface<FileCase> {};

TEST_P(Files, ListsTheEntries)
{
    const FileCase& c = GetParam();
    if (c.file) {
        write_palette(*c.file);
    }
    const Result r = run();
    expect_clean_exit(r);
    EXPECT_EQ(r.out, as_written(windows() && c.windows_lines ? *c.windows_lines : c.lines));
}

INSTANTIATE_TEST_SUITE_P(Program, Files, testing::ValuesIn(kFiles),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Program, DirectoryOfThatNameListsNothing)
{
    fs::create_directory(cwd() / "tavolozza.txt");
    const Result r = run();
    expect_clean_exit(r);
    EXPECT_EQ(r.out, "");
}

// Nothing outside the file changes the listing: no option, argument,
// environment variable or standard input, nor standard input closed.
TEST_F(Program, IgnoresArgumentsEnvironmentAndStandardInput)
{
    write_palette("ocra seppia\n");
    const std::vector<std::vector<std::string>> arg_sets = {
        {"--help"},
        {"-h", "--version"},
        {"/?"},
        {"altro.txt"},
        {"-"},
        {""},
        {"--", "tavolozza.txt", "\xff\xfe", "a b"}};
    std::vector<Options> starts;
    for (const auto& args : arg_sets) {
        Options& o = starts.emplace_back();
        o.args = args;
        o.env = {{"TAVOLOZZA", "altro.txt"}};
        o.stdin_bytes = "dallo stdin\n";
    }
    // Started with descriptor 0 closed, the program gets it for the palette.
    starts.emplace_back().stdin_bytes = std::nullopt;
    for (const Options& o : starts) {
        const Result r = run(o);
        SCOPED_TRACE(o.stdin_bytes ? o.args[0] : "standard input closed");
        expect_clean_exit(r);
        EXPECT_EQ(r.out, as_written("ocra\nseppia\n"));
    }
}

TEST_F(Program, WritesAnEntryOfSeveralMegabytesWhole)
{
    std::string big(6 * 1024 * 1024 + 3, 'w');
    big[1234567] = '\x80';
    write_palette("prima\n" + big + " dopo");
    const Result r = run();
    expect_clean_exit(r);
    EXPECT_EQ(r.out, as_written("prima\n" + big + "\ndopo\n"));
}

// The output failing in any of these ways is no reason to crash or to speak:
// full, closed, a pipe with no reader, a file at its size limit.
TEST_F(Program, EndsNormallyWhenStandardOutputFails)
{
    std::string palette;
    for (int i = 0; i < 20000; ++i) {
        palette += "colore" + std::to_string(i) + '\n';
    }
    write_palette(palette);
    std::vector<Options> outputs(3);
    outputs[0].out = Stdout::DevFull;
    outputs[1].out = Stdout::Closed;
    outputs[2].out = Stdout::BrokenPipe;
    // Windows has no file-size limit: under wine the host's falls on wine's
    // own process, which the Windows program cannot guard.
    if (!windows()) {
        outputs.emplace_back().file_size = 10000;
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const Result r = run(outputs[i]);
        SCOPED_TRACE(i);
        expect_clean_exit(r);
    }
}

// Waits up to `seconds` for `want` more bytes on `fd`; returns what came.
std::string read_some(int fd, std::size_t want, int seconds)
{
    std::string got;
    while (got.size() < want) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, seconds * 1000) <= 0) {
            break;
        }
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

// Opens the FIFO for writing once the program has opened it for reading.
int open_writer(const fs::path& fifo, int seconds)
{
    for (int i = 0; i < seconds * 100; ++i) {
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            fcntl(fd, F_SETFL, 0);
            return fd;
        }
        usleep(10000);
    }
    return -1;
}

// Once standard output has failed, nothing more is written, however many
// entries follow: one failed write in all, the last write made, and the
// file is still read to its end. A write made again for every entry would
// cost a run of `| head -1` millions of calls. An output file that reaches
// its size limit (ulimit -f) fails the same way: the kernel's SIGXFSZ,
// whose default is to kill, must not end the program. Short of memory for
// its full reads, it reads on into the block it has.
struct FailedOutput {
    const char* name;
    std::uint64_t file_size;  // the output file's size limit, for prlimit; 0 for none
    Stdout out;
    bool short_of_memory = false;  // room for a first read, not for a full one
};

const FailedOutput kFailedOutputs[] = {
    {"DevFull", 0, Stdout::DevFull},
    {"BrokenPipe", 0, Stdout::BrokenPipe},
    // The palette then opens as descriptor 1, where each write fails (EBADF).
    {"Closed", 0, Stdout::Closed},
    {"FileSizeLimit", 10000, Stdout::File},
    {"DevFullShortOfMemory", 0, Stdout::DevFull, true},
};

void PrintTo(const FailedOutput& c, std::ostream* os)
{
    *os << c.name;
}

class FailedWrite : public Program, public testing::WithParamInterface<FailedOutput> {
protected:
    // The address space the program holds once it has listed an entry and
    // waits for the next: what it needs to read on in first reads. It
    // is measured, for it is the build's and the C library's, not the
    // listing's: the program is fed through a FIFO and stopped in its read.
    [[nodiscard]] std::uint64_t address_space_while_reading() const
    {
        const fs::path fifo = cwd() / "tavolozza.txt";
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        Options o;
        o.out = Stdout::Pipe;
        Result r = run(o);
        const int writer = open_writer(fifo, 60);
        if (writer < 0) {
            kill(r.pid, SIGKILL);  // it never opened the FIFO, and would wait for ever
        }
        EXPECT_EQ(write(writer, "primo ", 6), 6);
        EXPECT_EQ(read_some(r.out_pipe, 6, 60), "primo\n");
        std::uint64_t kib = 0;
        std::ifstream status("/proc/" + std::to_string(r.pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmSize:", 0) == 0) {
                kib = std::stoull(line.substr(7));
            }
        }
        close(writer);
        close(r.out_pipe);
        finish(r);
        fs::remove(fifo);
        EXPECT_GT(kib, 0U) << "no VmSize in /proc/" << r.pid << "/status";
        return kib << 10;
    }
};

TEST_P(FailedWrite, IsTheLast)
{
    const FailedOutput& c = GetParam();
    if (const std::string why = strace_unusable(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    if ((c.file_size != 0 || c.short_of_memory) && !on_path("prlimit")) {
        GTEST_SKIP() << "needs prlimit for a limit, which is not on the PATH";
    }
    // The cap would fall on an emulator too, and on the sanitizers' shadow memory.
    if (c.short_of_memory && (!native() || TAVOLOZZA_SANITIZED)) {
        GTEST_SKIP() << "needs an uninstrumented native program";
    }
    const std::string trace = (dir_ / "trace").string();
    // -y names each descriptor's file, to tell the palette's reads apart.
    Options o = under_strace({"-y", "-o", trace, "-e", "trace=read,write", "-e", "signal=none"});
    o.out = c.out;
    // Limits are set in the traced process alone: strace's own trace is
    // larger, and strace needs more memory.
    if (c.file_size != 0) {
        o.prefix.insert(o.prefix.end(),
                        {"prlimit", "--fsize=" + std::to_string(c.file_size), "--"});
    }
    if (c.short_of_memory) {
        // Half a full read over what it holds while reading, half a full
        // read short of one: measured, the cap lets it read on in first
        // reads from what it holds to about a full read over it.
        const std::uint64_t cap = address_space_while_reading() + full_read / 2;
        o.prefix.insert(o.prefix.end(), {"prlimit", "--as=" + std::to_string(cap), "--"});
    }
    std::string palette;
    std::string listing;
    for (int i = 0; i < 200000; ++i) {
        const std::string entry = "colore" + std::to_string(i);
        palette += entry + (i % 2 == 0 ? " " : "\r\n");
        listing += entry + '\n';
    }
    write_palette(palette);
    const Result r = run(o);
    expect_clean_exit(r);
    int writes = 0;
    int failed = 0;
    std::uint64_t read_bytes = 0;
    std::string last_read;
    int full_reads_after_failure = 0;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const std::string result = line.substr(line.rfind(" = ") + 3);
        if (line.rfind("write(1<", 0) == 0) {
            ++writes;
            EXPECT_EQ(failed, 0) << "a write after the failed one: " << line;
            failed += result.rfind("-1", 0) == 0 ? 1 : 0;
        } else if (line.rfind("read(", 0) == 0
                   && line.find("tavolozza.txt>") != std::string::npos) {
            read_bytes += std::stoull(result);
            last_read = result;
            const std::uint64_t asked = std::stoull(line.substr(line.rfind(", ") + 2));
            full_reads_after_failure += failed > 0 && asked > first_read ? 1 : 0;
        }
    }
    EXPECT_EQ(failed, 1) << writes << " writes";
    EXPECT_EQ(read_bytes, palette.size()) << "the file read to its end";
    EXPECT_EQ(last_read, "0") << "the end of the file seen";
    if (c.short_of_memory) {
        EXPECT_EQ(full_reads_after_failure, 0) << "the cap left room for a full read";
    }
    if (c.file_size != 0) {
        // The write that crossed the limit went as far as it allowed.
        EXPECT_EQ(as_written(listing).compare(0, r.out.size(), r.out), 0);
        EXPECT_EQ(r.out.size(), c.file_size);
    } else {
        EXPECT_EQ(writes, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Program, FailedWrite, testing::ValuesIn(kFailedOutputs),
                         [](const auto& p) { return std::string(p.param.name); });

// Reads `fd` to its end, or up to `limit` bytes, taking at most 8 KiB a
// millisecond: far slower than the program writes.
std::string read_slowly(int fd, std::size_t limit = std::string::npos)
{
    std::string got;
    while (got.size() < limit) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0) {
            break;
        }
        char buf[8192];
        const ssize_t n = read(fd, buf, std::min(sizeof buf, limit - got.size()));
        if (n <= 0) {
            break;
        }
        got.append(buf, static_cast<std::size_t>(n));
        usleep(1000);
    }
    return got;
}

// A pipe left non-blocking by whoever made it, read slower than the program
// writes: the output is full for a moment, time and again, and no line may
// be lost, cut or sent twice for it.
TEST_F(Program, NonBlockingPipeReadSlowlyGetsEveryByte)
{
    std::string many;
    std::string many_lines;
    for (int i = 0; i < 200000; ++i) {
        const std::string entry = "c" + std::to_string(i);
        many += entry + (i % 3 == 0 ? "\r\n" : " ");
        many_lines += entry + '\n';
    }
    const std::string big(std::size_t{8} << 20, 'g');
    const std::pair<std::string, std::string> loads[] = {
        {many, many_lines}, {"prima " + big + "\ndopo", "prima\n" + big + "\ndopo\n"}};
    for (const auto& [palette, lines] : loads) {
        write_palette(palette);
        Options o;
        o.out = Stdout::NonBlockingPipe;
        Result r = run(o);
        const std::string got = read_slowly(r.out_pipe);
        close(r.out_pipe);
        finish(r);
        expect_clean_exit(r);
        const std::string expected = as_written(lines);
        EXPECT_EQ(got.size(), expected.size()) << "bytes delivered";
        EXPECT_TRUE(got == expected) << "the bytes delivered differ";
    }
}

TEST_F(Program, NonBlockingPipeReaderLeavingEarlyEndsQuietly)
{
    write_palette(std::string(std::size_t{4} << 20, 'h') + " coda");
    Options o;
    o.out = Stdout::NonBlockingPipe;
    Result r = run(o);
    EXPECT_EQ(read_slowly(r.out_pipe, 100000).size(), 100000U);
    close(r.out_pipe);
    finish(r);
    expect_clean_exit(r);
}

// A terminal as the palette (tavolozza.txt a link to a pty's slave side) is
// read like a file, and the program started as a session leader with no
// controlling terminal, as under setsid, must not take it for one: the
// terminal's hang-up would then kill it with SIGHUP. What was typed before
// the hang-up is listed.
TEST_F(Program, TerminalAsThePaletteHangsUpQuietly)
{
    if (windows()) {
        GTEST_SKIP() << "a pty is no Windows file";
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        GTEST_SKIP() << "no pseudo-terminal to be had here: " << std::strerror(errno);
    }
    // The program must not hold the master too, or closing it hangs nothing up.
    ASSERT_EQ(fcntl(master, F_SETFD, FD_CLOEXEC), 0);
    ASSERT_EQ(grantpt(master), 0) << std::strerror(errno);
    ASSERT_EQ(unlockpt(master), 0) << std::strerror(errno);
    fs::create_symlink(ptsname(master), cwd() / "tavolozza.txt");
    Options o;
    o.out = Stdout::Pipe;
    o.new_session = true;
    Result r = run(o);
    const std::string typed = "rosso verde\nblu\n";
    EXPECT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    const std::string lines = as_written("rosso\nverde\nblu\n");
    EXPECT_EQ(read_some(r.out_pipe, lines.size(), 60), lines);
    close(master);  // the hang-up
    EXPECT_EQ(read_some(r.out_pipe, 1, 60), "");
    close(r.out_pipe);
    finish(r);
    expect_clean_exit(r);
}

// The palette is a FIFO fed by the test, standard output a pipe it reads.
class Fifo : public Program {
protected:
    void SetUp() override
    {
        Program::SetUp();
        if (windows()) {
            // Windows has no FIFOs in its file system, and wine opens files in
            // its own server: a FIFO is no Windows file to read.
            GTEST_SKIP() << "a FIFO is no Windows file";
        }
        ASSERT_EQ(mkfifo((cwd() / "tavolozza.txt").c_str(), 0600), 0);
    }

    // Starts the program; `writer` is the FIFO's write end once it reads.
    [[nodiscard]] Result start_fed(int& writer) const
    {
        Options o;
        o.out = Stdout::Pipe;
        Result r = run(o);
        writer = open_writer(cwd() / "tavolozza.txt", limit);
        return r;
    }

    static constexpr int limit = 60;  // seconds to wait for any one step
};

// A listing fed slowly must keep pace with its writer: each entry appears as
// soon as the white space after it has been written, not when a buffer fills.
TEST_F(Fifo, ListsEachEntryAsSoonAsItIsComplete)
{
    int writer = -1;
    Result r = start_fed(writer);
    ASSERT_GE(writer, 0);
    const auto feed = [&](const std::string& bytes) {
        ASSERT_EQ(write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    };
    feed("alfa ");
    EXPECT_EQ(read_some(r.out_pipe, as_written("alfa\n").size(), limit), as_written("alfa\n"));
    feed("beta\tgam");
    EXPECT_EQ(read_some(r.out_pipe, as_written("beta\n").size(), limit), as_written("beta\n"));
    feed("ma\n");
    EXPECT_EQ(read_some(r.out_pipe, as_written("gamma\n").size(), limit), as_written("gamma\n"));
    close(writer);
    EXPECT_EQ(read_some(r.out_pipe, 1, limit), "");
    close(r.out_pipe);
    finish(r);
    expect_clean_exit(r);
}

// Once its output has failed, the program still reads the file to its end:
// a writer feeding it through a FIFO is never left blocked or cut off.
TEST_F(Fifo, ReadsToTheEndAfterTheOutputFails)
{
    int writer = -1;
    Result r = start_fed(writer);
    close(r.out_pipe);  // every write of the program now fails
    ASSERT_GE(writer, 0);
    (void)signal(SIGPIPE, SIG_IGN);
    const std::string block(std::size_t{64} << 10, 'x');
    std::size_t sent = 0;
    for (int i = 0; i < 64; ++i) {
        const std::string bytes = block + " \n";
        const ssize_t n = write(writer, bytes.data(), bytes.size());
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        }
    }
    (void)signal(SIGPIPE, SIG_DFL);
    close(writer);
    EXPECT_EQ(sent, 64 * (block.size() + 2));
    finish(r);
    expect_clean_exit(r);
}

// A word for sh, quoted: 'it'\''s'.
std::string sh_quoted(const std::string& word)
{
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? "'\\''" : std::string(1, c);
    }
    return quoted + "'";
}

// The terminal's size: room for every screen below, none scrolled.
constexpr std::size_t kScreenWidth = 40;
constexpr int kScreenHeight = 24;

// The program with a terminal as its standard output: a pane of tmux, of a
// fixed size, whose screen the test reads. Under wine the program then has
// a console, wine's, drawn on that terminal: a Windows program's home scene,
// as in a console window. Each test has a tmux server of its own, on a
// socket in its folder.
class Console : public Program {
protected:
    static constexpr int limit = 60;  // seconds to wait for any one step

    void SetUp() override
    {
        Program::SetUp();
        if (!on_path("tmux")) {
            GTEST_SKIP() << "needs tmux, which is not on the PATH";
        }
        const int pty = posix_openpt(O_RDWR | O_NOCTTY);
        if (pty < 0) {
            GTEST_SKIP() << "no pseudo-terminal to be had here: " << std::strerror(errno);
        }
        close(pty);
    }

    void TearDown() override
    {
        if (started_) {
            std::string said;
            std::string socket;
            (void)run_tool(tmux({"display-message", "-p", "#{socket_path}"}), socket);
            (void)run_tool(tmux({"kill-server"}), said);
            // A socket in tmux's own folder goes too; one in the test's goes with it.
            socket.erase(socket.find_last_not_of('\n') + 1);
            std::error_code ignored;
            fs::remove(socket, ignored);
        }
        Program::TearDown();
    }

    // Runs `words` in the pane, in the program's folder, with standard error
    // to a file; once they end, their exit status goes to another, and the
    // pane's screen stays as they left it.
    void start(const std::vector<std::string>& words)
    {
        std::string command;
        for (const std::string& word : words) {
            command += sh_quoted(word) + ' ';
        }
        const std::string status = sh_quoted((dir_ / "status").string());
        std::ofstream(dir_ / "pane.sh")
            << "cd " << sh_quoted(cwd().string()) << " || exit\n"
            << command << "2>" << sh_quoted((dir_ / "stderr").string()) << '\n'
            << "echo $? >" << status << ".part && mv " << status << ".part " << status << '\n'
            << "exec sleep 300\n";
        std::string said;
        const int started = run_tool(
            tmux({"-f", "/dev/null", "new-session", "-d", "-x", std::to_string(kScreenWidth), "-y",
                  std::to_string(kScreenHeight), "sh " + sh_quoted((dir_ / "pane.sh").string())}),
            said);
        started_ = true;
        ASSERT_EQ(started, 0) << "tmux new-session: " << said;
    }

    // The screen's lines, the blank ones at its end left out, a full row
    // joined to the next: an entry longer than the width wraps there.
    [[nodiscard]] std::vector<std::string> screen() const
    {
        std::string rows;
        (void)run_tool(tmux({"capture-pane", "-p"}), rows);
        std::vector<std::string> lines;
        bool wrapped = false;
        std::istringstream in(rows);
        for (std::string row; std::getline(in, row);) {
            if (wrapped) {
                lines.back() += row;
            } else {
                lines.push_back(row);
            }
            wrapped = row.size() == kScreenWidth;
        }
        while (!lines.empty() && lines.back().empty()) {
            lines.pop_back();
        }
        return lines;
    }

    // The screen once it shows `want`, or as it is after `limit` seconds.
    [[nodiscard]] std::vector<std::string>
    screen_showing(const std::vector<std::string>& want) const
    {
        std::vector<std::string> lines = screen();
        for (int i = 0; i < limit * 20 && lines != want; ++i) {
            usleep(50000);
            lines = screen();
        }
        return lines;
    }

    // The exit status of what start() ran, once it has ended; none if it has
    // not ended within `limit` seconds.
    [[nodiscard]] std::optional<int> exit_status() const
    {
        for (int i = 0; i < limit * 50; ++i) {
            std::ifstream in(dir_ / "status");
            if (int status = -1; in >> status) {
                return status;
            }
            usleep(20000);
        }
        return std::nullopt;
    }

    // Ended with status 0 and nothing on standard error.
    void expect_clean_end() const
    {
        EXPECT_EQ(exit_status(), std::optional<int>(0));
        EXPECT_EQ(slurp(dir_ / "stderr"), "");
    }

private:
    // tmux with `args`, talking to the test's own server: on a socket in the
    // test's folder, or, where that path is too long for a socket's name
    // (107 bytes: a deep TMPDIR), on one named after the folder in tmux's
    // own.
    [[nodiscard]] std::vector<std::string> tmux(const std::vector<std::string>& args) const
    {
        const std::string path = (dir_ / "tmux").string();
        std::vector<std::string> words = {"tmux"};
        if (path.size() < 100) {
            words.insert(words.end(), {"-S", path});
        } else {
            words.insert(words.end(), {"-L", dir_.filename().string()});
        }
        words.insert(words.end(), args.begin(), args.end());
        return words;
    }

    bool started_ = false;
};

struct ScreenCase {
    const char* name;
    std::string file;
    std::optional<std::vector<std::string>> lines;          // none: as each terminal shows it
    std::optional<std::vector<std::string>> windows_lines;  // where text mode reads it otherwise
};

void PrintTo(const ScreenCase& c, std::ostream* os)
{
    *os << c.name;
}

const ScreenCase kScreens[] = {
    {"Separators", "  rosso\t\tverde\n\n\vblu\f \r\n#a0b1c2 ;nota\r\n",
     std::vector<std::string>{"rosso", "verde", "blu", "#a0b1c2", ";nota"}, std::nullopt},
    // Two and a half rows: no entry fills a row exactly, which would read
    // as one wrapped into the next.
    {"LongEntryWraps", "primo " + std::string(kScreenWidth * 5 / 2, 'w') + "\r\nultimo",
     std::vector<std::string>{"primo", std::string(kScreenWidth * 5 / 2, 'w'), "ultimo"},
     std::nullopt},
    // 0x1A ends a Windows program's input; elsewhere it is a byte of the
    // entry, which a terminal shows in its own way.
    {"CrLfAndCtrlZ", "uno\r\ndue\x1atre quattro\r\n", std::nullopt,
     std::vector<std::string>{"uno", "due"}},
};

class Screens : public Console, public testing::WithParamInterface<ScreenCase> {};

// Each entry on a line of its own, in order, and nothing else on the screen;
// the shell sees status 0, and nothing comes on standard error.
TEST_P(Screens, ShowEachEntryOnALineOfItsOwn)
{
    const ScreenCase& c = GetParam();
    const auto& lines = windows() && c.windows_lines ? c.windows_lines : c.lines;
    if (!lines) {
        GTEST_SKIP() << "0x1A is a byte of an entry here, which each terminal shows in its own way";
    }
    write_palette(c.file);
    ASSERT_NO_FATAL_FAILURE(start(program_words()));
    expect_clean_end();
    EXPECT_EQ(screen_showing(*lines), *lines);
}

INSTANTIATE_TEST_SUITE_P(Program, Screens, testing::ValuesIn(kScreens),
                         [](const auto& p) { return std::string(p.param.name); });

// Started from cmd, Windows' own shell, in its console: cmd sees the program
// end with errorlevel 0. Its line comes after the listing, and nothing else.
TEST_F(Console, CmdSeesErrorlevelZero)
{
    if (!windows()) {
        GTEST_SKIP() << "cmd is Windows' shell";
    }
    write_palette("ocra seppia\r\nterra");
    // Wine's drive Z: is the root of the file system; !errorlevel! is read
    // once the program has ended (cmd /v:on), not when the line is.
    std::string program = "Z:" + fs::absolute(program_).string();
    std::replace(program.begin(), program.end(), '/', '\\');
    std::vector<std::string> words = emulator_words();
    words.insert(words.end(), {"cmd", "/v:on", "/c", program, "&", "echo", "status=!errorlevel!"});
    ASSERT_NO_FATAL_FAILURE(start(words));
    expect_clean_end();
    const std::vector<std::string> lines = {"ocra", "seppia", "terra", "status=0"};
    EXPECT_EQ(screen_showing(lines), lines);
}

// A palette fed slowly through a FIFO: each entry is on the screen as soon
// as the white space after it has been written, and not before. The test
// holds the FIFO open, for reading and writing, before the program starts:
// wine's server opens a FIFO without waiting for a writer, and one without
// a writer yet reads as an empty file.
TEST_F(Console, FifoShowsEachEntryOnceComplete)
{
    const fs::path fifo = cwd() / "tavolozza.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0) << std::strerror(errno);
    start(program_words());
    if (HasFatalFailure()) {
        close(writer);
        return;
    }
    const std::pair<std::string, std::vector<std::string>> steps[] = {
        {"alfa ", {"alfa"}},
        {"beta\tgam", {"alfa", "beta"}},
        {"ma\r\n", {"alfa", "beta", "gamma"}},
    };
    for (const auto& [bytes, lines] : steps) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        const std::vector<std::string> shown = screen_showing(lines);
        EXPECT_EQ(shown, lines);
        if (shown != lines) {
            break;  // each step after it would wait its full time
        }
    }
    close(writer);
    expect_clean_end();
    EXPECT_EQ(screen(), steps[2].second);
}

// A read error part way through: the lines already written stay, the entry
// being collected is lost, and the end is as quiet as that of the file.
TEST_F(Program, ReadErrorEndsTheListingQuietly)
{
    std::string palette;
    for (int i = 0; palette.size() < std::size_t{3} << 20; ++i) {
        palette += "c" + std::to_string(1000000 + i) + ' ';
    }
    write_palette(palette);
    if (const std::string why = strace_unusable(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    // The first read of the file succeeds, the second fails with EIO.
    const Options o =
        under_strace({"-o", "/dev/null", "-P", fs::canonical(cwd() / "tavolozza.txt").string(),
                      "-e", "trace=read", "-e", "inject=read:error=EIO:when=2"});
    const Result r = run(o);
    expect_clean_exit(r);
    ASSERT_FALSE(r.out.empty());
    ASSERT_LT(r.out.size(), palette.size());
    // A prefix of the listing, cut at a line end, short of the whole file.
    std::string expected;
    for (const char c : palette) {
        expected += c == ' ' ? '\n' : c;
    }
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(expected.compare(0, r.out.size(), r.out), 0);
    EXPECT_LT(r.out.size(), 2 * 1024 * 1024U) << "the listing went past the failed read";
}

// Each entry leaves in exactly one write carrying it and its line end: not
// split into entry and line end, nor held back to be sent with the next one.
TEST_F(Program, WritesEachLineInOneCall)
{
    const std::string big(std::size_t{3} << 20, 'b');
    write_palette("uno due\n\ttre " + big + "\r\nquattro");
    const std::string trace = (dir_ / "trace").string();
    if (const std::string why = strace_unusable(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const Result r = run(under_strace({"-o", trace, "-e", "trace=write", "-e", "signal=none"}));
    expect_clean_exit(r);
    std::ifstream in(trace);
    std::vector<std::string> results;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("write(1,", 0) == 0) {
            results.push_back(line.substr(line.rfind('=') + 2));
        }
    }
    const std::vector<std::string> expected = {"4", "4", "4", std::to_string(big.size() + 1), "8"};
    EXPECT_EQ(results, expected);
}

// An output found full (EAGAIN) is waited for, and a wait that a signal
// interrupts (EINTR) is waited again, twice running here: every line arrives.
TEST_F(Program, InterruptedWaitForAFullOutputLosesNoLine)
{
    if (const std::string why = strace_unusable(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    write_palette("uno due\ntre quattro");
    const std::string trace = (dir_ / "trace").string();
    // The second write finds the output full; the first two waits for it
    // are interrupted. qemu waits with ppoll, whatever the target calls.
    const Result r = run(under_strace({"-o", trace, "-e", "trace=write,poll,ppoll", "-e",
                                       "signal=none", "-e", "inject=write:error=EAGAIN:when=2",
                                       "-e", "inject=poll,ppoll:error=EINTR:when=1..2"}));
    expect_clean_exit(r);
    EXPECT_EQ(r.out, "uno\ndue\ntre\nquattro\n");
    EXPECT_NE(slurp(trace).find("EINTR (Interrupted system call) (INJECTED)"), std::string::npos)
        << "no wait was interrupted";
}

// Memory running out inside a huge entry ends the listing like the end of
// the file: no abort, no message, the lines before it kept.
TEST_F(Program, MemoryRunningOutEndsTheListingQuietly)
{
    // The cap would fall on an emulator too, which needs far more (qemu's
    // code buffer alone takes 128 MiB), and on the sanitizers' shadow memory.
    if (!native() || TAVOLOZZA_SANITIZED) {
        GTEST_SKIP() << "needs an uninstrumented native program";
    }
    write_palette("primo secondo\n" + std::string(std::size_t{64} << 20, 'x') + " ultimo\n");
    Options o;
    o.address_space = rlim_t{32} << 20;
    const Result r = run(o);
    expect_clean_exit(r);
    EXPECT_EQ(r.out, "primo\nsecondo\n");
}

// A palette past 4 GiB, mostly spaces, with entries at its start, just past
// 2 GiB, just past 4 GiB and at its end with no line end after it: a program
// that reads with 32-bit file offsets cannot open it, or stops at 2 or 4 GiB.
// LargeFileSetup.Write makes it in TAVOLOZZA_LARGE_DIR once for a test run, and
// every program under test lists it from there.
struct Placed {
    std::uint64_t at;
    const char* entry;
};
constexpr std::uint64_t kLargeSize = (std::uint64_t{1} << 32) + (std::uint64_t{16} << 20);
constexpr Placed kLargeEntries[] = {{0, "primo"},
                                    {(std::uint64_t{1} << 31) + 5, "oltre2GiB"},
                                    {(std::uint64_t{1} << 32) + 5, "oltre4GiB"},
                                    {kLargeSize - 6, "ultimo"}};

fs::path large_palette()
{
    const std::string dir = env("TAVOLOZZA_LARGE_DIR");
    return dir.empty() ? fs::path() : fs::path(dir) / "tavolozza.txt";
}

TEST(LargeFileSetup, Write)
{
    const fs::path path = large_palette();
    ASSERT_FALSE(path.empty()) << "TAVOLOZZA_LARGE_DIR is not set";
    fs::create_directories(path.parent_path());
    if (fs::exists(path) && fs::file_size(path) == kLargeSize) {
        return;  // left by a run that was stopped before it removed it
    }
    if (fs::space(path.parent_path()).available < kLargeSize + (std::uint64_t{1} << 30)) {
        GTEST_SKIP() << "needs " << kLargeSize / 1000000 << " MB free in " << path.parent_path();
    }
    const std::string spaces(std::size_t{1} << 20, ' ');
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::uint64_t size = 0;
    for (const auto& [at, entry] : kLargeEntries) {
        while (size < at) {
            const auto n = std::min<std::uint64_t>(at - size, spaces.size());
            out.write(spaces.data(), static_cast<std::streamsize>(n));
            size += n;
        }
        out << entry;
        size += std::strlen(entry);
    }
    out.close();
    ASSERT_TRUE(out.good()) << "writing " << path;
    ASSERT_EQ(fs::file_size(path), kLargeSize);
}

class LargeFile : public Program {};

TEST_F(LargeFile, ListsAFilePastFourGiB)
{
    const fs::path path = large_palette();
    if (path.empty() || !fs::exists(path)) {
        GTEST_SKIP() << "no large palette was made for this run (LargeFileSetup.Write)";
    }
    // qemu's user-mode emulator makes the program's system calls itself, with
    // its own 64-bit limits, and so hides those of a 32-bit target.
    if (!native() && !windows()) {
        GTEST_SKIP() << "under " << emulator() << ", which hides a 32-bit target's file limits";
    }
    fs::remove(cwd() / "tavolozza.txt");
    fs::create_symlink(path, cwd() / "tavolozza.txt");
    const Result r = run();
    expect_clean_exit(r);
    std::string expected;
    for (const auto& placed : kLargeEntries) {
        expected += std::string(placed.entry) + '\n';
    }
    EXPECT_EQ(r.out, as_written(expected));
}

}  // namespace
