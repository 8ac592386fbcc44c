#include "app/answer_sheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "app/practice_window.h"
#include "app/text_rules.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/ui/ui.h"

namespace app {
namespace {

// Every line but the last ends in CR LF; the table is left open for the rows.
constexpr const char* AnswerSheetHeaderLines[] = {
    "<html>",
    "<head>",
    "<title>参考答案如下</title>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />",
    "<style>",
    "<!--",
    ".datalist{",
    "\tborder:1px solid #0058a3;\t/* 表格边框 */",
    "\tfont-family:Arial;",
    "\tborder-collapse:collapse;\t/* 边框重叠 */",
    "\tbackground-color:#eaf5ff;\t/* 表格背景色 */",
    "\tfont-size:14px;",
    "}",
    ".datalist caption{",
    "\tpadding-bottom:5px;",
    "\tfont:bold 1.4em;",
    "\ttext-align:left;",
    "}",
    ".datalist th{",
    "\tborder:1px solid #0058a3;\t/* 行名称边框 */",
    "\tbackground-color:#4bacff;\t/* 行名称背景色 */",
    "\tcolor:#FFFFFF;\t\t\t\t/* 行名称颜色 */",
    "\tfont-weight:bold;",
    "\tpadding-top:4px; padding-bottom:4px;",
    "\tpadding-left:12px; padding-right:12px;",
    "\ttext-align:center;",
    "}",
    ".datalist td{",
    "\tborder:1px solid #0058a3;\t/* 单元格边框 */",
    "\ttext-align:left;",
    "\tpadding-top:4px; padding-bottom:4px;",
    "\tpadding-left:10px; padding-right:10px;",
    "}",
    ".datalist tr.altrow{",
    "\tbackground-color:#c7e5ff;\t/* 隔行变色 */",
    "}",
    "body {",
    "\tmargin-left: 0px;",
    "\tmargin-top: 0px;",
    "\tmargin-right: 0px;",
    "\tmargin-bottom: 0px;",
    "}",
    "-->",
    "</style>",
    "   </head>",
    "<body> ",
    "<table width=\"100%\" class=\"datalist\" summary=\"list of members in ZU Vereri\">",
    "\t<tr>",
    "",
    "<th width=\"5%\" scope=\"col\">编号</th>\t\t",
    "<th width=\"30%\" scope=\"col\">标题</th>",
    "\t\t<th width=\"30%\" scope=\"col\">选择</th>",
    "\t\t<th width=\"6%\" scope=\"col\">正确</th>",
    "\t\t<th width=\"6%\" scope=\"col\">预选</th>",
    "",
    "",
    "\t</tr>",
};

constexpr const char* AnswerSheetOddRow =
    "<tr>\t\t\t\t\t<!-- 奇数行 -->\r\n<td>[编号]</td>\t\t\r\n<td>[标题]</td>\r\n"
    "\t\t<td>[选择]</td>\r\n\t\t<td>[正确]</td>\r\n\t\t<td>[预选]</td>\r\n\t</tr>";
constexpr const char* AnswerSheetEvenRow =
    "<tr class=\"altrow\">\t\t<!-- 偶数行 -->\r\n<td>[编号]</td>\t\t\t\r\n<td>[标题]</td>\r\n"
    "\t\t<td>[选择]</td>\r\n\t\t<td>[正确]</td>\r\n\t\t<td>[预选]</td>\r\n\t</tr>";
constexpr const char* AnswerSheetWrongPrefix = "<strong><font  color=\"#FF0033\"><h2>";
constexpr const char* AnswerSheetWrongSuffix = "</h2></font></strong>";
constexpr const char* AnswerSheetFooter = "</table>\r\n</body>\r\n</html>";

std::string AnswerSheetHeader() {
  std::string header;
  bool first = true;
  for (const char* line : AnswerSheetHeaderLines) {
    if (!first) header += "\r\n";
    header += line;
    first = false;
  }
  return platform::Gbk(header);
}

}  // namespace

namespace {

// What a byte asks of the sheet: an entity, a look at the field names ("["), or nothing.
constexpr unsigned char kEntity = 1;
constexpr unsigned char kBracket = 2;

constexpr std::array<unsigned char, 256> ByteKinds() {
  std::array<unsigned char, 256> kinds{};
  kinds['&'] = kinds['<'] = kinds['>'] = kEntity;
  kinds['['] = kBracket;
  return kinds;
}
constexpr std::array<unsigned char, 256> kByteKinds = ByteKinds();

// The kinds of every byte of `text`, or-ed. memchr runs over many bytes at a time, and the
// four bytes sought are rare in a bank's texts.
unsigned Kinds(const std::string& text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  const bool entity = std::memchr(p, '&', n) || std::memchr(p, '<', n) || std::memchr(p, '>', n);
  const bool bracket = std::memchr(p, '[', n) != nullptr;
  return (entity ? kEntity : 0u) | (bracket ? kBracket : 0u);
}

// Appends `text` with &, < and > as entities. The three bytes lie below 0x40, so they are
// never the second byte of a GBK character. `kinds` is Kinds(text).
void AppendEscaped(std::string& out, const std::string& text, unsigned kinds) {
  if (!(kinds & kEntity)) {
    out += text;
    return;
  }
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '&' && c != '<' && c != '>') continue;
    out.append(text, copied, i - copied);
    out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
    copied = i + 1;
  }
  out.append(text, copied, std::string::npos);
}

void AppendEscaped(std::string& out, const std::string& text) {
  AppendEscaped(out, text, Kinds(text));
}

// Whether eight bytes all lie in 0x81..0xFE, the range of a lead byte.
bool AllLeadRange(std::uint64_t w) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL, kOnes = 0x0101010101010101ULL;
  auto hasZeroByte = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHigh) != 0; };
  return (w & kHigh) == kHigh && !hasZeroByte(w ^ kHigh) && !hasZeroByte(~w);
}

// Whether text[at] starts a character, given that text[from] (from <= at) does. A byte
// outside the lead range always ends a character, so only the run of lead-range bytes right
// before `at` decides: a character starts there when the run is even.
bool StartsCharacter(const std::string& text, std::size_t from, std::size_t at) {
  std::size_t j = at;
  while (j > from) {
    if (j - from >= 8) {
      std::uint64_t w;
      std::memcpy(&w, text.data() + j - 8, 8);
      if (AllLeadRange(w)) {
        j -= 8;
        continue;
      }
    }
    const auto c = static_cast<unsigned char>(text[j - 1]);
    if (c < 0x81 || c == 0xFF) break;
    --j;
  }
  return (at - j) % 2 == 0;
}

// What ReplaceAll(EscapeHtml(text), "|", "</p>") gives, in one walk. The entities are made
// of bytes below 0x80 that are never lead bytes, so the escaped text has its characters
// where the text has them and a "|" is replaced exactly where the walk over the escaped text
// would find it: never as the second byte of a character. `kinds` is Kinds(text).
void AppendOptions(std::string& out, const std::string& text, unsigned kinds) {
  std::size_t copied = 0;
  const std::size_t size = text.size();
  auto put = [&](std::size_t at, const char* replacement) {
    out.append(text, copied, at - copied);
    out += replacement;
    copied = at + 1;
  };
  if (!(kinds & kEntity)) {
    // Only "|" to replace: jump from one to the next, and ask only there whether it is the
    // second byte of a character.
    std::size_t boundary = 0;  // a character starts here
    for (std::size_t i = text.find('|'); i != std::string::npos; i = text.find('|', i + 1)) {
      if (StartsCharacter(text, boundary, i)) put(i, "</p>");
      boundary = i + 1;
    }
    out.append(text, copied, std::string::npos);
    return;
  }
  for (std::size_t i = 0; i < size;) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < size) {
      // A second byte is never "|" to replace, but may be one of the three to escape.
      const char trail = text[i + 1];
      if (kByteKinds[static_cast<unsigned char>(trail)] == kEntity)
        put(i + 1, trail == '&' ? "&amp;" : trail == '<' ? "&lt;" : "&gt;");
      i += 2;
      continue;
    }
    if (c == '|')
      put(i, "</p>");
    else if (kByteKinds[c] == kEntity)
      put(i, c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
    ++i;
  }
  out.append(text, copied, std::string::npos);
}

}  // namespace

std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  AppendEscaped(out, text);
  return out;
}

namespace {

// A row template cut at its fields: literals[0] field literals[1] ... field literals[n].
// Filling it in one pass gives what replacing the fields one after the other gives, as long
// as no inserted value holds a "[" that a later field's name could match.
struct CutRow {
  std::vector<std::string> literals;
  std::vector<std::size_t> fields;  // indexes into the names, in the order they appear
};

// Where `name` first starts in `text`, stepping over whole GBK characters as ReplaceAll does.
std::size_t FindWhole(const std::string& text, const std::string& name) {
  for (std::size_t i = 0; i < text.size(); i += platform::GbkCharLength(text, i))
    if (text.compare(i, name.size(), name) == 0) return i;
  return std::string::npos;
}

CutRow Cut(const std::string& row, const std::vector<std::string>& names) {
  std::vector<std::pair<std::size_t, std::size_t>> found;  // position, name index
  for (std::size_t n = 0; n < names.size(); ++n) {
    const std::size_t at = FindWhole(row, names[n]);
    if (at != std::string::npos) found.emplace_back(at, n);
  }
  std::sort(found.begin(), found.end());
  CutRow cut;
  std::size_t from = 0;
  for (const auto& [at, n] : found) {
    cut.literals.push_back(row.substr(from, at - from));
    cut.fields.push_back(n);
    from = at + names[n].size();
  }
  cut.literals.push_back(row.substr(from));
  return cut;
}

}  // namespace

namespace {

// The page is handed on in pieces of about this size, from one buffer used again.
constexpr std::size_t kPieceSize = 256 * 1024;

struct SheetTemplates {
  std::string header = AnswerSheetHeader();
  std::string oddRow = platform::Gbk(AnswerSheetOddRow);
  std::string evenRow = platform::Gbk(AnswerSheetEvenRow);
  std::string unanswered = platform::Gbk("未答");
  std::vector<std::string> names = {platform::Gbk("[编号]"), platform::Gbk("[标题]"),
                                    platform::Gbk("[选择]"), platform::Gbk("[正确]"),
                                    platform::Gbk("[预选]")};
  CutRow oddCut = Cut(oddRow, names);
  CutRow evenCut = Cut(evenRow, names);
  // The table in the header: where its content starts and where its heading row starts.
  std::size_t contentStart = header.find('>', header.find("<table")) + 1;
  std::size_t headingRow = header.find("<tr", contentStart);
};

const SheetTemplates& Templates() {
  static const SheetTemplates templates;
  return templates;
}

// One question's texts with what the fields need of them.
struct RowTexts {
  const QuestionRecord& q;
  std::string_view number;
  bool right;
  unsigned titleKinds = Kinds(q.Title);
  unsigned optionKinds = Kinds(q.Tmnr);
  unsigned answerKinds = Kinds(q.Answer);
  unsigned chosenKinds = Kinds(q.Chosen);
};

// Appends what field `field` (an index into the names) stands for.
void AppendField(std::string& out, std::size_t field, const RowTexts& r) {
  const QuestionRecord& q = r.q;
  switch (field) {
    case 0:
      out += r.number;
      break;
    case 1:
      AppendEscaped(out, q.Title, r.titleKinds);
      break;
    case 2:
      AppendOptions(out, q.Tmnr, r.optionKinds);
      break;
    case 3:
      AppendEscaped(out, q.Answer, r.answerKinds);
      break;
    default:
      if (q.Chosen.empty()) {
        out += Templates().unanswered;
      } else if (r.right) {
        AppendEscaped(out, q.Chosen, r.chosenKinds);
      } else {
        out += AnswerSheetWrongPrefix;
        AppendEscaped(out, q.Chosen, r.chosenKinds);
        out += AnswerSheetWrongSuffix;
      }
  }
}

// Appends row `k` (from 1) of question `q` to `out`: the row template with its fields
// replaced one after the other, as ReplaceAll would over the whole row. The template's own
// text holds no "[", so a value put in early meets the later fields only when it holds a
// "[" itself.
void AppendRow(std::string& out, const QuestionRecord& q, std::size_t k, bool right) {
  const SheetTemplates& t = Templates();
  char number[24];
  const auto digits =
      static_cast<std::size_t>(std::to_chars(number, number + sizeof number, k).ptr - number);
  const RowTexts texts{q, std::string_view(number, digits), right};
  const bool bracket = (texts.titleKinds | texts.optionKinds | texts.answerKinds |
                        texts.chosenKinds) & kBracket;
  const CutRow& cut = (k % 2 == 1) ? t.oddCut : t.evenCut;
  for (std::size_t f = 0; f < cut.fields.size(); ++f) {
    out += cut.literals[f];
    const std::size_t field = cut.fields[f];
    if (!bracket) {
      AppendField(out, field, texts);
      continue;
    }
    std::string value;
    AppendField(value, field, texts);
    for (std::size_t later = field + 1; later < t.names.size(); ++later) {
      std::string laterValue;
      AppendField(laterValue, later, texts);
      value = ReplaceAll(value, t.names[later], laterValue);
    }
    out += value;
  }
  out += cut.literals.back();
}

}  // namespace

int WriteAnswerSheet(const std::vector<QuestionRecord>& questions,
                     const std::function<void(std::string_view)>& write,
                     platform::HtmlTableRows& rows) {
  const SheetTemplates& t = Templates();
  rows = {};
  rows.contentStart = t.contentStart;
  rows.rows.reserve(questions.size() + 1);
  rows.rows.push_back(t.headingRow);
  std::string piece;
  piece.reserve(kPieceSize + 16 * 1024);
  piece = t.header;
  std::size_t written = 0;  // bytes handed on before `piece`
  int score = 0;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const QuestionRecord& q = questions[i];
    const bool right = !q.Chosen.empty() && q.Chosen == q.Answer;
    if (right) ++score;
    rows.rows.push_back(written + piece.size());
    AppendRow(piece, q, i + 1, right);
    if (piece.size() >= kPieceSize) {
      write(piece);
      written += piece.size();
      piece.clear();
    }
  }
  rows.end = written + piece.size();
  piece += AnswerSheetFooter;
  write(piece);
  return score;
}

AnswerSheet BuildAnswerSheet(const std::vector<QuestionRecord>& questions) {
  AnswerSheet sheet;
  platform::HtmlTableRows rows;
  sheet.score = WriteAnswerSheet(
      questions, [&sheet](std::string_view piece) { sheet.html += piece; }, rows);
  return sheet;
}

std::string ScoreLine(int score) {
  return platform::Gbk("得分为 【   ") + std::to_string(score) + platform::Gbk("   】 分");
}

void ShowSheetInView(platform::Window& practice, const std::string& path,
                     platform::HtmlTableRows rows) {
  const std::string view = "超文本浏览框1";
  platform::Rect place = practice.Geometry(view);
  place.width = 792;
  place.height = 600;
  practice.SetGeometry(view, place);
  practice.SetVisible(view, true);
  practice.ShowHtmlFile(view, path, std::move(rows));
}

void OnHandInClicked(platform::Window& practice) {
  if (platform::ShowMessage(platform::Gbk("是否现在交卷吗？如果是按错您可以现在点击否按钮！"),
                            68) != platform::kAnswerYes)
    return;

  // Written as it is built, to temp.htm and to the desktop copy at once: the page is never
  // held whole. Each replaces an older file whole or not at all (the copy only once temp.htm
  // is complete), so a sheet still shown from the older temp.htm keeps its file as it was.
  const std::string path = RunDirectory + "/temp.htm";
  platform::FileWriter sheetFile(path, platform::FileWriter::kReplacing);
  if (!sheetFile.Good()) {
    // An older sheet may still lie there: showing or copying it would hand in stale answers.
    platform::ShowMessage(platform::Gbk("答题卡保存失败！"), 16, platform::Gbk("错误："));
    return;
  }
  platform::FileWriter copy(platform::DesktopDirectory() + "/" + platform::Gbk("做题结果.htm"),
                            platform::FileWriter::kReplacing);
  platform::HtmlTableRows rows;
  static const std::vector<QuestionRecord> none;
  const int score = WriteAnswerSheet(
      Questions ? *Questions : none,  // both lvalues: the questions are not copied
      [&](std::string_view piece) {
        sheetFile.Write(piece);
        if (sheetFile.Good()) copy.Write(piece);
      },
      rows);
  if (!sheetFile.Finish()) {
    copy.Abandon();
    platform::ShowMessage(platform::Gbk("答题卡保存失败！"), 16, platform::Gbk("错误："));
    return;
  }
  copy.Finish();
  ShowSheetInView(practice, path, std::move(rows));
  practice.SetText("透明标签12", ScoreLine(score));
  StopCountdown(practice);
}

}  // namespace app
