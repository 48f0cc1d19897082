#include <csignal>

#include "palette.hpp"

// The command line is accepted and ignored: the program has no options.
int main()
{
    // A reader that has gone away, or an output file that has reached the
    // size its limit allows (ulimit -f), must not end the program: the write
    // fails quietly instead (EPIPE, EFBIG), nothing more is written, and the
    // file is still read to its end.
#ifdef SIGPIPE
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    (void)std::signal(SIGXFSZ, SIG_IGN);
#endif
    tavolozza::list_file("tavolozza.txt", 1);  // standard output
    return 0;
}
