// A stand-in for a solver in the tests: it prints its arguments on standard
// output, one line on standard error and one more on standard output (each
// flushed at once), then ends with exit status 3. When its working directory
// holds a file "stand-in.wait" it then waits (up to a minute) for the test to
// kill it.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

int main(int argc, char** argv)
{
    std::printf("stand-in solver");
    for (int i = 1; i < argc; ++i)
        std::printf(" %s", argv[i]);
    std::printf("\n");
    std::fflush(stdout);
    std::fprintf(stderr, "stand-in solver stops on purpose\n");
    std::fflush(stderr);
    std::printf("stand-in solver writes no results\n");
    std::fflush(stdout);
    if (std::ifstream("stand-in.wait"))
        for (int i = 0; i < 1200; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 3;
}
