#pragma once
// The path of what an open handle stands for, as the system resolves it now.
#include <windows.h>

#include <optional>
#include <string>

namespace cofrix::platform::win32 {

// The drive or network path of the file or folder the handle was opened on, every link,
// junction and short name resolved ("C:\Users\Ana\AppData\Local\Temp\x"), without the
// "\\?\" form the system gives it in; nothing when the system cannot say.
std::optional<std::wstring> FinalPathOf(HANDLE handle);

}  // namespace cofrix::platform::win32
