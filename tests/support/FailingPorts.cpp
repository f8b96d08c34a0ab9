#include "support/FailingPorts.h"

namespace cofrix::test {

using platform::error::kAccessDenied;
using platform::error::kFileNotFound;
using platform::error::kSharingViolation;

bool FailurePlan::Fails(const std::wstring& operation, const std::wstring& path) {
  ++operations;
  log.push_back(operation + L" " + path);
  return failure != Failure::DiskFull && operations == failAt;
}

bool FailurePlan::DiskIsFull() const {
  return failure == Failure::DiskFull && failAt > 0 && operations >= failAt;
}

uint32_t FailurePlan::ErrorCode() const {
  switch (failure) {
    case Failure::AccessDenied: return kAccessDenied;
    case Failure::SharingViolation: return kSharingViolation;
    case Failure::NotFound: return kFileNotFound;
    case Failure::DiskFull: return kDiskFull;
  }
  return kAccessDenied;
}

bool FailingFileSystem::FailsNeedingSpace(const std::wstring& operation,
                                          const std::wstring& path) {
  return plan_.Fails(operation, path) || plan_.DiskIsFull();
}

bool FailingFileSystem::Exists(const std::wstring& path) {
  return !plan_.Fails(L"Exists", path) && inner().Exists(path);
}

uint32_t FailingFileSystem::Move(const std::wstring& from, const std::wstring& to) {
  if (FailsNeedingSpace(L"Move", from + L" -> " + to)) return plan_.ErrorCode();
  return inner().Move(from, to);
}

uint32_t FailingFileSystem::MoveEntries(const std::wstring& fromFolder,
                                        const std::wstring& toFolder,
                                        const std::vector<std::wstring>& names) {
  return FileSystem::MoveEntries(fromFolder, toFolder, names);
}

platform::ContentsMove FailingFileSystem::MoveContents(const std::wstring& fromFolder,
                                                      const std::wstring& toFolder,
                                                      const std::vector<std::wstring>& except) {
  return FileSystem::MoveContents(fromFolder, toFolder, except);
}

std::optional<uint32_t> FailingFileSystem::GetAttributes(const std::wstring& path) {
  if (plan_.Fails(L"GetAttributes", path)) return std::nullopt;
  return inner().GetAttributes(path);
}

bool FailingFileSystem::SetAttributes(const std::wstring& path, uint32_t attributes) {
  return !plan_.Fails(L"SetAttributes", path) && inner().SetAttributes(path, attributes);
}

uint32_t FailingFileSystem::CreateFolder(const std::wstring& path) {
  if (FailsNeedingSpace(L"CreateFolder", path)) return plan_.ErrorCode();
  return inner().CreateFolder(path);
}

bool FailingFileSystem::RemoveFolder(const std::wstring& path) {
  return !plan_.Fails(L"RemoveFolder", path) && inner().RemoveFolder(path);
}

bool FailingFileSystem::RemoveFile(const std::wstring& path) {
  return !plan_.Fails(L"RemoveFile", path) && inner().RemoveFile(path);
}

platform::FolderHold FailingFileSystem::HoldFolder(const std::wstring& path) {
  if (plan_.Fails(L"HoldFolder", path)) return {nullptr, plan_.ErrorCode()};
  return inner().HoldFolder(path);
}

platform::Listing FailingFileSystem::Find(const std::wstring& pattern) {
  if (plan_.Fails(L"Find", pattern)) return {plan_.ErrorCode(), {}};
  return inner().Find(pattern);
}

platform::Listing FailingFileSystem::FindNames(const std::wstring& pattern) {
  if (plan_.Fails(L"FindNames", pattern)) return {plan_.ErrorCode(), {}};
  return inner().FindNames(pattern);
}

std::optional<std::string> FailingFileSystem::ReadAll(const std::wstring& path) {
  if (plan_.Fails(L"ReadAll", path)) return std::nullopt;
  return inner().ReadAll(path);
}

bool FailingFileSystem::WriteAll(const std::wstring& path, std::string_view bytes) {
  if (!FailsNeedingSpace(L"WriteAll", path)) return inner().WriteAll(path, bytes);
  // A disk that fills up part way keeps the start of the file; other failures refuse the
  // file before anything is written.
  if (plan_.failure == Failure::DiskFull) inner().WriteAll(path, bytes.substr(0, bytes.size() / 2));
  return false;
}

bool FailingFileSystem::WriteNewFile(const std::wstring& path, std::string_view bytes) {
  return !FailsNeedingSpace(L"WriteNewFile", path) && inner().WriteNewFile(path, bytes);
}

std::string FailingFileSystem::ReadProfileString(const std::wstring& file,
                                                 const std::string& section,
                                                 const std::string& key) {
  if (plan_.Fails(L"ReadProfileString", file)) return {};
  return inner().ReadProfileString(file, section, key);
}

std::unique_ptr<platform::HeldFile> FailingFileSystem::HoldAgainstChanges(
    const std::wstring& path) {
  if (plan_.Fails(L"HoldAgainstChanges", path)) return nullptr;
  return inner().HoldAgainstChanges(path);
}

std::unique_ptr<platform::HeldFile> FailingFileSystem::CreateNewHeld(const std::wstring& path,
                                                                     std::string_view bytes) {
  if (FailsNeedingSpace(L"CreateNewHeld", path)) return nullptr;
  return inner().CreateNewHeld(path, bytes);
}

std::optional<int32_t> FailingProcesses::RunMinimisedAndWait(
    const platform::ChildStart& request) {
  if (plan_.Fails(L"RunMinimisedAndWait", request.commandLine)) return std::nullopt;
  return inner_.RunMinimisedAndWait(request);
}

std::optional<uint32_t> FailingProcesses::RunHiddenAndWait(const platform::ChildStart& request) {
  if (plan_.Fails(L"RunHiddenAndWait", request.commandLine)) return std::nullopt;
  return inner_.RunHiddenAndWait(request);
}

}  // namespace cofrix::test
