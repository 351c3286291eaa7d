// Signal hub: listeners removed or added during dispatch, scoped connections.
#include <gtest/gtest.h>

#include <vector>

#include "engine/signals/signal_hub.h"

using namespace engine;

namespace {

// The hub looks signals up by type, so a separate struct gives this test a signal to itself.
struct Ping : Signal<int> {};

TEST(Signal, RemovalDuringDispatchSkipsNobodyAndRemovedIsNeverCalledAgain) {
    Signal<int> s;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and reads it only when
    // the signal fires, after it has been filled in below.
    Connection b;
    Connection a = s.Listen([&](int) {
        calls.push_back("a");
        b.Disconnect();  // a later listener
    });
    b = s.Listen([&](int) { calls.push_back("b"); });
    Connection c = s.Listen([&](int) {
        calls.push_back("c");
        c.Disconnect();  // itself
    });
    Connection d = s.Listen([&](int) { calls.push_back("d"); });
    s.Dispatch(1);
    // a drops b before its turn, and c logs, then drops itself; d must still be reached after both
    // removals.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "d"}));
    calls.clear();
    s.Dispatch(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "d"}));
}

TEST(Signal, ListenerAddedDuringDispatchWaitsForTheNextOne) {
    Signal<> s;
    int late = 0;
    Connection added;
    Connection first = s.Listen([&] {
        if (!added.Connected()) added = s.Listen([&] { ++late; });
    });
    s.Dispatch();
    EXPECT_EQ(late, 0);
    s.Dispatch();
    EXPECT_EQ(late, 1);
}

TEST(Signal, ScopedConnectionsAndTheHub) {
    int got = 0;
    {
        // The destructor of c disconnects at the closing brace, so the later Dispatch(5) reaches
        // nobody and got stays at 2.
        Connection c = Signals::Get<Ping>().Listen([&](int v) { got += v; });
        Signals::Get<Ping>().Dispatch(2);
    }
    Signals::Get<Ping>().Dispatch(5);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(&Signals::Get<Ping>(), &Signals::Get<Ping>());
    EXPECT_EQ(Signals::Get<Ping>().ListenerCount(), 0u);
    // A connection that outlives its signal is harmless.
    Connection orphan;
    {
        Signal<> temp;
        orphan = temp.Listen([] {});
    }
    orphan.Disconnect();
}

}  // namespace
