/*
 * Builds the record of a 422 by 328 window at 50, 50. Two labels sit on the window around 外形框1,
 * which holds the caption label, two edit boxes, a progress bar with 百分标签, and 按钮1, the only
 * control asking for an event.
 */
#include "forms/exam_entry_form.h"

namespace forms {

// The toolkit's vocabulary: kinds, events, records.
using namespace platform;

FormRecord ExamEntryForm() {
  using K = ControlKind;
  FormRecord f;
  f.name = "ExamEntryWindow";
  f.caption = "模拟考试系统";
  f.x = 50;
  f.y = 50;
  f.width = 422;
  f.height = 328;
  // The four line breaks move the second caption down in the 88-high label, across from the edit
  // box at top 101.
  f.controls = {
      Control(K::Label, "标签2", "", 0, 8, 416, 40, "岚河理论学习系统"),
      Control(K::Label, "标签1", "", 8, 277, 400, 22, "学习理论知识，提高理论水平"),
      Control(K::ShapeBox, "外形框1", "", 8, 52, 400, 225),
      Control(K::TransparentLabel, "透明标签5", "外形框1", 8, 44, 144, 88,
              "用 户 号 码：\r\n\r\n\r\n\r\n身 份 标 识："),
      Control(K::EditBox, "身份证编辑框", "外形框1", 136, 40, 224, 32),
      Control(K::EditBox, "座位号编辑框", "外形框1", 136, 101, 224, 32, "未定义用户类型"),
      Control(K::Button, "按钮1", "外形框1", 213, 170, 176, 48, "进入考场", kClicked),
      Control(K::ProgressBar, "进度条1", "外形框1", 8, 204, 192, 14),
      Control(K::TransparentLabel, "百分标签", "外形框1", 8, 183, 32, 13, "0%"),
  };
  return f;
}

}  // namespace forms
