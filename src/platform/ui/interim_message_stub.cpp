// Interim: message boxes answered by a responder only, until the toolkit lands here.
#include "platform/ui/ui.h"

namespace platform {
namespace {
MessageBoxResponder& Responder() {
  static MessageBoxResponder responder;
  return responder;
}
}  // namespace

int ShowMessage(const std::string& text, int flags, const std::string& title) {
  if (!Responder()) return kAnswerNo;
  return Responder()({text, flags, title});
}
void SetMessageBoxResponder(MessageBoxResponder responder) { Responder() = std::move(responder); }
}  // namespace platform
