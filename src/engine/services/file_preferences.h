#pragma once
// The preferences store of the real game: one JSON file in the data directory.
//
// File format: a JSON object mapping each key to a one-member object that
// names the value's kind, {"saveKey": {"s": "..."}, "game.sound.state": {"i": 1}}.
// Sets and deletes change memory only. Flush() hands a snapshot of the values
// to the store's one background writer and returns at once; the writer puts
// the file on disk atomically (temporary file, fsync, rename over the old one,
// fsync of the directory), so a crash at any moment leaves the last completed
// write, never a mix. A snapshot not yet taken up by the writer is replaced by
// a newer one. The destructor (the quit path) waits for the last write.
//
// Two generations are kept: "<name>" is the newest write and
// "<name>.previous" the one before it. Each write is read back before it
// replaces the newest, and only a newest that was read back (or loaded
// whole) moves over to be the previous, so one of the two is always a
// complete, good write.
//
// A file that cannot be parsed is renamed aside to
// "<name>.corrupt-<unix seconds>" (kept for inspection, never overwritten)
// and the store starts from the previous generation, or empty when there is
// none. A single malformed entry (or one nested too deep) in a sound file is
// set aside alone: its JSON text is kept as a string under "KEY.corrupt" and
// the key reads as the previous generation had it, or as absent. A file
// that is not a regular file or is larger than kMaxStoreFileBytes is not
// read at all: the constructor throws, naming it.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "engine/services/log.h"
#include "engine/services/preferences.h"

namespace engine {

class FilePreferences final : public Preferences {
public:
    static constexpr const char* kDefaultFileName = "prefs.json";
    static constexpr const char* kCorruptSuffix = ".corrupt";
    static constexpr const char* kPreviousSuffix = ".previous";

    // Creates `directory` if missing; throws std::runtime_error naming the
    // directory when it cannot be created, or the file when it is refused. `log` may be null; it hears of
    // write failures on the thread that calls Flush or WaitForWrites.
    explicit FilePreferences(std::filesystem::path directory, const std::string& fileName = kDefaultFileName,
                             LogStream* log = nullptr);
    FilePreferences(std::filesystem::path directory, LogStream* log);
    // Flushes and waits for the last write (the quit path).
    ~FilePreferences() override;
    FilePreferences(const FilePreferences&) = delete;
    FilePreferences& operator=(const FilePreferences&) = delete;

    bool HasKey(std::string_view key) const override;
    // A key that holds the other kind reads as absent (the fallback).
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int32_t value) override;
    void DeleteKey(std::string_view key) override;
    // Hands the changes to the writer without waiting. A failed write is
    // logged once per streak and handed over again by the next Flush.
    void Flush() override;
    // Blocks until every snapshot handed over so far is written (or failed).
    void WaitForWrites() override;
    std::optional<std::string> GetPreviousString(std::string_view key) const override;
    void KeepPreviousGeneration() override;
    std::string WriteProblem() const override;

    const std::filesystem::path& FilePath() const { return filePath; }
    // Changes not yet on disk: unsaved, waiting for the writer, or failed.
    bool Dirty() const;
    // Completed file writes since construction.
    uint64_t WriteCount() const;
    // Where a corrupt file was moved at load; empty if none was.
    const std::filesystem::path& CorruptFileMovedTo() const { return movedAside; }

    // Test hook: runs on the writer after the temporary file is written and
    // synced, just before it replaces the store's file.
    std::function<void()> beforeRenameForTest;

private:
    using Value = std::variant<std::string, int32_t>;
    using Values = std::map<std::string, Value, std::less<>>;
    enum class FileState { missing, damaged, sound, setAside };
    void Load();
    FileState ReadGeneration(const std::filesystem::path& path, Values& into, const Values* fallback);
    void MoveAside(const std::filesystem::path& path, const std::string& why, const char* then);
    bool WriteFile(const std::string& contents, bool keepNewest, std::string& error);
    void Set(std::string_view key, Value value);
    std::string Encode(const Values& snapshot, bool& replaced) const;
    void WriterLoop();
    void WriteNow();
    void PublishMessages();

    std::filesystem::path directory;
    std::filesystem::path filePath;
    std::filesystem::path tempPath;
    std::filesystem::path previousPath;
    std::filesystem::path movedAside;
    LogStream* log;
    Values values;
    Values previousValues;  // the previous generation as loaded
    bool dirty = false;

    // Shared with the writer, under `mutex`.
    mutable std::mutex mutex;
    std::condition_variable wake, idle;
    std::optional<Values> pending;  // the newest snapshot not yet taken up
    bool writing = false;
    bool stopping = false;
    bool retry = false;            // the last write failed; hand the values over again
    bool lastWriteFailed = false;  // for one message per streak of failures
    std::string writeProblem;      // why, while it lasts
    // The file at filePath is a good generation: the next write may keep it
    // as the previous one. Not for a file loaded with damage in it.
    bool newestIsGood = false;
    uint64_t writes = 0;
    std::vector<std::pair<std::string, LogType>> messages;  // for the log, on the caller's thread
    std::thread writer;
};

}  // namespace engine
