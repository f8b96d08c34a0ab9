#pragma once
// The marker "desktop.ini" of a protected folder: its first section makes the shell show the
// folder as a shell-link object with the chosen icon; its "[setup]" section records, in
// scrambled form, the owner, the password verifier and the PC that protected it. A
// desktop.ini the folder had before waits beside it as "desktop.old".
#include <string>

#include "engine/EngineContext.h"

namespace cofrix::engine {

// "decode" in any letter case decodes; every other mode word encodes.
std::wstring MarkerCodec(const std::wstring& text, const std::wstring& mode);

// Writes the marker into the folder; true when "desktop.ini" exists there afterwards. The
// folder's own desktop.ini is never written over: when it cannot be moved aside, or the
// marker cannot be written whole, no marker is left and the result is false.
bool WriteMarker(EngineContext& context, const std::wstring& folder);

// Removes the marker and puts a saved "desktop.old" back; false when a marker is still
// there afterwards.
bool RestoreMarker(EngineContext& context, const std::wstring& folder);

// True when a line of the file (within its first ten empty lines) holds the shell-link
// class identifier.
bool HasShortcutClsid(platform::FileSystem& files, const std::wstring& file);

// The value of a key of an INI file through the system's reader; the default when the
// value is missing or empty.
std::wstring ReadIniValue(platform::FileSystem& files, const std::wstring& section,
                          const std::wstring& key, const std::wstring& file,
                          const std::wstring& defaultValue);

}  // namespace cofrix::engine
