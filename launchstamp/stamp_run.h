// The tool's steps in order: the command line, the program file, each value
// judged as the build judges it, the new resources, the output written
// whole. Returns the exit status; every refusal is one line on stderr.
#pragma once

int runStamp(int argc, char** argv);
