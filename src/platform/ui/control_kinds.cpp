// The table of control kinds: the widget each kind is made of, how its text reads and
// writes, and which signals raise its events.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <array>

#include "platform/ui/control.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/html_page_view.h"
#include "platform/ui/qt_bridge.h"

namespace platform::qt {
namespace {

// Captions show an '&' as typed; Qt would take a single one for a mnemonic.
QString ButtonCaption(const QString& text) {
  // Turns the user's text into a Qt caption: "Save & Exit" becomes "Save && Exit", which Qt shows
  // as "Save & Exit" with no mnemonic.
  QString caption = text;
  return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The reverse, used when reading captions back, so a text that is written and read returns as
// written: "Save && Exit" gives "Save & Exit".
QString FromButtonCaption(const QString& caption) {
  QString text = caption;
  return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// An unchecked cast; it holds because the table pairs each kind's reader and writer with the maker
// that builds that widget type.
template <typename T>
T* WidgetOf(const Control& control) {
  return static_cast<T*>(control.widget);
}

// ---- labels ----------------------------------------------------------------------------

QWidget* MakeLabel(const ControlRecord& record, QWidget* parent, Control&) {
  // Record texts arrive as UTF-8 and are decoded with fromUtf8, while texts written later are GBK
  // and pass through FromGbk. Plain text shows markup literally, and long texts wrap inside the
  // label.
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setText(QString::fromUtf8(record.text));
  return label;
}
std::string LabelText(const Control& c) { return ToGbk(WidgetOf<QLabel>(c)->text()); }
void SetLabelText(Control& c, const std::string& text) {
  WidgetOf<QLabel>(c)->setText(FromGbk(text));
}

// ---- buttons ---------------------------------------------------------------------------

QWidget* MakeButton(const ControlRecord& record, QWidget* parent, Control&) {
  auto* button = new QPushButton(ButtonCaption(QString::fromUtf8(record.text)), parent);
  // Enter in an edit box must not press a button of the form.
  button->setAutoDefault(false);
  // An image button is drawn flat, without the raised button face.
  button->setFlat(record.kind == ControlKind::ImageButton);
  return button;
}
QWidget* MakeRadioButton(const ControlRecord& record, QWidget* parent, Control&) {
  return new QRadioButton(ButtonCaption(QString::fromUtf8(record.text)), parent);
}
QWidget* MakeCheckBox(const ControlRecord& record, QWidget* parent, Control&) {
  return new QCheckBox(ButtonCaption(QString::fromUtf8(record.text)), parent);
}
std::string ButtonText(const Control& c) {
  return ToGbk(FromButtonCaption(WidgetOf<QAbstractButton>(c)->text()));
}
void SetButtonText(Control& c, const std::string& text) {
  WidgetOf<QAbstractButton>(c)->setText(ButtonCaption(FromGbk(text)));
}
// "clicked" is the user's click: clicked(), never toggled(), so a check set by the
// program raises nothing.
void ConnectButton(Control& c, QObject* context, const RaiseEvent& raise) {
  // The connection lives only while both the button and the context live; row and column -1 say
  // that no grid cell is involved.
  QObject::connect(WidgetOf<QAbstractButton>(c), &QAbstractButton::clicked, context,
                   [raise] { raise(kClicked, -1, -1); });
}

// ---- edit boxes ------------------------------------------------------------------------

template <typename Edit>
void ConnectTextChanged(Control& c, QObject* context, const RaiseEvent& raise) {
  // textChanged fires on the user's typing and on the program's setText or setPlainText alike,
  // which matches these kinds being marked typed in the table.
  QObject::connect(WidgetOf<Edit>(c), &Edit::textChanged, context,
                   [raise] { raise(kTextChanged, -1, -1); });
}

QWidget* MakeEditBox(const ControlRecord& record, QWidget* parent, Control&) {
  auto* edit = new QLineEdit(QString::fromUtf8(record.text), parent);
  edit->setReadOnly(record.readOnly);
  return edit;
}
std::string EditBoxText(const Control& c) { return ToGbk(WidgetOf<QLineEdit>(c)->text()); }
void SetEditBoxText(Control& c, const std::string& text) {
  WidgetOf<QLineEdit>(c)->setText(FromGbk(text));
}

QWidget* MakeMultiLineEdit(const ControlRecord& record, QWidget* parent, Control&) {
  auto* edit = new QPlainTextEdit(parent);
  // The record's UTF-8 text is first made GBK, so it takes the same ToEditLines path as a text
  // written later by SetMultiLineText.
  edit->setPlainText(ToEditLines(Utf8ToGbkText(record.text)));
  edit->setReadOnly(record.readOnly);
  return edit;
}
std::string MultiLineText(const Control& c) {
  return FromEditLines(WidgetOf<QPlainTextEdit>(c)->toPlainText());
}
void SetMultiLineText(Control& c, const std::string& text) {
  WidgetOf<QPlainTextEdit>(c)->setPlainText(ToEditLines(text));
}

// ---- combo box -------------------------------------------------------------------------

QWidget* MakeComboBox(const ControlRecord& record, QWidget* parent, Control&) {
  auto* combo = new QComboBox(parent);
  for (std::size_t i = 0; i < record.items.size(); ++i) {
    // Each item carries its position in the record as its data: the third item holds 2.
    combo->addItem(QString::fromUtf8(record.items[i]), static_cast<int>(i));
  }
  // No item is chosen at first, so ComboText reads empty until the user or SetComboText picks one.
  combo->setCurrentIndex(-1);
  return combo;
}
std::string ComboText(const Control& c) { return ToGbk(WidgetOf<QComboBox>(c)->currentText()); }
// Writing a text chooses the item with that text (none when no item has it).
void SetComboText(Control& c, const std::string& text) {
  auto* combo = WidgetOf<QComboBox>(c);
  // findText matches the whole text, letter case included, and answers -1 when no item has it,
  // which clears the choice. With items "A" and "B", writing "b" leaves no item chosen.
  combo->setCurrentIndex(combo->findText(FromGbk(text)));
}

// ---- boxes and tabs --------------------------------------------------------------------

QWidget* MakeGroupBox(const ControlRecord& record, QWidget* parent, Control&) {
  return new QGroupBox(ButtonCaption(QString::fromUtf8(record.text)), parent);
}
std::string GroupBoxText(const Control& c) {
  return ToGbk(FromButtonCaption(WidgetOf<QGroupBox>(c)->title()));
}
void SetGroupBoxText(Control& c, const std::string& text) {
  WidgetOf<QGroupBox>(c)->setTitle(ButtonCaption(FromGbk(text)));
}

QWidget* MakeShapeBox(const ControlRecord&, QWidget* parent, Control&) {
  auto* frame = new QFrame(parent);
  // A box frame only; its text is read from the widget's "text" property, and writes to it are
  // ignored.
  frame->setFrameShape(QFrame::Box);
  return frame;
}

// The text of a tab control is the caption of its first tab.
QWidget* MakeTabControl(const ControlRecord& record, QWidget* parent, Control&) {
  // Each record item becomes a tab over an empty page. With no items, one tab is made with the
  // record's text, so a new tab control has a tab; the count checks below still guard an empty
  // widget.
  auto* tabs = new QTabWidget(parent);
  for (const auto& caption : record.items) {
    tabs->addTab(new QWidget, ButtonCaption(QString::fromUtf8(caption)));
  }
  if (record.items.empty()) {
    tabs->addTab(new QWidget, ButtonCaption(QString::fromUtf8(record.text)));
  }
  return tabs;
}
std::string TabControlText(const Control& c) {
  auto* tabs = WidgetOf<QTabWidget>(c);
  return tabs->count() ? ToGbk(FromButtonCaption(tabs->tabText(0))) : std::string();
}
void SetTabControlText(Control& c, const std::string& text) {
  auto* tabs = WidgetOf<QTabWidget>(c);
  if (tabs->count()) tabs->setTabText(0, ButtonCaption(FromGbk(text)));
}

// ---- progress bar, status bar, timer ---------------------------------------------------

QWidget* MakeProgressBar(const ControlRecord&, QWidget* parent, Control&) {
  auto* bar = new QProgressBar(parent);
  // A fixed range of 0 to 100, starting empty, with no percentage text drawn.
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  return bar;
}

QWidget* MakeStatusBar(const ControlRecord& record, QWidget* parent, Control& c) {
  auto* bar = new QStatusBar(parent);
  bar->setSizeGripEnabled(false);
  // c.widget is set before the parts are added, because AddStatusPart reads the bar from it; each
  // edge in record.parts becomes one part.
  c.widget = bar;
  for (int edge : record.parts) AddStatusPart(c, edge);
  return bar;
}
// The text of a status bar is the text of its first part.
std::string StatusBarText(const Control& c) { return StatusPartText(c, 0); }
void SetStatusBarText(Control& c, const std::string& text) { SetStatusPartText(c, 0, text); }

QWidget* MakeHiddenWidget(const ControlRecord&, QWidget* parent, Control&) {
  // The timer kind's widget is an invisible placeholder, so the kind still has a widget to hold
  // its properties.
  auto* widget = new QWidget(parent);
  widget->setVisible(false);
  return widget;
}

// ---- grid ------------------------------------------------------------------------------

QWidget* MakeGrid(const ControlRecord&, QWidget* parent, Control& c) {
  auto* view = new QTableView(parent);
  // The model is parented to the view and goes with it; c.grid keeps it for the adapters. Rows are
  // chosen one at a time and whole, cells cannot be edited, and both headers start hidden until
  // AfterGridReset shows the column header for a grid with rows.
  c.grid = new GridModel(view);
  view->setModel(c.grid);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setWordWrap(false);
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setVisible(false);
  view->horizontalHeader()->setVisible(false);
  return view;
}
// Grid rows count the header row: the view's row 0 is grid row 1.
void ConnectGrid(Control& c, QObject* context, const RaiseEvent& raise) {
  // The selection model exists only once MakeGrid has set the model, so this must run after
  // MakeGrid. A current cell at view row 2, column 3 raises kFocusMoved with row 3 and column 3; a
  // cleared current index raises nothing.
  QObject::connect(WidgetOf<QTableView>(c)->selectionModel(), &QItemSelectionModel::currentChanged,
                   context, [raise](const QModelIndex& current) {
                     if (current.isValid()) raise(kFocusMoved, current.row() + 1, current.column());
                   });
}

// ---- HTML view -------------------------------------------------------------------------

QWidget* MakeHtmlView(const ControlRecord&, QWidget* parent, Control&) {
  auto* browser = new QTextBrowser(parent);
  // Clicked links are not followed, so the page in the view stays as it is.
  browser->setOpenLinks(false);
  return browser;
}
// A text written to the view is shown as plain text.
void SetHtmlViewText(Control& c, const std::string& text) {
  auto* browser = WidgetOf<QTextBrowser>(c);
  // DropHtmlPage runs first; then the text replaces the view's content as plain text, so any
  // markup in it shows literally.
  DropHtmlPage(browser);
  browser->setPlainText(FromGbk(text));
}

// ---- kinds without a text --------------------------------------------------------------

std::string PropertyText(const Control& c) { return ToGbk(c.widget->property("text").toString()); }
// Writes to the kinds whose text cannot be set (shape box, progress bar, timer and grid) come here
// and change nothing.
void IgnoreText(Control&, const std::string&) {}

using K = ControlKind;

// In the order of ControlKind.
// clang-format off
constexpr ControlKindEntry kKinds[] = {
  // kind                make               readText        writeText          connect                            holds  framed transp typed  shown  docked
  {K::Label,            MakeLabel,         LabelText,      SetLabelText,      nullptr,                            true,  true,  false, false, true,  false},
  {K::TransparentLabel, MakeLabel,         LabelText,      SetLabelText,      nullptr,                            true,  true,  true,  false, true,  false},
  {K::Button,           MakeButton,        ButtonText,     SetButtonText,     ConnectButton,                      false, false, false, false, true,  false},
  {K::ImageButton,      MakeButton,        ButtonText,     SetButtonText,     ConnectButton,                      false, false, false, false, true,  false},
  {K::RadioButton,      MakeRadioButton,   ButtonText,     SetButtonText,     ConnectButton,                      false, false, false, false, true,  false},
  {K::CheckBox,         MakeCheckBox,      ButtonText,     SetButtonText,     ConnectButton,                      false, false, false, false, true,  false},
  {K::EditBox,          MakeEditBox,       EditBoxText,    SetEditBoxText,    ConnectTextChanged<QLineEdit>,      false, false, false, true,  true,  false},
  {K::MultiLineEdit,    MakeMultiLineEdit, MultiLineText,  SetMultiLineText,  ConnectTextChanged<QPlainTextEdit>, false, false, false, true,  true,  false},
  {K::ComboBox,         MakeComboBox,      ComboText,      SetComboText,      nullptr,                            false, false, false, false, true,  false},
  {K::GroupBox,         MakeGroupBox,      GroupBoxText,   SetGroupBoxText,   nullptr,                            true,  false, false, false, true,  false},
  {K::ShapeBox,         MakeShapeBox,      PropertyText,   IgnoreText,        nullptr,                            true,  false, false, false, true,  false},
  // Children are measured from the tab control's own corner, tabs included, so they sit on
  // the control itself, over its first page.
  {K::TabControl,       MakeTabControl,    TabControlText, SetTabControlText, nullptr,                            true,  false, false, false, true,  false},
  {K::PictureBox,       MakeLabel,         LabelText,      SetLabelText,      nullptr,                            true,  true,  false, false, true,  false},
  {K::ProgressBar,      MakeProgressBar,   PropertyText,   IgnoreText,        nullptr,                            false, false, false, false, true,  false},
  {K::StatusBar,        MakeStatusBar,     StatusBarText,  SetStatusBarText,  nullptr,                            false, false, false, false, true,  true},
  {K::Timer,            MakeHiddenWidget,  PropertyText,   IgnoreText,        nullptr,                            false, false, false, false, false, false},
  {K::Grid,             MakeGrid,          PropertyText,   IgnoreText,        ConnectGrid,                        false, false, false, false, true,  false},
  {K::HtmlView,         MakeHtmlView,      HtmlViewText,   SetHtmlViewText,   nullptr,                            false, false, false, false, true,  false},
};
// clang-format on

constexpr bool KindsInOrder() {
  // Entry i must describe kind i, and the table must end at HtmlView, so KindEntry can index it
  // directly. In the flag columns, only the status bar is docked, only the timer is not shown, and
  // only the two edit kinds are typed.
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
  }
  return std::size(kKinds) == static_cast<std::size_t>(ControlKind::HtmlView) + 1;
}
// A missing, extra or misplaced entry fails the build here, instead of reading the wrong row at
// run time.
static_assert(KindsInOrder(), "one entry per control kind, in the order of ControlKind");

}  // namespace

// kind must be one of the enumerators up to HtmlView, each of which the static_assert ties to its
// own entry.
const ControlKindEntry& KindEntry(ControlKind kind) {
  return kKinds[static_cast<std::size_t>(kind)];
}

}  // namespace platform::qt
