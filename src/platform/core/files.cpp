/*
 * Wraps POSIX file calls for a program whose paths are GBK text. NativePath turns each incoming
 * path into UTF-8 before the system call, and names read back are turned into GBK again. Whole
 * files are read through streams and written through FileWriter. FileWriter either truncates the
 * file in place or writes a sibling ".part" file and renames it over the target. FileReader reads
 * byte ranges with a pread loop. The rest finds the program's folder, the desktop folder and a
 * value in an INI file.
 */
#include "platform/core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/text.h"

namespace platform {
namespace {

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// write may take fewer bytes than asked, so the loop advances past what was written; a call cut
// short by a signal is retried, and any other error fails.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Only ASCII letters change; bytes of GBK multi-byte characters lie outside 'A' to 'Z' and stay as
// they are.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// '\r' counts as a blank, so lines of CRLF files read with getline lose their carriage return.
std::string TrimBlanks(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

}  // namespace

// Every path is converted at each call, so callers always pass GBK text.
std::string NativePath(const std::string& gbkPath) { return GbkToUtf8Text(gbkPath); }

// stat follows links, so a link to a regular file counts as existing and a dangling link does not.
bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// entries is cleared first, so on failure it is empty. Example: a link to a folder gets both
// isDirectory (stat follows it) and isLink (lstat does not).
bool ListDirectory(const std::string& folder, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  std::string native = NativePath(folder);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(native.c_str()), ::closedir);
  if (!dir) return false;
  while (dirent* e = ::readdir(dir.get())) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    DirectoryEntry entry;
    entry.name = Utf8ToGbkText(e->d_name);
    struct stat st {};
    std::string full = native + "/" + e->d_name;
    entry.isDirectory = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    struct stat link{};
    entry.isLink = ::lstat(full.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    entries.push_back(std::move(entry));
  }
  return true;
}

// An empty file yields empty bytes; only a hard stream error makes the result false once the file
// opened.
bool ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  bytes = ss.str();
  return !in.bad();
}

// kWhole opens the path with truncation, so a failed write can leave the old file already emptied.
bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  FileWriter file(path, FileWriter::kWhole);
  file.Write(bytes);
  return file.Finish();
}

bool RemoveFile(const std::string& path) { return ::unlink(NativePath(path).c_str()) == 0; }

// The whole source is held in memory before the target is written.
bool CopyFileReplacing(const std::string& from, const std::string& to) {
  std::string bytes;
  if (!FileExists(from) || !ReadFileBytes(from, bytes)) return false;
  return WriteFileReplacing(to, bytes);
}

// The bytes go to to + ".part" and are renamed over to, so readers of to see either the old file
// or the complete new one.
bool WriteFileReplacing(const std::string& to, const std::string& bytes) {
  FileWriter file(to, FileWriter::kReplacing);
  file.Write(bytes);
  return file.Finish();
}

FileWriter::FileWriter(const std::string& path, Mode mode) : target_(NativePath(path)) {
  if (mode == kWhole) {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return;
  }
  // The part is always a new file of our own: whatever lay under its name before (a link
  // above all, whose target would be written and then renamed into place) goes first.
  part_ = target_ + ".part";
  ::unlink(part_.c_str());
  // O_EXCL and O_NOFOLLOW make the open fail if something reappeared under the part's name after
  // the unlink.
  fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// A writer dropped without Finish removes its part file; in kWhole mode, whatever was written
// stays.
FileWriter::~FileWriter() { Abandon(); }

// After a failed write, fd_ is -1, so later writes are ignored and Finish returns false.
void FileWriter::Write(std::string_view bytes) {
  if (fd_ >= 0 && !WriteAll(fd_, bytes.data(), bytes.size())) Abandon();
}

bool FileWriter::Finish() {
  if (fd_ < 0) return false;
  const int fd = fd_;
  // Cleared before close, so the destructor's Abandon never closes the descriptor a second time.
  fd_ = -1;
  if (::close(fd) != 0 || (!part_.empty() && ::rename(part_.c_str(), target_.c_str()) != 0)) {
    if (!part_.empty()) ::unlink(part_.c_str());
    return false;
  }
  return true;
}

void FileWriter::Abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (!part_.empty()) ::unlink(part_.c_str());
}

FileReader::FileReader(const std::string& path)
    : fd_(::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC)) {}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

// pread leaves the file offset alone, so reads at different offsets do not disturb each other. At
// end of file the result is short: a 10-byte file read at offset 8 for 5 bytes gives 2.
std::string FileReader::Read(std::uint64_t offset, std::size_t size) const {
  std::string bytes(size, '\0');
  std::size_t got = 0;
  while (fd_ >= 0 && got < size) {
    const ssize_t n =
        ::pread(fd_, bytes.data() + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// An offset at or past the end gives an empty result, as does a file that failed to open.
std::string FileReader::ReadToEnd(std::uint64_t offset) const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || static_cast<std::uint64_t>(st.st_size) <= offset)
    return {};
  return Read(offset, static_cast<std::size_t>(static_cast<std::uint64_t>(st.st_size) - offset));
}

bool SetFileHidden(const std::string&) { return true; }

namespace {
std::string runDirectoryOverride;  // tests only: a temporary folder in place of the program's
}  // namespace

void SetRunDirectoryForTesting(const std::string& gbkPath) { runDirectoryOverride = gbkPath; }

// readlink does not add a terminator, so only n bytes are used. Example: "/opt/app/exam" gives
// "/opt/app", and "/exam" gives "/".
std::string RunDirectory() {
  if (!runDirectoryOverride.empty()) return runDirectoryOverride;
  char buffer[4096];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<std::size_t>(n));
  auto slash = path.rfind('/');
  path = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  return Utf8ToGbkText(path);
}

// Reads the XDG user-dirs file. Example: XDG_DESKTOP_DIR="$HOME/Desk/" becomes home + "/Desk". A
// value that is not absolute is skipped, and without a usable line the result is home +
// "/Desktop".
std::string DesktopDirectory() {
  std::string home = HomeDirectory();
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    config = xdg;
  else
    config = home + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    line = TrimBlanks(line);
    const std::string prefix = "XDG_DESKTOP_DIR=";
    if (line.rfind(prefix, 0) != 0) continue;
    std::string value = line.substr(prefix.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    if (!value.empty() && value.front() == '/') return Utf8ToGbkText(value);
  }
  return Utf8ToGbkText(home + "/Desktop");
}

// Section and key match without regard to ASCII case, ';' lines are skipped, and the first
// matching key wins. Example: Name = "abc" gives abc. A missing file or key gives fallback.
std::string ReadIniString(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& fallback) {
  std::ifstream in(NativePath(file), std::ios::binary);
  if (!in) return fallback;
  std::string line;
  bool inSection = false;
  bool first = true;
  while (std::getline(in, line)) {
    if (first) {
      first = false;
      if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // UTF-8 byte-order mark
    }
    std::string t = TrimBlanks(line);
    if (t.empty() || t[0] == ';') continue;
    if (t[0] == '[') {
      auto close = t.find(']');
      inSection =
          close != std::string::npos && EqualNoCase(TrimBlanks(t.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    auto eq = t.find('=');
    if (eq == std::string::npos || !EqualNoCase(TrimBlanks(t.substr(0, eq)), key)) continue;
    std::string value = TrimBlanks(t.substr(eq + 1));
    if (value.size() >= 2 && ((value.front() == '"' && value.back() == '"') ||
                              (value.front() == '\'' && value.back() == '\'')))
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return fallback;
}

}  // namespace platform
