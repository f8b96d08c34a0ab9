// The Linux registry shared by processes that die or read while another one writes: a hive
// holds one whole committed value or the next, never part of one, and stays a sound
// database.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/posix/SqliteRegistry.h"
#include "support/TempFolder.h"
#include "support/TestSeed.h"
#include "support/posix/BoundedWaits.h"

namespace cofrix::platform::posix {
namespace {

constexpr uint32_t kOk = error::kSuccess;
const std::string kKey = "Software\\Cofrix";

// Large enough to span many database pages, so that a kill lands inside a write more often
// than between two.
constexpr size_t kValueSize = 1024 * 1024;

// The value of one generation: its number in eight digits, over and over.
RegValue Generation(uint32_t number) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08u", number);
  std::string data;
  data.reserve(kValueSize);
  while (data.size() < kValueSize) data += digits;
  return {regtype::kBinary, data};
}

// The generation a value is whole of; nothing for anything else.
std::optional<uint32_t> GenerationOf(const RegValue& value) {
  if (value.data.size() < 8) return std::nullopt;
  const uint32_t number = static_cast<uint32_t>(std::stoul(value.data.substr(0, 8)));
  const RegValue whole = Generation(number);
  if (value.type != whole.type || value.data != whole.data) return std::nullopt;
  return number;
}

std::string IntegrityOf(const std::filesystem::path& database) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return verdict;
}

// A child must not inherit an open database: every registry object of the parent is closed
// before a fork.
class SqliteRegistryProcesses : public testing::Test {
 protected:
  // The value as a fresh process finds it; nothing when it cannot be read.
  std::optional<RegValue> Read() {
    SqliteRegistry store(location);
    RegHandle key = 0;
    if (store.OpenKey(hkey::kLocalMachine, kKey, regaccess::kRead, &key) != kOk) return {};
    RegValue value;
    const uint32_t result = store.QueryValue(key, "v", &value);
    store.CloseKey(key);
    if (result != kOk) return std::nullopt;
    return value;
  }

  uint32_t Write(SqliteRegistry& store, uint32_t generation) {
    RegHandle key = 0;
    uint32_t result = store.CreateKey(hkey::kLocalMachine, kKey, &key);
    if (result == kOk) result = store.SetValue(key, "v", Generation(generation));
    store.CloseKey(key);
    return result;
  }

  // Writes generation after generation from first on, telling the pipe of each once it is
  // committed; with a last one, ends after it.
  [[noreturn]] void WriteGenerations(int report, uint32_t first,
                                     std::optional<uint32_t> last = std::nullopt) {
    SqliteRegistry own(location);
    for (uint32_t generation = first; !last || generation <= *last; ++generation) {
      if (Write(own, generation) != kOk) _exit(1);
      if (write(report, &generation, sizeof generation) != sizeof generation) _exit(2);
    }
    _exit(0);
  }

  test::TempFolder folder;
  std::string location = (folder.path() / "registry").string();
  std::filesystem::path machineHive = folder.path() / "registry" / "HKEY_LOCAL_MACHINE.db";
};

// Waits for one report of a committed generation; nothing when none came in time.
std::optional<uint32_t> NextReport(int fd) {
  pollfd waiting{fd, POLLIN, 0};
  if (poll(&waiting, 1, static_cast<int>(test::kWaitLimit.count())) <= 0) return std::nullopt;
  uint32_t generation = 0;
  if (read(fd, &generation, sizeof generation) != sizeof generation) return std::nullopt;
  return generation;
}

TEST_F(SqliteRegistryProcesses, AWriterKilledMidWriteLeavesTheLastOrTheNextValue) {
  {
    SqliteRegistry setup(location);
    ASSERT_EQ(Write(setup, 0), kOk);
  }
  std::mt19937 random(test::TestSeed("AWriterKilledMidWriteLeavesTheLastOrTheNextValue"));
  uint32_t committed = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    int pipe_[2];
    ASSERT_EQ(pipe(pipe_), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(pipe_[0]);
      WriteGenerations(pipe_[1], committed + 1);
    }
    close(pipe_[1]);
    // Two writes go by, timed, and the kill comes at a random moment of the next one.
    auto reportedAt = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration oneWrite{};
    for (int count = 0; count < 2; ++count) {
      auto reported = NextReport(pipe_[0]);
      ASSERT_TRUE(reported) << "the writer reported nothing";
      committed = *reported;
      const auto now = std::chrono::steady_clock::now();
      oneWrite = now - reportedAt;
      reportedAt = now;
    }
    const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(oneWrite);
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<int64_t>(0, microseconds.count())(random)));
    kill(child, SIGKILL);
    ASSERT_TRUE(test::WaitForChild(child));
    const auto rest = test::ReadUntilClosed(pipe_[0]);
    close(pipe_[0]);
    ASSERT_TRUE(rest);
    ASSERT_EQ(rest->size() % sizeof committed, 0u);
    if (!rest->empty()) std::memcpy(&committed, rest->data() + rest->size() - 4, sizeof committed);

    const auto value = Read();
    ASSERT_TRUE(value) << "the hive cannot be read after the kill";
    const auto found = GenerationOf(*value);
    ASSERT_TRUE(found) << "a value that no write gave";
    // The write under way may have committed without living to tell.
    EXPECT_TRUE(*found == committed || *found == committed + 1) << *found << " after " << committed;
    EXPECT_EQ(IntegrityOf(machineHive), "ok");
    committed = *found;
  }
  SqliteRegistry after(location);
  EXPECT_EQ(Write(after, committed + 1), kOk);
}

TEST_F(SqliteRegistryProcesses, AReaderBesideAWriterSeesOnlyWholeValuesInOrder) {
  constexpr uint32_t kLast = 50;
  {
    SqliteRegistry setup(location);
    ASSERT_EQ(Write(setup, 0), kOk);
  }
  int pipe_[2];
  ASSERT_EQ(pipe(pipe_), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    close(pipe_[0]);
    WriteGenerations(pipe_[1], 1, kLast);
  }
  close(pipe_[1]);

  SqliteRegistry reader(location);
  RegHandle key = 0;
  ASSERT_EQ(reader.OpenKey(hkey::kLocalMachine, kKey, regaccess::kRead, &key), kOk);
  uint32_t seen = 0;
  int reads = 0;
  int failures = 0;
  int torn = 0;
  int backwards = 0;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + test::kWaitLimit;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      FAIL() << "the writer did not end within " << test::kWaitLimit.count() << " ms";
    }
    RegValue value;
    ++reads;
    if (reader.QueryValue(key, "v", &value) != kOk) {
      ++failures;
      continue;
    }
    const auto found = GenerationOf(value);
    if (!found) {
      ++torn;
      continue;
    }
    backwards += *found < seen;
    seen = *found;
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(pipe_[0]);
  EXPECT_GT(reads, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(backwards, 0);

  RegValue last;
  ASSERT_EQ(reader.QueryValue(key, "v", &last), kOk);
  EXPECT_EQ(GenerationOf(last), kLast);
  reader.CloseKey(key);
}

}  // namespace
}  // namespace cofrix::platform::posix
