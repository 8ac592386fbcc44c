#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

bool testsFinished = false;

// A window handler that ends the program (EndProgram, exit) would end the test program
// with code 0 before its tests ran; such an early end must count as a failure.
void FailWhenEndedEarly() {
  if (testsFinished || ::testing::internal::InDeathTestChild()) return;
  std::fputs("the test program ended before its tests finished\n", stderr);
  _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  // Widget tests never need a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  std::atexit(&FailWhenEndedEarly);
  const int result = RUN_ALL_TESTS();
  testsFinished = true;
  return result;
}
