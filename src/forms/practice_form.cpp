/*
 * Builds the practice window's record once. The question page goes on the right-hand tab, the user
 * data and the remaining time on two tabs at the left, and the rest directly on the window. Each
 * control is pushed into f.controls after the holder it names. Many are adjusted after the Control
 * helper returns them: tag, fontSize, colours, border, visibility, items or parts.
 * PracticeWindowForm caches the result in a function-local static and hands out a reference to it.
 */
#include "forms/practice_form.h"

namespace forms {

// The toolkit's vocabulary: kinds, events, records.
using namespace platform;

namespace {

FormRecord MakePracticeWindowForm() {
  using K = ControlKind;
  FormRecord f;
  f.name = "PracticeWindow";
  f.caption = "模拟考试系统";
  f.x = 50;
  f.y = 50;
  f.width = 1017;
  f.height = 660;
  auto& c = f.controls;

  // The tab starts at 216, just right of the left tabs, which are 211 wide from 2; its one item is
  // the page the question controls hang on.
  auto questionTab = Control(K::TabControl, "高级选择夹1", "", 216, 8, 792, 600);
  questionTab.items = {"题目"};
  c.push_back(questionTab);
  c.push_back(Control(K::TransparentLabel, "id标签", "高级选择夹1", 8, 26, 32, 19));
  c.push_back(Control(K::TransparentLabel, "透明标签9", "高级选择夹1", 40, 29, 16, 19, "、"));
  auto title = Control(K::TransparentLabel, "Titlexb", "高级选择夹1", 50, 27, 734, 56);
  title.fontSize = 12;
  c.push_back(title);
  auto frame = Control(K::ShapeBox, "外形框1", "高级选择夹1", 9, 88, 775, 248);
  frame.backColour = 0xFFFFFF;  // also the background of the check boxes lying over it
  c.push_back(frame);

  // The six radios sit in 外形框1 at left 18, with tops 39 apart (40 for the last), and each carries
  // its own letter as tag.
  static const char* kRadios[] = {"A", "B", "C", "D", "E", "F"};
  static const int kRadioTops[] = {8, 47, 86, 125, 164, 204};
  for (int i = 0; i < 6; ++i) {
    auto r =
        Control(K::RadioButton, kRadios[i], "外形框1", 18, kRadioTops[i], 724, 35, "", kClicked);
    r.tag = kRadios[i];
    r.fontSize = 12;
    c.push_back(r);
  }
  // The check boxes lie on the window itself, not in the frame, at left 242 with tops 38 apart (39
  // for the last).
  static const char* kBoxes[] = {"AA", "BB", "CC", "DD", "EE", "FF"};
  static const int kBoxTops[] = {101, 139, 177, 215, 253, 292};
  for (int i = 0; i < 6; ++i) {
    auto b =
        Control(K::CheckBox, kBoxes[i], "", 242, kBoxTops[i], i == 0 ? 724 : 725, 35, "", kClicked);
    // The i-th box takes kRadios[i] as tag, so AA and radio A both carry "A".
    b.tag = kRadios[i];
    c.push_back(b);
  }

  c.push_back(
      Control(K::TransparentLabel, "透明标签10", "高级选择夹1", 13, 354, 75, 19, "正确答案："));
  c.push_back(Control(K::TransparentLabel, "透明标签7", "高级选择夹1", 85, 352, 59, 21, "关"));
  c.push_back(
      Control(K::CheckBox, "显示正确答案", "高级选择夹1", 152, 354, 72, 19, "正确答案", kClicked));
  c.push_back(Control(K::TransparentLabel, "透明标签5", "高级选择夹1", 211, 354, 144, 19,
                      "您选择的答案是："));
  c.push_back(Control(K::TransparentLabel, "透明标签6", "高级选择夹1", 347, 354, 40, 19));
  c.push_back(Control(K::TransparentLabel, "透明标签11", "高级选择夹1", 384, 354, 238, 19));
  c.push_back(Control(K::Button, "按钮1", "高级选择夹1", 648, 346, 66, 30, "大字体+", kClicked));
  c.push_back(Control(K::Button, "按钮2", "高级选择夹1", 718, 346, 66, 30, "小字体-", kClicked));

  // The model of every number label: black on the default background, like "未答".
  auto model = Control(K::Label, "复制标签", "高级选择夹1", 9, 471, 30, 30, "1", kLeftMousePressed);
  model.tag = std::string("1");  // a plain literal here sets off a false -Wrestrict in GCC 12
  model.border = 2;
  model.textColour = 0x000000;
  c.push_back(model);

  // 外形框2 holds the paging and navigation buttons, below the answer line at top 354.
  c.push_back(Control(K::ShapeBox, "外形框2", "高级选择夹1", 9, 388, 775, 80));
  c.push_back(Control(K::Label, "标签1", "外形框2", 9, 4, 72, 32));
  c.push_back(Control(K::TransparentLabel, "透明标签13", "外形框2", 98, 28, 203, 43,
                      "☆未收藏（点击收藏）", kLeftMousePressed));
  c.push_back(Control(K::Button, "按钮3", "外形框2", 5, 40, 40, 32, "《", kClicked));
  c.push_back(Control(K::Button, "按钮4", "外形框2", 53, 40, 40, 32, "》", kClicked));
  c.push_back(Control(K::Button, "纠错按钮", "外形框2", 303, 22, 92, 43, "显示答案", kClicked));
  c.push_back(Control(K::Button, "上一题", "外形框2", 402, 22, 118, 43, "上一题", kClicked));
  c.push_back(Control(K::Button, "下一题", "外形框2", 527, 22, 118, 43, "下一题", kClicked));
  c.push_back(Control(K::Button, "交卷", "外形框2", 651, 22, 118, 43, "交 卷", kClicked));

  auto userTab = Control(K::TabControl, "高级选择夹2", "", 2, 60, 211, 363);
  userTab.items = {"考生信息"};
  c.push_back(userTab);
  c.push_back(
      Control(K::TransparentLabel, "透明标签8", "高级选择夹2", 8, 276, 64, 19, "身份证号："));
  c.push_back(Control(K::TransparentLabel, "透明标签1", "高级选择夹2", 72, 276, 120, 19));
  c.push_back(
      Control(K::TransparentLabel, "透明标签3", "高级选择夹2", 8, 308, 64, 19, "桌 位 号："));
  c.push_back(Control(K::TransparentLabel, "透明标签2", "高级选择夹2", 72, 308, 120, 19));
  c.push_back(
      Control(K::Button, "题库管理按钮", "高级选择夹2", 7, 329, 81, 28, "题库管理", kClicked));

  // The left tabs stack: 高级选择夹2 spans tops 60 to 423 and this one 438 to 606, leaving top 425 free
  // for the three legend labels.
  auto timeTab = Control(K::TabControl, "高级选择夹3", "", 2, 438, 211, 168);
  timeTab.items = {"剩余时间"};
  c.push_back(timeTab);
  c.push_back(Control(K::TransparentLabel, "时间", "高级选择夹3", 8, 42, 184, 64));
  c.push_back(Control(K::TransparentLabel, "透明标签12", "高级选择夹3", 9, 136, 195, 19));

  // Docked at the bottom edge by the platform: its form place would cover the heading.
  auto status = Control(K::StatusBar, "状态条", "", 8, 8, 429, 20, " 当前操作员：");
  status.parts = {86, 336, -1};
  c.push_back(status);

  auto html = Control(K::HtmlView, "超文本浏览框1", "", 216, 8, 56, 24);
  html.visible = false;  // shown by the hand-in
  c.push_back(html);

  // The legend labels 标签3, 标签4 and 标签5 share size 31 and border 2 and stand 40 apart; only 标签5
  // keeps the default background, like the model label.
  auto right = Control(K::Label, "标签3", "", 97, 425, 31, 31, "正确");
  right.textColour = 0x0000FF;
  right.backColour = 0x00FF00;
  right.border = 2;
  c.push_back(right);
  auto wrong = Control(K::Label, "标签4", "", 137, 425, 31, 31, "错误");
  wrong.textColour = 0x00FFFF;
  wrong.backColour = 0x0000FF;
  wrong.border = 2;
  c.push_back(wrong);
  auto open = Control(K::Label, "标签5", "", 177, 425, 31, 31, "未答");
  open.textColour = 0x000000;
  open.border = 2;
  c.push_back(open);

  c.push_back(Control(K::Label, "标签2", "", 8, 11, 200, 34, "模拟题库练习"));
  c.push_back(
      Control(K::TransparentLabel, "透明标签4", "", 760, 6, 245, 19, "学习理论知识，提高理论水平"));

  // Kept from the form; nothing uses them.
  c.push_back(Control(K::Timer, "时钟1", "", 0, 0, 0, 0));
  auto picture = Control(K::PictureBox, "图片框1", "", 0, 0, 0, 0);
  picture.visible = false;
  c.push_back(picture);
  return f;
}

}  // namespace

// Built on the first call only; the language makes that initialisation run once even when first
// calls happen at the same time, and the reference stays valid until the program ends.
const FormRecord& PracticeWindowForm() {
  static const FormRecord form = MakePracticeWindowForm();
  return form;
}

}  // namespace forms
