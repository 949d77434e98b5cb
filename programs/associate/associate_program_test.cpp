// associate as a user runs it: a drive C: with a few programs and the
// registry file in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/testing/test_support.h"
#include "shared/testing/full_output.h"
#include "shared/testing/usage_text.h"

namespace {

// The usage text from associate's usage.txt, which no arguments, /? and an unknown option all
// print.
const std::string kUsage = UsageText("associate");

class AssociateProgram : public ::testing::Test {
 protected:
  // Points WEFTREGISTRY at the drive's registry.txt in this process, so the runs and Reg use that
  // file; TearDown puts the old value back or removes it, so later tests do not see this drive.
  void SetUp() override {
    const char* old = getenv("WEFTREGISTRY");
    hadRegistry_ = old != nullptr;
    if (old) oldRegistry_ = old;
    setenv("WEFTREGISTRY", drive.Host("registry.txt").c_str(), 1);
    // With PATH holding only C:\BIN, associate searches drive C for a bare program name, so
    // "notepad" is stored as C:\WINDOWS\notepad.exe; the blank in "My Tool.exe" needs quoting in
    // commands.
    drive.Write("WINDOWS/notepad.exe", "");
    drive.Write("Tools/My Tool.exe", "");
  }
  void TearDown() override {
    if (hadRegistry_) {
      setenv("WEFTREGISTRY", oldRegistry_.c_str(), 1);
    } else {
      unsetenv("WEFTREGISTRY");
    }
  }
  RunResult Run(const std::vector<std::string>& args) {
    RunOptions options;
    options.cwd = drive.Host();
    options.env["PATH"] = "C:\\BIN";
    options.unset = {"SystemRoot", "windir"};
    return RunProgram(std::string(WEFT_BIN_DIR) + "/associate", args, options);
  }
  // Reads value `name` of HKEY_CLASSES_ROOT\path, with "(no key)" or "(no value)" standing in for
  // what is missing, so every outcome compares as a string.
  static std::string Reg(const std::string& path, const char* name = "") {
    RegistryKey key;
    if (!OpenRegistryKey(RegistryRootKey(RegistryRoot::kClassesRoot), path.c_str(), &key)) return "(no key)";
    std::string data;
    return QueryRegistryValue(key, name, &data) ? data : "(no value)";
  }

  TempDrive drive;
  bool hadRegistry_ = false;
  std::string oldRegistry_;
};

TEST_F(AssociateProgram, UsageAndMissingCommand) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  } cases[] = {
      {{}, 0, kUsage},
      {{"/?"}, 0, kUsage},
      {{"-z", ".htm"}, 0, kUsage},
      {{"/Q"}, 1, "Error:  Missing parameter on command line.\n"},
      {{"/q", "/P"}, 1, "Error:  Missing parameter on command line.\n"},
  };
  for (const Case& c : cases) {
    RunResult result = Run(c.args);
    EXPECT_EQ(c.out, result.out);
    EXPECT_EQ("", result.err);
    EXPECT_EQ(c.exitCode, result.exitCode);
  }
  // None of these runs may create the registry file.
  EXPECT_FALSE(drive.Exists("registry.txt"));
}

TEST_F(AssociateProgram, RegistersANewFileType) {
  // The description is split over two words, as a shell passes it; associate reads its command
  // line whole, so "XYZ Document" comes back together.
  RunResult result = Run({".xyz(XYZ", "Document)", "Open=notepad.exe", "%1"});
  EXPECT_EQ(".xyz (XYZ Document):  Open = C:\\WINDOWS\\notepad.exe %1\n", result.out);
  EXPECT_EQ(0, result.exitCode);
  // The class name is the extension without its dot plus "file": .xyz gives xyzfile.
  EXPECT_EQ("xyzfile", Reg(".xyz"));
  EXPECT_EQ("XYZ Document", Reg("xyzfile"));
  EXPECT_EQ("C:\\WINDOWS\\notepad.exe %1", Reg("xyzfile\\shell\\Open\\command"));
  std::string file = drive.Read("registry.txt");
  // In registry.txt each backslash of a value is written doubled.
  EXPECT_NE(std::string::npos, file.find("[HKEY_CLASSES_ROOT\\xyzfile\\shell\\Open\\command]\n"
                                         "=C:\\\\WINDOWS\\\\notepad.exe %1\n"));
  // Nothing but registry.txt is left beside the drive's programs.
  EXPECT_EQ((std::vector<std::string>{"Tools/My Tool.exe", "WINDOWS/notepad.exe", "registry.txt"}), drive.Files());

  result = Run({".xyz"});
  EXPECT_EQ("Extension \".xyz\" is registered as file type \"XYZ Document\" (xyzfile).\n", result.out);
  EXPECT_EQ(0, result.exitCode);
  result = Run({"/L", "xyzfile"});
  EXPECT_EQ(std::string(79, '=') + "\nClass Name:           xyzfile\nDescription of Type:  XYZ Document\n" +
                std::string(79, '-') + "\nAction Key:   Open\nCommand:      C:\\WINDOWS\\notepad.exe %1\n",
            result.out);
  // An empty value after "=" deletes the class key.
  result = Run({"/v", "xyzfile="});
  EXPECT_EQ("xyzfile=\nxyzfile:  Deleted.\n", result.out);
  EXPECT_EQ("(no key)", Reg("xyzfile"));
}

// associate reads its command line whole: from a batch file it gets the
// line as written there, and from a Linux shell each argument as one word
// with its own quotes, so quoted names with blanks and '&' come through.
TEST_F(AssociateProgram, CommandLinesFromABatchFileAndFromTheShell) {
  // In the batch file "%%1" reaches associate as %1, and quotes keep the blanks and '&' of the
  // action and program names.
  drive.Write("reg.bat", "@associate /Q .qq(QQ Files) \"&Edit this\"=\"C:\\Tools\\My Tool.exe\" \"%%1\"\n");
  RunOptions options;
  options.cwd = drive.Host();
  options.env["PATH"] = "C:\\BIN";
  options.unset = {"SystemRoot", "windir", "COMSPEC"};
  RunResult result = RunProgram(std::string(WEFT_BIN_DIR) + "/weftcmd", {"reg.bat"}, options);
  EXPECT_EQ("", result.out + result.err);
  EXPECT_EQ(0, result.exitCode);
  const char kCommand[] = "\"C:\\Tools\\My Tool.exe\" \"%1\"";
  // The action's key name has the '&' dropped and the blank made '_', while its default value
  // keeps "&Edit this" as typed.
  EXPECT_EQ(kCommand, Reg("qqfile\\shell\\Edit_this\\command"));
  EXPECT_EQ("&Edit this", Reg("qqfile\\shell\\Edit_this"));
  EXPECT_EQ("QQ Files", Reg("qqfile"));

  // Deletes the class so that the second registration starts from nothing.
  Run({"/Q", "qqfile="});
  // Here the shell passes the quotes along, yet the stored description is QQ Files without them.
  result = Run({"/Q", ".qq(\"QQ Files\")", "\"&Edit this\"=\"C:\\Tools\\My Tool.exe\"", "\"%1\""});
  EXPECT_EQ(0, result.exitCode) << result.out;
  EXPECT_EQ(kCommand, Reg("qqfile\\shell\\Edit_this\\command"));
  EXPECT_EQ("QQ Files", Reg("qqfile"));
}

TEST_F(AssociateProgram, PrintOnlyChangesNothing) {
  RunResult result = Run({"/P", ".abc=txtfile"});
  // /P prints the change in registry form, then the usual result line.
  EXPECT_EQ("\\HKEY_CLASSES_ROOT\\.abc = \"txtfile\"\n.abc = txtfile\n", result.out);
  EXPECT_EQ(0, result.exitCode);
  // A new file type needs a class key that /P never creates, so it fails with exit code 1.
  result = Run({"/P", ".abc(ABC)", "Open=notepad"});
  EXPECT_EQ(".abc:  Can't access registry.\n", result.out);
  EXPECT_EQ(1, result.exitCode);
  EXPECT_FALSE(drive.Exists("registry.txt"));
}

// What a query shows or /P prints is the result: a full disk is an error.
TEST_F(AssociateProgram, FullDiskIsAnError) {
  // A query, a listing and a /P print each write their result to standard output; when that write
  // fails the run exits 1.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{".txt"}, {"/L", ".txt"}, {"/P", ".abc=txtfile"}}) {
    RunOptions options;
    options.cwd = drive.Host();
    options.env["PATH"] = "C:\\BIN";
    options.unset = {"SystemRoot", "windir"};
    RunResult result = RunProgramToFullDisk(std::string(WEFT_BIN_DIR) + "/associate", args, options);
    EXPECT_EQ("Error:  Can't write to output file.\n", result.err) << args.back();
    EXPECT_EQ(1, result.exitCode) << args.back();
  }
  EXPECT_FALSE(drive.Exists("registry.txt"));
}

TEST_F(AssociateProgram, FailuresExitWithOne) {
  RunResult result = Run({".xyz(X)", "Open=nothere", "%1"});
  EXPECT_EQ("Searching for \"nothere.exe\" on drive C...\n"
            "Error:  The specified executable command does not exist.\nThe association was not made.\n",
            result.out);
  EXPECT_EQ(1, result.exitCode);
  // Setting a class name on txtfile, which is not an extension, fails with exit code 1.
  result = Run({"txtfile=x"});
  EXPECT_EQ("Error:  Can't assign a class name.\n", result.out);
  EXPECT_EQ(1, result.exitCode);
  EXPECT_FALSE(drive.Exists("registry.txt"));
}

TEST_F(AssociateProgram, CommandFile) {
  // Lines beginning with ';' are comments and lines beginning with a blank or tab are skipped;
  // CRLF ends are accepted and the last line needs no newline.
  drive.Write("cmds.txt",
              "; file types of the site\r\n"
              ".xyz(XYZ Document) Open=\"C:\\Tools\\My Tool.exe\" \"%1\"\r\n"
              " .skipped=txtfile\n"
              "\t.tabbed=txtfile\n"
              "\n"
              ".xyz Open:ddemsg=[open(\"%1\")]\n"
              ".bad Open=notepad\n"
              ".abc=.xyz\n"
              ".long=" + std::string(300, 'y') + "\n"
              ".xyz:ICON=notepad,1");
  RunResult result = Run({"/F", "C:\\CMDS.TXT"});
  // A failing line prints its error and the next line is still done; one failure is enough for
  // exit code 1.
  EXPECT_EQ(".xyz (XYZ Document):  Open = \"C:\\Tools\\My Tool.exe\" \"%1\"\n"
            ".xyz (XYZ Document):  Open = [open(\"%1\")]\n"
            "Error:  The filetype was not specified for a new file type.\n"
            ".abc = xyzfile\n"
            "Error:  The command is longer than 255 characters.\n"
            ".xyz (XYZ Document):  Icon = C:\\WINDOWS\\notepad.exe,1\n",
            result.out);
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ("\"C:\\Tools\\My Tool.exe\" \"%1\"", Reg("xyzfile\\shell\\open\\command"));
  EXPECT_EQ("[open(\"%1\")]", Reg("xyzfile\\shell\\open\\ddeexec"));
  EXPECT_EQ("(no key)", Reg(".skipped"));
  EXPECT_EQ("(no key)", Reg(".tabbed"));
  EXPECT_EQ("xyzfile", Reg(".abc"));
  EXPECT_EQ("(no key)", Reg(".long"));  // refused, never cut

  // /Q leaves out the result lines but not the errors; the relative name is found in the working
  // folder C:\.
  result = Run({"/Q", "/F", "cmds.txt"});
  EXPECT_EQ("Error:  The filetype was not specified for a new file type.\n"
            "Error:  The command is longer than 255 characters.\n",
            result.out);
  EXPECT_EQ(1, result.exitCode);

  // .def=.abc takes .abc's class, xyzfile, and the commented-out bad line keeps the exit code at
  // 0.
  drive.Write("good.txt", ".def=.abc\n;.bad Open=notepad\n");
  result = Run({"/F", "good.txt"});
  EXPECT_EQ(".def = xyzfile\n", result.out);
  EXPECT_EQ(0, result.exitCode);

  result = Run({"/F", "C:\\missing.txt"});
  EXPECT_EQ("Error:  Can't open file \"C:\\missing.txt\".\n", result.out);
  EXPECT_EQ(1, result.exitCode);
}

}  // namespace

namespace {

// A command the buffers cannot hold whole is refused with exit code 1 and
// the registry is not touched: never a cut command stored as if it were the
// one given.
TEST_F(AssociateProgram, LongCommandsAreRefused) {
  // The limit is 255 characters after the program name is expanded: "C:\WINDOWS\notepad.exe " is
  // 23 characters, so 233 more make 256 and are refused, as is the icon "C:\WINDOWS\notepad.exe,"
  // with 233 digits.
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{".qqq(Text)", "Open=notepad", std::string(300, 'p')},
       "Error:  The command is longer than 255 characters.\n"},
      {{".qqq(T)", "Open=notepad", std::string(233, 'p')},
       "Error:  The command is longer than 255 characters.\nThe association was not made.\n"},
      {{".qqq(T):ICON=notepad," + std::string(233, '1')},
       "Error:  The icon is longer than 255 characters.\nNo associations were made.\n"},
  };
  for (const Case& c : cases) {
    RunResult result = Run(c.args);
    EXPECT_EQ(1, result.exitCode) << c.error;
    EXPECT_EQ(c.error, result.out);
    EXPECT_EQ("(no key)", Reg(".qqq")) << c.error;
  }
  // One that fits is stored whole.
  RunResult result = Run({".qqq(Text)", "Open=notepad", std::string(200, 'p')});
  EXPECT_EQ(0, result.exitCode);
  EXPECT_EQ("C:\\WINDOWS\\notepad.exe " + std::string(200, 'p'), Reg("qqqfile\\shell\\open\\command"));
}

}  // namespace
