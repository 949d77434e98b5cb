// The response folders: which process each belongs to.
#include "programs/localweb/response_files.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/process.h"

namespace {

TEST(ResponseFolders, NamesTellTheirServer) {
  EXPECT_EQ(ResponseFolderPrefix(), "CGI" + std::to_string(CurrentProcessId()) + "-");
  // The cases take each rule of the form apart. A missing or non-digit number, a lowercase prefix,
  // a drawn part of five or seven characters or with a '-' in it, ten digits, a leading letter and
  // the empty name all give 0.
  struct Case {
    const char* name;
    int owner;  // 0: not a response folder's name
  } cases[] = {
      {"CGI1234-a0Zb9Q", 1234},   {"CGI7-ZZZZZZ", 7},         {"CGIa0Zb9Q", 0},
      {"CGI-a0Zb9Q", 0},          {"CGI12x-a0Zb9Q", 0},       {"cgi1234-a0Zb9Q", 0},
      {"CGI1234-a0Zb9", 0},       {"CGI1234-a0Zb9Q7", 0},     {"CGI1234-a0Zb-Q", 0},
      {"CGI1234-00AF.tmp", 0},    {"CGI1234567890-a0Zb9Q", 0}, {"XCGI1234-a0Zb9Q", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ResponseFolderOwner(c.name), c.owner) << c.name;
}

}  // namespace
