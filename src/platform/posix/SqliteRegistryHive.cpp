#include "platform/posix/SqliteRegistryHive.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <system_error>

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/posix/SqliteRegistry.h"
#include "platform/posix/UniqueFd.h"

namespace cofrix::platform::posix {
namespace {

// A rollback journal rather than WAL: readers of a hive whose file or folder is read-only
// still work, and two processes simply queue on the file lock.
constexpr int kBusyTimeoutMs = 10000;

// Names are kept as UTF-8 text (the database stays readable with the sqlite3 tool) beside
// their upper-cased form, by which they are found, kept unique and sorted. SQLite's own
// NOCASE knows only ASCII; this folds every letter of the code page.
constexpr const char* kSchema = R"(
  CREATE TABLE IF NOT EXISTS keys (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    UNIQUE (parent, folded));
  INSERT OR IGNORE INTO keys (id, parent, name, folded) VALUES (1, NULL, '', '');
  CREATE TABLE IF NOT EXISTS key_values (
    id INTEGER PRIMARY KEY,
    key_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE (key_id, folded));
  CREATE INDEX IF NOT EXISTS key_values_in_order ON key_values (key_id, id);
)";

std::string Stored(const std::string& ansi) { return WideToUtf8(AnsiToWide(ansi)); }
std::string Folded(const std::string& ansi) { return WideToUtf8(ToUpper(AnsiToWide(ansi))); }
std::string Ansi(const std::string& stored) { return WideToAnsi(Utf8ToWide(stored)); }

// A registry call runs a handful of small statements on a hive of a few pages. SQLite's
// defaults are made for larger work: every connection sets aside memory for its small
// allocations and for its first twenty pages at once, and touching those blocks was 30 of
// the 200 page faults of a start of the program. Asked for once, before the first
// connection; later calls are refused by SQLite and change nothing.
void FitSqliteToSmallWork() {
  static const bool fitted = [] {
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    return true;
  }();
  static_cast<void>(fitted);
}

bool MayWrite(const std::filesystem::path& path) {
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A folder made for the hives is its owner's alone, as the XDG base directories are made.
bool MakeFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  if (folder.empty() || std::filesystem::is_directory(folder, ignored)) return true;
  const std::filesystem::path parent = folder.parent_path();
  if (parent != folder && !MakeFolder(parent)) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// A hive holds the password verifier, which nobody but the hive's owner may read: on Linux
// every hive is one user's own. SQLite makes a new database file 0644 (less the umask) and
// gives its journals the database's mode, so the file is made here first, 0600, and a file
// of ours that others can read is closed to them before it is written again. Another
// user's file stays as it is: only its owner may change its mode. A file system that keeps
// no modes refuses the change, and the hive is still written.
bool KeepToOwner(const std::filesystem::path& file) {
  UniqueFd opened(open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!opened) return false;
  struct stat info {};
  if (fstat(opened.get(), &info) == 0 && info.st_uid == geteuid() && (info.st_mode & 077)) {
    fchmod(opened.get(), info.st_mode & 0700);
  }
  return true;
}

uint32_t ToWin32(int result) {
  switch (result & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return error::kAccessDenied;
    default:
      return regerror::kIoFailed;
  }
}

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// One use of a prepared statement: binds in order, steps, and leaves it reset. A failure
// is recorded in the connection's sticky result and makes every later step do nothing.
class Query {
 public:
  Query(sqlite3_stmt* prepared, int& failureCode) : statement(prepared), failure(failureCode) {}
  ~Query() {
    if (statement) sqlite3_reset(statement);
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& Bind(int64_t number) {
    if (statement) Check(sqlite3_bind_int64(statement, ++slot, number));
    return *this;
  }
  Query& Bind(const std::string& text) {
    if (statement) {
      Check(sqlite3_bind_text(statement, ++slot, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT));
    }
    return *this;
  }
  Query& BindBlob(const std::string& bytes) {
    // A non-null pointer keeps an empty value a blob rather than NULL.
    if (statement) {
      Check(sqlite3_bind_blob(statement, ++slot, bytes.data(), static_cast<int>(bytes.size()),
                              SQLITE_TRANSIENT));
    }
    return *this;
  }

  bool Next() {
    if (!statement || failure != SQLITE_OK) return false;
    int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) failure = result;
    return false;
  }

  int64_t Integer(int column) { return sqlite3_column_int64(statement, column); }
  std::string Bytes(int column) {
    auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                 : std::string();
  }

 private:
  void Check(int result) {
    if (result != SQLITE_OK && failure == SQLITE_OK) failure = result;
  }

  sqlite3_stmt* statement;
  int& failure;
  int slot = 0;
};

}  // namespace

class RegistryHive::Connection {
 public:
  // Nothing when the database cannot be opened so; *result says why.
  static std::unique_ptr<Connection> Open(const std::string& path, int flags, int* result) {
    FitSqliteToSmallWork();
    sqlite3* raw = nullptr;
    *result = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    std::unique_ptr<sqlite3, CloseDatabase> db(raw);
    if (*result != SQLITE_OK) return nullptr;
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    sqlite3_extended_result_codes(raw, 1);
    return std::unique_ptr<Connection>(new Connection(std::move(db)));
  }

  void Exec(const char* sql) {
    if (failure != SQLITE_OK) return;
    failure = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
  }

  // The statement is prepared once per connection and kept.
  Query Use(const char* sql) {
    auto found = statements.find(sql);
    if (found == statements.end() && failure == SQLITE_OK) {
      sqlite3_stmt* raw = nullptr;
      failure = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
      if (failure == SQLITE_OK) found = statements.emplace(sql, StatementPtr(raw)).first;
    }
    return Query(found == statements.end() ? nullptr : found->second.get(), failure);
  }

  // A statement without results, prepared once like the others: the transaction statements
  // run for every registry call, and parsing them each time cost more than running them.
  void Step(const char* sql) { Use(sql).Next(); }

  // Whether every page of the file reads as a database: a file that is not one, or is
  // damaged, must not read as an empty registry (that would invite a new password over
  // it). Nothing when the check could not run to an answer (another process holds the
  // file), so that it is made again later.
  std::optional<bool> Readable() {
    std::optional<bool> readable;
    {
      auto query = Use("PRAGMA quick_check(1)");
      if (query.Next()) readable = query.Bytes(0) == "ok";
    }
    const int primary = failure & 0xFF;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) readable = false;
    failure = SQLITE_OK;
    return readable;
  }

  bool HasSchema() {
    auto query = Use("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'key_values'");
    return query.Next();
  }

  // The first failure since the transaction began; SQLITE_OK while all went well.
  int failure = SQLITE_OK;

 private:
  explicit Connection(std::unique_ptr<sqlite3, CloseDatabase> opened) : db(std::move(opened)) {}

  // Declared first so that the statements are finalized before the database closes.
  std::unique_ptr<sqlite3, CloseDatabase> db;
  std::map<const char*, StatementPtr> statements;
};

RegistryHive::RegistryHive(const std::filesystem::path& location, const std::string& fileName)
    : folder(location), file(location / fileName) {}

RegistryHive::~RegistryHive() = default;

bool RegistryHive::Writable() const {
  std::error_code ignored;
  if (std::filesystem::exists(file, ignored)) return MayWrite(file) && MayWrite(folder);
  // The folder, or the nearest one above it that exists, must take a new entry.
  auto existing = folder;
  while (!std::filesystem::exists(existing, ignored) && existing.has_relative_path()) {
    existing = existing.parent_path();
  }
  return MayWrite(existing);
}

bool RegistryHive::Damaged() {
  std::error_code ignored;
  if (!fileExamined && !damaged && std::filesystem::exists(file, ignored)) Connect(false);
  return damaged;
}

uint32_t RegistryHive::Read(const std::function<uint32_t()>& work) { return Run(false, work); }
uint32_t RegistryHive::Write(const std::function<uint32_t()>& work) {
  if (Damaged()) return regerror::kBadDatabase;
  // Checked first: SQLite reports a read-only file in several ways, some only at commit.
  return Writable() ? Run(true, work) : error::kAccessDenied;
}

uint32_t RegistryHive::Remove(const std::function<uint32_t()>& work) {
  std::error_code ignored;
  return std::filesystem::exists(file, ignored) ? Write(work) : Read(work);
}

uint32_t RegistryHive::Connect(bool write) {
  if (damaged) return regerror::kBadDatabase;
  if (write && !keptToOwner) {
    if (!MakeFolder(folder) || !KeepToOwner(file)) return error::kAccessDenied;
    keptToOwner = true;
  }
  int result = SQLITE_OK;
  if (!onFile) {
    std::error_code ignored;
    if (write) {
      onFile = Connection::Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &result);
      if (!onFile) return ToWin32(result);
    } else if (std::filesystem::exists(file, ignored)) {
      // A file that cannot be written opens for reading only.
      onFile = Connection::Open(file, SQLITE_OPEN_READWRITE, &result);
    }
  }
  if (!fileExamined && onFile) {
    const std::optional<bool> readable = onFile->Readable();
    fileExamined = readable.has_value();
    if (readable == false) {
      damaged = true;
      onFile.reset();
      return regerror::kBadDatabase;
    }
  }
  if (onFile && !schemaOnFile && !write) {
    onFile->failure = SQLITE_OK;
    schemaOnFile = onFile->HasSchema();
  }
  if (write || (onFile && schemaOnFile)) {
    current = onFile.get();
    return error::kSuccess;
  }
  // Until the hive has a file, it reads as a tree with nothing but its root.
  if (!empty) {
    empty = Connection::Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, &result);
    if (!empty) return ToWin32(result);
    empty->Exec(kSchema);
  }
  current = empty.get();
  return error::kSuccess;
}

uint32_t RegistryHive::Run(bool write, const std::function<uint32_t()>& work) {
  uint32_t connected = Connect(write);
  if (connected != error::kSuccess) return connected;
  Connection& db = *current;
  db.failure = SQLITE_OK;
  // A writer takes the write lock at once: two writers that both began as readers could
  // otherwise each wait for the other to let go.
  db.Step(write ? "BEGIN IMMEDIATE" : "BEGIN");
  if (write && !schemaOnFile) db.Exec(kSchema);
  uint32_t result = db.failure == SQLITE_OK ? work() : error::kSuccess;
  if (db.failure == SQLITE_OK && result == error::kSuccess) db.Step("COMMIT");
  if (db.failure == SQLITE_OK && result == error::kSuccess) {
    if (write) schemaOnFile = true;
    return error::kSuccess;
  }
  int failure = db.failure;
  db.failure = SQLITE_OK;
  db.Step("ROLLBACK");
  return failure != SQLITE_OK ? ToWin32(failure) : result;
}

bool RegistryHive::KeyExists(int64_t id) {
  auto query = current->Use("SELECT 1 FROM keys WHERE id = ?");
  return query.Bind(id).Next();
}

int64_t RegistryHive::FindSubkey(int64_t parent, const std::string& name) {
  auto query = current->Use("SELECT id FROM keys WHERE parent = ? AND folded = ?");
  return query.Bind(parent).Bind(Folded(name)).Next() ? query.Integer(0) : 0;
}

int64_t RegistryHive::AddSubkey(int64_t parent, const std::string& name) {
  auto query = current->Use("INSERT INTO keys (parent, name, folded) VALUES (?, ?, ?) RETURNING id");
  return query.Bind(parent).Bind(Stored(name)).Bind(Folded(name)).Next() ? query.Integer(0) : 0;
}

bool RegistryHive::HasSubkeys(int64_t id) {
  auto query = current->Use("SELECT 1 FROM keys WHERE parent = ? LIMIT 1");
  return query.Bind(id).Next();
}

void RegistryHive::RemoveKey(int64_t id) {
  current->Use("DELETE FROM key_values WHERE key_id = ?").Bind(id).Next();
  current->Use("DELETE FROM keys WHERE id = ?").Bind(id).Next();
}

std::optional<std::string> RegistryHive::SubkeyAt(int64_t parent, uint32_t index) {
  auto query =
      current->Use("SELECT name FROM keys WHERE parent = ? ORDER BY folded LIMIT 1 OFFSET ?");
  if (!query.Bind(parent).Bind(int64_t{index}).Next()) return std::nullopt;
  return Ansi(query.Bytes(0));
}

std::optional<RegValue> RegistryHive::FindValue(int64_t key, const std::string& name) {
  auto query = current->Use("SELECT type, data FROM key_values WHERE key_id = ? AND folded = ?");
  if (!query.Bind(key).Bind(Folded(name)).Next()) return std::nullopt;
  return RegValue{static_cast<uint32_t>(query.Integer(0)), query.Bytes(1)};
}

bool RegistryHive::ValueAt(int64_t key, uint32_t index, std::string* name, RegValue* value) {
  auto query = current->Use(
      "SELECT name, type, data FROM key_values WHERE key_id = ? ORDER BY id LIMIT 1 OFFSET ?");
  if (!query.Bind(key).Bind(int64_t{index}).Next()) return false;
  *name = Ansi(query.Bytes(0));
  *value = RegValue{static_cast<uint32_t>(query.Integer(1)), query.Bytes(2)};
  return true;
}

void RegistryHive::PutValue(int64_t key, const std::string& name, const RegValue& value) {
  // A value written again keeps its first spelling and its place in the order.
  auto query = current->Use(
      "INSERT INTO key_values (key_id, name, folded, type, data) VALUES (?, ?, ?, ?, ?) "
      "ON CONFLICT (key_id, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
  query.Bind(key).Bind(Stored(name)).Bind(Folded(name)).Bind(int64_t{value.type});
  query.BindBlob(value.data).Next();
}

bool RegistryHive::RemoveValue(int64_t key, const std::string& name) {
  auto query = current->Use("DELETE FROM key_values WHERE key_id = ? AND folded = ? RETURNING 1");
  return query.Bind(key).Bind(Folded(name)).Next();
}

}  // namespace cofrix::platform::posix
