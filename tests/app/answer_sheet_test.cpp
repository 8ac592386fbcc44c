/*
 * Checks the answer sheet page that BuildAnswerSheet and WriteAnswerSheet produce from question
 * records, along with EscapeHtml and QuoteSqlText. Each expected page is put together in UTF-8
 * from the header, alternating odd and even row templates and the footer. It is then converted
 * once with G, because the page under test is GBK bytes. The cases cover scoring, escaping of bank
 * texts, the fixed order in which placeholder texts are replaced, byte scanning that keeps to GBK
 * characters, and writing the page in pieces together with the offsets of its table rows.
 */
#include "app/answer_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/sql_text.h"
#include "platform/core/text.h"
#include "support/test_support.h"

namespace {

using testing_support::G;

// Fields are given in UTF-8 and stored through G. Type defaults to "0"; the rows test passes "1"
// and "2" for its multiple-choice and true/false questions.
app::QuestionRecord Question(const std::string& title, const std::string& tmnr,
                             const std::string& answer, const std::string& chosen,
                             const std::string& type = "0") {
  app::QuestionRecord q;
  q.Title = G(title);
  q.Tmnr = G(tmnr);
  q.Answer = G(answer);
  q.Chosen = G(chosen);
  q.type = type;
  return q;
}

// The header as a reader of the page sees it, line by line.
const char* const kExpectedHeader =
    "<html>\r\n<head>\r\n<title>参考答案如下</title>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />\r\n"
    "<style>\r\n<!--\r\n.datalist{\r\n"
    "\tborder:1px solid #0058a3;\t/* 表格边框 */\r\n"
    "\tfont-family:Arial;\r\n"
    "\tborder-collapse:collapse;\t/* 边框重叠 */\r\n"
    "\tbackground-color:#eaf5ff;\t/* 表格背景色 */\r\n"
    "\tfont-size:14px;\r\n}\r\n"
    ".datalist caption{\r\n\tpadding-bottom:5px;\r\n\tfont:bold "
    "1.4em;\r\n\ttext-align:left;\r\n}\r\n"
    ".datalist th{\r\n"
    "\tborder:1px solid #0058a3;\t/* 行名称边框 */\r\n"
    "\tbackground-color:#4bacff;\t/* 行名称背景色 */\r\n"
    "\tcolor:#FFFFFF;\t\t\t\t/* 行名称颜色 */\r\n"
    "\tfont-weight:bold;\r\n"
    "\tpadding-top:4px; padding-bottom:4px;\r\n"
    "\tpadding-left:12px; padding-right:12px;\r\n"
    "\ttext-align:center;\r\n}\r\n"
    ".datalist td{\r\n"
    "\tborder:1px solid #0058a3;\t/* 单元格边框 */\r\n"
    "\ttext-align:left;\r\n"
    "\tpadding-top:4px; padding-bottom:4px;\r\n"
    "\tpadding-left:10px; padding-right:10px;\r\n}\r\n"
    ".datalist tr.altrow{\r\n\tbackground-color:#c7e5ff;\t/* 隔行变色 */\r\n}\r\n"
    "body {\r\n\tmargin-left: 0px;\r\n\tmargin-top: 0px;\r\n\tmargin-right: 0px;\r\n"
    "\tmargin-bottom: 0px;\r\n}\r\n-->\r\n</style>\r\n   </head>\r\n<body> \r\n"
    "<table width=\"100%\" class=\"datalist\" summary=\"list of members in ZU Vereri\">\r\n"
    "\t<tr>\r\n\r\n"
    "<th width=\"5%\" scope=\"col\">编号</th>\t\t\r\n"
    "<th width=\"30%\" scope=\"col\">标题</th>\r\n"
    "\t\t<th width=\"30%\" scope=\"col\">选择</th>\r\n"
    "\t\t<th width=\"6%\" scope=\"col\">正确</th>\r\n"
    "\t\t<th width=\"6%\" scope=\"col\">预选</th>\r\n\r\n\r\n\t</tr>";

// The footer is plain ASCII and ends every page, including a page with no questions.
const char* const kFooter = "</table>\r\n</body>\r\n</html>";

std::string OddRow(const std::string& k, const std::string& title, const std::string& options,
                   const std::string& answer, const std::string& mark) {
  // Odd and even templates differ in the tr class, the comment and the tabs after the number cell,
  // and both must match the page byte for byte.
  return "<tr>\t\t\t\t\t<!-- 奇数行 -->\r\n<td>" + k + "</td>\t\t\r\n<td>" + title +
         "</td>\r\n\t\t<td>" + options + "</td>\r\n\t\t<td>" + answer + "</td>\r\n\t\t<td>" + mark +
         "</td>\r\n\t</tr>";
}

std::string EvenRow(const std::string& k, const std::string& title, const std::string& options,
                    const std::string& answer, const std::string& mark) {
  return "<tr class=\"altrow\">\t\t<!-- 偶数行 -->\r\n<td>" + k + "</td>\t\t\t\r\n<td>" + title +
         "</td>\r\n\t\t<td>" + options + "</td>\r\n\t\t<td>" + answer + "</td>\r\n\t\t<td>" + mark +
         "</td>\r\n\t</tr>";
}

std::string Wrong(const std::string& chosen) {
  // A chosen answer that differs from the correct one is wrapped like this, and the double space
  // inside the font tag is part of the expected bytes.
  return "<strong><font  color=\"#FF0033\"><h2>" + chosen + "</h2></font></strong>";
}

TEST(AnswerSheet, HeaderAndFooterAloneWhenNothingIsLoaded) {
  app::AnswerSheet sheet = app::BuildAnswerSheet({});
  EXPECT_EQ(sheet.html, G(std::string(kExpectedHeader) + kFooter));
  EXPECT_EQ(sheet.score, 0);
  // The header's size as stored sheets have it: 1,324 bytes in GBK, 1,270 characters.
  const std::string header = G(kExpectedHeader);
  // The sizes 1324 and 26 also feed the length sum in the template test below.
  EXPECT_EQ(header.size(), 1324u);
  EXPECT_EQ(platform::GbkToUtf16(header).size(), 1270u);
  EXPECT_EQ(std::string(kFooter).size(), 26u);
  EXPECT_EQ(header.find("\xEF\xBB\xBF"), std::string::npos);
}

TEST(AnswerSheet, RowsOfRightWrongUnansweredTrueFalseAndMultiple) {
  // Only exact matches score: rows 1, 4 and 6, giving 3. Row 3 has nothing chosen, so it shows 未答
  // and is not marked wrong. The partial multiple choice AC and the chosen A against answer a are
  // both marked wrong.
  const std::vector<app::QuestionRecord> questions = {
      Question("单选对", "甲|乙|丙", "B", "B"),
      Question("单选错", "甲|乙|丙|丁", "C", "A"),
      Question("未答题", "甲|乙", "A", ""),
      Question("判断题", "正确|错误", "√", "√", "2"),
      Question("多选少选", "甲|乙|丙|丁", "ACD", "AC", "1"),
      Question("多选全对", "甲|乙|丙|丁", "ACD", "ACD", "1"),
      Question("大小写", "无分隔", "a", "A"),
  };
  app::AnswerSheet sheet = app::BuildAnswerSheet(questions);

  // Options are split at each bar and joined with </p>, and a text without a bar stays whole.
  const std::string expected = std::string(kExpectedHeader) +  //
                               OddRow("1", "单选对", "甲</p>乙</p>丙", "B", "B") +
                               EvenRow("2", "单选错", "甲</p>乙</p>丙</p>丁", "C", Wrong("A")) +
                               OddRow("3", "未答题", "甲</p>乙", "A", "未答") +
                               EvenRow("4", "判断题", "正确</p>错误", "√", "√") +
                               OddRow("5", "多选少选", "甲</p>乙</p>丙</p>丁", "ACD", Wrong("AC")) +
                               EvenRow("6", "多选全对", "甲</p>乙</p>丙</p>丁", "ACD", "ACD") +
                               OddRow("7", "大小写", "无分隔", "a", Wrong("A")) + kFooter;
  EXPECT_EQ(sheet.html, G(expected));
  EXPECT_EQ(sheet.score, 3);
  EXPECT_EQ(app::ScoreLine(sheet.score), G("得分为 【   3   】 分"));
}

TEST(AnswerSheet, RowTemplatesHaveTheirStoredLengths) {
  // Odd row 125 bytes, even row 138, each with five 6-byte placeholders; here they become
  // "1"/"2", three empty texts and "未答".
  app::AnswerSheet sheet = app::BuildAnswerSheet(std::vector<app::QuestionRecord>(2));
  // Worked sum: 1324 + 100 + 113 + 26 = 1563. The 4 in each bracket is 未答, two GBK characters of
  // two bytes each.
  EXPECT_EQ(sheet.html.size(), 1324u + (125 - 30 + 1 + 4) + (138 - 30 + 1 + 4) + 26u);
}

TEST(AnswerSheet, BankTextsAreEscapedButMarkingStaysByteForByte) {
  const std::vector<app::QuestionRecord> questions = {
      Question("<script>alert(1)</script> & 车", "<b>甲</b>|乙&丙", "A<B", "A<B"),
      Question("x>y", "甲", "A", "<i>"),
  };
  app::AnswerSheet sheet = app::BuildAnswerSheet(questions);
  const std::string expected = std::string(kExpectedHeader) +
                               OddRow("1", "&lt;script&gt;alert(1)&lt;/script&gt; &amp; 车",
                                      "&lt;b&gt;甲&lt;/b&gt;</p>乙&amp;丙", "A&lt;B", "A&lt;B") +
                               EvenRow("2", "x&gt;y", "甲", "A", Wrong("&lt;i&gt;")) + kFooter;
  EXPECT_EQ(sheet.html, G(expected));
  EXPECT_EQ(sheet.score, 1);
}

TEST(AnswerSheet, PlaceholderTextsInsideABankTextAreReplacedInOrder) {
  // Replacements run over the whole row in a fixed order (编号, 标题, 选择, 正确, 预选), as
  // stored sheets show: a text put in early meets the fields after its own, never those before.
  struct Case {
    const char* name;
    app::QuestionRecord q;
    std::string row;
  };
  // In the second case the title becomes the options text x[预选]y, and 预选 is then replaced in both
  // cells with the wrong mark. In the fourth, <[预选]> is escaped first and the placeholder then
  // becomes 未答.
  const Case cases[] = {
      {"title holds a later field", Question("题[正确]尾", "甲|乙", "B", ""),
       OddRow("1", "题B尾", "甲</p>乙", "B", "未答")},
      {"title holds the options, which hold the mark", Question("[选择]", "x[预选]y", "B", "A"),
       OddRow("1", std::string("x") + Wrong("A") + "y", std::string("x") + Wrong("A") + "y", "B",
              Wrong("A"))},
      {"earlier fields stay as written", Question("[编号]", "[标题]|乙", "[选择]", "[正确]"),
       OddRow("1", "[编号]", "[标题]</p>乙", "[选择]", Wrong("[正确]"))},
      {"escaped texts and the unanswered mark", Question("<[预选]>", "&", "C", ""),
       OddRow("1", "&lt;未答&gt;", "&amp;", "C", "未答")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::AnswerSheet sheet = app::BuildAnswerSheet({c.q});
    EXPECT_EQ(sheet.html, G(kExpectedHeader + c.row + kFooter));
  }
}

TEST(AnswerSheet, PlaceholderBytesInsideAGbkCharacterAreNotMatched) {
  // 0x81 0x5B is one GBK character whose second byte is '[': the "[编号]" that seems to
  // follow is not a placeholder.
  app::QuestionRecord q;
  q.Title = G("甲") + "\x81[" + G("编号]");
  app::AnswerSheet sheet = app::BuildAnswerSheet({q});
  // The cell must hold the title unchanged; had [编号] been matched, the row number would stand
  // there instead.
  EXPECT_NE(sheet.html.find("<td>" + q.Title + "</td>"), std::string::npos);
}

TEST(AnswerSheet, OptionBarsAreSplitOnlyBetweenCharacters) {
  // A "|" that is the second byte of a GBK character stays; one byte of a character may
  // still be one of the three that are escaped.
  struct Case {
    const char* name;
    std::string tmnr;
    std::string cell;
  };
  // The bar after 0x81 is its second byte, and the next bar splits. A lead byte left at the end is
  // copied as it is. In the last case the scan must stay in step after ten two-byte characters:
  // 0x81 with a bar and 0x81 0x81 are characters, and only the bars around them split.
  const Case cases[] = {
      {"bar as a second byte", "\x81||" + G("乙"), "\x81|</p>" + G("乙")},
      {"ampersand as a second byte", "\x81&|b", "\x81&amp;</p>b"},
      {"lead byte at the end", "a|\x81", "a</p>\x81"},
      {"bars only", "||", "</p></p>"},
      {"bars after long runs of characters",
       G("甲乙丙丁戊己庚辛壬癸") + "|\x81|\x81\x81|" + G("子丑寅卯辰巳午未申") + "\x81|",
       G("甲乙丙丁戊己庚辛壬癸") + "</p>\x81|\x81\x81</p>" + G("子丑寅卯辰巳午未申") + "\x81|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::QuestionRecord q = Question("题", "", "A", "");
    q.Tmnr = c.tmnr;  // GBK bytes already
    app::AnswerSheet sheet = app::BuildAnswerSheet({q});
    EXPECT_NE(sheet.html.find("<td>" + c.cell + "</td>"), std::string::npos);
  }
}

TEST(AnswerSheet, WrittenInPiecesWithWhereEachRowLies) {
  // Enough rows for many pieces, escaped and placeholder texts among them.
  std::vector<app::QuestionRecord> questions;
  std::string expected = kExpectedHeader;
  int score = 0;
  // There are 3000 rows of over 150 bytes each, which passes the 512 KiB piece limit checked
  // below, so the page must come in several pieces.
  for (int i = 1; i <= 3000; ++i) {
    const std::string k = std::to_string(i);
    const std::string title = std::string(150, 'x') + "题" + k + (i % 7 == 0 ? "<&>" : "");
    const std::string escaped =
        std::string(150, 'x') + "题" + k + (i % 7 == 0 ? "&lt;&amp;&gt;" : "");
    // Chosen cycles through A, B and nothing, so every third question scores, 1000 in all. B is
    // marked wrong and the rest show 未答.
    const std::string chosen = i % 3 == 0 ? "A" : i % 3 == 1 ? "B" : "";
    const std::string mark = chosen.empty() ? "未答" : chosen == "A" ? "A" : Wrong("B");
    score += chosen == "A";
    // The title of question 1500 starts with [正确], which is replaced by its answer A.
    questions.push_back(Question(i == 1500 ? "[正确]" + title : title, "甲|乙", "A", chosen));
    const std::string shown = i == 1500 ? "A" + escaped : escaped;
    expected += (i % 2 == 1 ? OddRow : EvenRow)(k, shown, "甲</p>乙", "A", mark);
  }
  expected += kFooter;

  std::vector<std::string> pieces;
  platform::HtmlTableRows rows;
  const int written = app::WriteAnswerSheet(
      questions, [&pieces](std::string_view piece) { pieces.emplace_back(piece); }, rows);
  EXPECT_EQ(written, score);
  std::string page;
  for (const std::string& piece : pieces) page += piece;
  ASSERT_EQ(page, G(expected));
  EXPECT_GT(pieces.size(), 2u);
  for (const std::string& piece : pieces) EXPECT_LT(piece.size(), 512u * 1024);

  // The heading row and every question's row, each starting with "<tr" and ending just
  // before the next; the table's content after its start tag, its end at "</table".
  ASSERT_EQ(rows.rows.size(), questions.size() + 1);
  // contentStart lies just after the > that closes the table's start tag.
  EXPECT_EQ(page.substr(rows.contentStart - 2, 4), "\">\r\n");
  EXPECT_EQ(page.rfind("<table", rows.contentStart), page.find("<table"));
  EXPECT_EQ(page.substr(rows.rows[0], 4), "<tr>");
  // The heading row opens with <tr> and two CRLFs, 8 bytes, before its first <th.
  EXPECT_EQ(page.find("<th"), rows.rows[0] + 8);
  for (std::size_t r = 1; r < rows.rows.size(); ++r) {
    ASSERT_EQ(page.compare(rows.rows[r], 3, "<tr"), 0) << r;
    ASSERT_EQ(page.compare(rows.rows[r] - 5, 5, "</tr>"), 0) << r;
  }
  // With 3000 rows the last row is even, so <tr is followed by a space before class.
  EXPECT_EQ(page.compare(rows.rows.back() + 3, 1, " "), 0);  // the last row is an even one
  EXPECT_EQ(page.substr(rows.end), kFooter);
  // rows.end is just past the last </tr>, where the footer begins.
  EXPECT_EQ(page.compare(rows.end - 5, 5, "</tr>"), 0);

  // Without questions: the heading row only.
  app::WriteAnswerSheet(
      {}, [](std::string_view) {}, rows);
  // Reusing rows shows the call resets it. With no questions the table ends right after the
  // header, which closes with the heading row.
  EXPECT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(rows.end, G(kExpectedHeader).size());
}

TEST(AnswerSheet, EscapeHtmlLeavesOtherBytesAlone) {
  // Only &, < and > are escaped, and both quote marks pass through.
  EXPECT_EQ(app::EscapeHtml("a&b<c>d\"e'"), "a&amp;b&lt;c&gt;d\"e'");
  // Fullwidth brackets are different bytes in GBK and stay as they are.
  EXPECT_EQ(app::EscapeHtml(G("全角＜＞")), G("全角＜＞"));
}

TEST(SqlText, QuoteDoublesEveryApostrophe) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"", ""},
               {"It's", "It''s"},
               {"''", "''''"},
               {"%'; DELETE FROM KS_SJTK; --", "%''; DELETE FROM KS_SJTK; --"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // Every apostrophe is doubled and nothing else changes, so the DELETE text stays inside the
    // quoted literal as data.
    EXPECT_EQ(app::QuoteSqlText(c.in), c.out);
  }
  // Doubling also works on GBK text.
  EXPECT_EQ(app::QuoteSqlText(G("驾驶'证")), G("驾驶''证"));
}

}  // namespace
