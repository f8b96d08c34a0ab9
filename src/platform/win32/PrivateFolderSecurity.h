#pragma once
// The security a private folder is created with: an access list that grants full control
// to the administrators and to the system only, passed on to everything made inside, and
// protected, so that nothing of the folder above (a user's TEMP, open to that user's
// programs) is inherited.
#include <windows.h>

#include <memory>

namespace cofrix::platform::win32 {

class PrivateFolderSecurity {
 public:
  PrivateFolderSecurity();
  PrivateFolderSecurity(const PrivateFolderSecurity&) = delete;
  PrivateFolderSecurity& operator=(const PrivateFolderSecurity&) = delete;

  // False when the system could not build the list; nothing may then be created with it.
  bool IsValid() const { return valid_; }
  SECURITY_DESCRIPTOR* Descriptor() { return &descriptor_; }
  ACL* Dacl() const { return acl_.get(); }

 private:
  struct LocalFreeDeleter {
    void operator()(ACL* acl) const { LocalFree(acl); }
  };

  std::unique_ptr<ACL, LocalFreeDeleter> acl_;
  SECURITY_DESCRIPTOR descriptor_{};
  bool valid_ = false;
};

}  // namespace cofrix::platform::win32
