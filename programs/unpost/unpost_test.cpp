// unpost as a user runs it: message files in a folder mapped as drive C:,
// the command line, key answers on standard input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/testing/test_support.h"
#include "shared/testing/full_output.h"
#include "shared/testing/usage_text.h"

namespace {

using Files = std::vector<std::string>;

// --- Encoders for the fixtures ------------------------------------------------

std::string AllBytes() {
  // Every byte value twice: 512 bytes, the size the yEnc test names.
  std::string bytes;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  }
  return bytes;
}

// Standard base64 with '=' padding and a newline after every 76 characters (19 groups). For 512
// bytes that is 171 groups, the last holding 2 bytes and one '='. The 684 characters fill exactly
// 9 lines, so no partial line is left.
std::string Base64(const std::string& data) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t column = 0;
  for (size_t i = 0; i < data.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(data[i]) << 16;
    if (i + 1 < data.size()) v |= static_cast<unsigned char>(data[i + 1]) << 8;
    if (i + 2 < data.size()) v |= static_cast<unsigned char>(data[i + 2]);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    // A group short of its second or third byte is padded with '='.
    out += i + 1 < data.size() ? kAlphabet[v >> 6 & 63] : '=';
    out += i + 2 < data.size() ? kAlphabet[v & 63] : '=';
    if ((column += 4) == 76) out += "\n", column = 0;
  }
  // A partial last line still gets its newline.
  if (column) out += "\n";
  return out;
}

// Zero maps to '`' rather than a blank; any other value v maps to the character v + 32, so '#'
// declares 3 bytes and '!' one.
char UuChar(int value) { return value ? static_cast<char>(value + 32) : '`'; }

// The data lines of a uu block (45 bytes a line, then the "`" line).
std::string Uuencode(const std::string& data) {
  std::string out;
  // A full line is 1 length character, 15 groups of 4 and a newline: 62 characters. 512 bytes give
  // 11 such lines, a 26-character line for the last 17 bytes and the "`" line, 710 characters in
  // all.
  for (size_t at = 0; at < data.size(); at += 45) {
    std::string chunk = data.substr(at, 45);
    out += UuChar(static_cast<int>(chunk.size()));
    for (size_t i = 0; i < chunk.size(); i += 3) {
      int b[3] = {0, 0, 0};
      // The missing bytes of a short last group count as zeros.
      for (int k = 0; k < 3 && i + k < chunk.size(); ++k) b[k] = static_cast<unsigned char>(chunk[i + k]);
      out += UuChar(b[0] >> 2);
      out += UuChar((b[0] & 3) << 4 | b[1] >> 4);
      out += UuChar((b[1] & 15) << 2 | b[2] >> 6);
      out += UuChar(b[2] & 63);
    }
    out += "\n";
  }
  // The zero-length line closes the data; UuMessage adds the "end" line.
  return out + "`\n";
}

// yEnc data lines of `lineLength` characters (an escape may run one over).
std::string YencLines(const std::string& data, size_t lineLength) {
  std::string out;
  size_t column = 0;
  for (char byte : data) {
    // yEnc adds 42 to each byte, wrapping at 256.
    unsigned char c = static_cast<unsigned char>(byte + 42);
    // NUL, LF, CR and '=' are escaped: an '=' is written, then the value plus 64; the escape
    // character counts toward the column.
    if (c == 0 || c == '\n' || c == '\r' || c == '=') {
      out += '=';
      c = static_cast<unsigned char>(c + 64);
      ++column;
    }
    out += static_cast<char>(c);
    // The line breaks when the column reaches lineLength, so an escape at the last column gives
    // lineLength + 1 characters, the one over that the decoder allows.
    if (++column >= lineLength) out += "\n", column = 0;
  }
  if (column) out += "\n";
  return out;
}

// --- The message fixtures -------------------------------------------------------

const std::string kPhoto = AllBytes();

// A two-part message with a preamble and an epilogue: a text part, then a base64 part named
// `name`. The blank line after the data is where the decoder stops.
std::string PhotoMessage(const std::string& name = "PHOTO.JPG") {
  return "From: ann@example.com\n"
         "Subject: photo\n"
         "MIME-Version: 1.0\n"
         "Content-Type: multipart/mixed; boundary=\"XX\"\n"
         "\n"
         "Preamble\n"
         "--XX\n"
         "Content-Type: text/plain\n"
         "\n"
         "Hello\n"
         "--XX\n"
         "Content-Type: image/jpeg; name=\"" + name + "\"\n"
         "Content-Transfer-Encoding: base64\n"
         "\n" + Base64(kPhoto) +
         "\n"
         "--XX--\n"
         "Epilogue\n";
}

// The text output of PhotoMessage without switches. Boundaries become numbered separators, the
// base64 part's heading is left out and its marker sits between blank lines. The upper-case
// PHOTO.JPG is saved as photo.jpg, while the mixed-case Photo.JPG in the carriage-return test
// keeps its case.
const char kPhotoText[] =
    "From: ann@example.com\n"
    "Subject: photo\n"
    "MIME-Version: 1.0\n"
    "Content-Type: multipart/mixed; boundary=\"XX\"\n"
    "\n"
    "Preamble\n"
    "=============================== Part 1 ===============================\n"
    "Content-Type: text/plain\n"
    "\n"
    "Hello\n"
    "=============================== Part 2 ===============================\n"
    "\n"
    "[[ photo.jpg ]]\n"
    "\n"
    "============================== Epilogue ==============================\n"
    "\n"
    "Epilogue\n";

std::string UuMessage(const std::string& name, const std::string& lines) {
  // The uu block is surrounded by text so that the tests can check what stays around the marker.
  return "Subject: uu\n\nBefore\nbegin 644 " + name + "\n" + lines + "end\nAfter\n";
}

std::string YencMessage(const std::string& begin, const std::string& lines, const std::string& end) {
  return "Subject: yenc\n\nBefore\n" + begin + "\n" + lines + end + "\nAfter\n";
}

// The string is 32 bytes long, the size the size=32 fields of the yEnc tests expect.
const std::string kYencData = "yEnc test data, 33 bytes long...";  // 32 bytes

class UnpostTest : public ::testing::Test {
 protected:
  // Runs the built program in the test drive with `args`, feeding `input` as the key answers on
  // standard input.
  RunResult Run(const std::vector<std::string>& args, const std::string& input = "") {
    RunOptions options;
    options.input = input;
    return RunProgram(std::string(WEFT_BIN_DIR) + "/unpost", args, options);
  }
  // Exit code, standard output and standard error must all match exactly.
  void ExpectRun(const RunResult& result, int exitCode, const std::string& out,
                 const std::string& err = "") {
    EXPECT_EQ(result.exitCode, exitCode);
    EXPECT_EQ(result.out, out);
    EXPECT_EQ(result.err, err);
  }
  TempDrive drive;
};

// --- Command line ----------------------------------------------------------------

const std::string kUsage = UsageText("unpost");

TEST_F(UnpostTest, UsageWithoutArgumentsOrWithAHelpLetter) {
  // Help is asked for by a help letter anywhere among the words, even after a file name or before
  // an invalid switch, and nothing is decoded.
  drive.Write("m.msg", PhotoMessage());
  ExpectRun(Run({}), 0, kUsage);
  ExpectRun(Run({"m.msg", "/h"}), 0, kUsage);
  ExpectRun(Run({"/?", "/x", "m.msg"}), 0, kUsage);
  EXPECT_EQ(drive.Files(), Files{"m.msg"});
}

TEST_F(UnpostTest, InvalidSwitchEndsTheRunBeforeAnyFile) {
  drive.Write("m.msg", PhotoMessage());
  // A bad letter is reported even after a valid one in the same switch, and nothing is written. An
  // unmatched quote is refused by the command-line parser.
  ExpectRun(Run({"m.msg", "/dx"}), 1, "", "Invalid switch - /x\n");
  ExpectRun(Run({"/?X"}), 1, "", "Invalid switch - /X\n");
  ExpectRun(Run({"\"open"}), 1, "", "Unmatched \"\n");
  EXPECT_EQ(drive.Files(), Files{"m.msg"});
}

// Arguments that are all switches skip the usage text and decode nothing.
TEST_F(UnpostTest, OnlySwitchesProcessNothing) { ExpectRun(Run({"/Y", "/N:x.bin"}), 0, ""); }

TEST_F(UnpostTest, MissingFileEndsTheRun) {
  drive.Write("b.msg", PhotoMessage());
  // Status 3 stops the run, so b.msg is never decoded; a wildcard that matches nothing stays as a
  // literal name.
  ExpectRun(Run({"none.msg", "b.msg"}), 3, "", "File not found - none.msg\n");
  ExpectRun(Run({"*.eml"}), 3, "", "File not found - *.eml\n");
  EXPECT_EQ(drive.Files(), Files{"b.msg"});
}

// --- base64 ---------------------------------------------------------------------

TEST_F(UnpostTest, SavesABase64PartAndTheText) {
  drive.Write("m.msg", PhotoMessage());
  // The text output is named after the first attachment, and the result line lists it first.
  ExpectRun(Run({"m.msg"}), 0, "m.msg ==> photo.txt, photo.jpg [base64]\n");
  EXPECT_EQ(drive.Files(), (Files{"m.msg", "photo.jpg", "photo.txt"}));
  EXPECT_EQ(drive.Read("photo.jpg"), kPhoto);
  EXPECT_EQ(drive.Read("photo.txt"), kPhotoText);
}

TEST_F(UnpostTest, CarriageReturnsAreRemoved) {
  std::string message = PhotoMessage("Photo.JPG");
  std::string crlf;
  // Each LF becomes CR LF; the saved data must come out the same, since carriage returns are
  // removed before parsing.
  for (char c : message) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  drive.Write("m.msg", crlf);
  ExpectRun(Run({"m.msg"}), 0, "m.msg ==> Photo.txt, Photo.JPG [base64]\n");
  EXPECT_EQ(drive.Read("Photo.JPG"), kPhoto);
}

TEST_F(UnpostTest, HeadersAndMimeFormInTheText) {
  drive.Write("m.msg", PhotoMessage());
  // With /A the base64 part's heading stays in the text, written just before the blank line and
  // its marker.
  ExpectRun(Run({"/A", "m.msg"}), 0, "m.msg ==> photo.txt, photo.jpg [base64]\n");
  std::string headers = std::string(kPhotoText);
  headers.replace(headers.find("\n[[ photo.jpg"), 1,
                  "Content-Type: image/jpeg; name=\"PHOTO.JPG\"\nContent-Transfer-Encoding: base64\n\n");
  EXPECT_EQ(drive.Read("photo.txt"), headers);

  // /Y answers the overwrite questions for the files of the first run. In MIME form the text is
  // the original message with only the encoded data replaced by its marker line.
  ExpectRun(Run({"/MY", "m.msg"}), 0, "m.msg ==> photo.txt, photo.jpg [base64]\n");
  // The MIME form is the message with the encoded data replaced.
  std::string mimeForm = PhotoMessage();
  mimeForm.replace(mimeForm.find(Base64(kPhoto)), Base64(kPhoto).size(), "[[ photo.jpg ]]\n");
  EXPECT_EQ(drive.Read("photo.txt"), mimeForm);
}

TEST_F(UnpostTest, DebugLinesForEachPart) {
  drive.Write("m.msg", "Content-Type: application/octet-stream; name=a.bin\n"
                       "Content-Transfer-Encoding: base64\n\nQUJD\n");
  // /g prints the four header lines for the one part before the result line.
  ExpectRun(Run({"/g", "m.msg"}), 0,
            "***** Content Type:               application/octet-stream\n"
            "***** Boundary String:            (none)\n"
            "***** Content Transfer Encoding:  base64\n"
            "***** File Name:                  a.bin\n"
            "m.msg ==> a.txt, a.bin [base64]\n");
  EXPECT_EQ(drive.Read("a.bin"), "ABC");
  // The part's heading is not kept, so the text holds only the marker.
  EXPECT_EQ(drive.Read("a.txt"), "\n[[ a.bin ]]\n\n");
}

const char kUnnamed[] =
    "Content-Type: application/octet-stream\n"
    "Content-Transfer-Encoding: base64\n"
    "\n"
    "QUJD\n";

TEST_F(UnpostTest, UnnamedBase64NeedsADefaultName) {
  drive.Write("m.msg", kUnnamed);
  // With no name and no default name nothing is saved: status 1, and the temporary output leaves
  // no file.
  ExpectRun(Run({"m.msg"}), 1, "m.msg ==! no binary attachments were saved\n");
  EXPECT_EQ(drive.Files(), Files{"m.msg"});

  ExpectRun(Run({"/N:part.bin", "m.msg"}), 0, "m.msg ==> part.txt, part.bin [base64]\n");
  EXPECT_EQ(drive.Read("part.bin"), "ABC");
  // The default name is accepted with or without a colon, and it is made unique even with /Y, so
  // the second run gives part02.
  ExpectRun(Run({"/Y", "/Npart.bin", "m.msg"}), 0, "m.msg ==> part02.txt, part02.bin [base64]\n");
  EXPECT_EQ(drive.Read("part02.bin"), "ABC");
}

TEST_F(UnpostTest, DamagedBase64) {
  drive.Write("m.msg", "Content-Type: application/octet-stream; name=a.bin\n"
                       "Content-Transfer-Encoding: base64\n\nQUJDQUJD\nQU!D\nQUJD\n");
  // The "!" makes the second line bad: status 2, and neither the attachment nor the text is kept.
  ExpectRun(Run({"m.msg"}), 2, "m.msg ==! decode error or disk write error\n");
  EXPECT_EQ(drive.Files(), Files{"m.msg"});
  // /K keeps the attachment but not the text, so only the listing line follows.
  ExpectRun(Run({"/K", "m.msg"}), 2,
            "m.msg ==! decode error or disk write error\n"
            "m.msg ==> a.bin [base64]\n");
  // The third line is missing because decoding stops at the bad line.
  EXPECT_EQ(drive.Read("a.bin"), "ABCABCA@\x03");
  // /I forgives the damage; /Y overwrites the a.bin left by the /K run.
  ExpectRun(Run({"/IY", "m.msg"}), 0, "m.msg ==> a.txt, a.bin [base64]\n");
}

// --- uuencode -------------------------------------------------------------------

TEST_F(UnpostTest, SavesAUuencodedBlock) {
  drive.Write("m.msg", UuMessage("Data.Bin", Uuencode(kPhoto)));
  // "Data.Bin" gives the text name Data.txt, case kept.
  ExpectRun(Run({"m.msg"}), 0, "m.msg ==> Data.txt, Data.Bin [uu]\n");
  EXPECT_EQ(drive.Read("Data.Bin"), kPhoto);
  // The begin line stays, the data and the "end" line are replaced by the marker, and the text
  // after the block follows.
  EXPECT_EQ(drive.Read("Data.txt"), "Subject: uu\n\nBefore\nbegin 644 Data.Bin\n[[ Data.Bin ]]\nAfter\n");
}

TEST_F(UnpostTest, UuBlockWhoseFirstLineIsNotUuIsText) {
  std::string message = UuMessage("a.bin", "this is not uu\n");
  drive.Write("m.msg", message);
  ExpectRun(Run({"m.msg"}), 1, "m.msg ==! no binary attachments were saved\n");
  EXPECT_EQ(drive.Files(), Files{"m.msg"});
}

TEST_F(UnpostTest, DamagedUuBlock) {
  std::string lines = Uuencode(kPhoto);
  // A line that does not decode is put after the first data line.
  lines.insert(lines.find('\n') + 1, "M@@@\n");
  drive.Write("m.msg", UuMessage("a.bin", lines));
  // With /V the dropped line is shown, and the damage makes status 2 with no files kept.
  ExpectRun(Run({"/V", "m.msg"}), 2, "Discarded:  M@@@\nm.msg ==! decode error or disk write error\n");
  EXPECT_EQ(drive.Files(), Files{"m.msg"});
  ExpectRun(Run({"/I", "m.msg"}), 0, "m.msg ==> a.txt, a.bin [uu]\n");
  // With /I the bad line is dropped and the rest decodes to the whole data, since the inserted
  // line carried none of it.
  EXPECT_EQ(drive.Read("a.bin"), kPhoto);
}

// The first post of a file split over two: its uu block runs to the end of
// the message without its "end" line. The file is only part of the
// attachment: damaged, and handled by the switches as damage is.
TEST_F(UnpostTest, UuBlockWithoutItsEndLineIsDamaged) {
  std::string lines = Uuencode(kPhoto);
  // The first half of the 710 encoded characters, rounded down to whole 62-character lines: 355 /
  // 62 = 5 lines, 310 characters.
  const std::string firstPart = lines.substr(0, lines.size() / 2 / 62 * 62);
  const std::string post = "Subject: photo (1/2)\n\nbegin 644 a.bin\n" + firstPart;
  // Five lines of 45 bytes: the first 225 bytes.
  const std::string decoded = kPhoto.substr(0, firstPart.size() / 62 * 45);
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* out;
    Files files;
  };
  const Case cases[] = {
      {{"m.msg"}, 2, "m.msg ==! decode error or disk write error\n", Files{"m.msg"}},
      {{"/V", "m.msg"}, 2, "m.msg ==! decode error or disk write error\n", Files{"m.msg"}},
      {{"/K", "m.msg"}, 2, "m.msg ==! decode error or disk write error\nm.msg ==> a.bin [uu]\n",
       Files{"a.bin", "m.msg"}},
      {{"/I", "m.msg"}, 0, "m.msg ==> a.txt, a.bin [uu]\n", Files{"a.bin", "a.txt", "m.msg"}},
  };
  for (const Case& c : cases) {
    // Each case starts from a drive holding only the message.
    for (const std::string& name : drive.Files()) ASSERT_TRUE(DeleteFile(drive.Win(name).c_str()));
    drive.Write("m.msg", post);
    ExpectRun(Run(c.args), c.exitCode, c.out);
    EXPECT_EQ(drive.Files(), c.files) << c.args[0];
    if (drive.Exists("a.bin")) {
      EXPECT_EQ(drive.Read("a.bin"), decoded) << c.args[0];
    }
  }
  // Inside a MIME part the block ends with the part.
  drive.Write("m.msg",
              "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"XX\"\n\n--XX\n"
              "Content-Type: text/plain\n\nbegin 644 b.bin\n" + firstPart + "--XX--\n");
  // The part's closing boundary ends the block early, with the same outcome as the end of a
  // message.
  ExpectRun(Run({"m.msg"}), 2, "m.msg ==! decode error or disk write error\n");
  EXPECT_FALSE(drive.Exists("b.bin"));
}

TEST_F(UnpostTest, StrictAndLaxUuLines) {
  // Lines that drop the padding of their last group.
  drive.Write("m.msg", UuMessage("a.bin", "#0V%T\n!00\n`\n"));
  ExpectRun(Run({"m.msg"}), 0, "m.msg ==> a.txt, a.bin [uu]\n");
  EXPECT_EQ(drive.Read("a.bin"), "CatA");
  // /S refuses the short line, so the block is damaged; /K keeps the 3 bytes before it and /Y
  // overwrites the file of the previous run.
  ExpectRun(Run({"/SKY", "m.msg"}), 2,
            "m.msg ==! decode error or disk write error\nm.msg ==> a.bin [uu]\n");
  EXPECT_EQ(drive.Read("a.bin"), "Cat");
  // A line with a surplus group.
  drive.Write("m.msg", UuMessage("b.bin", "#0V%T!!!!\n`\n"));
  ExpectRun(Run({"m.msg"}), 1, "m.msg ==! no binary attachments were saved\n");
  ExpectRun(Run({"/L", "m.msg"}), 0, "m.msg ==> b.txt, b.bin [uu]\n");
  EXPECT_EQ(drive.Read("b.bin"), "Cat");
}

// --- yEnc -----------------------------------------------------------------------

TEST_F(UnpostTest, SavesAYencBlock) {
  std::string data = kPhoto;
  // 512 bytes in lines of 64, or 65 where an escape runs over, with a CRC given for the data.
  drive.Write("m.msg", YencMessage("=ybegin line=64 size=512 name=Photo.bin", YencLines(data, 64),
                                   "=yend size=512 crc32=1c613576"));
  RunResult result = Run({"m.msg"});
  ExpectRun(result, 0, "m.msg ==> Photo.txt, Photo.bin [yEnc]\n");
  EXPECT_EQ(drive.Read("Photo.bin"), data);
  EXPECT_EQ(drive.Read("Photo.txt"),
            "Subject: yenc\n\nBefore\n=ybegin line=64 size=512 name=Photo.bin\n[[ Photo.bin ]]\nAfter\n");
}

TEST_F(UnpostTest, YencDataErrors) {
  // Two short lines.
  drive.Write("m.msg", YencMessage("=ybegin line=8 size=32 name=y.bin",
                                   YencLines(kYencData.substr(0, 4), 8) + YencLines(kYencData.substr(4), 8),
                                   "=yend size=32"));
  ExpectRun(Run({"m.msg"}), 2,
            "Error:  Data error(s) in attachment \"y.bin\":\n"
            "         1.  There were 2 short lines (< 8 characters).\n"
            "m.msg ==! decode error or disk write error\n");
  EXPECT_EQ(drive.Files(), Files{"m.msg"});

  // Sizes that disagree: kept with /I (status 0) and with /K (status 2).
  drive.Write("m.msg", YencMessage("=ybegin line=8 size=30 name=y.bin", YencLines(kYencData, 8), "=yend size=31"));
  const std::string sizeErrors =
      "Error:  Data error(s) in attachment \"y.bin\":\n"
      "         1.  \"=yend\" size (31) doesn't match \"=ybegin\" size (30).\n"
      "         2.  Actual size (32) doesn't match specified size (30).\n";
  ExpectRun(Run({"/I", "m.msg"}), 0, sizeErrors + "m.msg ==> y.txt, y.bin [yEnc]\n");
  EXPECT_EQ(drive.Read("y.bin"), kYencData);
  EXPECT_EQ(drive.Read("y.txt"), "Subject: yenc\n\nBefore\n=ybegin line=8 size=30 name=y.bin\n[[ y.bin ]]\nAfter\n");
  // /K keeps the file but not the text; /Y overwrites y.bin from the /I run.
  ExpectRun(Run({"/KY", "m.msg"}), 2,
            sizeErrors + "m.msg ==! decode error or disk write error\nm.msg ==> y.bin [yEnc]\n");
  EXPECT_EQ(drive.Read("y.bin"), kYencData);
}

TEST_F(UnpostTest, YencCrcMismatchIsDamage) {
  std::string lines = YencLines(kYencData, 64);
  // The changed character alters one decoded byte, so only the CRC check can fail.
  lines[3] = static_cast<char>(lines[3] + 1);  // one byte changed, the size intact
  drive.Write("m.msg", YencMessage("=ybegin line=64 size=32 name=y.bin", lines, "=yend size=32 crc32=23b7df0b"));
  RunResult result = Run({"m.msg"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.out.find("doesn't match \"=yend\" crc32 (23b7df0b)."), std::string::npos) << result.out;
  EXPECT_EQ(drive.Files(), Files{"m.msg"});
}

TEST_F(UnpostTest, YencLongLines) {
  // An 8-character line, then the other 24 bytes as one line, long for line=8.
  std::string lines = YencLines(kYencData.substr(0, 8), 8) + YencLines(kYencData.substr(8), 24);
  drive.Write("m.msg", YencMessage("=ybegin line=8 size=32 name=y.bin", lines, "=yend size=32"));
  // The long line is shown, left out of the file and reported. Its bytes still count toward the
  // size, so no size error appears.
  ExpectRun(Run({"/V", "m.msg"}), 2,
            "Discarded:  " + lines.substr(9, 24) + "\n"
            "Error:  Data error(s) in attachment \"y.bin\":\n"
            "         1.  There was 1 long line (> 9 characters).\n"
            "m.msg ==! decode error or disk write error\n");
  // Lax: long lines are allowed and written.
  ExpectRun(Run({"/L", "m.msg"}), 0, "m.msg ==> y.txt, y.bin [yEnc]\n");
  EXPECT_EQ(drive.Read("y.bin"), kYencData);
  // A line length at the top of the number range makes no line long.
  drive.Write("m.msg", YencMessage("=ybegin line=9223372036854775807 size=32 name=z.bin", lines, "=yend size=32"));
  ExpectRun(Run({"/I", "m.msg"}), 0,
            "Error:  Data error(s) in attachment \"z.bin\":\n"
            "         1.  There were 2 short lines (< 9223372036854775807 characters).\n"
            "m.msg ==> z.txt, z.bin [yEnc]\n");
}

TEST_F(UnpostTest, MultiPartYencIsText) {
  // A begin line with part=1 is not decoded: the block stays as text.
  drive.Write("m.msg", YencMessage("=ybegin part=1 line=64 size=32 name=y.bin", YencLines(kYencData, 64), "=yend"));
  ExpectRun(Run({"m.msg"}), 1, "m.msg ==! no binary attachments were saved\n");
}

// --- Several files, questions and the source ------------------------------------

TEST_F(UnpostTest, ExitStatusIsTheHighestOfAllFiles) {
  drive.Write("a.msg", PhotoMessage("a.jpg"));
  drive.Write("b.msg", "Subject: plain\n\ntext\n");
  drive.Write("c.msg", PhotoMessage("c.jpg"));
  // The wildcard expands to the three files in name order. The status is the highest of 0, 1 and
  // 0, and the run goes on after a file with status 1.
  ExpectRun(Run({"*.msg"}), 1,
            "a.msg ==> a.txt, a.jpg [base64]\n"
            "b.msg ==! no binary attachments were saved\n"
            "c.msg ==> c.txt, c.jpg [base64]\n");
}

TEST_F(UnpostTest, QuotedNameWithBlanks) {
  drive.Write("my mail.eml", PhotoMessage());
  // A name with a blank reaches the program as one argument.
  ExpectRun(Run({"my mail.eml"}), 0, "my mail.eml ==> photo.txt, photo.jpg [base64]\n");
}

TEST_F(UnpostTest, TextOutputQuestion) {
  drive.Write("m.msg", PhotoMessage());
  drive.Write("photo.txt", "old");
  const std::string question = "File \"photo.txt\" already exists -- overwrite? (Y/N) ";
  // photo.jpg did not exist yet and was written without a question. The refused text output leaves
  // the old photo.txt and status 2.
  ExpectRun(Run({"m.msg"}, "n"), 2, question + "No\n");
  EXPECT_EQ(drive.Files(), (Files{"m.msg", "photo.jpg", "photo.txt"}));
  EXPECT_EQ(drive.Read("photo.txt"), "old");
  // The attachment is asked for first; the end of the answers is No.
  ExpectRun(Run({"m.msg"}, "Y"), 2,
            "File \"photo.jpg\" already exists -- overwrite? (Y/N) Yes\n" + question + "No\n");
  ExpectRun(Run({"m.msg"}, "y\ny\n"), 0,
            "File \"photo.jpg\" already exists -- overwrite? (Y/N) Yes\n" + question +
                "Yes\nm.msg ==> photo.txt, photo.jpg [base64]\n");
  EXPECT_EQ(drive.Read("photo.txt"), kPhotoText);
}

TEST_F(UnpostTest, RefusedAttachmentStaysAsText) {
  drive.Write("m.msg", UuMessage("a.bin", Uuencode("abc")));
  drive.Write("a.bin", "old");
  // An answer other than Y counts as No: the attachment stays as text and the old file is
  // untouched.
  ExpectRun(Run({"m.msg"}, "x"), 1,
            "File \"a.bin\" already exists -- overwrite? (Y/N) No\n"
            "m.msg ==! no binary attachments were saved\n");
  EXPECT_EQ(drive.Read("a.bin"), "old");
}

TEST_F(UnpostTest, DeleteSource) {
  drive.Write("m.msg", PhotoMessage());
  drive.Write("n.msg", "Subject: plain\n\ntext\n");
  // Only the source whose attachments were saved is deleted.
  ExpectRun(Run({"/D", "n.msg", "m.msg"}), 1,
            "n.msg ==! no binary attachments were saved\n"
            "m.msg (deleted) ==> photo.txt, photo.jpg [base64]\n");
  EXPECT_EQ(drive.Files(), (Files{"n.msg", "photo.jpg", "photo.txt"}));
}

TEST_F(UnpostTest, SourceThatBecameTheTextOutputIsNotDeleted) {
  drive.Write("photo.txt", PhotoMessage());
  // The source itself becomes the text output, so it is overwritten with the text and not deleted.
  ExpectRun(Run({"/DY", "photo.txt"}), 0, "photo.txt ==> photo.txt, photo.jpg [base64]\n");
  EXPECT_EQ(drive.Read("photo.txt"), kPhotoText);
}

TEST_F(UnpostTest, FilesThatCannotBeWritten) {
  drive.Write("m.msg", PhotoMessage());
  // An attachment that cannot be created stays as text and counts as not written.
  drive.MakeDir("photo.jpg");
  // A folder that holds the attachment's name makes saving fail, so the text is discarded as well.
  ExpectRun(Run({"/Y", "m.msg"}), 2,
            "Error:  Can't create attachment file \"photo.jpg\".\n"
            "        Access is denied.\n"
            "m.msg ==! decode error or disk write error\n");
  ASSERT_TRUE(RemoveDir("photo.jpg"));
  // The text output's name taken by a folder.
  drive.MakeDir("photo.txt");
  // The attachment is kept, but the rename of the text output fails: status 3, reported on
  // standard error.
  ExpectRun(Run({"/Y", "m.msg"}), 3, "",
            "Error:  Can't rename file \"$unpost$.$$$\" to \"photo.txt\".\n        Access is denied.\n");
  EXPECT_EQ(drive.Files(), (Files{"m.msg", "photo.jpg"}));
  // No temporary output: the run ends before the message is read.
  drive.MakeDir("$unpost$.$$$");
  // The folder at the temporary output's name stops the run before the message is read.
  ExpectRun(Run({"m.msg"}), 3, "",
            "Error:  Can't create file \"$unpost$.$$$\".\n"
            "        The process cannot access the file because it is being used by another process.\n");
}

TEST_F(UnpostTest, ResultLinesThatCannotBeWrittenAreAnError) {
  drive.Write("m.msg", PhotoMessage());
  // Standard output goes to a full disk, so the result line is lost.
  RunResult result = RunProgramToFullDisk(std::string(WEFT_BIN_DIR) + "/unpost", {"m.msg"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err, "Error:  Can't write to output file.\n");
  // What was saved stays saved.
  EXPECT_EQ(drive.Files(), (Files{"m.msg", "photo.jpg", "photo.txt"}));
  EXPECT_EQ(drive.Read("photo.jpg"), kPhoto);
}

// --- Names from the message -------------------------------------------------------

TEST_F(UnpostTest, NamesNeverLeaveTheCurrentFolder) {
  // Every name below holds a path that points outside the folder; only its last part may be used.
  drive.MakeDir("mail");
  drive.Write("mail/m.msg",
              "Content-Type: multipart/mixed; boundary=b\n\n"
              "--b\nContent-Type: image/gif; name=\"..\\..\\Evil.GIF\"\nContent-Transfer-Encoding: base64\n\nQUJD\n"
              "--b\nContent-Type: image/gif; name=\"..\"\nContent-Transfer-Encoding: base64\n\nQUJD\n"
              "--b\n\nbegin 644 ../up.bin\n" + Uuencode("abc") + "end\n"
              "=ybegin line=64 size=3 name=C:/x/../../y.bin\n" + YencLines("xyz", 64) + "=yend size=3\n"
              "--b--\n");
  drive.Chdir("mail");
  // "..\..\Evil.GIF", "../up.bin" and "C:/x/../../y.bin" are saved in the mail folder under their
  // last parts.
  ExpectRun(Run({"m.msg"}), 0, "m.msg ==> Evil.txt, Evil.GIF [base64], up.bin [uu], y.bin [yEnc]\n");
  drive.Chdir("");
  EXPECT_EQ(drive.Files(), (Files{"mail/Evil.GIF", "mail/Evil.txt", "mail/m.msg", "mail/up.bin", "mail/y.bin"}));
  // The part named ".." names no file: it stays in the text.
  EXPECT_NE(drive.Read("mail/Evil.txt").find("name=\"..\"\nContent-Transfer-Encoding: base64\n\nQUJD\n"),
            std::string::npos);
}

// Mail programs write non-ASCII and long attachment names in the extended
// form of RFC 2231; Python's email library is one of them, so the message is
// made by it.
TEST_F(UnpostTest, NamesInTheExtendedFormOfPythonsEmailLibrary) {
  // One attachment has a non-ASCII name, and the other a name long enough to be split over
  // continued parameters.
  const char kScript[] =
      "from email.message import EmailMessage\n"
      "m = EmailMessage()\n"
      "m['From'] = 'ann@example.com'\n"
      "m['Subject'] = 'Photos'\n"
      "m.set_content('Two photos.\\n')\n"
      "m.add_attachment(bytes(range(256)), maintype='image', subtype='jpeg',\n"
      "                 filename='Gr\\u00fc\\u00dfe vom Strand.jpg')\n"
      "m.add_attachment(b'second' * 50, maintype='image', subtype='jpeg',\n"
      "                 filename='A rather long name for a photo of the harbour at dusk, taken from the pier.jpg')\n"
      "open('mail.eml', 'wb').write(m.as_bytes())\n";
  RunResult python = RunProgram("/usr/bin/python3", {"-c", kScript});
  ASSERT_EQ(python.exitCode, 0) << python.err;
  const std::string greetings = "Gr\xC3\xBC\xC3\x9F" "e vom Strand";
  const std::string longName = "A rather long name for a photo of the harbour at dusk, taken from the pier.jpg";
  // The message must really use the percent-encoded form and a continuation, or the test would
  // prove nothing.
  ASSERT_NE(drive.Read("mail.eml").find("filename*=utf-8''Gr%C3%BC%C3%9Fe%20vom%20Strand.jpg"), std::string::npos);
  ASSERT_NE(drive.Read("mail.eml").find("filename*1*="), std::string::npos);

  // The names come out decoded as UTF-8, and the long name is joined back whole.
  ExpectRun(Run({"mail.eml"}), 0,
            "mail.eml ==> " + greetings + ".txt, " + greetings + ".jpg [base64], " + longName + " [base64]\n");
  EXPECT_EQ(drive.Files(), (Files{longName, greetings + ".jpg", greetings + ".txt", "mail.eml"}));
  std::string allBytes;
  for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
  EXPECT_EQ(drive.Read(greetings + ".jpg"), allBytes);
  // The second attachment is b'second' repeated 50 times: 300 bytes.
  EXPECT_EQ(drive.Read(longName).size(), 300u);
}

TEST_F(UnpostTest, SameNamesInOneMessageKeepEveryFile) {
  drive.Write("m.msg", "Content-Type: multipart/mixed; boundary=b\n\n"
                       "--b\nContent-Type: text/plain; name=notes.txt\nContent-Transfer-Encoding: base64\n\nQUJD\n"
                       "--b\nContent-Type: text/plain; name=NOTES.TXT\nContent-Transfer-Encoding: base64\n\nREVG\n"
                       "--b--\n");
  // NOTES.TXT matches notes.txt without case and becomes notes02.txt. The text name notes.txt is
  // then taken too and becomes notes03.txt.
  ExpectRun(Run({"/Y", "m.msg"}), 0,
            "m.msg ==> notes03.txt, notes.txt [base64], notes02.txt [base64]\n");
  EXPECT_EQ(drive.Read("notes.txt"), "ABC");
  EXPECT_EQ(drive.Read("notes02.txt"), "DEF");
  EXPECT_NE(drive.Read("notes03.txt").find("[[ notes02.txt ]]"), std::string::npos);
}

}  // namespace
