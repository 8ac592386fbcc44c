/*
 * Checks what the practice window shows for each question. This covers which radio buttons or
 * check boxes appear for a type and option count, and the captions cut from the option text. It
 * also covers the title, bank number, favourite and answer labels, and how the previous and next
 * buttons, page buttons and number labels move between questions. Table tests load one question
 * per case and step through them with 下一题, so case i is question i+1.
 */
#include "platform/ui/test_input.h"
#include "practice_fixture.h"

namespace {

using platform::test_input::Click;
using platform::test_input::PressMouse;
using namespace practice_testing;

const char* const kRadios[] = {"A", "B", "C", "D", "E", "F"};
const char* const kBoxes[] = {"AA", "BB", "CC", "DD", "EE", "FF"};

class PracticeDisplay : public PracticeFixture {
 protected:
  // Lists in A to F order the letters whose control is visible, e.g. "ABC" when only the first
  // three are shown.
  std::string Shown(const char* const (&controls)[6]) {
    std::string letters;
    for (int i = 0; i < 6; ++i) {
      if (window->Visible(controls[i])) letters += static_cast<char>('A' + i);
    }
    return letters;
  }
};

TEST_F(PracticeDisplay, OptionsByTypeAndCount) {
  struct Case {
    const char* name;
    std::string type, did;
    std::string radios, boxes;  // letters of the controls shown
  };
  // Type 0 shows did radios for 2 to 6, and all six for an empty or out-of-range count; type 1
  // does the same with boxes. Type 2 always shows two radios captioned √ and ×, whatever did says.
  const std::vector<Case> cases = {
      {"single, 2", "0", "2", "AB", ""},     {"single, 3", "0", "3", "ABC", ""},
      {"single, 4", "0", "4", "ABCD", ""},   {"single, 5", "0", "5", "ABCDE", ""},
      {"single, 6", "0", "6", "ABCDEF", ""}, {"single, empty", "0", "", "ABCDEF", ""},
      {"single, 7", "0", "7", "ABCDEF", ""}, {"multiple, 2", "1", "2", "", "AB"},
      {"multiple, 4", "1", "4", "", "ABCD"}, {"multiple, other", "1", "x", "", "ABCDEF"},
      {"true/false, 6", "2", "6", "AB", ""}, {"true/false, 4", "2", "4", "AB", ""},
  };
  std::vector<app::QuestionRecord> questions;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    questions.push_back(
        Record(std::to_string(i + 1), cases[i].type, cases[i].did, "一|二|三|四|五|六", "A"));
  }
  Load(questions);
  platform::Window& w = Open();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(w.Text("id标签"), std::to_string(i + 1));
    EXPECT_EQ(Shown(kRadios), cases[i].radios);
    EXPECT_EQ(Shown(kBoxes), cases[i].boxes);
    if (cases[i].type == "2") {
      EXPECT_EQ(w.Text("A"), G("√"));
      EXPECT_EQ(w.Text("B"), G("×"));
    } else {
      // Each caption is its option piece with a leading space; with six pieces the first radio and
      // last box are checked.
      EXPECT_EQ(w.Text("A"), G(" 一"));
      EXPECT_EQ(w.Text("FF"), G(" 六"));
    }
    Click(w, "下一题");
  }
}

TEST_F(PracticeDisplay, UnknownTypeKeepsTheControlsOfTheQuestionBefore) {
  Load({Record("1", "1", "3", "甲|乙|丙", "AB"), Record("2", "9", "6", "子|丑", "A")});
  platform::Window& w = Open();
  Click(w, "下一题");
  // Type 9 is none of 0, 1 or 2, so the three boxes of question 1 stay visible although did is 6.
  // Their captions are refilled from question 2's two options, leaving CC empty.
  EXPECT_EQ(Shown(kRadios), "");
  EXPECT_EQ(Shown(kBoxes), "ABC");
  EXPECT_EQ(w.Text("AA"), G(" 子"));
  EXPECT_EQ(w.Text("BB"), G(" 丑"));
  EXPECT_EQ(w.Text("CC"), "");
  EXPECT_EQ(app::ShownQuestionType, "9");
}

TEST_F(PracticeDisplay, OptionCaptionsFromTheOptionText) {
  struct Case {
    const char* name;
    std::string tmnr;
    std::vector<std::string> captions;  // A to F
  };
  // The text is split on '|' into at most six captions. One piece with no separator gives none, a
  // trailing '|' adds none, an empty piece still gets its space, CR LF is removed and a seventh
  // piece is dropped.
  const std::vector<Case> cases = {
      {"no separator", "只有一项", {"", "", "", "", "", ""}},
      {"two pieces", "甲|乙", {" 甲", " 乙", "", "", "", ""}},
      {"trailing separator", "甲|乙|", {" 甲", " 乙", "", "", "", ""}},
      {"empty piece", "甲||丙", {" 甲", " ", " 丙", "", "", ""}},
      {"line break removed", "甲\r\n一|乙", {" 甲一", " 乙", "", "", "", ""}},
      {"seven pieces", "1|2|3|4|5|6|7", {" 1", " 2", " 3", " 4", " 5", " 6"}},
  };
  std::vector<app::QuestionRecord> questions;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    questions.push_back(Record(std::to_string(i + 1), "0", "6", "", "A"));
    questions.back().Tmnr = G(cases[i].tmnr);
  }
  Load(questions);
  platform::Window& w = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 6; ++i) {
      // Radios and boxes always get the same captions.
      EXPECT_EQ(w.Text(kRadios[i]), G(c.captions[i])) << kRadios[i];
      EXPECT_EQ(w.Text(kBoxes[i]), G(c.captions[i])) << kBoxes[i];
    }
    Click(w, "下一题");
  }
}

TEST_F(PracticeDisplay, QuestionLines) {
  Load({Record("17", "0", "4", "a|b|c|d", "C", ""), Record("18", "0", "4", "a|b|c|d", "D", "0"),
        Record("19", "0", "4", "a|b|c|d", "D", "1")});
  (*app::Questions)[0].Title = G("题目正文");
  platform::Window& w = Open();
  EXPECT_EQ(w.Text("Titlexb"), G("题目正文"));
  EXPECT_EQ(w.Text("透明标签11"), G("题库编号：【 17 】"));
  EXPECT_EQ(w.Text("透明标签13"), G("★已收藏（点击取消）"));  // empty flag
  EXPECT_EQ(w.Text("透明标签7"), G("关"));
  EXPECT_EQ(w.Text("透明标签6"), "");
  EXPECT_EQ(app::ShownCorrectAnswer, "C");
  Click(w, "下一题");
  EXPECT_EQ(w.Text("透明标签13"), G("☆未收藏（点击收藏）"));
  Click(w, "显示正确答案");
  ASSERT_TRUE(w.Checked("显示正确答案"));
  // With 显示正确答案 checked, moving on shows the new question's answer D in 透明标签7 at once.
  Click(w, "下一题");
  EXPECT_EQ(w.Text("透明标签13"), G("★已收藏（点击取消）"));
  EXPECT_EQ(w.Text("透明标签7"), "D");
}

TEST_F(PracticeDisplay, QuestionButtonsAtTheEnds) {
  LoadGenerated(3);
  platform::Window& w = Open();
  // Border values as the number labels report them: 1 marks the current question's label, 2 the
  // others.
  const int raised = 2, sunken = 1;

  Click(w, "上一题");
  ASSERT_EQ(boxes.size(), 1u);
  // Previous on the first question shows a box of type 64, keeps question 1 current and leaves
  // every label raised.
  EXPECT_THAT(boxes[0], IsBox("亲！已经是第一题了，是不是搞错了啊。", 64, "提示"));
  EXPECT_EQ(app::CurrentQuestion, 1);
  EXPECT_EQ(w.Text("id标签"), "1");
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(w.Border(Label(k)), raised) << k;

  Click(w, "下一题");
  Click(w, "下一题");
  EXPECT_EQ(app::CurrentQuestion, 3);
  EXPECT_EQ(w.Border(Label(3)), sunken);
  EXPECT_EQ(w.Border(Label(2)), raised);

  Click(w, "下一题");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_THAT(boxes[1], IsBox("亲！已经是最后一题了，是不是搞错了啊。", 64, "提示"));
  EXPECT_EQ(app::CurrentQuestion, 3);
  EXPECT_EQ(w.Text("id标签"), "3");
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(w.Border(Label(k)), raised) << k;
}

TEST_F(PracticeDisplay, OneQuestionAnswersEveryButtonWithItsBox) {
  LoadGenerated(1);
  platform::Window& w = Open();
  // With one question each of the four buttons meets an end and answers with its own box, and 标签1
  // stays 1/1.
  for (const char* button : {"上一题", "下一题", "按钮3", "按钮4"}) Click(w, button);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, G("亲！已经是第一题了，是不是搞错了啊。"));
  EXPECT_EQ(boxes[1].text, G("亲！已经是最后一题了，是不是搞错了啊。"));
  EXPECT_EQ(boxes[2].text, G("到头了！"));
  EXPECT_EQ(boxes[3].text, G("到头了！"));
  EXPECT_EQ(app::CurrentQuestion, 1);
  EXPECT_EQ(w.Text("标签1"), "1/1");
}

TEST_F(PracticeDisplay, QuestionButtonsDoNotTurnThePage) {
  LoadGenerated(150);
  platform::Window& w = Open();
  for (int k = 1; k < 100; ++k) Click(w, "下一题");
  EXPECT_EQ(w.Border(Label(100)), 1);
  Click(w, "下一题");
  // Next from 100 moves to 101 without turning the page. The label slots still show 1 to 100, and
  // 标签1 stays 1/2.
  EXPECT_EQ(app::CurrentQuestion, 101);
  EXPECT_EQ(w.Text("id标签"), "101");
  EXPECT_EQ(w.Text("标签1"), "1/2");
  EXPECT_EQ(w.Text(Label(1)), "1");
  EXPECT_EQ(w.Border(Label(100)), 2);
  // Label 101 was sunken while its page was hidden; it shows so once the page turns.
  Click(w, "按钮4");
  EXPECT_EQ(w.Text(Label(101)), "101");
  EXPECT_EQ(w.Border(Label(101)), 1);
  EXPECT_EQ(w.Border(Label(102)), 2);
  Click(w, "上一题");
  // Previous from 101 returns to 100 but leaves the second page shown, so 标签1 reads 2/2.
  EXPECT_EQ(w.Border(Label(101)), 2);
  EXPECT_EQ(w.Text("标签1"), "2/2");
}

TEST_F(PracticeDisplay, LabelPressShowsItsQuestion) {
  LoadGenerated(250);
  platform::Window& w = Open();
  // Two page turns reach the third of three pages, which holds 201 to 250.
  Click(w, "按钮4");
  Click(w, "按钮4");
  PressMouse(w, Label(203));
  EXPECT_EQ(app::CurrentQuestion, 203);
  EXPECT_EQ(w.Text("id标签"), "203");
  EXPECT_EQ(w.Border(Label(203)), 1);
  EXPECT_EQ(w.Border(Label(201)), 2);
  EXPECT_EQ(w.Text("标签1"), "3/3");
  Click(w, "下一题");
  EXPECT_EQ(w.Text("id标签"), "204");
  EXPECT_EQ(w.Border(Label(203)), 2);
  EXPECT_EQ(w.Border(Label(204)), 1);
}

}  // namespace
