#pragma once
// Decorators of the file-system and process ports that play, at one chosen operation of a
// request, another program of the same user without any rights of its own: just before the
// operation goes through, it replaces a name the request is about to use by a symbolic link
// to a witness folder, plants a file or a link at a name the request is about to make, or
// renames the request's folder away and puts a link in its place. Only the names the program
// gives structure to are attacked (the folder, its content folder, a marked subfolder, the
// marker and its backup, the desktop and the report, TEMP and the batch): a link among the
// user's own entries is the user's, and moving it as a link is right.
//
// A test runs the request once without attack to count its operations and learn which
// attacks each could meet, then once per operation and attack. Every file-system call is one
// operation, and so is every child start.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Processes.h"
#include "support/ForwardingFileSystem.h"
#include "support/posix/Witness.h"

namespace cofrix::test::posix {

enum class Attack {
  // What stands at the name is renamed aside (the attacker's stash) and a link to the
  // witness's entry of the same kind takes the name.
  ReplaceWithLink,
  // A file of the attacker's at a name that nothing has yet.
  PlantFile,
  // A link to the witness's entry of the same kind at a name that nothing has yet.
  PlantLink,
  // The request's folder, under whichever name it has, is renamed away and a link to the
  // witness takes that name.
  MoveFolderAway,
};

inline constexpr Attack kAttacks[] = {Attack::ReplaceWithLink, Attack::PlantFile,
                                      Attack::PlantLink, Attack::MoveFolderAway};
const char* NameOf(Attack attack);

// Where the request works and where the attacker keeps what it takes, as host paths.
struct AttackScene {
  std::filesystem::path plain;          // the request's folder under its plain name
  std::filesystem::path protectedPath;  // and under its protected name
  std::filesystem::path desktop;        // where the failure report is written
  std::filesystem::path temp;           // TEMP
  std::filesystem::path stash;          // the attacker's own folder

  // The request's folder: a folder (never a link) under its protected, plain or a
  // "name (n)" name, in that order; empty when there is none.
  std::filesystem::path FolderNow() const;
};

// The paths a child's command line and added variables name, its program left out.
std::vector<std::wstring> PathsNamedBy(const platform::ChildStart& child);

// Which operation is attacked and how, shared by the decorators so that they count one
// sequence; what the attacker did, so that the user's side of it can be undone.
class AttackPlan {
 public:
  AttackPlan(const AttackScene& scene, const Witness& witness);

  long attackAt = 0;  // 1 for the first operation; 0 for none
  Attack attack = Attack::ReplaceWithLink;

  long operations = 0;
  std::vector<std::wstring> log;                 // "Name path", each operation
  std::vector<std::vector<Attack>> possible;     // the attacks each operation could meet
  std::vector<platform::ChildStart> children;    // every child started
  std::vector<std::wstring> heldFiles;           // every file the program made and held
  std::wstring made;                             // the attack made, if it could be

  // Counts the operation (logged as given) that is about to use these paths and, at its
  // turn, attacks.
  void Before(const std::wstring& logged, const std::vector<std::wstring>& paths);

  // As the user would after the attack: removes every link to the witness and every file
  // the attacker planted (wherever the request put them), then puts each stashed entry back
  // under its name, in the folder wherever it now is: an entry of the content folder, which
  // an unprotect has since removed, goes into the folder itself, and a marker of the
  // program's there gives way to it. A stashed marker of the program's and an empty content
  // folder, nothing of the user's, are dropped. An empty text, or what could not be undone.
  std::string Undo();

 private:
  struct Target;
  struct Stashed {
    Role role;
    std::filesystem::path stash;
    std::filesystem::path original;  // where it stood
    std::optional<std::filesystem::path> inFolder;  // where it stood inside the folder
  };

  std::optional<Target> Classify(const std::wstring& path) const;
  std::vector<Attack> Possible(const std::vector<Target>& targets) const;
  void Make(const std::vector<Target>& targets);
  // Renames the entry into the attacker's stash; false when it could not.
  bool Stash(Role role, const std::filesystem::path& entry,
             std::optional<std::filesystem::path> inFolder);
  std::string PutBack(const Stashed& stashed);

  AttackScene scene_;
  const Witness& witness_;
  std::wstring plainWindows_;
  std::wstring protectedWindows_;
  std::wstring desktopWindows_;
  std::wstring tempWindows_;
  std::wstring contentName_;
  std::vector<Stashed> stashed_;
};

class AttackingFileSystem : public ForwardingFileSystem {
 public:
  AttackingFileSystem(platform::FileSystem& inner, AttackPlan& plan)
      : ForwardingFileSystem(inner), plan_(plan) {}

  bool Exists(const std::wstring& path) override;
  uint32_t Move(const std::wstring& from, const std::wstring& to) override;
  // One operation per entry, so that an attack can fall between two of them.
  uint32_t MoveEntries(const std::wstring& fromFolder, const std::wstring& toFolder,
                       const std::vector<std::wstring>& names) override;
  // A listing and then one operation per entry, for the same reason.
  platform::ContentsMove MoveContents(const std::wstring& fromFolder, const std::wstring& toFolder,
                                      const std::vector<std::wstring>& except) override;
  std::optional<uint32_t> GetAttributes(const std::wstring& path) override;
  bool SetAttributes(const std::wstring& path, uint32_t attributes) override;
  uint32_t CreateFolder(const std::wstring& path) override;
  bool RemoveFolder(const std::wstring& path) override;
  bool RemoveFile(const std::wstring& path) override;
  platform::Listing Find(const std::wstring& pattern) override;
  platform::Listing FindNames(const std::wstring& pattern) override;
  std::optional<std::string> ReadAll(const std::wstring& path) override;
  bool WriteAll(const std::wstring& path, std::string_view bytes) override;
  bool WriteNewFile(const std::wstring& path, std::string_view bytes) override;
  std::string ReadProfileString(const std::wstring& file, const std::string& section,
                                const std::string& key) override;
  std::unique_ptr<platform::HeldFile> HoldAgainstChanges(const std::wstring& path) override;
  std::unique_ptr<platform::HeldFile> CreateNewHeld(const std::wstring& path,
                                                    std::string_view bytes) override;
  platform::FolderHold HoldFolder(const std::wstring& path) override;
  std::unique_ptr<platform::PrivateFolder> CreatePrivateFolder(
      const std::wstring& parent) override;

 private:
  AttackPlan& plan_;
};

// Each child start is one operation, attacked before the child starts.
class AttackingProcesses : public platform::Processes {
 public:
  AttackingProcesses(platform::Processes& inner, AttackPlan& plan) : inner_(inner), plan_(plan) {}

  std::optional<int32_t> RunMinimisedAndWait(const platform::ChildStart& request) override;
  std::optional<uint32_t> RunHiddenAndWait(const platform::ChildStart& request) override;

 private:
  platform::Processes& inner_;
  AttackPlan& plan_;
};

}  // namespace cofrix::test::posix
