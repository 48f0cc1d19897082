#include <csignal>
#include <cstdio>
#include <iostream>

#include "palette.hpp"

// The command line is accepted and ignored: the program has no options.
int main()
{
#ifdef SIGPIPE
    // A reader that has gone away must not end the listing: the write fails
    // quietly instead, and the file is still read to its end.
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
    // Unbuffered, every line leaves in the one write that carries it. Should
    // this fail, the flush after each line still sends it.
    (void)std::setvbuf(stdout, nullptr, _IONBF, 0);
    tavolozza::list_file("tavolozza.txt", *std::cout.rdbuf());
    return 0;
}
