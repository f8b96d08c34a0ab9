#include "engine/AccessBatchLines.h"

namespace cofrix::engine {
namespace {

const std::wstring kEndTest = L"@if \"%ERRORLEVEL%\" == \"0\" goto fim";
const std::wstring kGoodTest = L"@if \"%ERRORLEVEL%\" == \"0\" goto good";
const std::wstring kTakeOwnership = L"TAKEOWN /F %1 /A";
const std::wstring kGrantAdmins = L"echo s| cacls %1 /E /P Administradores:f";
const std::wstring kEnter = L"cd %1";

std::wstring CaclsGrant(const std::wstring& group) { return L"echo s| cacls %1 /E /P " + group + L":f"; }
std::wstring CaclsRevoke(const std::wstring& group) { return L"echo s| cacls %1 /E /R " + group; }
std::wstring FileaclRevoke(const std::wstring& group) {
  return L"fileacl %1 /R " + group + L" /NOPROPAGATE";
}
std::wstring FileaclGrant(const std::wstring& group, const std::wstring& rights) {
  return L"fileacl %1 /S " + group + L":" + rights;
}

// The tail both revoke batches share: each grant is followed by the end test.
void AppendGrantsUntilAccess(const BatchNames& names, std::vector<std::wstring>& lines) {
  for (const auto& line : {FileaclGrant(names.group, L"RXWDOPU /NOPROPAGATE"),
                           FileaclGrant(names.groupAlt, L"RXWDOPU /NOPROPAGATE"),
                           CaclsGrant(names.group), CaclsGrant(names.groupAlt),
                           FileaclGrant(names.group, L"RXWDOPU"),
                           FileaclGrant(names.groupAlt, L"RXWDOPU")}) {
    lines.push_back(line);
    lines.push_back(kEndTest);
  }
  lines.push_back(L":fim");
}

}  // namespace

std::wstring QuotedGrantLine(const std::wstring& name) {
  std::wstring escaped;
  for (wchar_t character : name) {
    escaped += character;
    if (character == L'%') escaped += L'%';
  }
  return L"echo s| cacls %1 /E /P \"" + escaped + L"\":f";
}

std::vector<std::wstring> GrantBatchLines(GrantBatch kind, const BatchNames& names) {
  std::vector<std::wstring> lines{L"@echo off"};
  if (kind != GrantBatch::Plain) lines.push_back(kTakeOwnership);
  lines.push_back(CaclsGrant(names.group));
  lines.push_back(CaclsGrant(names.groupAlt));
  if (kind == GrantBatch::WithOwnershipAndNames) {
    lines.push_back(kGrantAdmins);
    lines.push_back(QuotedGrantLine(names.domain));
    lines.push_back(QuotedGrantLine(names.user));
  }
  return lines;
}

std::vector<std::wstring> RevokeThenGrantBatchLines(const BatchNames& names) {
  std::vector<std::wstring> lines{L"@echo off",
                                  kTakeOwnership,
                                  FileaclRevoke(names.group),
                                  FileaclRevoke(names.groupAlt),
                                  CaclsRevoke(names.group),
                                  CaclsRevoke(names.groupAlt),
                                  kGrantAdmins,
                                  QuotedGrantLine(names.user),
                                  kEnter,
                                  kEndTest};
  AppendGrantsUntilAccess(names, lines);
  return lines;
}

std::vector<std::wstring> RevokeFirstBatchLines(const BatchNames& names) {
  std::vector<std::wstring> lines{L"@echo off",
                                  CaclsRevoke(names.group),        kGoodTest,
                                  CaclsRevoke(names.groupAlt),     kGoodTest,
                                  FileaclRevoke(names.group),      kGoodTest,
                                  FileaclRevoke(names.groupAlt),   kGoodTest,
                                  L":good",
                                  kEnter,                          kEndTest,
                                  kTakeOwnership,
                                  kGrantAdmins,
                                  kEnter,                          kEndTest,
                                  QuotedGrantLine(names.domain),
                                  kEnter,                          kEndTest,
                                  QuotedGrantLine(names.user),
                                  kEnter,                          kEndTest};
  AppendGrantsUntilAccess(names, lines);
  return lines;
}

}  // namespace cofrix::engine
