#include "fileacl/win32/Dacl.h"

#include <algorithm>

namespace cofrix::fileacl::win32 {
namespace {

struct LetterMask {
  uint32_t letter;
  ACCESS_MASK mask;
};

constexpr LetterMask kLetterMasks[] = {
    {rights::kRead, FILE_READ_DATA | FILE_READ_ATTRIBUTES | FILE_READ_EA},
    {rights::kExecute, FILE_EXECUTE},
    {rights::kWrite, FILE_WRITE_DATA | FILE_APPEND_DATA},
    {rights::kDelete, DELETE | FILE_DELETE_CHILD},
    {rights::kTakeOwnership, WRITE_OWNER},
    {rights::kChangePermissions, WRITE_DAC},
    {rights::kChangeAttributes, FILE_WRITE_ATTRIBUTES | FILE_WRITE_EA},
};

bool IsInherited(const AceEntry& entry) { return (entry.flags & INHERITED_ACE) != 0; }

// The trustee's own entries that the request replaces; raw entries have no SID and never match.
bool IsReplaced(const AceEntry& entry, const Sid& trustee, AclAction action) {
  if (IsInherited(entry) || entry.sid != trustee) return false;
  if (entry.type == ACCESS_DENIED_ACE_TYPE) return true;
  return entry.type == ACCESS_ALLOWED_ACE_TYPE && action != AclAction::Deny;
}

}  // namespace

ACCESS_MASK RightsMask(uint32_t letters, bool allow) {
  ACCESS_MASK mask = allow ? READ_CONTROL | SYNCHRONIZE : 0;
  for (const auto& letterMask : kLetterMasks) {
    if (letters & letterMask.letter) mask |= letterMask.mask;
  }
  return mask;
}

std::vector<AceEntry> ChangeEntries(const std::vector<AceEntry>& current,
                                    const AclRequest& request, const Sid& trustee) {
  std::vector<AceEntry> entries;
  for (const auto& entry : current) {
    if (!IsReplaced(entry, trustee, request.action)) entries.push_back(entry);
  }
  if (request.action == AclAction::Remove) return entries;

  bool deny = request.action == AclAction::Deny;
  AceEntry added;
  added.type = deny ? ACCESS_DENIED_ACE_TYPE : ACCESS_ALLOWED_ACE_TYPE;
  added.flags = request.noPropagate ? 0 : OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
  added.mask = RightsMask(request.rights, !deny);
  added.sid = trustee;
  // Canonical order: explicit deny, explicit allow, then what the parent gave.
  auto at = deny ? entries.begin() : std::find_if(entries.begin(), entries.end(), IsInherited);
  entries.insert(at, added);
  return entries;
}

}  // namespace cofrix::fileacl::win32
