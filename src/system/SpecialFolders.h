#pragma once
// Shell special folders by their CSIDL number, as lower-case file-system paths.
#include <string>

#include "platform/SystemInfo.h"

namespace cofrix::system {

namespace csidl {
constexpr int kPrograms = 0x02;
constexpr int kPersonal = 0x05;
constexpr int kStartMenu = 0x0B;
constexpr int kDesktopDirectory = 0x10;
constexpr int kTemplates = 0x15;
constexpr int kCommonStartMenu = 0x16;
constexpr int kCommonPrograms = 0x17;
constexpr int kCommonStartup = 0x18;
constexpr int kCommonDesktopDirectory = 0x19;
constexpr int kAppData = 0x1A;
constexpr int kCommonFavorites = 0x1F;
constexpr int kCommonAppData = 0x23;
constexpr int kWindows = 0x24;
constexpr int kSystem = 0x25;
constexpr int kProgramFiles = 0x26;
constexpr int kProgramFilesCommon = 0x2B;
constexpr int kCommonTemplates = 0x2D;
constexpr int kCommonDocuments = 0x2E;
constexpr int kCommonAdminTools = 0x2F;
constexpr int kAdminTools = 0x30;
constexpr int kCommonPictures = 0x36;
}  // namespace csidl

// The folder's path in lower case, without a trailing backslash; empty when the folder
// has no file-system path. Asked afresh on every call.
std::wstring GetSpecialFolderPath(platform::SystemInfo& system, int csidl);

}  // namespace cofrix::system
