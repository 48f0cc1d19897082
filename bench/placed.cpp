// Reads tavolozza.txt to its end in 1 MiB reads, each landing the number of
// bytes given (0 to 4095) past a page boundary, and does nothing else: on a
// host whose kernel copies slowly into a destination a short way out of step
// with the page cache, 16 takes several times as long as 0. Linux only; it
// exists to be measured.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    const std::size_t chunk = std::size_t{1} << 20;
    const std::size_t page = 4096;
    const std::size_t offset = argc > 1 ? std::strtoul(argv[1], nullptr, 10) % page : 0;
    auto* buf = static_cast<char*>(std::aligned_alloc(page, chunk + page));
    const int fd = open("tavolozza.txt", O_RDONLY);
    if (buf == nullptr || fd < 0) {
        return 1;
    }
    while (read(fd, buf + offset, chunk) > 0) {
    }
    close(fd);
    std::free(buf);
    return 0;
}
