#include "fileacl/Request.h"

#include <string_view>

namespace cofrix::fileacl {
namespace {

ParsedRequest Refuse(std::wstring error) { return {std::nullopt, std::move(error)}; }

// Switches and letters are ASCII; Windows tools take them in either case.
wchar_t UpperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? c - L'a' + L'A' : c; }

bool SameSwitch(std::wstring_view text, std::wstring_view name) {
  if (text.size() != name.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (UpperAscii(text[i]) != name[i]) return false;
  }
  return true;
}

std::wstring Unquoted(const std::wstring& folder) {
  if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') {
    return folder.substr(1, folder.size() - 2);
  }
  return folder;
}

std::optional<AclAction> ParseAction(std::wstring_view text) {
  if (SameSwitch(text, L"/S")) return AclAction::Set;
  if (SameSwitch(text, L"/D")) return AclAction::Deny;
  if (SameSwitch(text, L"/R")) return AclAction::Remove;
  return std::nullopt;
}

std::optional<uint32_t> LetterRights(wchar_t letter) {
  switch (UpperAscii(letter)) {
    case L'R': return rights::kRead;
    case L'X': return rights::kExecute;
    case L'W': return rights::kWrite;
    case L'D': return rights::kDelete;
    case L'O': return rights::kTakeOwnership;
    case L'P': return rights::kChangePermissions;
    case L'U': return rights::kChangeAttributes;
    case L'F': return rights::kFull;
    default: return std::nullopt;
  }
}

// "<name>:<letters>" for /S and /D; the name itself cannot hold a colon on Windows.
std::optional<std::wstring> ParseGrant(const std::wstring& text, AclRequest& request) {
  auto colon = text.rfind(L':');
  if (colon == std::wstring::npos) return L"missing rights after the name: " + text;
  request.trustee = text.substr(0, colon);
  if (request.trustee.empty()) return L"missing name before the rights: " + text;
  std::wstring letters = text.substr(colon + 1);
  if (letters.empty()) return L"missing rights after the name: " + text;
  for (wchar_t letter : letters) {
    auto bits = LetterRights(letter);
    if (!bits) return L"unknown right '" + std::wstring(1, letter) + L"' in " + text;
    request.rights |= *bits;
  }
  return std::nullopt;
}

std::optional<std::wstring> ParseOptions(const std::vector<std::wstring>& arguments,
                                         AclRequest& request) {
  for (size_t i = 3; i < arguments.size(); ++i) {
    if (SameSwitch(arguments[i], L"/NOPROPAGATE")) {
      request.noPropagate = true;
    } else if (SameSwitch(arguments[i], L"/FORCE")) {
      request.force = true;
    } else {
      return L"unknown switch: " + arguments[i];
    }
  }
  return std::nullopt;
}

}  // namespace

ParsedRequest ParseArguments(const std::vector<std::wstring>& arguments) {
  if (arguments.size() < 3) {
    return Refuse(L"usage: fileacl <folder> /S|/D <name>:<rights> [/NOPROPAGATE] [/FORCE]"
                  L" | fileacl <folder> /R <name> [/NOPROPAGATE]");
  }
  AclRequest request;
  request.folder = Unquoted(arguments[0]);
  if (request.folder.empty()) return Refuse(L"missing folder");
  auto action = ParseAction(arguments[1]);
  if (!action) return Refuse(L"unknown action: " + arguments[1]);
  request.action = *action;
  if (request.action == AclAction::Remove) {
    if (arguments[2].find(L':') != std::wstring::npos) {
      return Refuse(L"/R takes a name without rights: " + arguments[2]);
    }
    request.trustee = arguments[2];
  } else if (auto error = ParseGrant(arguments[2], request)) {
    return Refuse(*error);
  }
  // Account names cannot hold a slash, so this is a switch where the name should be.
  if (request.trustee.empty() || request.trustee.front() == L'/') {
    return Refuse(L"missing name before " + arguments[2]);
  }
  if (auto error = ParseOptions(arguments, request)) return Refuse(*error);
  return {request, {}};
}

}  // namespace cofrix::fileacl
