/*
 * Copies one parsed message to the text output and saves its encoded data as attachment files.
 * Base64 parts, and uu or yEnc blocks found in text bodies, each go through CreateAttachment, a
 * decoder and FinishAttachment, in that order. The data is written under the temporary attachment
 * name and renamed only when kept. Each kept file is replaced in the text by a "[[ name ]]"
 * marker. The FileState shared by all writers of one input collects the error flag, the first
 * name, the listing and the written names, which later decide the text file's name and fate.
 */
#include "programs/unpost/message_writer.h"

#include <cstring>

#include "platform/ascii_case.h"
#include "platform/file_replace.h"
#include "programs/unpost/decoders.h"
#include "programs/unpost/file_names.h"
#include "shared/report.h"
#include "shared/stream_written.h"

namespace {

// The first attachment name is kept to this many characters.
constexpr size_t kMaxFirstName = 255;
// The listing of saved attachments never grows past this many characters.
constexpr size_t kMaxList = 1023;
// The longest body piece read at once: a longer line arrives as several pieces, and each piece is
// tested as a line of its own.
constexpr size_t kBodyPiece = 1023;
// Base64 data lines are read in pieces of at most this size.
constexpr size_t kBase64Piece = 127;

// The next piece of text: up to and including a newline, at most `limit`
// characters.
std::string_view NextPiece(const char** cursor, size_t limit) {
  const char* p = *cursor;
  size_t length = strnlen(p, limit);
  // Only the first `length` characters are searched, so a line longer than `limit` comes back as
  // exactly `limit` characters with no newline.
  const char* newline = static_cast<const char*>(memchr(p, '\n', length));
  // For example, "ab\ncd" gives "ab\n" and leaves the cursor at "cd"; at the terminator the piece
  // is empty and the cursor stays put.
  size_t n = newline ? static_cast<size_t>(newline - p) + 1 : length;
  *cursor = p + n;
  return {p, n};
}

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr clamps to the text, so a text shorter than the prefix compares unequal instead of
  // failing.
  return text.substr(0, prefix.size()) == prefix;
}

// Debug lines print "(none)" for an empty header field.
const char* OrNone(const std::string& text) { return text.empty() ? "(none)" : text.c_str(); }

}  // namespace

void FileState::AddAttachment(const std::string& name, const char* type) {
  // The first name is taken even when the listing is full, because it later names the text output.
  if (firstName.empty()) firstName = name.substr(0, kMaxFirstName);
  std::string item = (list.empty() ? "" : ", ") + name;
  // An item that would push the listing past kMaxList is left out whole, type included.
  if (list.size() + item.size() > kMaxList) return;
  list += item;
  std::string kind = std::string(" [") + type + "]";
  // The type tag goes in only if it still fits; "a.bin" then "b.bin" gives "a.bin [uu], b.bin
  // [yEnc]".
  if (list.size() + kind.size() <= kMaxList) list += kind;
}

std::string FileState::FreshName(const std::string& name) const {
  // Compared without case: a name matching either temporary file or any file already kept for this
  // input is replaced by MakeUniqueFileName's result, so two parts named notes.txt and NOTES.TXT
  // both survive.
  bool taken = SameNoCase(name, kTempOutputName) || SameNoCase(name, kTempAttachmentName);
  for (const std::string& file : written) taken = taken || SameNoCase(name, file);
  return taken ? MakeUniqueFileName(name) : name;
}

void MessageWriter::Write(const Message& message) {
  if (options_.debug) {
    printf("***** Content Type:               %s/%s\n", OrNone(message.type), OrNone(message.subtype));
    printf("***** Boundary String:            %s\n", OrNone(message.boundary));
    printf("***** Content Transfer Encoding:  %s\n", OrNone(message.transferEncoding));
    printf("***** File Name:                  %s\n", OrNone(message.fileName));
  }
  std::string saved;
  // A saved base64 part stands in the text as its marker only; its heading is written only with
  // keepHeaders or mimeForm. If saving fails, the part falls through and is copied as text.
  if (SameNoCase(message.transferEncoding, "base64") && SaveBase64(message, &saved)) {
    if (options_.keepHeaders || options_.mimeForm) fputs(message.heading, output_);
    fprintf(output_, "\n[[ %s ]]\n\n", saved.c_str());
    return;
  }
  fputs(message.heading, output_);
  fputs("\n", output_);
  ScanBody(message.body);
  // Boundary lines are reproduced only in MIME form when there is a boundary; otherwise each part
  // gets a numbered separator line.
  bool mimeLines = options_.mimeForm && !message.boundary.empty();
  int number = 0;
  for (const auto& part : message.parts) {
    if (mimeLines) {
      fprintf(output_, "--%s\n", message.boundary.c_str());
    } else {
      fprintf(output_, "=============================== Part %d ===============================\n", ++number);
    }
    // Nested parts are written by the same method, so multiparts inside multiparts keep their
    // structure.
    Write(*part);
  }
  // Without an epilogue no closing line is written at all.
  if (!message.epilogue) return;
  if (mimeLines) {
    // No newline follows the closing boundary: the epilogue text begins with that line's end, as
    // the MIME-form test expects.
    fprintf(output_, "--%s--", message.boundary.c_str());
  } else {
    fputs("============================== Epilogue ==============================\n", output_);
  }
  fputs(message.epilogue, output_);
}

void MessageWriter::ScanBody(const char* body) {
  const char* cursor = body;
  while (*cursor) {
    std::string_view piece = NextPiece(&cursor, kBodyPiece);
    // Each piece is copied before it is tested, so a begin line stays in the text and the marker
    // follows it.
    fwrite(piece.data(), 1, piece.size(), output_);
    std::string line(piece);
    std::string saved;
    bool done = false;
    if (StartsWith(line, "begin ")) {
      // A saver moves the cursor past its block only on success; on failure the encoded lines are
      // copied as text by the next rounds.
      done = SaveUuencoded(line, &cursor, &saved);
    } else if (StartsWith(line, "=ybegin line=")) {
      done = SaveYenc(line, &cursor, &saved);
    }
    if (done) fprintf(output_, "[[ %s ]]\n", saved.c_str());
  }
}

void MessageWriter::CannotCreate(const std::string& name) {
  printf("Error:  Can't create attachment file \"%s\".\n%s", name.c_str(), ReasonLine().c_str());
  // A set error makes the input's text output be discarded.
  state_->error = true;
}

// An attachment is written under the temporary name and takes its own name
// only when it is kept: a file of that name that the user agreed to
// overwrite stays as it was when the new one turns out damaged or cannot be
// written.
FILE* MessageWriter::CreateAttachment(std::string* name) {
  *name = state_->FreshName(*name);
  // A refused overwrite returns null without setting the error, so the block stays in the text.
  if (!ConfirmOverwrite(*name, options_.overwrite)) return nullptr;
  FILE* file = CreateReplacement(kTempAttachmentName, "wb");
  if (!file) CannotCreate(*name);
  return file;
}

bool MessageWriter::FinishAttachment(FILE* file, const std::string& name, const char* type,
                                     bool damaged, bool writeError) {
  // The close flushes buffered data, so a failed close is treated as a write error.
  bool closed = StreamClosed(file);
  std::string reason = closed ? "" : ReasonLine();
  if (!closed) writeError = true;
  if (writeError) printf("Error:  Can't write attachment file \"%s\".\n%s", name.c_str(), reason.c_str());
  // ignoreErrors forgives damage only, never a write error.
  bool bad = writeError || (damaged && !options_.ignoreErrors);
  if (bad) state_->error = true;
  // A bad file kept by keepBad still returns false, so its encoded lines stay in the text while
  // the error stays set.
  if (bad && !options_.keepBad) {
    DiscardReplacement(kTempAttachmentName);
    return false;
  }
  if (!ReplaceFile(kTempAttachmentName, name.c_str())) {
    CannotCreate(name);
    DiscardReplacement(kTempAttachmentName);
    return false;
  }
  // Only kept files are listed and recorded in `written`, which FreshName checks for later
  // attachments and for the text name.
  state_->AddAttachment(name, type);
  state_->written.push_back(name);
  return !bad;
}

void MessageWriter::Discarded(std::string_view line) {
  if (options_.verbose) printf("Discarded:  %.*s\n", static_cast<int>(line.size()), line.data());
}

bool MessageWriter::SaveUuencoded(const std::string& beginLine, const char** cursor,
                                  std::string* savedName) {
  std::string name = UuBeginName(WithoutLineEnd(beginLine));
  if (name.empty()) return false;
  const UuRules rules{options_.lax, options_.strict};
  unsigned char bytes[kMaxUuLineBytes];
  const char* p = *cursor;
  // The first data line is tried with a local cursor: if it does not decode, the block is plain
  // text and no file is created.
  if (DecodeUuLine(WithoutLineEnd(NextPiece(&p, kBodyPiece)), rules, bytes) < 0) return false;
  FILE* file = CreateAttachment(&name);
  if (!file) return false;
  // A block that the message ends before its "end" line (the first post of
  // a file split over several) holds only part of the file: damaged.
  bool damaged = true;
  bool writeError = false;
  bool badLine = false;
  for (p = *cursor; *p;) {
    std::string_view line = WithoutLineEnd(NextPiece(&p, kBodyPiece));
    int count = DecodeUuLine(line, rules, bytes);
    // A line of zero bytes, such as the closing "`" line, is neither written nor counted as bad.
    if (count > 0) {
      writeError = fwrite(bytes, 1, count, file) != static_cast<size_t>(count) || writeError;
    } else if (count < 0 && StartsWith(line, "end")) {
      // A block that reaches its "end" line is damaged only if some line before it failed to
      // decode.
      damaged = badLine;
      break;
    } else if (count < 0) {
      badLine = true;
      Discarded(line);
    }
  }
  if (!FinishAttachment(file, name, "uu", damaged, writeError)) return false;
  *cursor = p;
  *savedName = name;
  return true;
}

bool MessageWriter::SaveYenc(const std::string& beginLine, const char** cursor, std::string* savedName) {
  YencTally tally;
  tally.begin = ParseYencBegin(WithoutLineEnd(beginLine));
  // A begin line that ParseYencBegin does not handle, such as one with part=1, leaves the block as
  // text.
  if (!tally.begin.handled) return false;
  std::string name = tally.begin.name;
  FILE* file = CreateAttachment(&name);
  if (!file) return false;
  const long lineLength = tally.begin.lineLength;
  bool writeError = false;
  std::string bytes;
  const char* p = *cursor;
  while (*p) {
    std::string_view line = WithoutLineEnd(NextPiece(&p, kBodyPiece));
    if (StartsWith(line, "=yend")) {
      tally.end = ParseYencEnd(line);
      break;
    }
    const long length = static_cast<long>(line.size());
    // One character over the line length is allowed for an escape that runs over, so with line=8 a
    // line is long from 10 characters. With lineLength at the top of the long range, length - 1
    // never exceeds it. lax turns the check off.
    bool isLong = lineLength >= 0 && length - 1 > lineLength && !options_.lax;
    // Short lines are only counted; YencDataErrors decides whether the count is an error.
    if (lineLength >= 0 && length < lineLength) ++tally.shortLines;
    bytes.resize(line.size());
    size_t count = DecodeYencLine(line, reinterpret_cast<unsigned char*>(bytes.data()));
    // Size and CRC take in every line, including long ones that are not written.
    tally.actualSize += static_cast<long>(count);
    tally.actualCrc = Crc32(tally.actualCrc, reinterpret_cast<unsigned char*>(bytes.data()), count);
    if (isLong) {
      ++tally.longLines;
      Discarded(line);
      continue;
    }
    writeError = fwrite(bytes.data(), 1, count, file) != count || writeError;
  }
  std::vector<std::string> errors = YencDataErrors(tally);
  if (!errors.empty()) {
    printf("Error:  Data error(s) in attachment \"%s\":\n", name.c_str());
    for (const std::string& item : errors) fputs(item.c_str(), stdout);
  }
  if (!FinishAttachment(file, name, "yEnc", !errors.empty(), writeError)) return false;
  *cursor = p;
  *savedName = name;
  return true;
}

bool MessageWriter::SaveBase64(const Message& message, std::string* savedName) {
  std::string name = message.fileName;
  if (name.empty()) {
    // The default name is made unique even when overwriting is allowed: a second run with /Y and
    // /Npart.bin gives part02.bin.
    name = FixFileNameCase(CleanFileName(options_.defaultName));
    if (name.empty()) return false;
    name = MakeUniqueFileName(name);
  }
  // A body that does not begin with a base64 character is left as text.
  if (!IsBase64Char(message.body[0])) return false;
  FILE* file = CreateAttachment(&name);
  if (!file) return false;
  bool damaged = false;
  bool writeError = false;
  // The bytes of many lines go out in one write.
  constexpr size_t kWriteBlock = 65536;
  std::string bytes;
  // Room for one piece beyond the block, since a flush happens only after a line has pushed the
  // buffer to the block size.
  bytes.reserve(kWriteBlock + kBase64Piece);
  auto flush = [&] {
    writeError = fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || writeError;
    bytes.clear();
  };
  for (const char* p = message.body; *p;) {
    std::string_view line = TrimEnd(NextPiece(&p, kBase64Piece));
    // A blank line ends the data.
    if (line.empty()) break;
    Base64Line result = DecodeBase64Line(line, &bytes);
    if (bytes.size() >= kWriteBlock) flush();
    if (result == Base64Line::kBad) damaged = true;
    // Decoding stops at the first result other than kMore; bytes decoded before a bad line are
    // still written.
    if (result != Base64Line::kMore) break;
  }
  // The last partial block is written even when the loop ended early.
  flush();
  if (!FinishAttachment(file, name, "base64", damaged, writeError)) return false;
  *savedName = name;
  return true;
}
