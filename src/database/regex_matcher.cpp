/*
 * Compiles patterns with PCRE2 over UTF-16 forms of GBK texts and keeps every match, with its
 * groups, as unit spans in one flat array; MatchCount, MatchText, SubMatchText, Replace and the
 * byte positions all read that stored state. Each Execute first drops the previous matches, so a
 * rejected pattern or a failed match leaves none. GbkOffset converts unit positions to GBK byte
 * offsets through a table built once per subject. The free functions build on the matcher:
 * ExtractBetween escapes delimiters with EscapeRegexDelimiter, which uses ReplaceBatch, and
 * ReplaceBatch walks texts one GBK character at a time.
 */
#include "database/regex_matcher.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <climits>

#include "platform/core/text.h"

namespace db {

// Frees the compiled pattern when the last shared holder lets go.
struct RegexMatcher::Compiled {
  pcre2_code* code = nullptr;
  ~Compiled() { pcre2_code_free(code); }
};

namespace {

// Marks a group that took no part; it equals npos.
constexpr std::size_t kUnset = static_cast<std::size_t>(-1);

PCRE2_SPTR Units(const std::u16string& s) { return reinterpret_cast<PCRE2_SPTR>(s.data()); }

// Sized from the pattern, so the ovector has room for every capture group.
struct MatchData {
  explicit MatchData(const pcre2_code* code)
      : data(pcre2_match_data_create_from_pattern(code, nullptr)) {}
  ~MatchData() { pcre2_match_data_free(data); }
  MatchData(const MatchData&) = delete;
  MatchData& operator=(const MatchData&) = delete;
  pcre2_match_data* data;
};

struct CompileContext {
  CompileContext() : context(pcre2_compile_context_create(nullptr)) {}
  ~CompileContext() { pcre2_compile_context_free(context); }
  CompileContext(const CompileContext&) = delete;
  CompileContext& operator=(const CompileContext&) = delete;
  pcre2_compile_context* context;
};

// The length of the character at s[i] in UTF-16 units (a surrogate pair counts 2).
std::size_t CharUnits(const std::u16string& s, std::size_t i) {
  // A high surrogate followed by a low one counts 2 (D834 DD1E gives 2); a lone surrogate,
  // including one at the end, counts 1.
  if (i + 1 < s.size() && (s[i] & 0xFC00) == 0xD800 && (s[i + 1] & 0xFC00) == 0xDC00) return 2;
  return 1;
}

// Whether s[i] is the second unit of a surrogate pair.
bool StartsInsideCharacter(const std::u16string& s, std::size_t i) {
  return i > 0 && i < s.size() && (s[i - 1] & 0xFC00) == 0xD800 && (s[i] & 0xFC00) == 0xDC00;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `find` stands at text[i]. Letters fold only where they are single-byte
// characters: a trail byte of a double-byte character is compared exactly.
bool MatchesAt(const std::string& text, std::size_t i, const std::string& find,
               bool caseSensitive) {
  // Checked first, so the compares below never read past the end of `text`.
  if (i + find.size() > text.size()) return false;
  for (std::size_t k = 0; k < find.size();) {
    // Character lengths come from `find`, so a double-byte character of `find` is compared byte
    // for byte and never folded.
    const std::size_t n = platform::GbkCharLength(find, k);
    if (n == 1 && !caseSensitive) {
      if (FoldAscii(text[i + k]) != FoldAscii(find[k])) return false;
    } else if (text.compare(i + k, n, find, k, n) != 0) {
      return false;
    }
    k += n;
  }
  return true;
}

std::string ReplacePair(const std::string& text, const std::string& find,
                        const std::string& replacement, std::optional<int> count, std::size_t from,
                        bool caseSensitive) {
  // An empty find would match at every position without moving i forward.
  if (find.empty() || text.empty()) return text;
  // nullopt means no limit.
  const int limit = count ? *count : INT_MAX;
  if (limit <= 0) return text;
  std::string out;
  out.reserve(text.size());
  int replaced = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Only character starts are tried, because i always advances by whole characters. Example:
    // "aAb" with find "a", count 1, case-insensitive, replacement "X" gives "XAb".
    if (i >= from && replaced < limit && MatchesAt(text, i, find, caseSensitive)) {
      out += replacement;
      i += find.size();
      ++replaced;
      continue;
    }
    // The whole character is copied, so a trail byte never starts a match.
    const std::size_t n = platform::GbkCharLength(text, i);
    out.append(text, i, n);
    i += n;
  }
  return out;
}

}  // namespace

void RegexMatcher::Init() {
  // Releases this object's share of the compiled pattern; clones keep theirs.
  regExpObject_.reset();
  pattern_.clear();
  hasPattern_ = false;
  hasMatches_ = false;
  lastMatches_.clear();
  groupCount_ = 0;
  lastSubject_.clear();
  gbkOffsets_.clear();
}

void RegexMatcher::Destroy() { Init(); }

RegexMatcher RegexMatcher::Clone() const { return *this; }

bool RegexMatcher::Execute(const std::string& pattern, const std::string& subject,
                           bool caseSensitive, bool multiline, bool global, bool substituteQuotes) {
  // Cleared before anything can fail, so a rejected pattern never leaves the previous matches
  // readable.
  regExpObject_.reset();
  hasMatches_ = false;
  lastMatches_.clear();
  groupCount_ = 0;

  // Every placeholder is replaced, compared case-sensitively, from the first byte.
  const std::string written =
      substituteQuotes ? ReplaceBatch(pattern, std::nullopt, 1, true, QuotePlaceholder, "\"")
                       : pattern;
  // Set before compiling, so Pattern() returns the text even when it is rejected.
  pattern_ = platform::GbkToUtf16(written);
  hasPattern_ = true;
  lastSubject_ = platform::GbkToUtf16(subject);
  gbkOffsets_.clear();

  // ECMAScript-like: \uhhhh escapes, a reference to an unset group matches the empty text,
  // "$" without multiline only at the very end. CR, LF and CR LF all count as line breaks,
  // so "." matches none of them and multiline anchors work on CR LF texts.
  uint32_t options = PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF | PCRE2_DOLLAR_ENDONLY;
  if (!caseSensitive) options |= PCRE2_CASELESS;
  if (multiline) options |= PCRE2_MULTILINE;
  CompileContext context;
  if (!context.context) return false;
  pcre2_set_newline(context.context, PCRE2_NEWLINE_ANYCRLF);
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  auto compiled = std::make_shared<Compiled>();
  compiled->code = pcre2_compile(Units(pattern_), pattern_.size(), options, &error, &errorOffset,
                                 context.context);
  // On failure regExpObject_ stays empty, so Replace returns the empty text.
  if (!compiled->code) return false;
  regExpObject_ = compiled;

  uint32_t groupCount = 0;
  pcre2_pattern_info(compiled->code, PCRE2_INFO_CAPTURECOUNT, &groupCount);
  MatchData match(compiled->code);
  if (!match.data) return false;
  std::vector<Span> found;
  const std::size_t length = lastSubject_.size();
  std::size_t offset = 0;
  // The test uses <= so that an empty match at the very end of the subject is still found.
  while (offset <= length) {
    // The first call checks the whole subject for valid UTF-16; checking it again on every
    // later call would make global matching quadratic. A later start is only checked when
    // it falls inside a character (a match of \C can end there), which the engine refuses.
    const bool checked = !found.empty() && !StartsInsideCharacter(lastSubject_, offset);
    const int rc = pcre2_match(compiled->code, Units(lastSubject_), length, offset,
                               checked ? PCRE2_NO_UTF_CHECK : 0, match.data, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) return false;  // a limit was hit: no trustworthy collection
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.data);
    const Span last{ovector[0], ovector[1]};
    found.push_back(last);
    for (uint32_t g = 1; g <= groupCount; ++g) {
      // Groups numbered rc or higher took no part in the match and get kUnset.
      const bool set = static_cast<int>(g) < rc && ovector[2 * g] != PCRE2_UNSET;
      found.push_back(set ? Span{ovector[2 * g], ovector[2 * g + 1]} : Span{kUnset, kUnset});
    }
    if (!global) break;
    // An empty match would be found again at the same place: go on one character later.
    offset =
        last.end > last.start
            ? last.end
            : (last.start < length ? last.start + CharUnits(lastSubject_, last.start) : length + 1);
  }
  // Stored only after the loop completes; any error returns earlier with no matches.
  lastMatches_ = std::move(found);
  groupCount_ = groupCount;
  hasMatches_ = true;
  return true;
}

void RegexMatcher::Noop() {}

std::string RegexMatcher::Pattern() const {
  return hasPattern_ ? platform::Utf16ToGbk(pattern_) : std::string();
}

std::string RegexMatcher::Replace(const std::string& replacement) const {
  if (!regExpObject_ || !hasMatches_) return {};
  const std::u16string with = platform::GbkToUtf16(replacement);
  const std::u16string& s = lastSubject_;
  std::u16string out;
  std::size_t copied = 0;
  // `copied` is the end of the previous match. Matches come in order and never overlap, so each
  // start is at or after it.
  for (std::size_t k = 0, n = static_cast<std::size_t>(MatchCount()); k < n; ++k) {
    const Span& m = MatchSpans(k)[0];
    const Span* groups = MatchSpans(k) + 1;
    out.append(s, copied, m.start - copied);
    for (std::size_t i = 0; i < with.size();) {
      if (with[i] != u'$' || i + 1 >= with.size()) {
        out += with[i++];
        continue;
      }
      const char16_t d = with[i + 1];
      if (d == u'$') {
        out += u'$';
        i += 2;
      } else if (d == u'&') {
        out.append(s, m.start, m.end - m.start);
        i += 2;
      } else if (d == u'`') {
        out.append(s, 0, m.start);
        i += 2;
      } else if (d == u'\'') {
        out.append(s, m.end, std::u16string::npos);
        i += 2;
      } else if (IsDigit(d)) {
        // Two digits when they name a group, else one digit when it does, else a plain "$".
        std::size_t group = 0, used = 0;
        if (i + 2 < with.size() && IsDigit(with[i + 2])) {
          const std::size_t two = (d - u'0') * 10 + (with[i + 2] - u'0');
          if (two >= 1 && two <= groupCount_) group = two, used = 3;
        }
        if (used == 0 && d != u'0' && static_cast<std::size_t>(d - u'0') <= groupCount_)
          group = d - u'0', used = 2;
        if (used == 0) {
          out += with[i++];
          continue;
        }
        const Span& g = groups[group - 1];
        // A group that took no part inserts nothing.
        if (g.start != kUnset) out.append(s, g.start, g.end - g.start);
        i += used;
      } else {
        out += with[i++];
      }
    }
    copied = m.end;
  }
  out.append(s, copied, std::u16string::npos);
  return platform::Utf16ToGbk(out);
}

int RegexMatcher::MatchCount() const {
  // Each match takes groupCount_+1 spans. Before any Execute the array is empty, so the count is
  // 0.
  return static_cast<int>(lastMatches_.size() / (groupCount_ + 1));
}

int RegexMatcher::GbkOffset(std::size_t units) const {
  // The table is built on the first request for each subject; Execute clears it.
  if (gbkOffsets_.empty()) {
    // The GBK form is converted once and walked beside the units: a character comes out as
    // a lead byte 0x81-0xFE and its trail byte, or as one byte ("?" for any character GBK
    // lacks, a surrogate pair included). A prefix that ends inside a pair ends in "?".
    const std::u16string& s = lastSubject_;
    const std::string gbk = platform::Utf16ToGbk(s);
    gbkOffsets_.resize(s.size() + 1);
    std::size_t byte = 0;
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t n = CharUnits(s, i);
      gbkOffsets_[i] = static_cast<int>(byte);
      // Inside a pair, GBK has a single "?", so the low unit maps one byte past its start.
      if (n == 2) gbkOffsets_[i + 1] = static_cast<int>(byte + 1);
      // Steps one byte when the GBK text ran out, so the table is still filled to the end.
      byte += byte < gbk.size() ? platform::GbkCharLength(gbk, byte) : 1;
      i += n;
    }
    gbkOffsets_[s.size()] = static_cast<int>(byte);
  }
  return gbkOffsets_[units];
}

std::string RegexMatcher::MatchText(int i, int* position) const {
  if (position) *position = -2;
  // i is 1-based; anything outside 1..MatchCount gives the empty text with position -2.
  if (i < 1 || i > MatchCount()) return {};
  const Span& m = MatchSpans(static_cast<std::size_t>(i - 1))[0];
  if (position) *position = GbkOffset(m.start);
  return platform::Utf16ToGbk(std::u16string_view(lastSubject_).substr(m.start, m.end - m.start));
}

std::string RegexMatcher::SubMatchText(int i, int j, int* position) const {
  if (position) *position = -2;
  if (i < 1 || i > MatchCount()) return {};
  // j is 1-based, and 0 (the whole match) is refused.
  if (j < 1 || static_cast<std::size_t>(j) > groupCount_) return {};
  const Span& g = MatchSpans(static_cast<std::size_t>(i - 1))[j];
  if (g.start == kUnset) return {};
  if (position) *position = GbkOffset(g.start);
  return platform::Utf16ToGbk(std::u16string_view(lastSubject_).substr(g.start, g.end - g.start));
}

int RegexMatcher::SubMatchCount() const {
  return lastMatches_.empty() ? 0 : static_cast<int>(groupCount_);
}

int ExtractBetween(const std::string& subject, const std::string& left, const std::string& right,
                   std::vector<std::string>& results, int maxLength, const std::string& prefix,
                   const std::string& suffix, bool keepLeft, bool keepRight) {
  results.clear();
  // The lazy group takes the shortest piece between the delimiters; [\s\S] lets it cross line
  // breaks.
  const std::string pattern =
      EscapeRegexDelimiter(left) + "([\\s\\S]*?)" + EscapeRegexDelimiter(right);
  RegexMatcher matcher;
  // Uses the defaults: case-insensitive, multiline, global. A rejected pattern yields 0 matches,
  // so results stays empty.
  matcher.Execute(pattern, subject);
  for (int i = 1; i <= matcher.MatchCount(); ++i) {
    std::string t = matcher.SubMatchText(i, 1);
    // Length is measured in GBK bytes, before the prefix and suffix are added.
    if (maxLength != 0 && static_cast<long long>(t.size()) > maxLength) continue;
    t = prefix + t + suffix;
    // The result is laid out as left, prefix, piece, suffix, right.
    if (keepLeft) t = left + t;
    if (keepRight) t += right;
    results.push_back(std::move(t));
  }
  matcher.Destroy();
  return static_cast<int>(results.size());
}

std::string EscapeRegexDelimiter(const std::string& text) {
  // Split over two calls because one call takes at most five pairs. The backslash is never
  // escaped.
  std::string t = ReplaceBatch(text, std::nullopt, 1, false, "?", "\\?", "*", "\\*", "+", "\\+",
                               "[", "\\[", "]", "\\]");
  t = ReplaceBatch(t, std::nullopt, 1, false, "(", "\\(", ")", "\\)", "{", "\\{", "}", "\\}",
                   QuotePlaceholder, "\"");
  // The pattern's own "\r\n", so that a delimiter holding a line break matches one.
  return ReplaceBatch(t, std::nullopt, 1, true, "\r\n", "\\r\\n");
}

std::string ReplaceBatch(const std::string& text, std::optional<int> count, int start,
                         bool caseSensitive, const std::string& find1,
                         const std::string& replacement1, const std::string& find2,
                         const std::string& replacement2, const std::string& find3,
                         const std::string& replacement3, const std::string& find4,
                         const std::string& replacement4, const std::string& find5,
                         const std::string& replacement5) {
  // Converted to a 0-based byte index; 0 and negative values count as 1.
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
  // Pairs run in sequence, so each one sees what the earlier pairs wrote: "a"→"b" followed by
  // "b"→"c" turns "a" into "c".
  std::string t = ReplacePair(text, find1, replacement1, count, from, caseSensitive);
  t = ReplacePair(t, find2, replacement2, count, from, caseSensitive);
  t = ReplacePair(t, find3, replacement3, count, from, caseSensitive);
  t = ReplacePair(t, find4, replacement4, count, from, caseSensitive);
  return ReplacePair(t, find5, replacement5, count, from, caseSensitive);
}

std::string GbkToUtf16(const std::string& text) {
  const std::u16string units = platform::GbkToUtf16(text);
  std::string bytes;
  bytes.reserve(2 * (units.size() + 1));
  for (char16_t u : units) {
    // Little-endian: the low byte comes first.
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  // The terminating zero unit.
  bytes.append(2, '\0');
  return bytes;
}

std::string GbkToUtf16Trimmed(const std::string& text, bool dropZero) {
  // The empty text gives no bytes, even when dropZero is false.
  if (text.empty()) return {};
  std::string bytes = GbkToUtf16(text);
  if (dropZero) bytes.resize(bytes.size() - 2);
  return bytes;
}

std::string Utf16ToGbk(const std::string& bytes) {
  std::u16string units;
  // A trailing odd byte is ignored, and reading stops at the first zero unit.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t u = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if (u == 0) break;
    units += u;
  }
  return platform::Utf16ToGbk(units);
}

}  // namespace db
