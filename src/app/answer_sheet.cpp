#include "app/answer_sheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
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

// The kinds of every byte of `text`, or-ed: one walk instead of a search per byte sought.
unsigned Kinds(const std::string& text) {
  // Compares, not table look-ups: the compiler turns these into vector instructions.
  unsigned char entity = 0, bracket = 0;
  for (const char c : text) {
    entity |= static_cast<unsigned char>((c == '&') | (c == '<') | (c == '>'));
    bracket |= static_cast<unsigned char>(c == '[');
  }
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

// What ReplaceAll(EscapeHtml(text), "|", "</p>") gives, in one walk. The entities are made
// of bytes below 0x80 that are never lead bytes, so the escaped text has its characters
// where the text has them and a "|" is replaced exactly where the walk over the escaped text
// would find it: never as the second byte of a character.
void AppendOptions(std::string& out, const std::string& text) {
  std::size_t copied = 0;
  const std::size_t size = text.size();
  auto put = [&](std::size_t at, const char* replacement) {
    out.append(text, copied, at - copied);
    out += replacement;
    copied = at + 1;
  };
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

AnswerSheet BuildAnswerSheet(const std::vector<QuestionRecord>& questions) {
  static const std::string header = AnswerSheetHeader();
  static const std::string oddRow = platform::Gbk(AnswerSheetOddRow);
  static const std::string evenRow = platform::Gbk(AnswerSheetEvenRow);
  static const std::string unanswered = platform::Gbk("未答");
  static const std::vector<std::string> names = {platform::Gbk("[编号]"), platform::Gbk("[标题]"),
                                                 platform::Gbk("[选择]"), platform::Gbk("[正确]"),
                                                 platform::Gbk("[预选]")};
  static const CutRow oddCut = Cut(oddRow, names);
  static const CutRow evenCut = Cut(evenRow, names);

  // The page's size, closely: the texts as they are, a "|" that becomes "</p>" in every
  // eighth byte of the options at most, and the red mark. One allocation, no copy on growth.
  std::size_t size = header.size() + std::char_traits<char>::length(AnswerSheetFooter);
  for (const QuestionRecord& q : questions)
    size += evenRow.size() + 64 + q.Title.size() + q.Tmnr.size() + q.Tmnr.size() / 2 +
            q.Answer.size() + q.Chosen.size();
  AnswerSheet sheet;
  sheet.html.reserve(size);
  sheet.html = header;
  char number[24];
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const QuestionRecord& q = questions[i];
    const std::size_t k = i + 1;
    const bool right = !q.Chosen.empty() && q.Chosen == q.Answer;
    if (right) ++sheet.score;
    const CutRow& cut = (k % 2 == 1) ? oddCut : evenCut;
    const unsigned titleKinds = Kinds(q.Title);
    const unsigned answerKinds = Kinds(q.Answer);
    const unsigned chosenKinds = Kinds(q.Chosen);
    const bool bracket = ((titleKinds | answerKinds | chosenKinds) & kBracket) ||
                         q.Tmnr.find('[') != std::string::npos;
    const std::size_t digits =
        static_cast<std::size_t>(std::to_chars(number, number + sizeof number, k).ptr - number);
    if (bracket) {
      // A value may hold a later field's name: replace one field after the other.
      std::string mark;
      if (q.Chosen.empty())
        mark = unanswered;
      else if (right)
        mark = EscapeHtml(q.Chosen);
      else
        mark = AnswerSheetWrongPrefix + EscapeHtml(q.Chosen) + AnswerSheetWrongSuffix;
      const std::string values[] = {std::string(number, digits), EscapeHtml(q.Title),
                                    ReplaceAll(EscapeHtml(q.Tmnr), "|", "</p>"),
                                    EscapeHtml(q.Answer), mark};
      std::string row = (k % 2 == 1) ? oddRow : evenRow;
      for (std::size_t n = 0; n < names.size(); ++n) row = ReplaceAll(row, names[n], values[n]);
      sheet.html += row;
      continue;
    }
    // Escaping adds no "[", so the raw texts tell whether the one-pass fill is exact.
    for (std::size_t f = 0; f < cut.fields.size(); ++f) {
      std::string& out = sheet.html;
      out += cut.literals[f];
      switch (cut.fields[f]) {
        case 0:
          out.append(number, digits);
          break;
        case 1:
          AppendEscaped(out, q.Title, titleKinds);
          break;
        case 2:
          AppendOptions(out, q.Tmnr);
          break;
        case 3:
          AppendEscaped(out, q.Answer, answerKinds);
          break;
        default:
          if (q.Chosen.empty()) {
            out += unanswered;
          } else if (right) {
            AppendEscaped(out, q.Chosen, chosenKinds);
          } else {
            out += AnswerSheetWrongPrefix;
            AppendEscaped(out, q.Chosen, chosenKinds);
            out += AnswerSheetWrongSuffix;
          }
      }
    }
    sheet.html += cut.literals.back();
  }
  sheet.html += AnswerSheetFooter;
  return sheet;
}

std::string ScoreLine(int score) {
  return platform::Gbk("得分为 【   ") + std::to_string(score) + platform::Gbk("   】 分");
}

void ShowSheetInView(platform::Window& practice, std::string html) {
  const std::string view = "超文本浏览框1";
  platform::Rect place = practice.Geometry(view);
  place.width = 792;
  place.height = 600;
  practice.SetGeometry(view, place);
  practice.SetVisible(view, true);
  practice.ShowHtml(view, std::move(html));
}

void OnHandInClicked(platform::Window& practice) {
  if (platform::ShowMessage(platform::Gbk("是否现在交卷吗？如果是按错您可以现在点击否按钮！"),
                            68) != platform::kAnswerYes)
    return;

  AnswerSheet sheet = BuildAnswerSheet(Questions ? *Questions : std::vector<QuestionRecord>{});
  const std::string path = RunDirectory + "/temp.htm";
  if (!platform::WriteFileBytes(path, sheet.html)) {
    // An older sheet may still lie there: showing or copying it would hand in stale answers.
    platform::ShowMessage(platform::Gbk("答题卡保存失败！"), 16, platform::Gbk("错误："));
    return;
  }

  // The desktop copy holds the bytes of temp.htm: written from the page in memory instead of
  // reading the file back. Nothing is painted before the handler returns, so writing it before
  // the view takes the page over shows the same; the view then keeps the page without a copy.
  platform::WriteFileReplacing(platform::DesktopDirectory() + "/" + platform::Gbk("做题结果.htm"),
                               sheet.html);
  ShowSheetInView(practice, std::move(sheet.html));
  practice.SetText("透明标签12", ScoreLine(sheet.score));
  StopCountdown(practice);
}

}  // namespace app
