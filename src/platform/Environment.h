#pragma once
#include <string>

namespace cofrix::platform {

// Sets (or, with an empty value, removes) a variable of this process's environment, which
// the children it starts afterwards inherit.
void SetProcessEnvironment(const std::wstring& name, const std::wstring& value);

}  // namespace cofrix::platform
