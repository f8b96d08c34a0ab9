#pragma once
// What makes the work root fit: only the administrators and the system may change it. The
// same user's programs without elevation share the user's SID with the elevated program, so
// neither an owner that is the user nor an entry for the user would keep them out.
#include <windows.h>

namespace cofrix::platform::win32 {

// True when the owner is the administrators or the system, the access list exists and every
// entry that allows anything (inherited or not) names one of them. Entries that deny only
// take away. `alsoTrusted`, when given, counts as one of them too.
bool KeepsToAdministrators(PSID owner, const ACL* dacl, PSID alsoTrusted);

// Wine keeps no owners or access lists: it shows a file's Unix owner as this process's user
// and its mode as entries for that user and the system. There the user is all there is to
// trust (a folder of the user's with mode 0700, as on Linux); on Windows nothing.
bool WineUnixOwnerOnly();

}  // namespace cofrix::platform::win32
