#pragma once
#include <string>

namespace cofrix::platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // Starts Explorer (from the Windows folder) on the folder in a normal, focused window,
  // without waiting. False when it could not be started.
  virtual bool OpenInExplorer(const std::wstring& folder) = 0;
  // Asks the shell to open a document with the program registered for it, in a normal
  // window, without waiting. False when the shell could not start anything.
  virtual bool OpenDocument(const std::wstring& path) = 0;
  // As OpenDocument, but the program is asked to keep its window hidden; where windows
  // cannot be hidden it opens as usual.
  virtual bool OpenDocumentHidden(const std::wstring& path) { return OpenDocument(path); }
};

}  // namespace cofrix::platform
