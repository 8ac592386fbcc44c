#include "app/answer_sheet.h"

#include "app/practice_window.h"
#include "app/text_rules.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/ui/ui.h"

namespace app {
namespace {

// Every line but the last ends in CR LF; the table is left open for the rows.
constexpr const char* kHeaderLines[] = {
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

constexpr const char* kOddRow =
    "<tr>\t\t\t\t\t<!-- 奇数行 -->\r\n<td>[编号]</td>\t\t\r\n<td>[标题]</td>\r\n"
    "\t\t<td>[选择]</td>\r\n\t\t<td>[正确]</td>\r\n\t\t<td>[预选]</td>\r\n\t</tr>";
constexpr const char* kEvenRow =
    "<tr class=\"altrow\">\t\t<!-- 偶数行 -->\r\n<td>[编号]</td>\t\t\t\r\n<td>[标题]</td>\r\n"
    "\t\t<td>[选择]</td>\r\n\t\t<td>[正确]</td>\r\n\t\t<td>[预选]</td>\r\n\t</tr>";
constexpr const char* kWrongPrefix = "<strong><font  color=\"#FF0033\"><h2>";
constexpr const char* kWrongSuffix = "</h2></font></strong>";
constexpr const char* kFooter = "</table>\r\n</body>\r\n</html>";

std::string Header() {
  std::string header;
  bool first = true;
  for (const char* line : kHeaderLines) {
    if (!first) header += "\r\n";
    header += line;
    first = false;
  }
  return platform::Gbk(header);
}

}  // namespace

std::string EscapeHtml(const std::string& text) {
  // The three bytes lie below 0x40, so they are never the second byte of a GBK character.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

AnswerSheet BuildAnswerSheet(const std::vector<QuestionRecord>& questions) {
  static const std::string header = Header();
  static const std::string oddRow = platform::Gbk(kOddRow);
  static const std::string evenRow = platform::Gbk(kEvenRow);
  static const std::string unanswered = platform::Gbk("未答");
  static const std::string number = platform::Gbk("[编号]");
  static const std::string title = platform::Gbk("[标题]");
  static const std::string options = platform::Gbk("[选择]");
  static const std::string correct = platform::Gbk("[正确]");
  static const std::string marking = platform::Gbk("[预选]");

  AnswerSheet sheet;
  sheet.html = header;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const QuestionRecord& q = questions[i];
    const std::size_t k = i + 1;
    std::string mark;
    if (q.Chosen.empty()) {
      mark = unanswered;
    } else if (q.Chosen == q.Answer) {
      mark = EscapeHtml(q.Chosen);
      ++sheet.score;
    } else {
      mark = kWrongPrefix + EscapeHtml(q.Chosen) + kWrongSuffix;
    }
    std::string row = (k % 2 == 1) ? oddRow : evenRow;
    row = ReplaceAll(row, number, std::to_string(k));
    row = ReplaceAll(row, title, EscapeHtml(q.Title));
    row = ReplaceAll(row, options, ReplaceAll(EscapeHtml(q.Tmnr), "|", "</p>"));
    row = ReplaceAll(row, correct, EscapeHtml(q.Answer));
    row = ReplaceAll(row, marking, mark);
    sheet.html += row;
  }
  sheet.html += kFooter;
  return sheet;
}

std::string ScoreLine(int score) {
  return platform::Gbk("得分为 【   ") + std::to_string(score) + platform::Gbk("   】 分");
}

void OnHandInClicked(platform::Window& practice) {
  if (platform::ShowMessage(platform::Gbk("是否现在交卷吗？如果是按错您可以现在点击否按钮！"),
                            68) != platform::kAnswerYes)
    return;

  const AnswerSheet sheet =
      BuildAnswerSheet(Questions ? *Questions : std::vector<QuestionRecord>{});
  const std::string path = RunDirectory + "/temp.htm";
  if (!platform::WriteFileBytes(path, sheet.html)) {
    // An older sheet may still lie there: showing or copying it would hand in stale answers.
    platform::ShowMessage(platform::Gbk("答题卡保存失败！"), 16, platform::Gbk("错误："));
    return;
  }

  const std::string view = "超文本浏览框1";
  platform::Rect place = practice.Geometry(view);
  place.width = 792;
  place.height = 600;
  practice.SetGeometry(view, place);
  practice.SetVisible(view, true);
  // A browser opens a new paragraph at each stray "</p>" between the options; the view's
  // HTML engine drops it, so the view gets line breaks there. The files keep "</p>".
  practice.ShowHtml(view, ReplaceAll(sheet.html, "</p>", "<br />"));
  practice.SetText("透明标签12", ScoreLine(sheet.score));

  platform::CopyFileReplacing(path,
                              platform::DesktopDirectory() + "/" + platform::Gbk("做题结果.htm"));
  StopCountdown(practice);
}

}  // namespace app
