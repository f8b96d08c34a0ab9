#pragma once
// Windows attributes kept beside a host file in the extended attribute user.DOSATTRIB, as
// Samba and Wine keep them, so that they survive between runs and between programs.
#include <cstdint>
#include <optional>
#include <string>

namespace cofrix::platform::posix {

// The attributes of an existing entry: the stored ones, kDirectory from the file type,
// kReparsePoint for a symbolic link, kNormal when there is no other. Nothing when the
// entry does not exist.
std::optional<uint32_t> ReadAttributes(const std::string& hostPath);

// Stores the attributes that Windows lets a program set (read-only, hidden, system,
// archive); the rest, kDirectory and kNormal included, is ignored as Windows ignores it.
// False when the entry is missing, is a link (whose target is left alone) or its file
// system cannot keep them.
bool WriteAttributes(const std::string& hostPath, uint32_t attributes);

}  // namespace cofrix::platform::posix
