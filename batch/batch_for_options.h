// The options of "for /f" ("eol=; skip=1 tokens=1,3* delims=, usebackq"),
// read when the statement is parsed, so that an option weftcmd does not know
// stops the batch file before anything of it runs.
#pragma once

#include <string>
#include <vector>

namespace weft_batch {

struct ForFileOptions {
  char eol = ';';               // a line starting with it is passed over; 0: none
  int skip = 0;                 // lines passed over at the start
  std::string delims = " \t";   // the characters between tokens
  std::vector<int> tokens = {1};  // the token numbers taken, ascending, from 1
  bool rest = false;            // '*': the rest of the line after the last token
  bool useBackQuote = false;    // usebackq
};

// Reads the options as written inside their quotes. False with the Windows
// interpreter's message when one is not right.
bool ReadForOptions(const std::string& text, ForFileOptions* options, std::string* error);

}  // namespace weft_batch
