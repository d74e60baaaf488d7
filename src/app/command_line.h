#pragma once
namespace sf {
// The steelfall command line; returns the exit status (2 for a wrong flag or command).
int runCommandLine(int argc, char** argv);
}  // namespace sf
