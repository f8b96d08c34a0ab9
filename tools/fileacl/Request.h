#pragma once
// What one command line asks of the tool. The forms accepted are the ones the program and its
// batch files write:
//   fileacl <folder> /S <name>:<rights> [/NOPROPAGATE] [/FORCE]   give the name these rights
//   fileacl <folder> /D <name>:<rights> [/NOPROPAGATE]            deny the name these rights
//   fileacl <folder> /R <name> [/NOPROPAGATE]                     remove the name's entries
// Rights are letters: R read/list, X execute/traverse, W write/add, D delete, O take
// ownership, P change permissions, U change attributes, F all of them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cofrix::fileacl {

enum class AclAction { Set, Deny, Remove };

namespace rights {
constexpr uint32_t kRead = 0x01;
constexpr uint32_t kExecute = 0x02;
constexpr uint32_t kWrite = 0x04;
constexpr uint32_t kDelete = 0x08;
constexpr uint32_t kTakeOwnership = 0x10;
constexpr uint32_t kChangePermissions = 0x20;
constexpr uint32_t kChangeAttributes = 0x40;
constexpr uint32_t kFull = 0x7F;
}  // namespace rights

struct AclRequest {
  std::wstring folder;
  AclAction action = AclAction::Set;
  std::wstring trustee;
  uint32_t rights = 0;  // letters of rights::, none for Remove
  // The entry applies to the folder only; otherwise subfolders and files inherit it.
  bool noPropagate = false;
  // Use the backup and restore privileges to reach a folder whose list denies us.
  bool force = false;
};

struct ParsedRequest {
  std::optional<AclRequest> request;
  std::wstring error;  // why the command line was refused, when there is no request
};

// The arguments after the program name. The folder may still carry its double quotes (a
// batch file's %1 passes them on); they are taken off.
ParsedRequest ParseArguments(const std::vector<std::wstring>& arguments);

}  // namespace cofrix::fileacl
