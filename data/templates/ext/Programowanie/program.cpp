/*
 * Prints each command line argument on its own line, without the program name.
 */
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args)
        std::cout << arg << '\n';
    return 0;
}
