// Entry point; the command line lives in app/command_line.cpp.
#include "app/command_line.h"

int main(int argc, char** argv) { return sf::runCommandLine(argc, argv); }
