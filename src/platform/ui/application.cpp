// The application object, the exit routine, the message loop, message boxes, timers,
// style sheets and fonts on Qt.
#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/ui/qt_bridge.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {

// The routine registered last; RunExitRoutine calls it at most once, until RegisterExitRoutine
// registers again and clears g_exitRoutineRan. g_loopDepth counts RunMessageLoop calls still
// running, so EndProgram can tell whether there is a loop to leave.
void (*g_exitRoutine)() = nullptr;
bool g_exitRoutineRan = false;
bool g_hooksInstalled = false;
int g_loopDepth = 0;

// An empty responder means ShowMessage shows a real box; a set one answers every message in its
// place.
MessageBoxResponder& Responder() {
  static MessageBoxResponder responder;
  return responder;
}

// Timer ids map to guarded pointers, so a timer deleted along with the application reads as null
// here and StopTimer does not touch it.
std::map<int, QPointer<QTimer>>& Timers() {
  static std::map<int, QPointer<QTimer>> timers;
  return timers;
}
int g_nextTimerId = 1;

void AtExitHook() { RunExitRoutine(); }

// Installs the atexit hook and the aboutToQuit connection once. Before an application object
// exists it returns without setting the flag, so a later call from StartApplication,
// RegisterExitRoutine or RunMessageLoop installs them. Both hooks may fire, and the ran flag keeps
// the routine to one run.
void InstallExitHooks() {
  if (g_hooksInstalled || !QCoreApplication::instance()) return;
  g_hooksInstalled = true;
  std::atexit(&AtExitHook);
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                   [] { RunExitRoutine(); });
}

}  // namespace

void StartApplication(int& argc, char** argv) {
  if (!QApplication::instance()) {
    // Left alive until the process ends: destroying it at exit would race the static
    // objects of the program that still hold widgets.
    new QApplication(argc, argv);
  }
  // Windows end the program through EndProgram, as the start-up window decides.
  QApplication::setQuitOnLastWindowClosed(false);
  // The Qt translation is loaded once per process, even if StartApplication runs again; the
  // application owns the translator, which is installed only when its file loads.
  static bool translated = false;
  if (!translated) {
    translated = true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(translator);
    }
  }
  InstallExitHooks();
}

void RegisterExitRoutine(void (*routine)()) {
  g_exitRoutine = routine;
  g_exitRoutineRan = false;
  InstallExitHooks();
}

void RunExitRoutine() {
  if (g_exitRoutineRan || !g_exitRoutine) return;
  g_exitRoutineRan = true;
  g_exitRoutine();
}

int RunMessageLoop() {
  InstallExitHooks();
  ++g_loopDepth;
  int code = QApplication::exec();
  --g_loopDepth;
  return code;
}

// Outside any loop the routine runs here before std::exit, and the atexit hook then finds that it
// already ran.
void EndProgram(int code) {
  if (g_loopDepth > 0) {
    // Ends modal loops too; the main loop then returns `code`.
    QCoreApplication::exit(code);
    return;
  }
  RunExitRoutine();
  std::exit(code);
}

void DispatchPendingMessages() { QCoreApplication::processEvents(); }

// ---- message boxes -------------------------------------------------------------------

int ShowMessage(const std::string& text, int flags, const std::string& title) {
  MessageBoxRecord record{text, flags, title.empty() ? Gbk("信息：") : title};
  if (Responder()) return Responder()(record);

  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // The high nibble of flags picks the icon and the low nibble the buttons. For flags 0x34 (52),
  // 52 & 0xF0 is 48, a warning icon, and 52 & 0x0F is 4, Yes and No; any other low nibble gives
  // one OK button.
  switch (flags & 0xF0) {
    case 16:
      icon = QMessageBox::Critical;
      break;
    case 32:
      icon = QMessageBox::Question;
      break;
    case 48:
      icon = QMessageBox::Warning;
      break;
    case 64:
      icon = QMessageBox::Information;
      break;
    default:
      break;
  }
  const bool yesNo = (flags & 0x0F) == 4;
  QMessageBox box(icon, qt::FromGbk(record.title), qt::FromGbk(record.text),
                  yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
  int answer = box.exec();
  // An OK box answers kAnswerOk however it was closed; in a Yes/No box anything but Yes, such as
  // Escape, answers kAnswerNo.
  if (!yesNo) return kAnswerOk;
  return answer == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
}

void SetMessageBoxResponder(MessageBoxResponder responder) { Responder() = std::move(responder); }

// ---- timers --------------------------------------------------------------------------

int StartTimer(int milliseconds, std::function<void()> callback) {
  int id = g_nextTimerId++;
  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setInterval(milliseconds);
  QObject::connect(timer, &QTimer::timeout, timer, [callback = std::move(callback)] {
    // A copy: the callback may stop its own timer.
    auto run = callback;
    if (run) run();
  });
  Timers()[id] = timer;
  timer->start();
  return id;
}

// An unknown id is ignored. deleteLater leaves the delete to the event loop, so a callback that
// stops its own timer does not destroy that timer under the running slot.
void StopTimer(int id) {
  auto it = Timers().find(id);
  if (it == Timers().end()) return;
  if (QTimer* timer = it->second) {
    timer->stop();
    timer->deleteLater();
  }
  Timers().erase(it);
}

// ---- look ----------------------------------------------------------------------------

void ApplyStyleSheet(const std::string& utf8StyleSheet) {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    app->setStyleSheet(QString::fromUtf8(utf8StyleSheet));
  }
}

bool HasChineseFont() {
  return !QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty();
}

}  // namespace platform
