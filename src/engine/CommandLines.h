#pragma once
// Every command line the engine starts is made here, from fixed texts and a folder that
// passes through one quoting rule.
#include <string>

namespace cofrix::engine {

// A folder as one argument: in double quotes, trailing backslashes doubled so that the
// closing quote stays a quote. Windows names cannot hold a double quote themselves.
std::wstring QuotedArgument(const std::wstring& path);

// "fileacl" + quoted folder + " /S Administradores:F /NOPROPAGATE"
std::wstring GrantAdminsCommand(const std::wstring& folder);
// "fileacl" + quoted folder + " /D " + group + ":RXWDOPU /NOPROPAGATE"
std::wstring DenyGroupCommand(const std::wstring& folder, const std::wstring& group);
// "fileacl" + quoted folder + " /S " + group + rightsSuffix (":F /NOPROPAGATE", ":F",
// ":F /FORCE" or ":RXDWOPU /NOPROPAGATE").
std::wstring DirectGrantCommand(const std::wstring& folder, const std::wstring& group,
                                const std::wstring& rightsSuffix);

}  // namespace cofrix::engine
