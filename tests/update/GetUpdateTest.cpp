// The whole check against a server the test runs on loopback.
#include "update/GetUpdate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Platform.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeWorkFolders.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/WindowsPath.h"

namespace cofrix::update {
namespace {

constexpr char kRequest[] = "/update.php?prog=Meu%20Cofre";

struct CheckCase {
  const char* name;
  test::Reply reply;
  bool offered;
  std::wstring message;
};

TEST(GetUpdate, AsksForTheTitleAndOffersOnlyAHigherVersion) {
  const std::string offer = "!*!Nova!*!1.6.0!*!https://example.test/setup.exe!*!";
  const CheckCase cases[] = {
      {"newer", test::Ok(offer), true, L""},
      {"same", test::Ok("!*!Nova!*!1.5.0!*!https://example.test/setup.exe!*!"), false,
       L"Você já está utilizando a versão mais recente do Meu Cofre"},
      {"older", test::Ok("!*!Nova!*!1.4.9!*!https://example.test/setup.exe!*!"), false,
       L"Você já está utilizando a versão mais recente do Meu Cofre"},
      {"no separator", test::Ok("<html>manutenção</html>"), false,
       L"Não foi possível conectar ao servidor"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    test::TestRegistry registry;
    system::clsRegistryAccess registryAccess(registry.registry(), platform::HostPlatform().files);
    test::FakeSystemInfo system;
    test::FakeWorkFolders work(platform::HostPlatform().files, test::WindowsPathOf(temp.path()));
    std::unique_ptr<platform::HttpDownloads> http = platform::CreateHttpDownloads();
    test::LoopbackServer server;
    server.Serve(kRequest, c.reply);
    DL control({*http, platform::HostPlatform().files, system, registryAccess,
                platform::HostPlatform().clock, platform::HostPlatform().events, work});

    const std::wstring url = server.Url("");
    const std::wstring result = GetUpdate(control, url, {1, 5, 0}, L"Meu Cofre");
    if (c.offered) {
      ASSERT_TRUE(OffersUpdate(result));
      EXPECT_EQ(DownloadUrl(result), L"https://example.test/setup.exe");
    } else {
      EXPECT_EQ(result, c.message);
    }
    EXPECT_EQ(server.Requests().size(), 1u);
  }
}

}  // namespace
}  // namespace cofrix::update
