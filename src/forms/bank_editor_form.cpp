#include "forms/bank_editor_form.h"

namespace forms {

// The toolkit's vocabulary: kinds, events, records.
using namespace platform;

FormRecord BankEditorForm() {
  using K = ControlKind;
  const char* box = "外形框1";
  FormRecord f;
  f.name = "BankEditorWindow";
  f.caption = "模拟考试系统";
  f.x = 50;
  f.y = 50;
  f.width = 1032;
  f.height = 621;
  f.controls = {
      Control(K::Grid, "题库表", "", 8, 8, 592, 584, "", kFocusMoved),
      Control(K::ShapeBox, "外形框1", "", 607, 16, 417, 576),
      Control(K::EditBox, "查询编辑框", box, 8, 8, 273, 32, "", kTextChanged),
      // The search radio sits on a frameless holder of its own, so that it forms a radio
      // group by itself: a search never unchecks the chosen answer A to D.
      Control(K::TransparentLabel, "查询框", box, 289, 3, 120, 40),
      Control(K::RadioButton, "查询", "查询框", 0, 0, 120, 40, "查询", kClicked),
      Control(K::TransparentLabel, "透明标签3", box, 8, 42, 89, 19, "题库选项："),
      Control(K::TransparentLabel, "透明标签1", box, 8, 74, 49, 19, "标题："),
      Control(K::EditBox, "标题编辑框", box, 57, 74, 352, 72),
      Control(K::TransparentLabel, "透明标签2", box, 8, 149, 401, 19,
              "选项临时格式调整，看下面校准效果："),
      Control(K::MultiLineEdit, "内容编辑框", box, 9, 173, 400, 107, "", kTextChanged),
      Control(K::TransparentLabel, "透明标签6", box, 4, 292, 129, 19, "添加格式校准："),
      // Its items carry values (2, 3, 4); the window adds them when it is created.
      Control(K::ComboBox, "组合框1", box, 121, 289, 109, 28),
      Control(K::RadioButton, "A", box, 231, 282, 44, 37, "A"),
      Control(K::RadioButton, "B", box, 276, 282, 44, 37, "B"),
      Control(K::RadioButton, "C", box, 322, 282, 44, 37, "C"),
      Control(K::RadioButton, "D", box, 367, 282, 44, 37, "D"),
      Control(K::Label, "A标签", box, 9, 334, 400, 24),
      Control(K::Label, "B标签", box, 9, 359, 400, 24),
      Control(K::Label, "C标签", box, 9, 384, 400, 24),
      Control(K::Label, "D标签", box, 9, 409, 400, 24),
      Control(K::Button, "添加", box, 33, 498, 107, 49, "添加", kClicked),
      Control(K::Button, "修改", box, 154, 500, 107, 47, "修改", kClicked),
      Control(K::Button, "删除", box, 271, 500, 107, 47, "删除", kClicked),
  };
  return f;
}

}  // namespace forms
