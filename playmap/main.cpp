/*
 * Hands the arguments, without the program's name, to `runPlaymap` and returns its status.
 */
#include <iostream>

#include "playmap/Command.h"

int main(int argc, char** argv) { return campaign::runPlaymap({argv + 1, argv + argc}, std::cout, std::cerr); }
