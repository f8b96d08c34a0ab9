// The marker of a protected folder: the system's INI reader on any file, the scrambling of
// its values, and the whole trip of a marker written into a real folder and read back.
#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <fstream>

#include "engine/Marker.h"
#include "platform/posix/ProfileText.h"
#include "support/FakeSystemInfo.h"
#include "support/Fuzz.h"
#include "support/MemoryPorts.h"
#include "support/TempFolder.h"
#include "support/WindowsPath.h"
#include "system/RegistryAccess.h"

namespace cofrix::fuzz {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Any file, any section and key: at most 254 bytes of one of its lines come back.
void ReadsAnyFile(FuzzedDataProvider& input) {
  const std::string section = input.ConsumeRandomLengthString(16);
  const std::string key = input.ConsumeRandomLengthString(16);
  const std::string content = input.ConsumeRandomLengthString();
  const std::string value = platform::posix::ProfileValue(content, section, key);
  FUZZ_CHECK(value.size() <= 254);
  FUZZ_CHECK(value.find_first_of("\r\n") == std::string::npos);
  FUZZ_CHECK(content.find(value) != std::string::npos);
}

// "decode" with each letter in the case the bits choose: any of them decodes.
std::wstring DecodeInSomeCase(uint8_t bits) {
  std::wstring word = L"decode";
  for (size_t i = 0; i < word.size(); ++i) {
    if (bits & (1u << i)) word[i] = static_cast<wchar_t>(word[i] - L'a' + L'A');
  }
  return word;
}

void CodecRoundTrip(const std::wstring& text, const std::wstring& mode) {
  const std::wstring encoded = engine::MarkerCodec(text, L"Encode");
  FUZZ_CHECK(encoded.size() == 2 * text.size() + 1);
  FUZZ_CHECK(engine::MarkerCodec(encoded, mode) == text);
  const std::wstring decoded = engine::MarkerCodec(text, mode);
  FUZZ_CHECK(decoded.size() == (text.empty() ? 0 : (text.size() - 1) / 2));
}

// What the marker can carry: one line of the code page, short enough for the reader's buffer.
std::wstring MarkerText(FuzzedDataProvider& input) {
  std::wstring text = Wide(input.ConsumeRandomLengthString(126)).substr(0, 126);
  std::erase_if(text, [](wchar_t c) { return c == L'\r' || c == L'\n'; });
  return text;
}

struct Context {
  test::FakeSystemInfo system;
  platform::Platform& host = platform::HostPlatform();
  platform::Platform port{host.files,  host.volumes,  host.processes, system,     host.shell,
                          host.registry, host.clock, host.events, host.work};
  common::GlobalState state;
  RecordingMessages messages;
  RecordingProgress progress;
  EmptyRegistry emptyRegistry;
  system::clsRegistryAccess registry{emptyRegistry, host.files};
  engine::EngineContext context{port, state, messages, progress, registry};
};

// Protect writes the marker over a desktop.ini the folder had, unprotect puts that file back
// byte for byte; in between the marker gives back the owner, password and PC it was given.
void MarkerRoundTrip(FuzzedDataProvider& input, const fs::path& folder) {
  Context c;
  c.state.OwnerName = MarkerText(input);
  c.state.AccessPassword = MarkerText(input);
  c.state.MachineId = MarkerText(input);
  c.state.IconIndex = input.ConsumeIntegral<int16_t>();
  const bool ownFile = input.ConsumeBool();
  const std::string own = input.ConsumeRandomLengthString();

  const fs::path marked = folder / "marked";
  fs::remove_all(marked);
  fs::create_directory(marked);
  const std::wstring windowsFolder = test::WindowsPathOf(marked);
  const std::wstring ini = windowsFolder + L"\\desktop.ini";
  if (ownFile) WriteFile(marked / "desktop.ini", own);
  const bool ownIsMarker = ownFile && engine::HasShortcutClsid(c.host.files, ini);

  FUZZ_CHECK(engine::WriteMarker(c.context, windowsFolder));
  FUZZ_CHECK(engine::HasShortcutClsid(c.host.files, ini));
  if (!ownIsMarker) {
    const std::pair<const wchar_t*, const std::wstring*> values[] = {
        {L"IconResource", &c.state.OwnerName},
        {L"CLSID", &c.state.AccessPassword},
        {L"Icon", &c.state.MachineId}};
    for (const auto& [key, value] : values) {
      const std::wstring read = engine::ReadIniValue(c.host.files, L"Setup", key, ini, L"");
      FUZZ_CHECK(engine::MarkerCodec(read, L"Decode") ==
                 platform::AnsiToWide(platform::WideToAnsi(*value)));
    }
  }

  engine::RestoreMarker(c.context, windowsFolder);
  if (ownFile && !ownIsMarker) {
    FUZZ_CHECK(c.host.files.ReadAll(ini) == own);
  } else if (!ownFile) {
    FUZZ_CHECK(!fs::exists(marked / "desktop.ini"));
  }
  FUZZ_CHECK(!fs::exists(marked / "desktop.old"));
}

}  // namespace
}  // namespace cofrix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cofrix::fuzz;
  static const cofrix::test::TempFolder folder;
  FuzzedDataProvider input(data, size);
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      ReadsAnyFile(input);
      break;
    case 1: {
      const std::wstring mode = DecodeInSomeCase(input.ConsumeIntegral<uint8_t>());
      CodecRoundTrip(Wide(input.ConsumeRemainingBytesAsString()), mode);
      break;
    }
    default:
      MarkerRoundTrip(input, folder.path());
  }
  return 0;
}
