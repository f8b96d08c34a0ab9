#include "update/UpdateCheck.h"

#include "update/UpdateText.h"
#include "update/UpdateTexts.h"

namespace cofrix::update {
namespace {

std::wstring ThreePartVersion(const ProgramVersion& version) {
  return std::to_wstring(version.major) + L"." + std::to_wstring(version.minor) + L"." +
         std::to_wstring(version.revision);
}

}  // namespace

std::wstring ShownVersion(const ProgramVersion& version) {
  std::wstring shown = std::to_wstring(version.major) + L"." + std::to_wstring(version.minor);
  if (version.revision != 0) shown += L"." + std::to_wstring(version.revision);
  return shown;
}

std::wstring UpdateRequestUrl(std::wstring_view server, std::wstring_view title) {
  return std::wstring(server) + texts::kRequestPath + ReplaceAll(title, L" ", L"%20");
}

std::wstring ClassifyAnswer(std::wstring_view body, const ProgramVersion& local,
                            std::wstring_view title) {
  if (body.find(texts::kFieldSeparator) == std::wstring_view::npos) return texts::kCannotConnect;
  if (MaiorVersion(ThreePartVersion(local), DelimitedField(body, texts::kFieldSeparator, 2))) {
    return std::wstring(texts::kFieldSeparator) + texts::kOfferMark + std::wstring(body);
  }
  return texts::kAlreadyNewest + std::wstring(title);
}

bool OffersUpdate(std::wstring_view result) {
  return DelimitedField(result, texts::kFieldSeparator, 1) == texts::kOfferMark;
}

std::wstring UpdateQuestion(const ProgramVersion& local, std::wstring_view result) {
  return texts::kQuestionVersion + ShownVersion(local) + L"\r\n\r\n" + texts::kQuestionUpdateTo +
         DelimitedField(result, texts::kFieldSeparator, 3) + texts::kQuestionNow;
}

std::wstring DownloadUrl(std::wstring_view result) {
  return DelimitedField(result, texts::kFieldSeparator, 4);
}

std::wstring InstallerPath(std::wstring_view folder, std::wstring_view title) {
  return std::wstring(folder) + L"\\" + ReplaceAll(title, L" ", L"") + L".exe";
}

}  // namespace cofrix::update
