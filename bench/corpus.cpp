// Writes a benchmark palette to standard output, the same bytes every time.
//   corpus short N   about N short entries with mixed separators
//   corpus bytes N   short entries up to N bytes in all
//   corpus huge N    one entry of N bytes between two short ones
//   corpus long N    N bytes of entries and separator runs of 4 KiB to 256 KiB each
//   corpus spaced L N  entries of L bytes, one space after each, about N bytes
//   corpus mixed L N   entries of L bytes between runs of 1 to 64 bytes of all
//                      six separators, about N bytes
//   corpus onebig N  1 MB of short entries, one entry of N bytes, 1 MB more
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fputs("usage: corpus short|bytes|huge|long|onebig N, corpus spaced|mixed L N\n",
                   stderr);
        return 2;
    }
    const std::string kind = argv[1];
    const unsigned long long n = std::strtoull(argv[argc - 1], nullptr, 10);
    static const char* const names[] = {"rosso", "verde",  "blu",     "#a0b1c2", "giallo",
                                        "nero",  "bianco", "#ffffff", "ocra",    "terra-di-siena"};
    static const char* const seps[] = {" ", "\n", "\t", "  ", "\r\n", " \n", "\v", "\f"};
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    const auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<unsigned>(state >> 33);
    };
    std::string out;
    const auto emit = [&out] {
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    };
    if (kind == "huge" || kind == "onebig") {
        // One entry of N bytes, between two short ones or 1 MB of them.
        std::string before = "prima\n";
        std::string after = "\nultima\n";
        if (kind == "onebig") {
            before.clear();
            for (int i = 0; before.size() < 1000000; ++i) {
                before += names[i % 10];
                before += seps[i % 8];
            }
            after = '\n' + before;
        }
        std::fwrite(before.data(), 1, before.size(), stdout);
        std::string block(1 << 20, 'x');
        for (unsigned long long left = n; left > 0;) {
            const auto k = left < block.size() ? left : block.size();
            std::fwrite(block.data(), 1, k, stdout);
            left -= k;
        }
        std::fwrite(after.data(), 1, after.size(), stdout);
        return 0;
    }
    if (kind == "spaced" || kind == "mixed") {
        // Entries of varied bytes, none of them white space; the mixed runs
        // take their bytes and lengths from the same sequence every time.
        static const char white[] = "\t\n\v\f\r ";
        const unsigned long long length = std::strtoull(argv[2], nullptr, 10);
        std::string entry(length, '!');
        for (unsigned long long i = 0; i < length; ++i) {
            entry[i] = static_cast<char>('!' + i % 94);
        }
        unsigned long long bytes = 0;
        do {
            out += entry;
            bytes += entry.size();
            const unsigned run = kind == "spaced" ? 1 : 1 + next() % 64;
            for (unsigned i = 0; i < run; ++i) {
                out += kind == "spaced" ? ' ' : white[next() % 6];
            }
            bytes += run;
            if (out.size() > (1 << 20)) {
                emit();
            }
        } while (bytes < n);
        emit();
        return 0;
    }
    if (kind == "long") {
        static const char seps_long[] = "\t\n\v\f\r ";
        std::string run;
        for (unsigned long long left = n, k = 0; left > 0; ++k) {
            const auto size = std::min<unsigned long long>(left, 4096 + next() % (252 << 10));
            run.clear();
            for (unsigned long long i = 0; i < size; ++i) {
                // Entries of varied bytes, runs of mixed white space.
                run += k % 2 == 0 ? static_cast<char>('!' + i % 94) : seps_long[i * 7 / 4096 % 6];
            }
            std::fwrite(run.data(), 1, run.size(), stdout);
            left -= size;
        }
        return 0;
    }
    unsigned long long entries = 0, bytes = 0;
    while (kind == "short" ? entries < n : bytes < n) {
        const char* name = names[next() % 10];
        const char* sep = seps[next() % 8];
        const std::size_t before = out.size();
        out += name;
        out += sep;
        bytes += out.size() - before;
        ++entries;
        if (out.size() > (1 << 20)) {
            emit();
        }
    }
    emit();
    return 0;
}
