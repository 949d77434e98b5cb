// Test helpers: page-head values as long as the page-head editors keep them
// (descriptions of 511 characters, keyword lists of 1023) and longer, and
// the fields of a written head as they stand in the page, for the tests
// that a page rebuilt by a program keeps every field whole.
#pragma once

#include <cstdio>
#include <string>

// A keyword list of `length` characters: "word0, word1, ...", cut to fit.
inline std::string KeywordListOf(size_t length) {
  std::string list;
  for (int i = 0; list.size() < length; ++i) list += (i ? ", word" : "word") + std::to_string(i);
  list.resize(length);
  while (!list.empty() && (list.back() == ' ' || list.back() == ',')) list.back() = 'w';
  return list;
}

// The keyword list "kw001, kw002, ..." of `count` keywords: 200 of them
// make 1,398 characters.
inline std::string NumberedKeywords(int count) {
  std::string list;
  for (int i = 1; i <= count; ++i) {
    char keyword[16];
    snprintf(keyword, sizeof keyword, "%skw%03d", i > 1 ? ", " : "", i);
    list += keyword;
  }
  return list;
}

// A page whose head holds a title, a description and a keyword list.
inline std::string PageWithHead(const std::string& title, const std::string& description,
                                const std::string& keywords) {
  return "<HTML>\n<HEAD>\n<TITLE>" + title + "</TITLE>\n<META NAME=\"DESCRIPTION\" CONTENT=\"" + description +
         "\">\n<META NAME=\"KEYWORDS\" CONTENT=\"" + keywords + "\">\n</HEAD>\n<BODY>\n</BODY>\n</HTML>\n";
}

// A sentence of `length` characters, made of words with an entity in it as a
// user writes one ("&amp;").
inline std::string DescriptionOf(size_t length) {
  std::string text = "Boats &amp; nets at dawn";
  for (int i = 0; text.size() < length; ++i) text += " word" + std::to_string(i);
  text.resize(length);
  if (text.back() == ' ') text.back() = '.';
  return text;
}

// The text of the TITLE element, or the CONTENT of the META element named
// `name` ("DESCRIPTION"), as written in `page`; "(none)" when there is none.
inline std::string HeadFieldOf(const std::string& page, const std::string& name) {
  std::string start = name == "TITLE" ? "<TITLE>" : "<META NAME=\"" + name + "\" CONTENT=\"";
  std::string end = name == "TITLE" ? "</TITLE>" : "\">";
  size_t at = page.find(start);
  if (at == std::string::npos) return "(none)";
  at += start.size();
  size_t stop = page.find(end, at);
  return stop == std::string::npos ? "(none)" : page.substr(at, stop - at);
}
