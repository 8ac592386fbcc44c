// Interim copy of the shared text rules for the hand-in and the bank editor, until the
// shared text_rules.h is on this branch.
#pragma once

#include <string>
#include <vector>

namespace app::handin {

std::string RemoveBlanks(const std::string& text);
std::string TrimBlanks(const std::string& text);
int TextToInteger(const std::string& text);
std::vector<std::string> SplitText(const std::string& text, const std::string& delimiter);
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);

}  // namespace app::handin
