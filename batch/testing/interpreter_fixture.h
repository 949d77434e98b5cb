// The test fixture of the command interpreter: batch files run through
// RunCommandLine in a folder C:\w of a temporary drive, with their standard
// input, output and error output redirected to files.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/process.h"
#include "platform/testing/test_support.h"

struct Outcome {
  std::string out;
  std::string err;
  int code = 0;
};

using Files = std::vector<std::pair<std::string, std::string>>;

// A drive with PATH=C:\bin and "show", a script that prints its arguments
// one a line in brackets; the batch files run in C:\w.
class BatchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Keep("PATH", "C:\\bin");
    Keep("COMSPEC", nullptr);
    drive_.Write("bin/show", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done\n");
    chmod(drive_.Host("bin/show").c_str(), 0755);
    drive_.MakeDir("w");
  }
  void Keep(const std::string& name, const char* value) { environment_.Set(name, value); }
  // Runs the batch file C:\t.bat with `args` (as written on its command line).
  Outcome Run(const std::string& batch, const std::string& input = "",
              const std::vector<std::string>& environment = {}, const std::string& args = "") {
    drive_.Write("t.bat", batch);
    drive_.Write("in.txt", input);
    ProcessOptions options;
    options.workingDir = "C:\\w";
    options.environment = environment;
    Outcome outcome;
    std::string line = "C:\\t.bat " + args + " <C:\\in.txt >C:\\out.txt 2>C:\\err.txt";
    outcome.code = RunCommandLine(line.c_str(), options);
    outcome.out = drive_.Read("out.txt");
    outcome.err = drive_.Read("err.txt");
    return outcome;
  }
  // Everything below C:\w: files with their contents, folders as "name/".
  Files Tree(const std::string& relative = "") {
    Files entries;
    std::string base = drive_.Host("w") + "/";
    DIR* dir = opendir((base + relative).c_str());
    while (dirent* entry = dir ? readdir(dir) : nullptr) {
      std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      std::string path = relative.empty() ? name : relative + "/" + name;
      struct stat st;
      lstat((base + path).c_str(), &st);
      if (!S_ISDIR(st.st_mode)) {
        entries.push_back({path, drive_.Read("w/" + path)});
        continue;
      }
      entries.push_back({path + "/", ""});
      Files below = Tree(path);
      entries.insert(entries.end(), below.begin(), below.end());
    }
    if (dir) closedir(dir);
    std::sort(entries.begin(), entries.end());
    return entries;
  }
  TempDrive drive_;
  ScopedEnvironment environment_;  // put back before the drive goes
};
