#pragma once
// Whether another program could change a file now: write to it, or on Windows also rename or
// delete it. A held file refuses all of it (on Linux, to a program that asks for the lock,
// as Linux has no share modes).
#include <filesystem>

namespace cofrix::test {

bool OthersCanChange(const std::filesystem::path& file);

}  // namespace cofrix::test
