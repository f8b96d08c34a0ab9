#pragma once
// This test program doubles as the child that the process tests start: started with the
// switch below, it does one small job and ends before any test runs.
//   --cofrix-child exit N       ends with exit code N
//   --cofrix-child record FILE  writes its full command line, a line feed and the text
//                               RawCommandLine gives into FILE (UTF-8), and ends with 0
//   --cofrix-child environment FILE
//                               writes its current folder and then each entry of its
//                               environment, a line each, into FILE (UTF-8), and ends with 0
namespace cofrix::platform::win32::test {

inline constexpr wchar_t kChildSwitch[] = L"--cofrix-child";

}  // namespace cofrix::platform::win32::test
