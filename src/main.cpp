#include <csignal>

#include "palette.hpp"

// The command line is accepted and ignored: the program has no options.
int main()
{
#ifdef SIGPIPE
    // A reader that has gone away must not end the program: the write fails
    // quietly instead, nothing more is written, and the file is still read
    // to its end.
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
    tavolozza::list_file("tavolozza.txt", 1);  // standard output
    return 0;
}
