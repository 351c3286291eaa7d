#include "engine/services/file_preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/bounded_file.h"
#include "engine/base/json_limits.h"
#include "engine/base/threads.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Reads errno, so it has to run straight after the failed call, before another call can overwrite
// the code.
std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Writes all of `data` to `fd`, retrying short writes and interruptions.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A short write moves both on: if 60 of 100 bytes were taken, the next round offers the
        // remaining 40.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int64_t UnixSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

FilePreferences::FilePreferences(std::filesystem::path dir, const std::string& fileName, LogStream* logStream)
    : directory(std::move(dir)), log(logStream) {
    if (fileName.empty() || fileName.find('/') != std::string::npos)
        throw std::runtime_error("preferences file name \"" + fileName + "\" must be a plain file name");
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec || !std::filesystem::is_directory(directory)) {
        throw std::runtime_error("cannot create the data directory " + directory.string() + ": " +
                                 (ec ? ec.message() : std::string("a file of that name is in the way")));
    }
    filePath = directory / fileName;
    tempPath = directory / (fileName + ".tmp");
    previousPath = directory / (fileName + kPreviousSuffix);
    Load();
}

FilePreferences::FilePreferences(std::filesystem::path dir, LogStream* logStream)
    : FilePreferences(std::move(dir), kDefaultFileName, logStream) {}

FilePreferences::~FilePreferences() {
    try {
        Flush();
    } catch (...) {
        // A destructor must not throw; the write below still happens.
    }
    {
        std::lock_guard lock(mutex);
        // Set under the lock so that the writer cannot miss it between testing its wait condition
        // and falling asleep.
        stopping = true;
    }
    wake.notify_all();
    if (writer.joinable()) writer.join();
    // Comes after the join so that messages from the last write are included.
    PublishMessages();
}

void FilePreferences::Load() {
    // A temporary file left by a write that never reached its rename is
    // incomplete or superseded; the store's file is the last completed write.
    std::error_code ec;
    std::filesystem::remove(tempPath, ec);

    const FileState previous = ReadGeneration(previousPath, previousValues, nullptr);
    if (previous == FileState::damaged) {
        // Not moved aside: the next good write takes its place.
        previousValues.clear();
        if (log) log->Warn("preferences file " + previousPath.string() + " is unusable; it is not used");
    }
    const bool previousUsable = previous == FileState::sound || previous == FileState::setAside;
    const FileState newest = ReadGeneration(filePath, values, &previousValues);
    newestIsGood = newest == FileState::sound;
    if (newest == FileState::missing && previousUsable) {
        // A write stopped between its two renames, or the newest was removed.
        values = previousValues;
        if (log)
            log->Warn("preferences file " + filePath.string() + " is missing; " + previousPath.string() +
                      ", the generation before it, is used");
    } else if (newest == FileState::damaged) {
        values = previousUsable ? previousValues : Values{};
    }
}

FilePreferences::FileState FilePreferences::ReadGeneration(const std::filesystem::path& path, Values& into,
                                                           const Values* fallback) {
    into.clear();
    std::string text, why;
    switch (ReadBoundedFile(path.string(), kMaxStoreFileBytes, text, why)) {
        case FileRead::missing:
            return FileState::missing;
        case FileRead::refused:
            throw std::runtime_error("preferences file " + path.string() + " is refused: " + why);
        case FileRead::ok:
            break;
    }
    const char* then =
        fallback ? (fallback->empty() ? "starting empty" : "using the previous generation") : nullptr;
    // Every sound entry is {"s": text} or {"i": number}: two levels under the
    // file's object. Whatever lies deeper is not built.
    LimitedJson parsed = ParseJsonLimited(text, 2);
    Json& j = parsed.value;
    if (j.is_discarded()) {
        if (fallback) MoveAside(path, "it is not valid JSON", then);
        return FileState::damaged;
    }
    if (!j.is_object()) {
        if (fallback) MoveAside(path, "it is not a JSON object", then);
        return FileState::damaged;
    }
    bool whole = true;
    for (auto& [key, entry] : j.items()) {
        const bool deep =
            std::find(parsed.deepKeys.begin(), parsed.deepKeys.end(), key) != parsed.deepKeys.end();
        if (!deep && entry.is_object() && entry.size() == 1 && entry.contains("s") &&
            entry["s"].is_string()) {
            into.insert_or_assign(key, entry["s"].get<std::string>());
        } else if (!deep && entry.is_object() && entry.size() == 1 && entry.contains("i") &&
                   entry["i"].is_number_integer() &&
                   entry["i"].get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                   entry["i"].get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
            into.insert_or_assign(key, static_cast<int32_t>(entry["i"].get<int64_t>()));
        } else {
            whole = false;
            if (!fallback) continue;  // the previous generation is only a fallback
            // Only this entry is set aside, as its JSON text: the others
            // (a valid saved game among them) are sound and stay. Text nested
            // too deep was never built, so it cannot be kept; it is named.
            const std::string corruptKey = key + kCorruptSuffix;
            into.insert_or_assign(corruptKey,
                                  deep ? std::string("(a value nested too deep to keep)")
                                       : entry.dump(-1, ' ', false, Json::error_handler_t::replace));
            auto old = fallback->find(key);
            const bool restored = old != fallback->end();
            if (restored) into.insert_or_assign(key, old->second);
            if (log)
                log->Warn("preferences file " + path.string() + ": the value of \"" + key + "\" is " +
                          (deep ? "nested too deep" : "malformed") + "; kept aside under \"" + corruptKey +
                          "\"" + (restored ? ", and the previous generation's value is used" : ""));
            dirty = true;
        }
    }
    return whole ? FileState::sound : FileState::setAside;
}

void FilePreferences::MoveAside(const std::filesystem::path& path, const std::string& why, const char* then) {
    std::string base = path.string() + ".corrupt-" + std::to_string(UnixSeconds());
    std::filesystem::path target = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(path, target, ec);
    if (ec) {
        // Keep the file where it is rather than lose it; the next Flush
        // overwrites it only if the game changes something.
        if (log)
            log->Error("preferences file " + path.string() + " is unusable (" + why +
                       ") and could not be moved aside: " + ec.message() + "; " + then);
        return;
    }
    movedAside = target;
    if (log)
        log->Warn("preferences file " + path.string() + " is unusable (" + why + "); moved to " +
                  target.string() + ", " + then);
}

std::optional<std::string> FilePreferences::GetPreviousString(std::string_view key) const {
    auto it = previousValues.find(key);
    if (it == previousValues.end()) return std::nullopt;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::nullopt;
}

void FilePreferences::KeepPreviousGeneration() {
    std::lock_guard lock(mutex);
    newestIsGood = false;
}

std::string FilePreferences::WriteProblem() const {
    std::lock_guard lock(mutex);
    return writeProblem;
}

bool FilePreferences::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

// The fallback is returned both for a missing key and for one that holds an integer; nothing is
// converted.
std::string FilePreferences::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return std::string(fallback);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

int32_t FilePreferences::GetInt(std::string_view key, int32_t fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    return fallback;
}

// Equality covers the type as well as the content: replacing the integer 5 with the string "5" is
// a change, while storing 5 again leaves the store clean and costs no write.
void FilePreferences::Set(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else if (it->second == value) {
        return;  // unchanged: nothing to write
    } else {
        it->second = std::move(value);
    }
    dirty = true;
}

void FilePreferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void FilePreferences::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}

void FilePreferences::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    dirty = true;
}

void FilePreferences::Flush() {
    PublishMessages();
    bool waking = true;
    {
        std::lock_guard lock(mutex);
        if (!dirty && !retry) return;
        // A snapshot already waits: the writer, waiting out the gap after its
        // last write, takes this one in its place when the gap ends, and
        // need not be woken for it.
        waking = !pending;
        // The copy is all the main thread pays; encoding and the disk are the writer's.
        pending = values;
        dirty = retry = false;
        if (kThreadsAvailable && !writer.joinable()) writer = std::thread([this] { WriterLoop(); });
    }
    if constexpr (!kThreadsAvailable) {
        WriteNow();
        return;
    }
    if (waking) wake.notify_one();
}

// Without threads the writer's loop runs here, told to stop once the
// snapshot is written.
void FilePreferences::WriteNow() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    WriterLoop();
    {
        std::lock_guard lock(mutex);
        stopping = false;
    }
    PublishMessages();
}

void FilePreferences::WaitForWrites() {
    {
        std::unique_lock lock(mutex);
        hurry = true;
        wake.notify_one();
        idle.wait(lock, [this] { return !pending && !writing; });
        hurry = false;
    }
    PublishMessages();
}

// Stays true from a change until its write succeeds: not flushed, failed, queued or being written.
bool FilePreferences::Dirty() const {
    std::lock_guard lock(mutex);
    return dirty || retry || pending || writing;
}

// Counts successful writes only; failed attempts and replaced snapshots do not add to it.
uint64_t FilePreferences::WriteCount() const {
    std::lock_guard lock(mutex);
    return writes;
}

void FilePreferences::PublishMessages() {
    std::vector<std::pair<std::string, LogType>> out;
    {
        std::lock_guard lock(mutex);
        // Swapping empties the queue under the lock, and logging happens after its release, so a
        // slow log cannot hold up the writer.
        out.swap(messages);
    }
    if (!log) return;
    for (auto& [text, type] : out) log->Write(text, type);
}

// Works on the snapshot alone, which lets the writer call it without the lock. Sets replaced when
// some text had to be altered to fit JSON.
std::string FilePreferences::Encode(const Values& snapshot, bool& replaced) const {
    Json j = Json::object();
    for (auto& [key, value] : snapshot) {
        if (auto* s = std::get_if<std::string>(&value)) {
            j[key] = Json{{"s", *s}};
        } else {
            j[key] = Json{{"i", std::get<int32_t>(value)}};
        }
    }
    std::string text;
    replaced = false;
    try {
        // With its default error handling, dump throws type_error on invalid UTF-8.
        text = j.dump(2);
    } catch (const Json::type_error&) {
        // Text that is not UTF-8 cannot go into JSON as it is; save the rest
        // of the store rather than nothing.
        text = j.dump(2, ' ', false, Json::error_handler_t::replace);
        replaced = true;
    }
    text += '\n';
    return text;
}

void FilePreferences::WriterLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || pending; });
        if (!pending) return;  // stopping with nothing left to write
        // The gap after the last write; newer snapshots replace this one meanwhile.
        wake.wait_until(lock, lastWriteEnd + minWriteGap, [this] { return stopping || hurry; });
        if (!pending) continue;
        Values snapshot = std::move(*pending);
        pending.reset();
        writing = true;
        const bool keepNewest = newestIsGood;
        lock.unlock();

        bool replaced = false;
        const std::string text = Encode(snapshot, replaced);
        std::string error;
        const bool ok = WriteFile(text, keepNewest, error);

        lock.lock();
        writing = false;
        lastWriteEnd = std::chrono::steady_clock::now();
        if (replaced)
            messages.emplace_back(
                "preferences: a key or value is not valid UTF-8; stored with replacement characters",
                LogType::Warning);
        if (ok) {
            if (lastWriteFailed)
                messages.emplace_back("preferences: " + filePath.string() + " written again", LogType::Log);
            lastWriteFailed = false;
            writeProblem.clear();
            newestIsGood = true;
            ++writes;
        } else {
            // Say so once per streak; the next Flush hands the values over again
            // unless a newer snapshot is already waiting.
            if (!lastWriteFailed)
                messages.emplace_back("preferences: cannot write " + filePath.string() + ": " + error,
                                      LogType::Error);
            lastWriteFailed = true;
            writeProblem = error;
            if (!pending) retry = true;
        }
        if (!pending) idle.notify_all();
    }
}

bool FilePreferences::WriteFile(const std::string& contents, bool keepNewest, std::string& error) {
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText("open temporary file");
        return false;
    }
    bool ok = WriteAll(fd, contents.data(), contents.size());
    if (!ok) error = ErrnoText("write");
    if (ok && ::fsync(fd) != 0) {
        error = ErrnoText("fsync");
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = ErrnoText("close");
        ok = false;
    }
    if (ok) {
        // Known good before it replaces anything: the bytes read back are
        // the bytes meant.
        std::string back, why;
        if (ReadBoundedFile(tempPath.string(), kMaxStoreFileBytes, back, why) != FileRead::ok ||
            back != contents) {
            error = why.empty() ? "the file read back differs from what was written" : "read back: " + why;
            ok = false;
        }
    }
    if (ok && beforeRenameForTest) beforeRenameForTest();
    // The newest good generation becomes the previous one; a crash between
    // the two renames leaves only the previous, which the next start uses.
    if (ok && keepNewest && ::rename(filePath.c_str(), previousPath.c_str()) != 0 && errno != ENOENT) {
        error = ErrnoText("rename to the previous generation");
        ok = false;
    }
    if (ok && ::rename(tempPath.c_str(), filePath.c_str()) != 0) {
        error = ErrnoText("rename");
        ok = false;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    // The rename is durable only once the directory entry is on disk.
    int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace engine
