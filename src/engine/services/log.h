#pragma once
// Log stream: messages with a type, delivered to subscribers (the development
// log panel, stderr in the simulator).
#include <string>
#include <string_view>

#include "engine/signals/signal_hub.h"

namespace engine {

enum class LogType { Log, Warning, Error, Assert, Exception };

class LogStream {
public:
    void Write(std::string_view message, LogType type = LogType::Log) { messages.Dispatch(message, type); }
    void Info(std::string_view m) { Write(m, LogType::Log); }
    void Warn(std::string_view m) { Write(m, LogType::Warning); }
    void Error(std::string_view m) { Write(m, LogType::Error); }
    [[nodiscard]] Connection Subscribe(std::function<void(std::string_view, LogType)> fn) {
        return messages.Listen(std::move(fn));
    }

private:
    Signal<std::string_view, LogType> messages;
};

}  // namespace engine
