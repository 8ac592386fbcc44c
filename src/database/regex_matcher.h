// A regular-expression matcher over GBK texts (PCRE2, UTF-16 code units) and the text
// routines built on it: extracting pieces between delimiters and batch replacing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace db {

// Stands for a double-quote character inside patterns and delimiters; a marker without
// any character that EscapeRegexDelimiter would escape.
inline constexpr char QuotePlaceholder[] = "#QUOT#";

class RegexMatcher {
 public:
  RegexMatcher() { Init(); }
  void Init();
  void Destroy();
  RegexMatcher Clone() const;

  // Compiles `pattern` and collects its matches in `subject`. Letters compare without
  // regard to case unless caseSensitive; "^"/"$" match at line breaks when multiline;
  // every match is collected when global, else the first. With substituteQuotes every
  // QuotePlaceholder of the pattern stands for a double quote. False when the pattern is
  // rejected; a pattern that matches nothing is true with no matches.
  bool Execute(const std::string& pattern, const std::string& subject, bool caseSensitive = false,
               bool multiline = true, bool global = true, bool substituteQuotes = false);
  void Noop();
  // The pattern of the last Execute; empty before the first.
  std::string Pattern() const;
  // The last subject with its matches replaced; "$1".."$99", "$&", "$`", "$'" and "$$" in
  // the replacement stand for a group, the match, the text before and after it, and "$".
  std::string Replace(const std::string& replacement) const;
  int MatchCount() const;
  // Match i (1-based); position gets its 0-based byte offset in the GBK subject, -2 when
  // there is no such match.
  std::string MatchText(int i, int* position = nullptr) const;
  // Capture group j (1-based) of match i; a group that took no part gives the empty text
  // and position -2.
  std::string SubMatchText(int i, int j, int* position = nullptr) const;
  // The number of capture groups, read from the first match; 0 without a match.
  int SubMatchCount() const;

 private:
  struct Compiled;
  // Start and end in UTF-16 units; a group that took no part holds npos in both.
  struct Span {
    std::size_t start = 0;
    std::size_t end = 0;
  };

  int GbkOffset(std::size_t units) const;
  // Match i (0-based) followed by its groupCount_ groups.
  const Span* MatchSpans(std::size_t i) const {
    return lastMatches_.data() + i * (groupCount_ + 1);
  }

  std::shared_ptr<const Compiled> regExpObject_;  // shared by clones, like the engine object
  std::u16string pattern_;
  bool hasPattern_ = false;
  bool hasMatches_ = false;
  // Every match with its groups, one after another: one array however many matches.
  std::vector<Span> lastMatches_;
  std::size_t groupCount_ = 0;
  std::u16string lastSubject_;
  // The GBK byte offset of every UTF-16 unit of the last subject and of its end, worked out
  // once when a position is first asked for.
  mutable std::vector<int> gbkOffsets_;
};

// Collects every piece of `subject` between `left` and `right` (letters compared without
// regard to case, shortest pieces, line breaks included) into `results`; pieces longer
// than maxLength bytes (when not 0) are skipped; each piece is wrapped in prefix/suffix and,
// when asked, in the caller's delimiters. Returns the number of pieces.
int ExtractBetween(const std::string& subject, const std::string& left, const std::string& right,
                   std::vector<std::string>& results, int maxLength = 0,
                   const std::string& prefix = {}, const std::string& suffix = {},
                   bool keepLeft = false, bool keepRight = false);

// Makes a delimiter stand literally in a pattern: "?*+[](){}" are escaped, QuotePlaceholder
// becomes a double quote and CR LF the pattern's "\r\n". ".", "^", "$", "|" and "\" keep
// their meaning.
std::string EscapeRegexDelimiter(const std::string& text);

// Applies up to five find/replacement pairs in order, each from the 1-based byte position
// `start` (0 counts as 1), at most `count` times per pair (nullopt: every occurrence).
// Occurrences are found only where a GBK character begins; ASCII letters compare without
// regard to case unless caseSensitive. An empty find text changes nothing.
std::string ReplaceBatch(const std::string& text, std::optional<int> count, int start,
                         bool caseSensitive, const std::string& find1,
                         const std::string& replacement1, const std::string& find2 = {},
                         const std::string& replacement2 = {}, const std::string& find3 = {},
                         const std::string& replacement3 = {}, const std::string& find4 = {},
                         const std::string& replacement4 = {}, const std::string& find5 = {},
                         const std::string& replacement5 = {});

// GBK text to little-endian UTF-16 bytes followed by one zero unit.
std::string GbkToUtf16(const std::string& text);
// As GbkToUtf16, but the empty text gives no bytes, and dropZero cuts the zero unit.
std::string GbkToUtf16Trimmed(const std::string& text, bool dropZero = false);
// Little-endian UTF-16 bytes, up to the first zero unit, to GBK text.
std::string Utf16ToGbk(const std::string& bytes);

}  // namespace db
