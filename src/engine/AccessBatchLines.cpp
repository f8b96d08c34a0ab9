#include "engine/AccessBatchLines.h"

#include <algorithm>

#include "platform/Text.h"

namespace cofrix::engine {
namespace {

const std::wstring kEndTest = L"@if \"%ERRORLEVEL%\" == \"0\" goto fim";
const std::wstring kGoodTest = L"@if \"%ERRORLEVEL%\" == \"0\" goto good";
const std::wstring kEnter = L"cd %1";

bool IsControl(wchar_t character) { return character < 0x20 || character == 0x7F; }

// The one form a text has in the ANSI code page, read back exactly as it was written.
bool HasExactAnsiForm(const std::wstring& text) {
  return platform::AnsiToWide(platform::WideToAnsi(text)) == text;
}

std::wstring WithPercentDoubled(const std::wstring& text) {
  std::wstring doubled;
  for (wchar_t character : text) {
    doubled += character;
    if (character == L'%') doubled += L'%';
  }
  return doubled;
}

// Writes the lines' variable parts (names, tools' paths) and remembers whether each could
// be written as the text it is.
class Lines {
 public:
  Lines(const BatchNames& names, const ToolPaths& tools) : names_(names), tools_(tools) {}

  std::wstring TakeOwnership() { return Quoted(tools_.takeown) + L" /F %1 /A"; }
  std::wstring GrantAdmins() { return Cacls(L"/E /P Administradores:f"); }
  std::wstring CaclsGrant(const std::wstring& group) {
    return Cacls(L"/E /P " + Bare(group) + L":f");
  }
  std::wstring CaclsRevoke(const std::wstring& group) { return Cacls(L"/E /R " + Bare(group)); }
  std::wstring QuotedGrant(const std::wstring& name) {
    return Cacls(L"/E /P " + Quoted(name) + L":f");
  }
  std::wstring FileaclRevoke(const std::wstring& group) {
    return Quoted(tools_.fileacl) + L" %1 /R " + Bare(group) + L" /NOPROPAGATE";
  }
  std::wstring FileaclGrant(const std::wstring& group, const std::wstring& rights) {
    return Quoted(tools_.fileacl) + L" %1 /S " + Bare(group) + L":" + rights;
  }

  // The tail both revoke batches share: each grant is followed by the end test.
  void AppendGrantsUntilAccess(std::vector<std::wstring>& lines) {
    for (const auto& line : {FileaclGrant(names_.group, L"RXWDOPU /NOPROPAGATE"),
                             FileaclGrant(names_.groupAlt, L"RXWDOPU /NOPROPAGATE"),
                             CaclsGrant(names_.group), CaclsGrant(names_.groupAlt),
                             FileaclGrant(names_.group, L"RXWDOPU"),
                             FileaclGrant(names_.groupAlt, L"RXWDOPU")}) {
      lines.push_back(line);
      lines.push_back(kEndTest);
    }
    lines.push_back(L":fim");
  }

  std::optional<std::vector<std::wstring>> Result(std::vector<std::wstring> lines) const {
    if (!fits_) return std::nullopt;
    return lines;
  }

 private:
  std::wstring Cacls(const std::wstring& arguments) {
    return L"echo s| " + Quoted(tools_.cacls) + L" %1 " + arguments;
  }

  std::wstring Quoted(const std::wstring& text) { return L"\"" + Checked(text) + L"\""; }

  std::wstring Bare(const std::wstring& text) {
    if (text.find_first_of(L"&|<>^") != std::wstring::npos) fits_ = false;
    return Checked(text);
  }

  std::wstring Checked(const std::wstring& text) {
    const bool endsSomething =
        std::any_of(text.begin(), text.end(), [](wchar_t c) { return IsControl(c) || c == L'"'; });
    if (endsSomething || !HasExactAnsiForm(text)) {
      fits_ = false;
    }
    return WithPercentDoubled(text);
  }

  const BatchNames& names_;
  const ToolPaths& tools_;
  bool fits_ = true;
};

}  // namespace

std::optional<std::vector<std::wstring>> GrantBatchLines(GrantBatch kind, const BatchNames& names,
                                                         const ToolPaths& tools) {
  Lines write(names, tools);
  std::vector<std::wstring> lines{L"@echo off"};
  if (kind != GrantBatch::Plain) lines.push_back(write.TakeOwnership());
  lines.push_back(write.CaclsGrant(names.group));
  lines.push_back(write.CaclsGrant(names.groupAlt));
  if (kind == GrantBatch::WithOwnershipAndNames) {
    lines.push_back(write.GrantAdmins());
    lines.push_back(write.QuotedGrant(names.domain));
    lines.push_back(write.QuotedGrant(names.user));
  }
  return write.Result(std::move(lines));
}

std::optional<std::vector<std::wstring>> RevokeThenGrantBatchLines(const BatchNames& names,
                                                                   const ToolPaths& tools) {
  Lines write(names, tools);
  std::vector<std::wstring> lines{L"@echo off",
                                  write.TakeOwnership(),
                                  write.FileaclRevoke(names.group),
                                  write.FileaclRevoke(names.groupAlt),
                                  write.CaclsRevoke(names.group),
                                  write.CaclsRevoke(names.groupAlt),
                                  write.GrantAdmins(),
                                  write.QuotedGrant(names.user),
                                  kEnter,
                                  kEndTest};
  write.AppendGrantsUntilAccess(lines);
  return write.Result(std::move(lines));
}

std::optional<std::vector<std::wstring>> RevokeFirstBatchLines(const BatchNames& names,
                                                               const ToolPaths& tools) {
  Lines write(names, tools);
  std::vector<std::wstring> lines{L"@echo off",
                                  write.CaclsRevoke(names.group),        kGoodTest,
                                  write.CaclsRevoke(names.groupAlt),     kGoodTest,
                                  write.FileaclRevoke(names.group),      kGoodTest,
                                  write.FileaclRevoke(names.groupAlt),   kGoodTest,
                                  L":good",
                                  kEnter,                                kEndTest,
                                  write.TakeOwnership(),
                                  write.GrantAdmins(),
                                  kEnter,                                kEndTest,
                                  write.QuotedGrant(names.domain),
                                  kEnter,                                kEndTest,
                                  write.QuotedGrant(names.user),
                                  kEnter,                                kEndTest};
  write.AppendGrantsUntilAccess(lines);
  return write.Result(std::move(lines));
}

}  // namespace cofrix::engine
