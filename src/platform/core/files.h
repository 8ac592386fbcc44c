// File and folder services. Every path is a GBK text; the operating system sees UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The GBK path as the operating system sees it.
std::string NativePath(const std::string& gbkPath);

bool FileExists(const std::string& path);       // a regular file
bool DirectoryExists(const std::string& path);  // a folder

struct DirectoryEntry {
  std::string name;          // GBK
  bool isDirectory = false;  // a folder, or a link to one
  bool isLink = false;       // a symbolic link (isDirectory tells what it leads to)
};
// The entries of a folder (without "." and ".."), in the order the system gives them.
// False when the folder cannot be read.
bool ListDirectory(const std::string& folder, std::vector<DirectoryEntry>& entries);

bool ReadFileBytes(const std::string& path, std::string& bytes);
// Writes the file whole (created or cut to zero length). False unless every byte and the
// close succeeded.
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool RemoveFile(const std::string& path);
// Copies a file, replacing an older file of the same name.
bool CopyFileReplacing(const std::string& from, const std::string& to);
// Writes `bytes` as the file `to`, replacing an older file of that name whole or not at all.
bool WriteFileReplacing(const std::string& to, const std::string& bytes);
// A file written piece by piece, as WriteFileBytes (`kWhole`) or WriteFileReplacing
// (`kReplacing`: written beside the target and renamed over it by Finish, so an older file is
// replaced whole or not at all) write it. A failed write sticks: later writes are skipped.
class FileWriter {
 public:
  enum Mode { kWhole, kReplacing };
  FileWriter(const std::string& path, Mode mode);
  ~FileWriter();  // without Finish: closed, and a replacing writer's part removed
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  bool Good() const { return fd_ >= 0; }  // opened, and every write so far succeeded
  void Write(std::string_view bytes);
  // Closes the file (and renames the part over the target). False unless the open, every
  // byte, the close (and the rename) succeeded; a replacing writer's part is removed then.
  bool Finish();
  // Gives up: closes the file; a replacing writer removes its part and leaves the target.
  void Abandon();

 private:
  std::string target_, part_;  // native paths; part_ empty for kWhole
  int fd_ = -1;
};

// A file open for reading at any place until destroyed; what it reads stays the file that was
// opened, even once its name is removed or given to another file.
class FileReader {
 public:
  explicit FileReader(const std::string& path);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Up to `size` bytes from `offset`: fewer at the end of the file or after an error.
  std::string Read(std::uint64_t offset, std::size_t size) const;
  // Everything from `offset` to the end of the file (as far as it can be read).
  std::string ReadToEnd(std::uint64_t offset) const;

 private:
  int fd_ = -1;
};

// There is no hidden attribute on this system: a documented no-op that answers true.
bool SetFileHidden(const std::string& path);

// The folder of the program file, without a trailing separator.
std::string RunDirectory();
// Tests: RunDirectory answers this folder (GBK, no trailing separator) until it is reset
// with "".
void SetRunDirectoryForTesting(const std::string& gbkPath);
// The user's desktop folder (XDG_DESKTOP_DIR, else ~/Desktop), without a trailing separator.
std::string DesktopDirectory();

// Reads a value of an INI file with the private-profile rules: section and key in any
// letter case, the first match wins, the value trimmed of blanks and of one pair of
// surrounding quotes, bytes unchanged. `fallback` when the file, section or key is missing.
std::string ReadIniString(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& fallback);

}  // namespace platform
