#include "fileacl/Request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cofrix::fileacl {
namespace {

using Arguments = std::vector<std::wstring>;

constexpr uint32_t kRxwdopu = rights::kRead | rights::kExecute | rights::kWrite |
                              rights::kDelete | rights::kTakeOwnership |
                              rights::kChangePermissions | rights::kChangeAttributes;

struct AcceptedCase {
  const char* line;  // how the program or its batch file writes it
  Arguments arguments;
  AclAction action;
  const wchar_t* trustee;
  uint32_t rights;
  bool noPropagate;
  bool force;
};

// The folder arrives without its quotes from the C runtime, and with them from a batch
// file's %1 passed on by cmd.
const AcceptedCase kAccepted[] = {
    {"grant-admins", {L"C:\\Fotos", L"/S", L"Administradores:F", L"/NOPROPAGATE"},
     AclAction::Set, L"Administradores", rights::kFull, true, false},
    {"deny-group", {L"C:\\Fotos", L"/D", L"Todos:RXWDOPU", L"/NOPROPAGATE"},
     AclAction::Deny, L"Todos", kRxwdopu, true, false},
    {"direct grant :F /NOPROPAGATE", {L"\"C:\\Meus Documentos\"", L"/S", L"Everyone:F", L"/NOPROPAGATE"},
     AclAction::Set, L"Everyone", rights::kFull, true, false},
    {"direct grant :F", {L"C:\\Meus Documentos", L"/S", L"Todos:F"},
     AclAction::Set, L"Todos", rights::kFull, false, false},
    {"direct grant :F /FORCE", {L"C:\\Fotos", L"/S", L"Todos:F", L"/FORCE"},
     AclAction::Set, L"Todos", rights::kFull, false, true},
    {"direct grant :RXDWOPU", {L"C:\\FOTOS~1", L"/S", L"Todos:RXDWOPU", L"/NOPROPAGATE"},
     AclAction::Set, L"Todos", kRxwdopu, true, false},
    {"batch revoke", {L"\"C:\\Fotos\u00A0\"", L"/R", L"Everyone", L"/NOPROPAGATE"},
     AclAction::Remove, L"Everyone", 0, true, false},
    {"batch grant /NOPROPAGATE", {L"\"C:\\Fotos\"", L"/S", L"Todos:RXWDOPU", L"/NOPROPAGATE"},
     AclAction::Set, L"Todos", kRxwdopu, true, false},
    {"batch grant", {L"\"C:\\Fotos\"", L"/S", L"Todos:RXWDOPU"},
     AclAction::Set, L"Todos", kRxwdopu, false, false},
    {"switches and letters in any case", {L"C:\\Fotos", L"/s", L"Todos:rx", L"/noPropagate", L"/force"},
     AclAction::Set, L"Todos", rights::kRead | rights::kExecute, true, true},
    {"a single letter", {L"C:\\Fotos", L"/D", L"Todos:W"},
     AclAction::Deny, L"Todos", rights::kWrite, false, false},
    {"a domain name", {L"C:\\Fotos", L"/S", L"PC-SALA\\Jo\u00E3o Silva:F"},
     AclAction::Set, L"PC-SALA\\Jo\u00E3o Silva", rights::kFull, false, false},
};

TEST(ParseArguments, AcceptsEveryFormTheProgramWrites) {
  for (const auto& expected : kAccepted) {
    SCOPED_TRACE(expected.line);
    ParsedRequest parsed = ParseArguments(expected.arguments);
    ASSERT_TRUE(parsed.request) << std::string(parsed.error.begin(), parsed.error.end());
    const AclRequest& request = *parsed.request;
    EXPECT_EQ(request.action, expected.action);
    EXPECT_EQ(request.trustee, expected.trustee);
    EXPECT_EQ(request.rights, expected.rights);
    EXPECT_EQ(request.noPropagate, expected.noPropagate);
    EXPECT_EQ(request.force, expected.force);
    EXPECT_EQ(request.folder.find(L'"'), std::wstring::npos);
  }
}

TEST(ParseArguments, TakesOffOnlyTheEnclosingQuotes) {
  EXPECT_EQ(ParseArguments({L"\"C:\\Meus Documentos\\Fotos\"", L"/R", L"Todos"}).request->folder,
            L"C:\\Meus Documentos\\Fotos");
  EXPECT_EQ(ParseArguments({L"C:\\Meus Documentos\\Fotos", L"/R", L"Todos"}).request->folder,
            L"C:\\Meus Documentos\\Fotos");
  EXPECT_EQ(ParseArguments({L"/tmp/pasta", L"/R", L"Todos"}).request->folder, L"/tmp/pasta");
}

struct RefusedCase {
  const char* why;
  Arguments arguments;
};

const RefusedCase kRefused[] = {
    {"nothing", {}},
    {"folder only", {L"C:\\Fotos"}},
    {"no name", {L"C:\\Fotos", L"/S"}},
    {"empty quoted folder", {L"\"\"", L"/S", L"Todos:F"}},
    {"empty folder", {L"", L"/S", L"Todos:F"}},
    {"unknown action", {L"C:\\Fotos", L"/G", L"Todos:F"}},
    {"action without slash", {L"C:\\Fotos", L"S", L"Todos:F"}},
    {"unknown letter", {L"C:\\Fotos", L"/D", L"Todos:RXWDOPUQ", L"/NOPROPAGATE"}},
    {"cacls letter case is not ours", {L"C:\\Fotos", L"/S", L"Todos:C"}},
    {"rights missing after /S", {L"C:\\Fotos", L"/S", L"Todos"}},
    {"rights missing after /D", {L"C:\\Fotos", L"/D", L"Todos", L"/NOPROPAGATE"}},
    {"empty rights", {L"C:\\Fotos", L"/S", L"Todos:"}},
    {"empty name", {L"C:\\Fotos", L"/S", L":F"}},
    {"rights after /R", {L"C:\\Fotos", L"/R", L"Todos:F", L"/NOPROPAGATE"}},
    {"switch where the name goes", {L"C:\\Fotos", L"/R", L"/NOPROPAGATE"}},
    {"unknown switch", {L"C:\\Fotos", L"/S", L"Todos:F", L"/T"}},
    {"misspelt switch", {L"C:\\Fotos", L"/S", L"Todos:F", L"/NOPROPAGATION"}},
    {"stray word", {L"C:\\Fotos", L"/S", L"Todos:F", L"Everyone:F"}},
};

TEST(ParseArguments, RefusesWhatItDoesNotKnowWithAReason) {
  for (const auto& refused : kRefused) {
    SCOPED_TRACE(refused.why);
    ParsedRequest parsed = ParseArguments(refused.arguments);
    EXPECT_FALSE(parsed.request);
    EXPECT_FALSE(parsed.error.empty());
    EXPECT_EQ(parsed.error.find(L'\n'), std::wstring::npos);
  }
}

}  // namespace
}  // namespace cofrix::fileacl
