// The least a lister can do under the one-write-per-line rule: read(2) in
// chunks of 1 MiB, one write(2) per entry, nothing else. Linux only; it
// exists to be measured against.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

bool is_separator(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

int main()
{
    const int fd = open("tavolozza.txt", O_RDONLY);
    if (fd < 0) {
        return 0;
    }
    const std::size_t chunk = std::size_t{1} << 20;
    std::size_t capacity = chunk + 1;
    auto* buf = static_cast<char*>(std::malloc(capacity));
    std::size_t held = 0;  // the open entry, kept at the front of buf
    for (;;) {
        if (held + chunk + 1 > capacity) {
            capacity = 2 * (held + chunk + 1);
            buf = static_cast<char*>(std::realloc(buf, capacity));
            if (buf == nullptr) {
                return 0;
            }
        }
        const ssize_t n = read(fd, buf + held, chunk);
        const std::size_t size = held + (n > 0 ? static_cast<std::size_t>(n) : 0);
        std::size_t i = held;
        std::size_t start = 0;
        for (;;) {
            if (held == 0) {
                while (i < size && is_separator(static_cast<unsigned char>(buf[i]))) {
                    ++i;
                }
                start = i;
            }
            while (i < size && !is_separator(static_cast<unsigned char>(buf[i]))) {
                ++i;
            }
            if (i == size) {
                break;
            }
            buf[i] = '\n';
            if (write(1, buf + start, i - start + 1) < 0) {
                // lost, like any failed line
            }
            held = 0;
            ++i;
        }
        if (n <= 0) {
            if (i > start) {
                buf[i] = '\n';
                if (write(1, buf + start, i - start + 1) < 0) {
                }
            }
            return 0;
        }
        held = size - start;
        std::memmove(buf, buf + start, held);
    }
}
