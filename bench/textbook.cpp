// The lister as a textbook writes it, for comparison.
#include <fstream>
#include <iostream>
#include <string>

int main()
{
    std::ifstream in("tavolozza.txt");
    std::string entry;
    while (in >> entry) {
        std::cout << entry << std::endl;
    }
}
