#include "engine/CommandLines.h"

namespace cofrix::engine {

std::wstring QuotedArgument(const std::wstring& path) {
  size_t trailing = 0;
  while (trailing < path.size() && path[path.size() - 1 - trailing] == L'\\') ++trailing;
  return L"\"" + path + std::wstring(trailing, L'\\') + L"\"";
}

std::wstring GrantAdminsCommand(const ToolPaths& tools, const std::wstring& folder) {
  return QuotedArgument(tools.fileacl) + L" " + QuotedArgument(folder) +
         L" /S Administradores:F /NOPROPAGATE";
}

std::wstring DenyGroupCommand(const ToolPaths& tools, const std::wstring& folder,
                              const std::wstring& group) {
  return QuotedArgument(tools.fileacl) + L" " + QuotedArgument(folder) + L" /D " + group +
         L":RXWDOPU /NOPROPAGATE";
}

std::wstring DirectGrantCommand(const ToolPaths& tools, const std::wstring& folder,
                                const std::wstring& group, const std::wstring& rightsSuffix) {
  return QuotedArgument(tools.fileacl) + L" " + QuotedArgument(folder) + L" /S " + group +
         rightsSuffix;
}

}  // namespace cofrix::engine
