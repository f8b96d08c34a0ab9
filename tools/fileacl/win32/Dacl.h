#pragma once
// The access list as plain values, and the change a request makes to it, kept apart from any
// file so that a test can check exactly what would be written.
//
// Rights letters map to these file rights: R read data/list, attributes and extended
// attributes; X execute/traverse; W write data/add file and append/add subfolder; D delete
// and delete children; O take ownership; P change permissions; U write attributes and
// extended attributes. Together they are every specific right of a file plus DELETE,
// WRITE_DAC and WRITE_OWNER. An allow entry adds READ_CONTROL and SYNCHRONIZE, which every
// open needs, so F (or all seven letters) allows FILE_ALL_ACCESS. A deny entry leaves those
// two out: a locked folder still lets its list be read, which the unlock needs, and waiting
// on a handle is never refused.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "fileacl/Request.h"

namespace cofrix::fileacl::win32 {

using Sid = std::vector<BYTE>;

struct AceEntry {
  BYTE type = ACCESS_ALLOWED_ACE_TYPE;
  BYTE flags = 0;
  ACCESS_MASK mask = 0;
  Sid sid;                // allowed and denied entries only
  std::vector<BYTE> raw;  // any other kind of entry, kept byte for byte

  bool operator==(const AceEntry&) const = default;
};

ACCESS_MASK RightsMask(uint32_t letters, bool allow);

// The entries after the request: /D puts a deny entry first, in place of the trustee's
// earlier explicit deny entries; /S puts an allow entry after the explicit entries, in place
// of the trustee's explicit allow and deny entries (a deny left there would still win); /R
// takes the trustee's explicit entries away. Inherited entries belong to the parent and stay.
std::vector<AceEntry> ChangeEntries(const std::vector<AceEntry>& current,
                                    const AclRequest& request, const Sid& trustee);

// The entries of an access list; no list at all (everyone may do everything) reads as one
// inheritable full-control entry for everyone.
std::vector<AceEntry> ReadEntries(const ACL* acl);
// The access list made of the entries, ready for SetSecurityInfo; nothing when it cannot be
// built (a malformed SID or a list too long for its 16-bit size).
std::optional<std::vector<BYTE>> EncodeEntries(const std::vector<AceEntry>& entries);

}  // namespace cofrix::fileacl::win32
