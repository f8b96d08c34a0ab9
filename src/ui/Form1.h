#pragma once
// The main window: the user chooses the icon that protected folders show in the shell,
// and from here opens the change-password window, the help file and the About window. It
// has no result; the chosen icon reaches the global IconIndex, the "Index" setting and
// the shell's class key when OK closes it.
#include <cstdint>
#include <functional>
#include <string>

#include "common/GlobalState.h"
#include "forms/Form.h"
#include "forms/PPP.h"
#include "update/UpdateCheck.h"

namespace cofrix::platform {
class Shell;
}

namespace cofrix::system {
class clsRegistryAccess;
}

namespace cofrix::ui {

// The skin, pixel sizes at 96 DPI. The background carries the title strip, the heading,
// the four icons (a plain folder, a padlock, a folder with a gold padlock, a folder with
// a black padlock) and the faces of the two buttons.
namespace form1skin {
inline const forms::Picture kBackground{L"principal_fundo", 480, 288};
inline const forms::Picture kHighlight[4] = {
    {L"principal_icone1_destaque", 63, 51},
    {L"principal_icone2_destaque", 62, 51},
    {L"principal_icone3_destaque", 63, 51},
    {L"principal_icone4_destaque", 63, 51},
};
inline const forms::Picture kChangePasswordPressed{L"principal_alterar_pressionado", 121, 33};
inline const forms::Picture kOkPressed{L"principal_ok_pressionado", 120, 31};
inline const forms::Picture kHandCursor{L"principal_cursor_mao", 32, 32};
}  // namespace form1skin

// The shell class key whose default value gives protected folders their icon.
inline constexpr wchar_t kProtectedFolderIconKey[] =
    L"HKCR\\CLSID\\{00021401-0000-0000-C000-000000000045}\\DefaultIcon";

struct Form1Context {
  common::GlobalState& state;
  system::clsRegistryAccess& registry;
  platform::Shell& shell;
  // The program's folder, without a trailing backslash: the icon files and the help lie
  // there.
  std::wstring programFolder;
  update::ProgramVersion version;
  // Show the change-password and About windows modally; either may be left empty.
  std::function<void()> showChangePassword;
  std::function<void()> showAbout;
  // The help's first page under the program's folder, which "Ajuda" opens.
  std::wstring helpDocument = L"Cofrix.chm";
};

class Form1 {
 public:
  static constexpr int16_t kIconCount = 4;

  Form1(forms::Desktop& desktop, Form1Context context);

  // Shows the window modally; returns once it has closed.
  void Show();

  forms::Form& form() { return form_; }
  int16_t SelectedIconIndex() const { return selectedIconIndex_; }

 private:
  void Load();
  void ChooseIcon(int16_t index);
  void ApplyAndClose();
  void SetProtectedFolderIcon();
  void OpenHelp();
  forms::Control& Icon(int16_t index) const;
  forms::Control& Highlight(int16_t index) const;

  Form1Context context_;
  forms::Form form_;
  forms::PPP ppp_;
  int16_t selectedIconIndex_ = 0;
};

}  // namespace cofrix::ui
