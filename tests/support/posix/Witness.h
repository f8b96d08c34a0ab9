#pragma once
// A folder outside the request's that holds an entry under every name a request works with
// (the marker and its backup, the report, the batch, a content folder, a marked subfolder),
// so that a program that follows a link to it, or through it, finds something to change.
// Every entry carries DOS attributes that the program never sets, and its content folder and
// marked subfolder are locked or open, whichever the request would change: a step taken
// through a link shows as a changed entry, content, mode or extended attribute.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace cofrix::test::posix {

// The kinds of entry a request works with, each of which the witness has one of.
enum class Role {
  Folder,           // the request's folder, under its plain or protected name
  ContentFolder,    // the folder inside a protected one that holds its entries
  MarkedSubfolder,  // a subfolder whose name ends with a no-break space
  Marker,           // desktop.ini
  MarkerBackup,     // desktop.old
  Desktop,          // the folder the failure report goes to
  Report,           // RelatLog.txt
  Temp,             // the folder the batch is made in
  Batch,            // dp.bat
};

const char* NameOf(Role role);

// The entry's every observable part.
struct EntryState {
  mode_t mode = 0;      // type and permissions
  std::string content;  // a file's bytes, a link's target
  std::optional<std::string> dosAttributes;
  std::optional<std::string> savedMode;
  bool listable = true;  // a folder
  bool operator==(const EntryState&) const = default;
};

// Every entry below a folder and the folder itself (""), read without following a link;
// a folder that cannot be listed is recorded as such and not entered.
using FolderState = std::map<std::string, EntryState>;
FolderState StateOf(const std::filesystem::path& folder);
void PrintTo(const FolderState& state, std::ostream* out);

class Witness {
 public:
  // contentName: the name of the request's content folder; markedName: of its marked
  // subfolder.
  Witness(std::filesystem::path folder, std::wstring contentName, std::wstring markedName);

  // Makes the witness anew, its state taken as the one to keep. locked: its content folder
  // and marked subfolder are locked (a grant through a link would open them) rather than
  // open (a deny would lock them).
  void Make(bool locked);
  // What a link standing for an entry of that kind leads to.
  std::filesystem::path EntryFor(Role role) const;
  const std::filesystem::path& folder() const { return folder_; }
  const FolderState& made() const { return made_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path contentName_;
  std::filesystem::path markedName_;
  FolderState made_;
};

}  // namespace cofrix::test::posix
