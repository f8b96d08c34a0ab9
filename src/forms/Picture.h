#pragma once
#include <string>

namespace cofrix::forms {

// A bitmap the build supplies, named by its resource id. Its size in pixels is a fact of
// the bitmap, so the model knows it without asking a renderer to load it.
struct Picture {
  std::wstring id;
  int widthPixels = 0;
  int heightPixels = 0;

  bool empty() const { return id.empty(); }
};

}  // namespace cofrix::forms
