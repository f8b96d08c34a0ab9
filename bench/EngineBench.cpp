// Times one protect and one unprotect of a folder with N top-level entries, either through
// the engine (real files, real fileacl) or as the floor: the same renames and two mode
// changes each way, done directly. Prints "protect-seconds unprotect-seconds peak-rss-kb".
//
//   engine_bench engine|floor <folder> <entries>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Protect.h"
#include "engine/Unprotect.h"
#include "platform/posix/PathMapping.h"
#include "support/EngineHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void MakeEntries(const std::string& folder, long count) {
  mkdir(folder.c_str(), 0755);
  for (long i = 0; i < count; ++i) {
    FILE* file = std::fopen((folder + "/arquivo " + std::to_string(i) + ".txt").c_str(), "w");
    if (file) std::fclose(file);
  }
}

std::vector<std::string> List(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* listing = opendir(folder.c_str())) {
    while (dirent* entry = readdir(listing)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(listing);
  }
  return names;
}

void MoveAll(const std::string& from, const std::string& to, const std::string& skip) {
  for (const auto& name : List(from)) {
    if (name != skip) std::rename((from + "/" + name).c_str(), (to + "/" + name).c_str());
  }
}

std::pair<double, double> Floor(const std::string& plain) {
  const std::string locked = plain + ".{00021401-0000-0000-C000-000000000045}";
  const std::string inner = locked + "/inner";
  auto start = Clock::now();
  std::rename(plain.c_str(), locked.c_str());
  mkdir(inner.c_str(), 0755);
  MoveAll(locked, inner, "inner");
  chmod(inner.c_str(), 0);
  chmod(locked.c_str(), 0);
  const double protect = SecondsSince(start);

  start = Clock::now();
  chmod(locked.c_str(), 0755);
  chmod(inner.c_str(), 0755);
  MoveAll(inner, locked, "");
  rmdir(inner.c_str());
  std::rename(locked.c_str(), plain.c_str());
  return {protect, SecondsSince(start)};
}

std::pair<double, double> Engine(const std::string& plainHost) {
  using namespace cofrix;
  test::EngineHarness h{test::EngineHarness::Commands::Real};
  h.system.environment[L"TEMP"] = platform::posix::ToWindowsPath("/tmp");
  const std::wstring plain = platform::posix::ToWindowsPath(plainHost);
  const std::wstring locked = plain + engine::kProtectedSuffix;

  auto start = Clock::now();
  const bool protectedOk =
      engine::ProtectFolder(h.context, plain) == engine::ProtectOutcome::Locked;
  const double protect = SecondsSince(start);

  start = Clock::now();
  const bool unprotectedOk = engine::UnprotectFolder(h.context, locked);
  const double unprotect = SecondsSince(start);
  if (!protectedOk || !unprotectedOk) {
    std::fprintf(stderr, "the engine failed (protect %d, unprotect %d)\n", protectedOk, unprotectedOk);
    std::exit(1);
  }
  return {protect, unprotect};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: engine_bench engine|floor <folder> <entries>\n");
    return 2;
  }
  const std::string mode = argv[1];
  const std::string folder = argv[2];
  MakeEntries(folder, std::atol(argv[3]));
  const auto [protect, unprotect] = mode == "floor" ? Floor(folder) : Engine(folder);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.6f %.6f %ld\n", protect, unprotect, usage.ru_maxrss);
  return 0;
}
