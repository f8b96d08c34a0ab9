#pragma once
// Every command line the engine starts is made here, from a tool's full path, fixed texts
// and a folder that passes through one quoting rule.
#include <string>

#include "engine/ToolPaths.h"

namespace cofrix::engine {

// A folder as one argument: in double quotes, trailing backslashes doubled so that the
// closing quote stays a quote. Windows names cannot hold a double quote themselves.
std::wstring QuotedArgument(const std::wstring& path);

// fileacl (quoted) + quoted folder + " /S Administradores:F /NOPROPAGATE"
std::wstring GrantAdminsCommand(const ToolPaths& tools, const std::wstring& folder);
// fileacl (quoted) + quoted folder + " /D " + group + ":RXWDOPU /NOPROPAGATE"
std::wstring DenyGroupCommand(const ToolPaths& tools, const std::wstring& folder,
                              const std::wstring& group);
// fileacl (quoted) + quoted folder + " /S " + group + rightsSuffix (":F /NOPROPAGATE", ":F",
// ":F /FORCE" or ":RXDWOPU /NOPROPAGATE").
std::wstring DirectGrantCommand(const ToolPaths& tools, const std::wstring& folder,
                                const std::wstring& group, const std::wstring& rightsSuffix);

}  // namespace cofrix::engine
