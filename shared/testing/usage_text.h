// The usage text of a program, said once for all its tests: the file
// "usage.txt" in the program's folder, which the table test over every
// program (programs/command_line_test.cpp) holds against "/?" and "--help".
#pragma once

#include <string>

#include "platform/testing/test_support.h"

inline std::string UsageText(const std::string& program) {
  return ReadHostFile(std::string(WEFT_SOURCE_DIR) + "/programs/" + program + "/usage.txt");
}
