#pragma once
// The lines of the batch file "dp.bat" that the unlock ladders run through cmd. Inside the
// batch, %1 is the target folder with its enclosing double quotes. The tools are named by
// their full paths, in double quotes, where the lines once named them bare for cmd to find
// on PATH; each line is otherwise as it always was.
#include <optional>
#include <string>
#include <vector>

#include "engine/ToolPaths.h"

namespace cofrix::engine {

struct BatchNames {
  std::wstring group;     // EveryoneGroup, bare
  std::wstring groupAlt;  // EveryoneGroupAlt, bare
  std::wstring domain;    // the process account's domain, in double quotes
  std::wstring user;      // the process account's name, in double quotes
};

enum class GrantBatch {
  Plain,                   // the two group grants
  WithOwnership,           // TAKEOWN first
  WithOwnershipAndNames,   // TAKEOWN, then Administradores, the domain and the user too
};

// Each batch's lines, or nothing when a name or a tool's path it holds cannot be written
// into a line as the text it is: cmd reads the file in the ANSI code page, so every
// character must have an exact form there (no best fit: a full-width quote must not become
// '"'); a line break, any other control character or a double quote would end the line or
// the quote; outside quotes & | < > ^ are cmd's own. A percent sign is doubled, so that cmd
// takes it literally instead of expanding a variable.
std::optional<std::vector<std::wstring>> GrantBatchLines(GrantBatch kind, const BatchNames& names,
                                                         const ToolPaths& tools);
std::optional<std::vector<std::wstring>> RevokeThenGrantBatchLines(const BatchNames& names,
                                                                   const ToolPaths& tools);
std::optional<std::vector<std::wstring>> RevokeFirstBatchLines(const BatchNames& names,
                                                               const ToolPaths& tools);

}  // namespace cofrix::engine
