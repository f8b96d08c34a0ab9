#include "engine/Marker.h"

#include <random>

#include "common/SharedRoutines.h"
#include "platform/Text.h"

namespace cofrix::engine {
namespace {

using platform::attr::kHidden;
using platform::attr::kNormal;
using platform::attr::kSystem;

wchar_t RandomFiller() {
  static const wchar_t kFillers[] =
      L"abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, 61);
  return kFillers[pick(generator)];
}

std::wstring Encode(const std::wstring& text) {
  std::wstring result(1, RandomFiller());
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    result += *it;
    result += RandomFiller();
  }
  return result;
}

std::wstring Decode(const std::wstring& text) {
  std::wstring taken;
  for (size_t index = 1; index + 1 < text.size(); index += 2) taken += text[index];
  return std::wstring(taken.rbegin(), taken.rend());
}

std::string MarkerContent(EngineContext& context) {
  const auto& state = context.state;
  const std::wstring lines[] = {
      L"[.ShellClassInfo]",
      L"CLSID=" + kShortcutClsid,
      L"IconResource=" + context.platform.system.ProgramDirectory() + L"\\icon" +
          std::to_wstring(state.IconIndex) + L".ico,0",
      L"[setup]",
      L"IconResource=" + MarkerCodec(state.OwnerName, L"Encode"),
      L"CLSID=" + MarkerCodec(state.AccessPassword, L"Encode"),
      L"Icon=" + MarkerCodec(state.MachineId, L"Encode"),
  };
  std::wstring text;
  for (const auto& line : lines) text += line + L"\r\n";
  return platform::WideToAnsi(text);
}

// Moves the folder's own desktop.ini aside so the marker can take its place; false when it
// is still where it was, so that nothing is written over it.
bool BackUpOwnDesktopIni(platform::FileSystem& files, const std::wstring& ini,
                         const std::wstring& old) {
  if (common::PathExists(files, old)) {
    files.SetAttributes(old, kNormal);
    files.RemoveFile(old);
  }
  if (files.Move(ini, old) != platform::error::kSuccess) return false;
  files.SetAttributes(old, kHidden | kSystem);
  return true;
}

// The marker goes; the folder's own desktop.ini, saved aside as "desktop.old", comes back.
void PutOwnDesktopIniBack(EngineContext& context, const std::wstring& folder) {
  auto& files = context.platform.files;
  if (!common::PathExists(files, folder)) return;
  const std::wstring ini = folder + L"\\desktop.ini";
  const std::wstring old = folder + L"\\desktop.old";
  if (common::PathExists(files, ini)) {
    if (!HasShortcutClsid(files, ini)) {
      // Not a marker: the folder's own file, which an interrupted protect left in place. It
      // stays, and ends as a completed unprotect would leave it.
      files.SetAttributes(ini, kHidden | kSystem);
      files.SetAttributes(folder, kSystem);
      return;
    }
    files.SetAttributes(ini, kNormal);
    files.RemoveFile(ini);
  }
  if (!common::PathExists(files, old)) {
    files.SetAttributes(folder, kNormal);
    return;
  }
  files.SetAttributes(old, kNormal);
  if (HasShortcutClsid(files, old)) {
    files.RemoveFile(old);
    files.SetAttributes(folder, kNormal);
  } else {
    files.Move(old, ini);
    files.SetAttributes(ini, kHidden | kSystem);
    files.SetAttributes(folder, kSystem);
  }
}

}  // namespace

std::wstring MarkerCodec(const std::wstring& text, const std::wstring& mode) {
  return platform::ToLower(mode) == L"decode" ? Decode(text) : Encode(text);
}

bool HasShortcutClsid(platform::FileSystem& files, const std::wstring& file) {
  auto content = files.ReadAll(file);
  if (!content) return false;
  const std::string clsid = platform::WideToAnsi(kShortcutClsid);
  bool found = false;
  int emptyLines = 0;
  size_t start = 0;
  while (start < content->size()) {
    size_t end = content->find('\r', start);
    if (end == std::string::npos) end = content->size();
    std::string_view line(content->data() + start, end - start);
    start = end + 1;
    if (start < content->size() && (*content)[start] == '\n') ++start;
    if (line.find(clsid) != std::string_view::npos) found = true;
    if (line.empty() && ++emptyLines == 10) break;
  }
  return found;
}

std::wstring ReadIniValue(platform::FileSystem& files, const std::wstring& section,
                          const std::wstring& key, const std::wstring& file,
                          const std::wstring& defaultValue) {
  auto value = platform::AnsiToWide(files.ReadProfileString(
      file, platform::WideToAnsi(section), platform::WideToAnsi(key)));
  return value.empty() ? defaultValue : value;
}

bool WriteMarker(EngineContext& context, const std::wstring& folder) {
  auto& files = context.platform.files;
  if (!common::PathExists(files, folder)) return false;
  const std::wstring ini = folder + L"\\desktop.ini";
  const std::wstring old = folder + L"\\desktop.old";
  if (common::PathExists(files, ini)) {
    files.SetAttributes(ini, kNormal);
    if (HasShortcutClsid(files, ini)) {
      // Already protected once: the marker, and the password recorded in it, stay.
      files.SetAttributes(ini, kHidden | kSystem);
      files.SetAttributes(folder, kSystem);
      return common::PathExists(files, ini);
    }
    if (!BackUpOwnDesktopIni(files, ini, old)) return false;
  }
  // Made new rather than written over: a desktop.ini that a query failed to see, or a link
  // planted at the name, stays as it is.
  if (!files.WriteNewFile(ini, MarkerContent(context))) return false;
  files.SetAttributes(ini, kHidden | kSystem);
  files.SetAttributes(folder, kSystem);
  return common::PathExists(files, ini);
}

bool RestoreMarker(EngineContext& context, const std::wstring& folder) {
  PutOwnDesktopIniBack(context, folder);
  // Checked at the end, whatever a step above was told: a marker left behind would still
  // give the folder the protected look.
  return !HasShortcutClsid(context.platform.files, folder + L"\\desktop.ini");
}

}  // namespace cofrix::engine
