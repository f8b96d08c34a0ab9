#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Http.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace cofrix::platform {
namespace {

namespace fs = std::filesystem;

class NoEvents : public HttpEvents {
 public:
  void OnProgress(uint64_t, uint64_t, const std::wstring&) override {}
  void OnCompleted(const std::wstring&, uint64_t, bool, const std::wstring&) override {}
};

// The file a read writes is made and written through one handle: while the read runs, no
// other program can rename it, delete it or put another file in its place.
TEST(WinHttpDownloads, NoOtherProgramCanMoveOrDeleteTheFileWhileItIsRead) {
  test::TempFolder temp;
  test::LoopbackServer server;
  server.Serve("/setup.exe", test::Silent());
  NoEvents events;
  std::unique_ptr<HttpDownloads> downloads = CreateHttpDownloads();
  ASSERT_TRUE(downloads->Start(server.Url("/setup.exe"), temp.path().wstring(), L"setup", events));
  // The read runs once the server holds its request.
  for (int waited = 0; server.Requests().empty() && waited < 300; ++waited) Sleep(100);
  ASSERT_EQ(server.Requests().size(), 1u);

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(temp.path())) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  const fs::path elsewhere = temp.path() / L"outro.tmp";
  EXPECT_FALSE(MoveFileW(files[0].c_str(), elsewhere.c_str()));
  EXPECT_FALSE(DeleteFileW(files[0].c_str()));
  EXPECT_TRUE(fs::exists(files[0]));

  // The connection ends first: Wine does not end a blocking call when its request is closed.
  // The read may then end on its own just before the cancel; its file goes all the same.
  server.CloseHeldConnections();
  downloads->Cancel(L"setup");
  downloads.reset();
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

}  // namespace
}  // namespace cofrix::platform
