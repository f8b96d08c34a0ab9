#pragma once
// This test program doubles as the child that the process tests start: started with the
// switch below, it does one small job and ends before any test runs.
//   --cofrix-child exit N       ends with exit code N
//   --cofrix-child record FILE  writes its full command line, a line feed and the text
//                               RawCommandLine gives into FILE (UTF-8), and ends with 0
//   --cofrix-child environment FILE
//                               writes its current folder and then each entry of its
//                               environment, a line each, into FILE (UTF-8), and ends with 0
//   --cofrix-child wait ...     stays half a minute, whatever follows, and ends with 0: a
//                               child still there when the test looks for it
//   --cofrix-child load NAME    loads the library NAME as any program would, and ends with 1
//                               when it loaded, 0 when it did not
//   --cofrix-child system-load NAME  the same once the program's entries' restriction of
//                               where libraries come from is in force
// A copy of this program named kSelfRecorder, whose command line and environment the test
// does not choose, writes the full path of its own file, its current folder and each entry
// of its environment, a line each, into a file of that path with ".txt" added, and ends.
namespace cofrix::platform::win32::test {

inline constexpr wchar_t kChildSwitch[] = L"--cofrix-child";
inline constexpr wchar_t kSelfRecorder[] = L"CofrixSelfRecorder.exe";

}  // namespace cofrix::platform::win32::test
