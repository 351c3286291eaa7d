#pragma once
// The preferences store of the real game: one JSON file in the data directory.
//
// File format: a JSON object mapping each key to a one-member object that
// names the value's kind, {"saveKey": {"s": "..."}, "game.sound.state": {"i": 1}}.
// Sets and deletes change memory only; Flush() writes the whole file when
// something changed, atomically (temporary file, fsync, rename over the old
// one, fsync of the directory), so a crash at any moment leaves either the
// previous or the new contents on disk, never a mix.
//
// A file that cannot be read or parsed is renamed aside to
// "<name>.corrupt-<unix seconds>" (kept for inspection, never overwritten)
// and the store starts empty. A single malformed entry in a sound file is
// set aside alone: its JSON text is kept as a string under "KEY.corrupt" and
// the key itself reads as absent.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/services/log.h"
#include "engine/services/preferences.h"

namespace engine {

class FilePreferences final : public Preferences {
public:
    static constexpr const char* kDefaultFileName = "prefs.json";
    static constexpr const char* kCorruptSuffix = ".corrupt";

    // Creates `directory` if missing; throws std::runtime_error naming the
    // directory when it cannot be created. `log` may be null.
    explicit FilePreferences(std::filesystem::path directory, std::string fileName = kDefaultFileName,
                             LogStream* log = nullptr);
    FilePreferences(std::filesystem::path directory, LogStream* log);
    // Flushes (the quit path).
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
    // A failed write is logged and kept pending, so the next Flush retries.
    void Flush() override;

    const std::filesystem::path& FilePath() const { return filePath; }
    bool Dirty() const { return dirty; }
    // Completed file writes since construction.
    uint64_t WriteCount() const { return writes; }
    // Where a corrupt file was moved at load; empty if none was.
    const std::filesystem::path& CorruptFileMovedTo() const { return movedAside; }

    // Test hook: runs after the temporary file is written and synced, just
    // before it replaces the store's file.
    std::function<void()> beforeRenameForTest;

private:
    using Value = std::variant<std::string, int32_t>;
    void Load();
    void MoveAside(const std::string& why);
    bool WriteFile(const std::string& contents, std::string& error);
    void Set(std::string_view key, Value value);

    std::filesystem::path directory;
    std::filesystem::path filePath;
    std::filesystem::path tempPath;
    std::filesystem::path movedAside;
    LogStream* log;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    bool lastWriteFailed = false;
    uint64_t writes = 0;
};

}  // namespace engine
