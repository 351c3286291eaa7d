/*
 * Turns each design event into a log message and a line appended through one file descriptor,
 * which the constructor opens and the destructor closes. A negative descriptor means the open
 * failed, and DesignEvent then stops after the log message.
 */
#include "engine/services/json_lines_analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include <nlohmann/json.hpp>

namespace engine {

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& directory, const std::string& fileName,
                                       LogStream* logStream)
    : log(logStream) {
    // A caller may replace this clock after construction; with an empty function events are
    // stamped 0.0.
    now = [] {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    };
    filePath = directory / fileName;
    std::error_code ec;
    // The error code overload does not throw on failure; a directory that is still missing makes
    // the open below fail.
    std::filesystem::create_directories(directory, ec);
    fd = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 && log)
        log->Warn("analytics: cannot open " + filePath.string() + ": " + std::strerror(errno) +
                  "; events are dropped");
}

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& directory, LogStream* logStream)
    : JsonLinesAnalytics(directory, kDefaultFileName, logStream) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (fd >= 0) ::close(fd);
}

void JsonLinesAnalytics::DesignEvent(std::string_view name, float value) {
    // Each event also goes to the log as a plain message, for the development log panel.
    if (log) {
        const nlohmann::json shown = {{"eventName", std::string(name)}, {"value", value}};
        // The replace handler turns invalid UTF-8 in a name into U+FFFD, where the default handler
        // would throw.
        log->Info("analytics: " + shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    if (fd < 0) return;
    nlohmann::json j = {{"event", std::string(name)}, {"value", value}, {"time", now ? now() : 0.0}};
    std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    // O_APPEND makes the one write land whole at the end of the file.
    ssize_t n;
    // EINTR means a signal came before any byte was written, so repeating cannot duplicate part of
    // a line.
    do {
        n = ::write(fd, line.data(), line.size());
    } while (n < 0 && errno == EINTR);
    // A short write counts as a failure too. The flag allows one error per streak, and the next
    // whole write rearms it.
    if (n != static_cast<ssize_t>(line.size())) {
        if (log && !writeFailed) log->Error("analytics: cannot append to " + filePath.string());
        writeFailed = true;
    } else {
        writeFailed = false;
    }
}

}  // namespace engine
