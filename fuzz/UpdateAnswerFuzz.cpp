// The update server's answer, as any server could send it: fetched through the downloader
// from a fake connection into a real temporary folder and classified by GetUpdate. An offer
// is made exactly when the answer's version is higher, and carries the answer itself; the
// field and version helpers keep their own rules on any text.
#include <fuzzer/FuzzedDataProvider.h>

#include "platform/Http.h"
#include "platform/Platform.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeWorkFolders.h"
#include "support/Fuzz.h"
#include "support/MemoryPorts.h"
#include "support/TempFolder.h"
#include "support/WindowsPath.h"
#include "update/GetUpdate.h"
#include "update/UpdateText.h"
#include "update/UpdateTexts.h"

namespace cofrix::fuzz {
namespace {

namespace texts = update::texts;

// A connection whose every read delivers the same body at the first poll.
class OneAnswer : public platform::HttpDownloads {
 public:
  explicit OneAnswer(std::string body) : body_(std::move(body)) {}
  bool Start(const std::wstring&, const std::wstring& folder, const std::wstring& id,
             platform::HttpEvents& events) override {
    file_ = folder + L"\\answer.tmp";
    if (!platform::HostPlatform().files.WriteAll(file_, body_)) return false;
    id_ = id;
    events_ = &events;
    return true;
  }
  void Cancel(const std::wstring&) override { events_ = nullptr; }
  void Poll(int) override {
    if (events_ == nullptr) return;
    platform::HttpEvents* events = std::exchange(events_, nullptr);
    events->OnProgress(body_.size(), body_.size(), id_);
    events->OnCompleted(file_, body_.size(), true, id_);
  }

 private:
  std::string body_;
  std::wstring file_;
  std::wstring id_;
  platform::HttpEvents* events_ = nullptr;
};

// The body as the downloader hands it on: each line ended by CR LF.
std::wstring AsLines(const std::wstring& body) {
  std::wstring lines;
  for (size_t start = 0; start < body.size();) {
    size_t end = body.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) end = body.size();
    lines += body.substr(start, end - start) + L"\r\n";
    start = end + (body.compare(end, 2, L"\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::wstring ThreeParts(const update::ProgramVersion& version) {
  return std::to_wstring(version.major) + L"." + std::to_wstring(version.minor) + L"." +
         std::to_wstring(version.revision);
}

void CheckAnswer(FuzzedDataProvider& input, const std::wstring& tempFolder) {
  update::ProgramVersion local{input.ConsumeIntegralInRange(0, 99),
                               input.ConsumeIntegralInRange(0, 99),
                               input.ConsumeIntegralInRange(0, 999)};
  const std::string body = input.ConsumeRemainingBytesAsString();
  OneAnswer http(body);
  test::FakeSystemInfo system;
  system.environment[L"TEMP"] = tempFolder;
  EmptyRegistry emptyRegistry;
  system::clsRegistryAccess registry(emptyRegistry, platform::HostPlatform().files);
  VirtualTime time;
  test::FakeWorkFolders work(platform::HostPlatform().files, tempFolder);
  update::DL control({http, platform::HostPlatform().files, system, registry, time, time, work});
  const std::wstring result =
      update::GetUpdate(control, L"https://atualiza.example", local, L"Meu Cofre");

  const std::wstring text = platform::AnsiToWide(body);
  if (text.find(texts::kFieldSeparator) == std::wstring::npos) {
    FUZZ_CHECK(result == texts::kCannotConnect);
    return;
  }
  const bool higher = update::MaiorVersion(ThreeParts(local),
                                           update::DelimitedField(text, texts::kFieldSeparator, 2));
  if (!higher) {
    FUZZ_CHECK(result == std::wstring(texts::kAlreadyNewest) + L"Meu Cofre");
    return;
  }
  const std::wstring answer = AsLines(text);
  FUZZ_CHECK(result == std::wstring(texts::kFieldSeparator) + texts::kOfferMark + answer);
  if (answer.starts_with(texts::kFieldSeparator)) {
    FUZZ_CHECK(update::OffersUpdate(result));
    FUZZ_CHECK(update::DownloadUrl(result) ==
               update::DelimitedField(answer, texts::kFieldSeparator, 3));
  }
}

// A field never holds its delimiter; with a one-character delimiter, the fields joined by
// it give back the text they were cut from.
void CheckFields(FuzzedDataProvider& input) {
  const std::wstring delimiter = Wide(input.ConsumeRandomLengthString(4));
  const std::wstring text = Wide(input.ConsumeRemainingBytesAsString());
  if (delimiter.empty()) {
    FUZZ_CHECK(update::DelimitedField(text, delimiter, 1).empty());
    return;
  }
  std::vector<std::wstring> fields;
  for (int n = 1; n <= 64; ++n) {
    fields.push_back(update::DelimitedField(text, delimiter, n));
    FUZZ_CHECK(fields.back().find(delimiter) == std::wstring::npos);
  }
  if (delimiter.size() != 1 || text.size() > 64 || text.starts_with(delimiter) ||
      text.ends_with(delimiter)) {
    return;
  }
  std::wstring joined = fields.front();
  const size_t count = std::count(text.begin(), text.end(), delimiter.front()) + 1;
  for (size_t i = 1; i < count; ++i) joined += delimiter + fields[i];
  FUZZ_CHECK(joined == text);
}

// Higher is a strict order: never both ways, never a version above itself.
void CheckVersions(FuzzedDataProvider& input) {
  const std::wstring a = Wide(input.ConsumeRandomLengthString(32));
  const std::wstring b = Wide(input.ConsumeRemainingBytesAsString());
  FUZZ_CHECK(!update::MaiorVersion(a, a));
  FUZZ_CHECK(!(update::MaiorVersion(a, b) && update::MaiorVersion(b, a)));
}

}  // namespace
}  // namespace cofrix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cofrix::fuzz;
  static const cofrix::test::TempFolder temp;
  static const std::wstring tempFolder = cofrix::test::WindowsPathOf(temp.path());
  FuzzedDataProvider input(data, size);
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      CheckFields(input);
      break;
    case 1:
      CheckVersions(input);
      break;
    default:
      CheckAnswer(input, tempFolder);
  }
  return 0;
}
