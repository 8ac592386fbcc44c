/*
 * Tests answering in the practice window: choosing options records an answer in app::Questions and
 * marks the question's number label. The label shows right, wrong or still open by its text and
 * back colours. Each test loads a few records, opens the window through the fixture and clicks
 * radios, boxes and navigation controls. It then reads the marks, checked states, the
 * chosen-answer label 透明标签6 and the recorded answer.
 */
#include "platform/ui/test_input.h"
#include "practice_fixture.h"

namespace {

using platform::test_input::Click;
using platform::test_input::PressMouse;
using namespace practice_testing;

constexpr std::uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kYellow = 0x00FFFF;

class PracticeAnswering : public PracticeFixture {
 protected:
  enum Mark { kRight, kWrong, kOpen };

  // The mark as the label control of question k shows it (its page must be shown).
  Mark MarkOf(int k) {
    // The colour constants are compared as raw numbers with what TextColour and BackColour return:
    // a right mark is kRed on kGreen, a wrong mark kYellow on kRed.
    const std::uint32_t text = window->TextColour(Label(k));
    const std::uint32_t back = window->BackColour(Label(k));
    if (text == kRed && back == kGreen) return kRight;
    if (text == kYellow && back == kRed) return kWrong;
    // Any other pair must equal the colours of the control 复制标签, so an unanswered label is one
    // still showing those; an unknown pairing fails the test instead of passing as open.
    EXPECT_EQ(text, window->TextColour("复制标签"));
    EXPECT_EQ(back, window->BackColour("复制标签"));
    return kOpen;
  }
  // k is one-based, so question 1 is element 0 of the global list.
  std::string Chosen(int k) { return (*app::Questions)[k - 1].Chosen; }
};

TEST_F(PracticeAnswering, SingleChoice) {
  Load({Record("1", "0", "6", "a|b|c|d|e|f", "B"), Record("2", "0", "6", "a|b|c|d|e|f", "E")});
  platform::Window& w = Open();
  EXPECT_EQ(MarkOf(1), kOpen);
  // Question 1's answer is B. The click marks it right and writes B into 透明标签6; the later click on
  // C replaces the recorded answer instead of adding to it.
  Click(w, "B");
  EXPECT_EQ(MarkOf(1), kRight);
  EXPECT_EQ(w.Text("透明标签6"), "B");
  EXPECT_EQ(Chosen(1), "B");
  Click(w, "C");
  EXPECT_EQ(MarkOf(1), kWrong);
  EXPECT_EQ(Chosen(1), "C");

  Click(w, "下一题");
  EXPECT_FALSE(w.Checked("C"));
  EXPECT_EQ(w.Text("透明标签6"), "");
  Click(w, "E");
  EXPECT_EQ(MarkOf(2), kRight);
  // Every radio, E and F included, is unchecked by navigation and re-checked from the
  // recorded answer.
  Click(w, "上一题");
  EXPECT_TRUE(w.Checked("C"));
  EXPECT_FALSE(w.Checked("E"));
  EXPECT_EQ(w.Text("透明标签6"), "C");
  EXPECT_EQ(MarkOf(1), kWrong);
  // Pressing question 2's number label jumps straight to it and re-checks its recorded answer E.
  PressMouse(w, Label(2));
  EXPECT_TRUE(w.Checked("E"));
  EXPECT_FALSE(w.Checked("C"));
  EXPECT_EQ(MarkOf(2), kRight);
}

TEST_F(PracticeAnswering, MultipleChoice) {
  Load({Record("1", "1", "4", "a|b|c|d", "AC"), Record("2", "1", "4", "a|b|c|d", "CA")});
  platform::Window& w = Open();
  // Each box click toggles one letter. A gives "A" (wrong), adding C gives "AC" (right), removing
  // A leaves "C" and removing C leaves "". The empty answer still marks wrong, not open.
  Click(w, "AA");
  EXPECT_EQ(Chosen(1), "A");
  EXPECT_EQ(MarkOf(1), kWrong);
  Click(w, "CC");
  EXPECT_EQ(Chosen(1), "AC");
  EXPECT_EQ(MarkOf(1), kRight);
  Click(w, "AA");
  EXPECT_EQ(Chosen(1), "C");
  EXPECT_EQ(MarkOf(1), kWrong);
  Click(w, "CC");
  EXPECT_EQ(Chosen(1), "");
  EXPECT_EQ(w.Text("透明标签6"), "");
  EXPECT_EQ(MarkOf(1), kWrong);

  // Answers list their letters from A to F, so "CA" never matches.
  Click(w, "下一题");
  // Click order does not matter: C then A is recorded as "AC".
  Click(w, "CC");
  Click(w, "AA");
  EXPECT_EQ(Chosen(2), "AC");
  EXPECT_EQ(MarkOf(2), kWrong);

  // Shown again, the boxes come back unchecked; the answer and the mark stay.
  Click(w, "上一题");
  Click(w, "下一题");
  for (const char* box : {"AA", "BB", "CC", "DD"}) EXPECT_FALSE(w.Checked(box)) << box;
  EXPECT_EQ(w.Text("透明标签6"), "AC");
  EXPECT_EQ(MarkOf(2), kWrong);
}

TEST_F(PracticeAnswering, TrueFalse) {
  Load({Record("1", "2", "2", "", "×"), Record("2", "2", "2", "", "√")});
  platform::Window& w = Open();
  Click(w, "B");
  // In a true/false question radio B records × and radio A records √.
  EXPECT_EQ(Chosen(1), G("×"));
  EXPECT_EQ(MarkOf(1), kRight);
  Click(w, "A");
  EXPECT_EQ(Chosen(1), G("√"));
  EXPECT_EQ(w.Text("透明标签6"), G("√"));
  EXPECT_EQ(MarkOf(1), kWrong);
  Click(w, "下一题");
  Click(w, "A");
  EXPECT_EQ(MarkOf(2), kRight);
}

TEST_F(PracticeAnswering, MarksStayWithTheirQuestionAcrossPages) {
  LoadGenerated(150);
  (*app::Questions)[0].Answer = "A";
  (*app::Questions)[0].type = "0";
  platform::Window& w = Open();
  Click(w, "A");
  EXPECT_EQ(MarkOf(1), kRight);
  // 按钮4 turns to the next page of number labels and 按钮3 turns back; with 150 questions the second
  // page holds 101 to 150.
  Click(w, "按钮4");
  // Label 101 is drawn where label 1 was: it shows its own, unanswered, state.
  EXPECT_EQ(MarkOf(101), kOpen);
  PressMouse(w, Label(101));
  Click(w, "下一题");  // question 102
  Click(w, "上一题");
  EXPECT_EQ(app::CurrentQuestion, 101);
  // The generated type decides the control: boxes for type 1, radios otherwise. Either way the
  // question ends up marked right or wrong, never open.
  Click(w, app::ShownQuestionType == "1" ? "AA" : "A");
  const Mark mark101 = MarkOf(101);
  EXPECT_NE(mark101, kOpen);
  Click(w, "按钮3");
  EXPECT_EQ(MarkOf(1), kRight);
  EXPECT_EQ(MarkOf(2), kOpen);
  Click(w, "按钮4");
  EXPECT_EQ(MarkOf(101), mark101);
}

TEST_F(PracticeAnswering, CorrectAnswerControls) {
  Load({Record("1", "0", "4", "a|b|c|d", "D"), Record("2", "0", "4", "a|b|c|d", "A")});
  platform::Window& w = Open();
  EXPECT_EQ(w.Text("透明标签7"), G("关"));
  Click(w, "纠错按钮");
  EXPECT_EQ(w.Text("透明标签7"), "D");
  Click(w, "A");
  EXPECT_EQ(w.Text("透明标签7"), G("关"));
  Click(w, "显示正确答案");
  EXPECT_EQ(w.Text("透明标签7"), "D");
  Click(w, "B");
  EXPECT_EQ(w.Text("透明标签7"), "D");
  Click(w, "下一题");
  EXPECT_EQ(w.Text("透明标签7"), "A");
  Click(w, "显示正确答案");
  EXPECT_EQ(w.Text("透明标签7"), G("关"));
}

TEST_F(PracticeAnswering, FontSizeButtons) {
  LoadGenerated(2);
  platform::Window& w = Open();
  const std::vector<std::string> controls = {"A",  "B",  "C",  "D",  "E",  "F",      "AA",
                                             "BB", "CC", "DD", "EE", "FF", "Titlexb"};
  EXPECT_EQ(w.FontSize("A"), 12);
  EXPECT_EQ(w.FontSize("Titlexb"), 12);
  for (int presses = 1; presses <= 2; ++presses) {
    Click(w, "按钮1");
    for (const auto& c : controls) EXPECT_EQ(w.FontSize(c), 14) << c;
  }
  Click(w, "按钮2");
  for (const auto& c : controls) EXPECT_EQ(w.FontSize(c), 12) << c;
}

}  // namespace
