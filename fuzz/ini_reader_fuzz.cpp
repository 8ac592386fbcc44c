// Fuzz target: the INI reader over an arbitrary file. The first line of the input names
// a section and a key ("section|key"); the rest is the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/files.h"

namespace {

std::string TempFile() {
  static const std::string path = [] {
    std::string pattern = "/tmp/ini-fuzz-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) std::abort();
    close(fd);
    return pattern;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  const std::string first = input.substr(0, lineEnd);
  const std::string content = lineEnd == std::string::npos ? input : input.substr(lineEnd + 1);
  const std::size_t bar = first.find('|');
  const std::string section = first.substr(0, bar);
  const std::string key = bar == std::string::npos ? "key" : first.substr(bar + 1);

  const std::string file = TempFile();
  if (!platform::WriteFileBytes(file, content)) std::abort();
  const std::string fallback = "\x01missing";
  const std::string value = platform::ReadIniString(file, section, key, fallback);
  // A value found is a piece of the file; nothing read runs past a line.
  if (value != fallback) {
    if (content.find(value) == std::string::npos) std::abort();
    if (value.find('\n') != std::string::npos) std::abort();
  }
  (void)platform::ReadIniString(file, "Setting", "Count", "");
  return 0;
}
