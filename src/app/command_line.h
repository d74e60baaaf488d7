#pragma once
#include <string>
#include <vector>
namespace sf {
// The steelfall command line; returns the exit status (2 for a wrong flag or command).
int runCommandLine(int argc, char** argv);
// Parses the words after the program's name as runCommandLine does, running nothing; the usage
// error it would print, or empty when they are well formed.
std::string checkCommandLine(const std::vector<std::string>& args);

}  // namespace sf
