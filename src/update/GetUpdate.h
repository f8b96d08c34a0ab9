#pragma once
// The update check's request: the About window calls it and shows what it returns.
#include <string>
#include <string_view>

#include "update/Downloader.h"
#include "update/UpdateCheck.h"

namespace cofrix::update {

// Asks the server through the window's downloader (identifier "Id", 8 seconds without data)
// and classifies the answer: "!*!Link" and the body when a higher version is offered, else
// the message to show.
std::wstring GetUpdate(DL& dl, std::wstring_view server, const ProgramVersion& local,
                       std::wstring_view title);

}  // namespace cofrix::update
