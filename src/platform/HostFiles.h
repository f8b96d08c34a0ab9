#pragma once
// Files that whoever starts the program names in its environment (a script of answers, a
// transcript), and its standard error. Their paths are the host system's, used as they
// stand whatever the current folder and the drive mapping: they belong to the person who
// set them, not to the folders the program works on.
#include <optional>
#include <string>
#include <string_view>

namespace cofrix::platform {

// The file's bytes; nothing when it cannot be opened or read.
std::optional<std::string> ReadHostFile(const std::wstring& path);

// Adds the bytes at the file's end, creating it when it is missing; false when they could
// not all be written.
bool AppendToHostFile(const std::wstring& path, std::string_view bytes);

// One line of text (UTF-8) on standard error, when the process has one.
void WriteStandardError(const std::wstring& line);

}  // namespace cofrix::platform
