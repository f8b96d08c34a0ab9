#pragma once
#include <string>

namespace cofrix::test {

// The Windows path of a program built beside the test executables (fileacl, the crash
// runner...).
std::wstring ProgramBesideTests(const std::wstring& name);

}  // namespace cofrix::test
