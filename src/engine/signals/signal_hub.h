#pragma once
// Signals: typed multicast delegates. Listening returns a connection that
// removes itself when destroyed. Dispatch tolerates listeners that are added
// (they are called from the next dispatch on) or removed (never called again,
// nobody else skipped) while it runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class SignalBase {
public:
    virtual ~SignalBase() = default;
    virtual void Disconnect(uint64_t id) = 0;
};

// Shared between a signal and its connections, so a connection that outlives
// its signal (or the reverse) is harmless.
struct SignalLife {
    SignalBase* signal;
};

class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<SignalLife> life, uint64_t id) : life(std::move(life)), id(id) {}
    Connection(Connection&& o) noexcept : life(std::move(o.life)), id(std::exchange(o.id, 0)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            life = std::move(o.life);
            id = std::exchange(o.id, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (id == 0) return;
        if (auto l = life.lock()) l->signal->Disconnect(id);
        id = 0;
        life.reset();
    }
    bool Connected() const { return id != 0 && !life.expired(); }
    // Keeps the listener for the life of the signal.
    void Release() {
        id = 0;
        life.reset();
    }

private:
    std::weak_ptr<SignalLife> life;
    uint64_t id = 0;
};

template <class... Args>
class Signal : public SignalBase {
public:
    using Listener = std::function<void(Args...)>;

    Signal() : life(std::make_shared<SignalLife>(SignalLife{this})) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() override { life->signal = nullptr; }

    [[nodiscard]] Connection Listen(Listener fn) {
        uint64_t id = ++nextId;
        listeners.push_back(std::make_unique<Entry>(Entry{id, std::move(fn)}));
        return Connection(life, id);
    }
    // Listener without a connection: lives as long as the signal. For the
    // owner of the signal only.
    void ListenForever(Listener fn) {
        listeners.push_back(std::make_unique<Entry>(Entry{++nextId, std::move(fn)}));
    }

    void Disconnect(uint64_t id) override {
        for (auto& l : listeners) {
            if (l->id == id) l->id = 0;
        }
        needsCompact = true;
        if (depth == 0) Compact();
    }
    void RemoveAll() {
        for (auto& l : listeners) l->id = 0;
        needsCompact = true;
        if (depth == 0) Compact();
    }

    void Dispatch(Args... args) {
        ++depth;
        // Listeners added during dispatch wait for the next one. Entries are
        // heap-stable and only erased when no dispatch runs, so a listener may
        // disconnect itself or others from inside its call.
        const size_t count = listeners.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = *listeners[i];
            if (e.id != 0) e.fn(args...);
        }
        if (--depth == 0 && needsCompact) Compact();
    }
    void operator()(Args... args) { Dispatch(args...); }

    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& l : listeners)
            if (l->id != 0) ++n;
        return n;
    }

private:
    struct Entry {
        uint64_t id;
        Listener fn;
    };
    void Compact() {
        std::erase_if(listeners, [](const std::unique_ptr<Entry>& e) { return e->id == 0; });
        needsCompact = false;
    }
    std::shared_ptr<SignalLife> life;
    std::vector<std::unique_ptr<Entry>> listeners;
    uint64_t nextId = 0;
    int depth = 0;
    bool needsCompact = false;
};

// The process-wide hub: one instance per signal class for the life of the
// process (it outlives scenes, so listeners must hold their connections).
struct Signals {
    template <class T>
    static T& Get() {
        static T instance;
        return instance;
    }
};

}  // namespace engine
