#include <algorithm>
#include <cstddef>

#include "fileacl/win32/Dacl.h"

namespace cofrix::fileacl::win32 {
namespace {

bool HasSid(BYTE type) { return type == ACCESS_ALLOWED_ACE_TYPE || type == ACCESS_DENIED_ACE_TYPE; }

// Both kinds share one layout: header, mask, then the SID in place of SidStart.
constexpr size_t kSidOffset = offsetof(ACCESS_ALLOWED_ACE, SidStart);

AceEntry EveryoneMayDoEverything() {
  Sid world(SECURITY_MAX_SID_SIZE);
  DWORD size = static_cast<DWORD>(world.size());
  CreateWellKnownSid(WinWorldSid, nullptr, world.data(), &size);
  world.resize(size);
  return {ACCESS_ALLOWED_ACE_TYPE, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, FILE_ALL_ACCESS,
          world, {}};
}

size_t EncodedSize(const AceEntry& entry) {
  return HasSid(entry.type) ? kSidOffset + entry.sid.size() : entry.raw.size();
}

bool AddEntry(ACL* acl, DWORD revision, const AceEntry& entry) {
  if (!HasSid(entry.type)) {
    return AddAce(acl, revision, MAXDWORD, const_cast<BYTE*>(entry.raw.data()),
                  static_cast<DWORD>(entry.raw.size()));
  }
  auto* sid = const_cast<BYTE*>(entry.sid.data());
  if (entry.sid.empty() || !IsValidSid(sid)) return false;
  if (entry.type == ACCESS_DENIED_ACE_TYPE) {
    return AddAccessDeniedAceEx(acl, ACL_REVISION, entry.flags, entry.mask, sid);
  }
  return AddAccessAllowedAceEx(acl, ACL_REVISION, entry.flags, entry.mask, sid);
}

}  // namespace

std::vector<AceEntry> ReadEntries(const ACL* acl) {
  if (!acl) return {EveryoneMayDoEverything()};
  std::vector<AceEntry> entries;
  for (DWORD index = 0; index < acl->AceCount; ++index) {
    void* ace = nullptr;
    if (!GetAce(const_cast<ACL*>(acl), index, &ace)) break;
    const auto* header = static_cast<const ACE_HEADER*>(ace);
    const auto* bytes = static_cast<const BYTE*>(ace);
    AceEntry entry;
    entry.type = header->AceType;
    entry.flags = header->AceFlags;
    if (HasSid(entry.type)) {
      const auto* known = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
      entry.mask = known->Mask;
      const BYTE* sid = bytes + kSidOffset;
      entry.sid.assign(sid, sid + GetLengthSid(const_cast<BYTE*>(sid)));
    } else {
      entry.raw.assign(bytes, bytes + header->AceSize);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<std::vector<BYTE>> EncodeEntries(const std::vector<AceEntry>& entries) {
  size_t size = sizeof(ACL);
  for (const auto& entry : entries) size += EncodedSize(entry);
  if (size > MAXWORD) return std::nullopt;
  // Entries kept as raw bytes may be object entries, which need the later revision.
  bool anyRaw = std::any_of(entries.begin(), entries.end(),
                            [](const AceEntry& entry) { return !HasSid(entry.type); });
  DWORD revision = anyRaw ? ACL_REVISION_DS : ACL_REVISION;
  std::vector<BYTE> bytes(size);
  auto* acl = reinterpret_cast<ACL*>(bytes.data());
  if (!InitializeAcl(acl, static_cast<DWORD>(size), revision)) return std::nullopt;
  for (const auto& entry : entries) {
    if (!AddEntry(acl, revision, entry)) return std::nullopt;
  }
  return bytes;
}

}  // namespace cofrix::fileacl::win32
