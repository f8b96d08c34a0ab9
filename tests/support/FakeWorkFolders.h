#pragma once
// A work root the test chooses in place of the program's own: each work folder is a private
// folder made in it by the file system given. A root made unfit (fit = false) gives none, as
// one that fails its check does.
#include <memory>
#include <string>

#include "platform/WorkFolders.h"

namespace cofrix::test {

class FakeWorkFolders : public platform::WorkFolders {
 public:
  FakeWorkFolders(platform::FileSystem& files, std::wstring rootPath)
      : root(std::move(rootPath)), files_(files) {}

  std::unique_ptr<platform::PrivateFolder> CreateWorkFolder() override {
    ++asked;
    return fit ? files_.CreatePrivateFolder(root) : nullptr;
  }

  std::wstring root;
  bool fit = true;
  int asked = 0;

 private:
  platform::FileSystem& files_;
};

}  // namespace cofrix::test
