// What the programs' command lines share: the request for a program's usage
// text, and a host path written where options begin with '/'.
#pragma once

#include <initializer_list>
#include <string>

// True when the first argument is "--help": the program then prints its
// usage text on standard output and ends with 0, doing nothing else.
bool IsHelpRequest(int argc, char** argv);

// Prints a usage text on standard output: the banner line of the program's
// version block and an empty line, then each of `lines` followed by a new
// line. Returns 0, the exit code after a usage text.
int PrintUsage(std::initializer_list<const char*> lines);

// True when the argument begins with '/' and names an existing file or
// folder of the host ("/home/ann/photos"). A program that would take it for
// an option (or for the sign of its help) refuses the run instead, with
// HostPathRefusal.
bool IsHostPathArgument(const char* argument);
// The first such argument, for a program that takes every argument that
// begins with '/' for an option; null when there is none.
const char* FindHostPathArgument(int argc, char** argv);

// For a program that takes every argument that begins with '/' for an
// option: when one is a host path, prints its HostPathRefusal on standard
// error and returns true; the program then ends as after a bad command line.
bool RefusedHostPath(int argc, char** argv);

// The message that refuses a host path argument: its "Error:  " line, then
// the path in drive form to write instead ("C:/home/ann/photos"), or that
// no drive holds it. Every line ends in a new line.
std::string HostPathRefusal(const char* argument);
