#include "app/bank_editor_window.h"

#include <vector>

#include "app/globals.h"
#include "app/sql_text.h"
#include "app/text_rules.h"
#include "forms/bank_editor_form.h"
#include "platform/core/text.h"
#include "platform/ui/ui.h"

namespace app {
namespace {

const std::string kGrid = "题库表";
const std::string kSearchBox = "查询编辑框";
const std::string kTitleBox = "标题编辑框";
const std::string kContentBox = "内容编辑框";
const std::string kCountBox = "组合框1";
const char* const kRadios[] = {"A", "B", "C", "D"};
const char* const kPreviews[] = {"A标签", "B标签", "C标签", "D标签"};
const char* const kWholeTable = "SELECT * FROM KS_SJTK  ";
const char* const kNoAnswer = "请选择正确答案";
const char* const kNotTwoToFourOptions = "只能修改二至四个选项的题目";

// A refill may move the grid's focus by itself; that is not the user choosing a row.
bool fillingGrid = false;

void Message(const char* utf8, int flags, const char* titleUtf8 = "") {
  platform::ShowMessage(platform::Gbk(utf8), flags, platform::Gbk(titleUtf8));
}

void ClearForm(platform::Window& w, bool previews) {
  w.SetText(kTitleBox, "");
  w.SetText(kContentBox, "");
  if (previews)
    for (const char* label : kPreviews) w.SetText(label, "");
  for (int i = 3; i >= 0; --i) w.SetChecked(kRadios[i], false);
}

std::string CheckedAnswer(platform::Window& w) {
  std::string answer;
  for (const char* radio : kRadios)
    if (w.Checked(radio)) answer = radio;
  return answer;
}

std::string OptionsText(platform::Window& w) {
  std::string tmnr;
  for (const char* label : kPreviews) tmnr += w.Text(label) + "|";
  return tmnr;
}

// The focused data row, or -1 after telling the user to choose one.
int FocusedRow(platform::Window& w) {
  int row = w.GridFocusRow(kGrid);
  if (row == -1) Message("请选择要删除的行再试！", 16, "信息");
  return row;
}

void OnCreated(platform::Window& w) {
  w.ClearItems(kCountBox);
  w.AddItem(kCountBox, platform::Gbk("二项选择"), 2);
  w.AddItem(kCountBox, platform::Gbk("三项选题"), 3);
  w.AddItem(kCountBox, platform::Gbk("四项选题"), 4);
  FillGridFromQuery(w, kGrid, kWholeTable);
}

void OnSearchBoxChanged(platform::Window& w, const platform::ControlEvent&) {
  w.SetText(kTitleBox, w.Text(kSearchBox));
}

void OnSearchClicked(platform::Window& w, const platform::ControlEvent&) {
  FillGridFromQuery(
      w, kGrid,
      "SELECT * FROM KS_SJTK WHERE Title LIKE '%" + QuoteSqlText(w.Text(kSearchBox)) + "%' ");
}

void OnContentBoxChanged(platform::Window& w, const platform::ControlEvent&) {
  const std::vector<std::string> lines = SplitText(w.Text(kContentBox), "\r\n");
  if (lines.size() < 2) return;
  for (std::size_t i = 0; i < 4 && i < lines.size(); ++i)
    w.SetText(kPreviews[i], RemoveBlanks(lines[i]));
}

void OnGridFocusMoved(platform::Window& w, const platform::ControlEvent&) {
  if (fillingGrid) return;
  ClearForm(w, true);
  const int r = FocusedRow(w);
  if (r == -1) return;
  w.SetText(kTitleBox, w.GridCell(kGrid, r, 1));
  w.SetText(kContentBox, ReplaceAll(ReplaceAll(w.GridCell(kGrid, r, 2), "\r\n", ""), "|", "\r\n"));
  const std::string answer = w.GridCell(kGrid, r, 3);
  switch (TextToInteger(w.GridCell(kGrid, r, 4))) {
    case 2:
      w.SetCurrentItem(kCountBox, 0);
      break;
    case 3:
      w.SetCurrentItem(kCountBox, 1);
      break;
    case 4:
      w.SetCurrentItem(kCountBox, 2);
      break;
    default:
      break;
  }
  for (const char* radio : kRadios)
    if (w.Text(radio) == answer) w.SetChecked(radio, true);
}

void OnAddClicked(platform::Window& w, const platform::ControlEvent&) {
  const std::string typedTitle = w.Text(kTitleBox);
  if (typedTitle.empty()) return Message("请输入标题", 0);
  if (w.Text(kContentBox).empty()) return Message("请输入内容", 0);
  const int item = w.CurrentItem(kCountBox);
  if (item == -1) return Message("请输选择题目选项", 0);
  const std::string answer = CheckedAnswer(w);
  // A question without a correct answer could never be answered right.
  if (answer.empty()) return Message(kNoAnswer, 0);
  if (SharedRecordset->Exists("KS_SJTK", "Title='" + QuoteSqlText(typedTitle) + "'"))
    return Message("题目已经存在", 0);
  const int count = w.ItemValue(kCountBox, item);
  if ((count == 3 && w.Text("C标签").empty()) || (count == 2 && w.Text("B标签").empty()) ||
      (count == 4 && w.Text("D标签").empty()))
    return Message("格式错误", 0);
  const std::string title = TrimBlanks(ReplaceAll(typedTitle, "\r\n", ""));
  const std::string sql = "INSERT INTO KS_SJTK (Title, Tmnr, Answer,did) VALUES ('" +
                          QuoteSqlText(title) + "', '" + QuoteSqlText(OptionsText(w)) + "', '" +
                          QuoteSqlText(answer) + "', '" + std::to_string(count) + "')";
  if (!SharedConnection->Execute(sql))
    return Message("抱歉，添加失败失败\r\n导致错误原因可能是字符错误", 16, "信息");
  FillGridFromQuery(w, kGrid, kWholeTable);
  ClearForm(w, true);
}

// True when the stored question of grid row r is one this form can show whole: two to four
// options, so that OnGridFocusMoved set the option count from the row and every option
// reached a preview label.
bool FormHoldsQuestion(platform::Window& w, int r) {
  const int did = TextToInteger(w.GridCell(kGrid, r, 4));
  if (did < 2 || did > 4) return false;
  const std::vector<std::string> options =
      SplitText(ReplaceAll(w.GridCell(kGrid, r, 2), "\r\n", ""), "|");
  for (std::size_t i = 4; i < options.size(); ++i)
    if (!options[i].empty()) return false;
  return true;
}

// Whether a statement meant to change the focused question did: one that ran but found no
// such row (deleted meanwhile by another program) has failed as well.
bool ChangedARow(bool ran) { return ran && SharedConnection->Changes() > 0; }

void OnModifyClicked(platform::Window& w, const platform::ControlEvent&) {
  const int r = FocusedRow(w);
  if (r == -1) return;
  // The form shows at most four options and takes the option count from the row: a
  // question it cannot show whole would be stored cut short.
  if (!FormHoldsQuestion(w, r)) return Message(kNotTwoToFourOptions, 0);
  // A cleared form, or a question whose answer no radio can show, must not overwrite the
  // stored question with empty fields.
  const std::string title = w.Text(kTitleBox);
  if (title.empty()) return Message("请输入标题", 0);
  if (w.Text(kContentBox).empty()) return Message("请输入内容", 0);
  // The option labels follow the content only from two lines on: with one, they still hold
  // nothing, and the question's one option would be stored as none.
  if (SplitText(w.Text(kContentBox), "\r\n").size() < 2) return Message(kNotTwoToFourOptions, 0);
  const std::string answer = CheckedAnswer(w);
  if (answer.empty()) return Message(kNoAnswer, 0);
  const int item = w.CurrentItem(kCountBox);
  const int did = item == -1 ? -1 : w.ItemValue(kCountBox, item);
  const std::string sql = "UPDATE KS_SJTK SET Title='" + QuoteSqlText(title) + "', Tmnr='" +
                          QuoteSqlText(OptionsText(w)) + "', Answer='" + QuoteSqlText(answer) +
                          "', did='" + std::to_string(did) +
                          "' WHERE (id=" + SqlIdValue(w.GridCell(kGrid, r, 0)) + ")";
  if (!ChangedARow(SharedConnection->Execute(sql)))
    return Message("抱歉，修改失败失败\r\n导致错误原因可能是字符错误", 16, "信息");
  FillGridFromQuery(w, kGrid, kWholeTable);
  ClearForm(w, true);
}

void OnDeleteClicked(platform::Window& w, const platform::ControlEvent&) {
  const int r = FocusedRow(w);
  if (r == -1) return;
  if (platform::ShowMessage(platform::Gbk("是否要删除数据？删除后不可恢复！"), 68) !=
      platform::kAnswerYes)
    return;
  const std::string id = w.GridCell(kGrid, r, 0);
  if (!ChangedARow(SharedRecordset->DeleteWhere("KS_SJTK", "id=" + SqlIdValue(id))))
    return Message("抱歉，删除失败", 16, "信息");
  FillGridFromQuery(w, kGrid, kWholeTable);
  ClearForm(w, false);
}

}  // namespace

int FillGridFromQuery(platform::Window& w, const std::string& grid, const std::string& sql) {
  fillingGrid = true;
  w.GridClear(grid);
  SharedRecordset->Query(sql);
  const int rows = SharedRecordset->RowCount();
  const int cols = SharedRecordset->ColumnCount();

  std::vector<std::string> names;
  for (int i = 0; i < cols; ++i) names.push_back(SharedRecordset->ColumnName(i));
  std::vector<std::vector<std::string>> cells;
  if (rows >= 0) {
    cells.reserve(static_cast<std::size_t>(rows) + 1);
    cells.push_back(names);
    SharedRecordset->First();
    for (int j = 1; j <= rows; ++j) {
      std::vector<std::string> row(static_cast<std::size_t>(cols));
      for (int k = 0; k < cols; ++k) SharedRecordset->ReadText(names[k], row[k]);
      cells.push_back(std::move(row));
      SharedRecordset->Next();
    }
  }
  w.GridSetRows(grid, std::move(cells), cols);
  // Odd rows take the grid's own background (0xFF000000), even rows light grey.
  w.GridSetAlternateColours(grid, 0xECECEC, 0xFF000000);
  const int widths[] = {30, 250, 250, 30};
  for (int i = 0; i < 4; ++i) w.GridSetColumnWidth(grid, i, widths[i]);
  SharedRecordset->Close();
  fillingGrid = false;
  return rows;
}

platform::Window* LoadBankEditorWindow() {
  platform::Window* w = platform::CreateWindowFromForm(forms::BankEditorForm());
  if (!w) return nullptr;
  w->OnCreated(OnCreated);
  w->Bind(kGrid, platform::kFocusMoved, OnGridFocusMoved);
  w->Bind(kSearchBox, platform::kTextChanged, OnSearchBoxChanged);
  w->Bind("查询", platform::kClicked, OnSearchClicked);
  w->Bind(kContentBox, platform::kTextChanged, OnContentBoxChanged);
  w->Bind("添加", platform::kClicked, OnAddClicked);
  w->Bind("修改", platform::kClicked, OnModifyClicked);
  w->Bind("删除", platform::kClicked, OnDeleteClicked);
  return w;
}

void OpenBankEditor() {
  if (platform::Window* w = LoadBankEditorWindow()) w->ShowModal();
}

}  // namespace app
