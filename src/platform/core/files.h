// File and folder services. Every path is a GBK text; the operating system sees UTF-8.
#pragma once

#include <string>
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
