#pragma once
// The signal connections a system holds; they disconnect when it is
// destroyed. A copy (a template spawn) starts with none of its own.
#include <utility>
#include <vector>

#include "engine/signals/signal_hub.h"

namespace engine {

class ConnectionList {
public:
    ConnectionList() = default;
    ConnectionList(const ConnectionList&) {}
    ConnectionList& operator=(const ConnectionList&) { return *this; }

    void Add(Connection c) { list.push_back(std::move(c)); }
    void Clear() { list.clear(); }
    size_t size() const { return list.size(); }

private:
    std::vector<Connection> list;
};

}  // namespace engine
