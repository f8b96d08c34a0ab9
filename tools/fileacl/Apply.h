#pragma once
// Carries out a request on this system's access control; one implementation per system.
#include <string>

#include "fileacl/Request.h"

namespace cofrix::fileacl {

struct ApplyResult {
  bool done = false;
  std::wstring error;  // one line saying what failed, when not done
};

ApplyResult ApplyRequest(const AclRequest& request);

}  // namespace cofrix::fileacl
