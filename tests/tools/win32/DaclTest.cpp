#include "fileacl/win32/Dacl.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include "fileacl/win32/LocalMemory.h"
#include "fileacl/win32/Trustee.h"

namespace cofrix::fileacl::win32 {
namespace {

Sid SidFromText(const wchar_t* text) {
  PSID sid = nullptr;
  if (!ConvertStringSidToSidW(text, &sid)) return {};
  LocalMemory owned(sid);
  auto* bytes = static_cast<BYTE*>(sid);
  return Sid(bytes, bytes + GetLengthSid(sid));
}

std::wstring SidText(const Sid& sid) {
  wchar_t* text = nullptr;
  if (sid.empty() || !ConvertSidToStringSidW(const_cast<BYTE*>(sid.data()), &text)) return {};
  LocalMemory owned(text);
  return text;
}

const Sid kEveryone = SidFromText(L"S-1-1-0");
const Sid kAdministrators = SidFromText(L"S-1-5-32-544");
const Sid kUsers = SidFromText(L"S-1-5-32-545");

constexpr BYTE kInherit = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
constexpr ACCESS_MASK kReadOnly = FILE_GENERIC_READ;
// Every right of the letters, without the READ_CONTROL and SYNCHRONIZE that a deny leaves.
constexpr ACCESS_MASK kDenyAll = FILE_ALL_ACCESS & ~(READ_CONTROL | SYNCHRONIZE);

AceEntry Allow(const Sid& sid, ACCESS_MASK mask, BYTE flags = 0) {
  return {ACCESS_ALLOWED_ACE_TYPE, flags, mask, sid, {}};
}
AceEntry Deny(const Sid& sid, ACCESS_MASK mask, BYTE flags = 0) {
  return {ACCESS_DENIED_ACE_TYPE, flags, mask, sid, {}};
}

// A folder that was locked once, then given a read entry, below a parent that grants
// everyone and users reading.
const std::vector<AceEntry> kFolder = {
    Deny(kEveryone, kDenyAll),
    Allow(kAdministrators, FILE_ALL_ACCESS, kInherit),
    Allow(kEveryone, kReadOnly),
    Allow(kEveryone, kReadOnly, kInherit | INHERITED_ACE),
    Allow(kUsers, kReadOnly, kInherit | INHERITED_ACE),
};

AclRequest Request(AclAction action, uint32_t letters, bool noPropagate) {
  AclRequest request;
  request.folder = L"C:\\Fotos";
  request.action = action;
  request.trustee = L"Everyone";
  request.rights = letters;
  request.noPropagate = noPropagate;
  return request;
}

constexpr uint32_t kRxwdopu = rights::kFull;  // the seven letters are all of them

struct ChangeCase {
  const char* line;
  AclRequest request;
  std::vector<AceEntry> expected;
};

const ChangeCase kChanges[] = {
    {"/D Everyone:RXWDOPU /NOPROPAGATE: one deny first, the grant kept",
     Request(AclAction::Deny, kRxwdopu, true),
     {Deny(kEveryone, kDenyAll), kFolder[1], kFolder[2], kFolder[3], kFolder[4]}},
    {"/S Everyone:F /NOPROPAGATE: deny and grant replaced, after the explicit entries",
     Request(AclAction::Set, rights::kFull, true),
     {kFolder[1], Allow(kEveryone, FILE_ALL_ACCESS), kFolder[3], kFolder[4]}},
    {"/S Everyone:F: the same entry, inherited by subfolders and files",
     Request(AclAction::Set, rights::kFull, false),
     {kFolder[1], Allow(kEveryone, FILE_ALL_ACCESS, kInherit), kFolder[3], kFolder[4]}},
    {"/S Everyone:RX /NOPROPAGATE: listing and traversing only",
     Request(AclAction::Set, rights::kRead | rights::kExecute, true),
     {kFolder[1], Allow(kEveryone, FILE_GENERIC_READ | FILE_TRAVERSE), kFolder[3], kFolder[4]}},
    {"/R Everyone /NOPROPAGATE: explicit entries gone, the parent's stay",
     Request(AclAction::Remove, 0, true),
     {kFolder[1], kFolder[3], kFolder[4]}},
};

TEST(ChangeEntries, BuildsTheEntriesEachFormAsks) {
  for (const auto& change : kChanges) {
    SCOPED_TRACE(change.line);
    EXPECT_EQ(ChangeEntries(kFolder, change.request, kEveryone), change.expected);
  }
}

TEST(ChangeEntries, AllSevenLettersAllowWhatFullControlAllows) {
  EXPECT_EQ(RightsMask(rights::kFull, true), static_cast<ACCESS_MASK>(FILE_ALL_ACCESS));
  EXPECT_EQ(RightsMask(rights::kFull, false), kDenyAll);
  EXPECT_TRUE(RightsMask(rights::kRead, false) & FILE_LIST_DIRECTORY);
  EXPECT_TRUE(RightsMask(rights::kExecute, false) & FILE_TRAVERSE);
}

TEST(ChangeEntries, DenyOnAFolderWithoutEntriesIsTheOnlyEntry) {
  auto entries = ChangeEntries({}, Request(AclAction::Deny, kRxwdopu, true), kEveryone);
  EXPECT_EQ(entries, std::vector<AceEntry>{Deny(kEveryone, kDenyAll)});
}

TEST(Trustee, EveryoneResolvesToTheWorldSid) {
  ResolvedTrustee everyone = ResolveTrustee(L"Everyone");
  ASSERT_EQ(everyone.error, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(SidText(everyone.sid), L"S-1-1-0");
}

// Wine speaks English: the Portuguese names are unknown there, as on an English Windows.
TEST(Trustee, PortugueseNamesDoNotResolveOnAnEnglishSystem) {
  for (const wchar_t* name : {L"Todos", L"Administradores"}) {
    ResolvedTrustee resolved = ResolveTrustee(name);
    EXPECT_NE(resolved.error, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(resolved.sid.empty());
  }
}

// What SetSecurityInfo receives must read back as the entries it was made from, including
// an entry of a kind the tool never changes.
TEST(EncodeEntries, TheListReadsBackAsItsEntries) {
  std::vector<AceEntry> entries = kFolder;
  std::vector<BYTE> callback(offsetof(ACCESS_ALLOWED_CALLBACK_ACE, SidStart) + kUsers.size());
  auto* header = reinterpret_cast<ACE_HEADER*>(callback.data());
  header->AceType = ACCESS_ALLOWED_CALLBACK_ACE_TYPE;
  header->AceSize = static_cast<WORD>(callback.size());
  reinterpret_cast<ACCESS_ALLOWED_CALLBACK_ACE*>(callback.data())->Mask = FILE_READ_DATA;
  std::copy(kUsers.begin(), kUsers.end(),
            callback.begin() + offsetof(ACCESS_ALLOWED_CALLBACK_ACE, SidStart));
  entries.push_back({ACCESS_ALLOWED_CALLBACK_ACE_TYPE, 0, 0, {}, callback});

  auto bytes = EncodeEntries(entries);
  ASSERT_TRUE(bytes);
  auto* acl = reinterpret_cast<ACL*>(bytes->data());
  EXPECT_TRUE(IsValidAcl(acl));
  EXPECT_EQ(acl->AceCount, entries.size());
  EXPECT_EQ(ReadEntries(acl), entries);
}

TEST(EncodeEntries, RefusesAnEntryWithoutAValidSid) {
  EXPECT_FALSE(EncodeEntries({Allow(Sid{1, 2, 3}, FILE_ALL_ACCESS)}));
}

// No list at all lets everyone do everything; a change must start from that, not from nothing.
TEST(ReadEntries, NoListReadsAsFullControlForEveryone) {
  EXPECT_EQ(ReadEntries(nullptr),
            std::vector<AceEntry>{Allow(kEveryone, FILE_ALL_ACCESS, kInherit)});
}

}  // namespace
}  // namespace cofrix::fileacl::win32
