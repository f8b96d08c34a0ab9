#pragma once
// The update check without its window: the request's address, the classification of the
// server's answer, and the texts and address the About window takes from the result.
#include <string>
#include <string_view>

namespace cofrix::update {

struct ProgramVersion {
  int major = 0;
  int minor = 0;
  int revision = 0;
};

// The version as the program shows it: major and minor, and the revision only when it is
// greater than 0 ("1.0", "1.0.12").
std::wstring ShownVersion(const ProgramVersion& version);

// The server's scheme and host followed by the request path and the title, blanks encoded.
std::wstring UpdateRequestUrl(std::wstring_view server, std::wstring_view title);

// What the check reports for an answer body: "!*!Link" followed by the body when it offers
// a higher version, else the message to show.
std::wstring ClassifyAnswer(std::wstring_view body, const ProgramVersion& local,
                            std::wstring_view title);

// Whether a check result offers an update (its first field is the offer mark).
bool OffersUpdate(std::wstring_view result);

// The question asked before an update: the running version (its revision only when not 0)
// and the offered one.
std::wstring UpdateQuestion(const ProgramVersion& local, std::wstring_view result);

// The installer's address in a result that offers an update.
std::wstring DownloadUrl(std::wstring_view result);

// Where the installer is saved in a folder: the title without blanks, and ".exe".
std::wstring InstallerPath(std::wstring_view folder, std::wstring_view title);

}  // namespace cofrix::update
