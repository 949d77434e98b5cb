// The batch interpreter's reading of author-written text: any statement
// parses to a tree or to an error (never a crash or a hang), and any text
// expands, with arguments, for variables and delayed expansion, to a value.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_expansion.h"
#include "batch/batch_for_options.h"
#include "batch/batch_syntax.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzDrive();
  FuzzInput input(data, size);
  uint8_t choices = input.Byte();
  std::string options = input.Text('\n');
  std::string text = input.Rest();

  std::unique_ptr<weft_batch::Node> node;
  weft_batch::ParseError error;
  weft_batch::ParseStatement(text, (choices & 1) != 0, &node, &error);
  weft_batch::ForFileOptions read;
  std::string message;
  weft_batch::ReadForOptions(options, &read, &message);

  std::vector<std::string> args = {"C:\\t.bat", "\"a b\"", options};
  std::map<char, std::string> forVariables = {{'i', "x.jpg"}, {'f', options}};
  std::string problem;
  weft_batch::ExpansionScope scope;
  scope.inBatch = (choices & 2) != 0;
  scope.args = &args;
  scope.batchPath = "C:\\t.bat";
  scope.forVariables = &forVariables;
  scope.delayed = (choices & 4) != 0;
  scope.problem = &problem;
  weft_batch::ExpandText(text, scope, (choices & 8) != 0);
  std::string edited;
  weft_batch::EditValue(options, text, &edited);
  return 0;
}
