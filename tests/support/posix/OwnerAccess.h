#pragma once
// What the owner of a folder can always do to it, whatever its mode: a locked folder (no
// permission but the owner's search bit) is opened for the owner for a moment and given its
// mode back, as another program of the same user, or the user, would do it.
#include <filesystem>
#include <functional>
#include <vector>

namespace cofrix::test::posix {

// An entry the action renames: a folder opened for the action is given its mode back under
// its new name.
struct Renamed {
  std::filesystem::path from;
  std::filesystem::path to;
};

// Runs the action (a system call's result: 0 for success, otherwise -1 with errno set); when
// it is refused for want of permission, the folders are opened for their owner, the action
// runs again and each folder gets its mode back. The action's last result.
int AsOwner(const std::vector<std::filesystem::path>& folders, const std::function<int()>& action,
            const Renamed& renamed = {});

// Removes the tree at the path (a link as the link itself), locked folders in it included.
void RemoveTree(const std::filesystem::path& path);

}  // namespace cofrix::test::posix
