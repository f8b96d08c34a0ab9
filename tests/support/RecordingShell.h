#pragma once
// A shell that starts nothing: it records what it was asked to open, each kind apart, and
// answers as the test chooses.
#include <string>
#include <vector>

#include "platform/Shell.h"

namespace cofrix::test {

class RecordingShell : public platform::Shell {
 public:
  bool OpenInExplorer(const std::wstring& folder) override {
    explored.push_back(folder);
    return succeeds;
  }
  bool OpenDocument(const std::wstring& path) override {
    documents.push_back(path);
    return succeeds;
  }
  bool OpenDocumentHidden(const std::wstring& path) override {
    hiddenDocuments.push_back(path);
    return succeeds;
  }

  std::vector<std::wstring> explored;
  std::vector<std::wstring> documents;
  std::vector<std::wstring> hiddenDocuments;
  bool succeeds = true;
};

}  // namespace cofrix::test
