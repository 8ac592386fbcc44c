/*
 * Builds, on each call, the record of a 380 by 250 window placed at 50, 50. It has five group
 * boxes on the window holding the combo box, radio buttons, check boxes and edit box, and one
 * button on the window itself.
 */
#include "forms/bank_choice_form.h"

namespace forms {

// The toolkit's vocabulary: kinds, events, records.
using namespace platform;

FormRecord BankChoiceForm() {
  using K = ControlKind;
  FormRecord f;
  f.name = "BankChoiceWindow";
  f.caption = "题库选择";
  f.x = 50;
  f.y = 50;
  f.width = 380;
  f.height = 250;
  // The third argument names the holder, or "" for the window; positions fit inside it, e.g. 单选框2
  // ends at 98 + 72 = 170 of width 176. A trailing true marks one radio of each pair and 选择框1.
  f.controls = {
      Control(K::GroupBox, "分组框4", "", 8, 16, 176, 40, "题库选择"),
      Control(K::ComboBox, "组合框1", "分组框4", 5, 14, 168, 24),
      Control(K::GroupBox, "分组框1", "", 192, 16, 176, 40, "考察方法"),
      Control(K::RadioButton, "单选框1", "分组框1", 8, 14, 72, 24, "随机出题"),
      Control(K::RadioButton, "单选框2", "分组框1", 98, 14, 72, 24, "顺序学习", 0, true),
      Control(K::GroupBox, "分组框2", "", 8, 72, 360, 40, "题型选择"),
      Control(K::CheckBox, "选择框1", "分组框2", 8, 16, 80, 16, "单选题", 0, true),
      Control(K::CheckBox, "选择框2", "分组框2", 99, 16, 80, 16, "多选题"),
      Control(K::CheckBox, "选择框3", "分组框2", 190, 16, 80, 16, "判断题"),
      Control(K::CheckBox, "选择框4", "分组框2", 281, 16, 80, 16, "填空题"),
      Control(K::GroupBox, "分组框5", "", 8, 120, 176, 40, "出题数目"),
      Control(K::RadioButton, "单选框3", "分组框5", 8, 14, 24, 24, "", kClicked),
      Control(K::EditBox, "编辑框1", "分组框5", 41, 12, 48, 24, "100",
              kGotFocus | kLeftMousePressed),
      Control(K::RadioButton, "单选框4", "分组框5", 98, 14, 72, 24, "全部", kClicked, true),
      Control(K::GroupBox, "分组框3", "", 192, 120, 176, 40, "收藏设置"),
      Control(K::RadioButton, "单选框5", "分组框3", 8, 14, 72, 24, "做全部题", 0, true),
      Control(K::RadioButton, "单选框6", "分组框3", 98, 14, 72, 24, "做收藏题"),
      Control(K::Button, "按钮1", "", 152, 173, 72, 32, "进入系统", kClicked),
  };
  return f;
}

}  // namespace forms
