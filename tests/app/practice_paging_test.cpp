/*
 * Tests the practice window's paging of question labels, its state on opening, the
 * administrator-only bank management button, its clean-up on closing and an empty bank. Each test
 * loads a generated or given bank through the fixture and opens the window. It then drives the
 * window with clicks and mouse presses. It checks window texts and geometry, app globals, and the
 * message boxes collected in `boxes`, which must be cleared before the next window is opened in
 * the same test.
 */
#include <algorithm>

#include "platform/core/files.h"
#include "platform/ui/test_input.h"
#include "practice_fixture.h"

namespace {

using platform::test_input::Click;
using platform::test_input::PressMouse;
using namespace practice_testing;

// Adds nothing to PracticeFixture; it only gives these tests their own suite name.
class PracticePaging : public PracticeFixture {};

// The decimal captions from first to last inclusive, so Numbers(101, 101) is {"101"} and
// Numbers(101, 100) is empty.
std::vector<std::string> Numbers(int first, int last) {
  std::vector<std::string> out;
  for (int k = first; k <= last; ++k) out.push_back(std::to_string(k));
  return out;
}

TEST_F(PracticePaging, PagesOfAHundredLabels) {
  for (int n : {1, 99, 100, 101, 250, 1001}) {
    SCOPED_TRACE("questions: " + std::to_string(n));
    LoadGenerated(n);
    platform::Window& w = Open();
    // An exact multiple of 100 still counts a trailing page: n = 100 gives 2 pages, whose second
    // shows no labels, and n = 1001 gives 11.
    const int pages = n / 100 + 1;
    // The model label's position is the origin of the label grid checked below.
    const platform::Rect model = w.Geometry("复制标签");
    EXPECT_EQ(app::PageCount, pages);
    EXPECT_EQ(app::CurrentPage, 1);
    EXPECT_EQ(w.Text("标签1"), "1/" + std::to_string(pages));

    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      // For n = 250 on page 3: first = 201, last = min(250, 300) = 250.
      const int first = (page - 1) * 100 + 1;
      const int last = std::min(n, page * 100);
      EXPECT_EQ(VisibleLabelCaptions(), Numbers(first, last));
      EXPECT_EQ(w.Text("标签1"), std::to_string(page) + "/" + std::to_string(pages));
      for (int k = first; k <= last; ++k) {
        // m is the label's slot on its page, 0 to 99, laid out 25 to a row at a 31-pixel pitch; k
        // = 127 gives m = 26, so column 1 and row 1, offset by 31 in both x and y.
        const int m = (k - 1) % 100;
        const platform::Rect r = w.Geometry(Label(k));
        ASSERT_EQ(w.Tag(Label(k)), std::to_string(k));
        ASSERT_EQ(r.x, model.x + (m % 25) * 31) << k;
        ASSERT_EQ(r.y, model.y + (m / 25) * 31) << k;
      }
      // Next is clicked only while pages remain, so the loop ends on the last page with no box
      // shown yet.
      if (page < pages) Click(w, "按钮4");
    }
    EXPECT_TRUE(boxes.empty());
    // One more click past the last page gives the single information box and leaves the page where
    // it was.
    Click(w, "按钮4");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0], IsBox("到头了！", 0, "信息："));
    EXPECT_EQ(app::CurrentPage, pages);

    // pages - 1 clicks on the previous button bring the window back to page 1.
    for (int page = pages; page > 1; --page) Click(w, "按钮3");
    EXPECT_EQ(w.Text("标签1"), "1/" + std::to_string(pages));
    EXPECT_EQ(VisibleLabelCaptions(), Numbers(1, std::min(n, 100)));
    // One more click before page 1 adds the second box and keeps page 1.
    Click(w, "按钮3");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, G("到头了！"));
    EXPECT_EQ(app::CurrentPage, 1);

    w.Close();
    // Cleared so the next bank size starts with no boxes, as the check after its paging loop
    // expects.
    boxes.clear();
  }
}

TEST_F(PracticePaging, OpeningShowsQuestionOneAndTheUser) {
  LoadGenerated(3);
  app::UserNumber = "806402";
  platform::Window& w = Open();
  EXPECT_EQ(app::CurrentQuestion, 1);
  EXPECT_EQ(w.Text("id标签"), "1");
  EXPECT_EQ(app::ShownQuestionId, "1");
  EXPECT_EQ(w.Text("透明标签1"), "806402");
  EXPECT_EQ(w.Text("透明标签2"), G("一号桌"));
  EXPECT_EQ(w.PartText("状态条", 0), G(" 当前操作员："));
  EXPECT_EQ(w.PartText("状态条", 1), "806402");
  EXPECT_EQ(w.Text("时间"), "");
  // The answer browser stays hidden until a sheet is shown.
  EXPECT_FALSE(w.Visible("超文本浏览框1"));
  for (const char* box : {"AA", "BB", "CC", "DD", "EE", "FF"}) {
    EXPECT_EQ(w.BackColour(box), w.BackColour("外形框1")) << box;
  }
  // Every label starts as the model: black on the default background.
  EXPECT_EQ(w.Border(Label(1)), w.Border("复制标签"));
  EXPECT_EQ(w.TextColour(Label(2)), 0x000000u);
}

TEST_F(PracticePaging, BankManagementButtonOnlyForTheAdministrator) {
  struct Case {
    const char* name;
    std::string config;  // config.ini beside the program; empty: no file
    std::string user;
    bool visible;
  };
  // The number must match exactly, so a leading blank fails. An admin key under [nev] replaces the
  // default number, and a [nev] section without that key keeps it.
  const std::vector<Case> cases = {
      {"default number", "", "806402", true},
      {"other user", "", "806403", false},
      {"surrounding blank", "", " 806402", false},
      {"number from the settings", "[nev]\nadmin=123\n", "123", true},
      {"default replaced by the settings", "[nev]\nadmin=123\n", "806402", false},
      {"settings without the key", "[nev]\ntite=x\n", "806402", true},
  };
  LoadGenerated(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty config means no file at all, so one left by an earlier case is removed first.
    if (c.config.empty()) {
      platform::RemoveFile(dir.File("config.ini"));
    } else {
      ASSERT_TRUE(platform::WriteFileBytes(dir.File("config.ini"), c.config));
    }
    app::UserNumber = c.user;
    platform::Window& w = Open();
    EXPECT_EQ(w.Visible("题库管理按钮"), c.visible);
    w.Close();
  }
}

TEST_F(PracticePaging, ClosingRemovesTheAnswerSheetAndStopsTheCountdown) {
  LoadGenerated(2);
  // A sheet file is put in place so that closing can be seen to delete it.
  ASSERT_TRUE(platform::WriteFileBytes(dir.File("temp.htm"), "<html></html>"));
  platform::Window& w = Open();
  EXPECT_TRUE(app::CountdownRunning(w));
  w.Close();
  EXPECT_FALSE(platform::FileExists(dir.File("temp.htm")));
  // A missing file is no error.
  platform::Window& again = Open();
  again.Close();
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PracticePaging, NoQuestionsDoesNotBreakTheWindow) {
  Load({});
  platform::Window& w = Open();
  // With no questions the window still shows one page, and the clicks below must only give boxes.
  EXPECT_EQ(w.Text("标签1"), "1/1");
  EXPECT_TRUE(VisibleLabelCaptions().empty());
  Click(w, "下一题");
  Click(w, "上一题");
  Click(w, "按钮4");
  PressMouse(w, "透明标签13");
  EXPECT_EQ(boxes.size(), 3u);  // the two question boxes and "到头了！"
}

}  // namespace
