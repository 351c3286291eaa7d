// The avatar's trigger listener: tags to zone events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_parts.h"
#include "engine/time/clock.h"
#include "events/player_trigger_listener_component.h"

namespace {

// Gives each test an avatar whose listener has its tags set and its events wired to a shared log.
// Tests call OnTriggerEnter and OnTriggerExit directly, without running frames, and then compare
// the log with the exact sequence they expect.
class TriggerListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        listener = world.CreateObject("Avatar")->AddComponent<PlayerTriggerListenerComponent>();
        listener->stockTag = "Stock";
        listener->trashTag = "Bin";
        listener->prisonerTag = "Prisoner";
        listener->clothTag = "Bin";  // the bin's tag is in two fields
        // Each of these is a separate event, so the order of subscription here does not decide the
        // order of the log; the listener's raising order does.
        Record(listener->OnClothEnterEvent, "ClothEnter");
        Record(listener->OnStockEnterEvent, "StockEnter");
        Record(listener->OnTrashEnterEvent, "TrashEnter");
        Record(listener->OnPrisonerEnterEvent, "PrisonerEnter");
        RecordExit(listener->OnStockExitEvent, "StockExit");
        RecordExit(listener->OnTrashExitEvent, "TrashExit");
    }

    // Creates a trigger box on its own object; the object's name shows up in the enter log and its
    // tag is what the listener matches.
    engine::Collider& Volume(const std::string& name, const std::string& tag) {
        engine::GameObject* o = world.CreateObject(name);
        o->tag = tag;
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        return *box;
    }

    void Record(PlayerTriggerListenerComponent::EnterEvent& e, const std::string& name) {
        // The name is captured by value because the reference parameter ends with this call, while
        // the handler runs later.
        connections.push_back(e.Listen(
            [this, name](engine::Transform& t) { events.push_back(name + ":" + t.gameObject().name); }));
    }
    void RecordExit(PlayerTriggerListenerComponent::ExitEvent& e, const std::string& name) {
        // Exit handlers receive no transform, so only the label is logged and two volumes with the
        // same tag cannot be told apart.
        connections.push_back(e.Listen([this, name] { events.push_back(name); }));
    }

    engine::VirtualClock clock;
    engine::World world{clock, engine::AddSceneParts};
    PlayerTriggerListenerComponent* listener = nullptr;
    std::vector<std::string> events;
    // Collects the connections made in SetUp so that they last as long as the fixture.
    std::vector<engine::Connection> connections;
};

TEST_F(TriggerListenerTest, EachMatchingTagFieldRaisesItsEventInTableOrder) {
    engine::Collider& bin = Volume("Bin1", "Bin");
    listener->OnTriggerEnter(bin);
    // The tag Bin is in both clothTag and trashTag, so one volume raises two events, cloth first.
    EXPECT_EQ(events, (std::vector<std::string>{"ClothEnter:Bin1", "TrashEnter:Bin1"}));
    events.clear();
    // Exits carry no argument; the cloth row has no exit event.
    listener->OnTriggerExit(bin);
    EXPECT_EQ(events, (std::vector<std::string>{"TrashExit"}));
}

TEST_F(TriggerListenerTest, StocksPrisonersAndUnknownTags) {
    engine::Collider& a = Volume("StockA", "Stock");
    engine::Collider& b = Volume("StockB", "Stock");
    engine::Collider& prisoner = Volume("Joe", "Prisoner");
    engine::Collider& wall = Volume("Wall", "Untagged");
    listener->OnTriggerEnter(a);
    listener->OnTriggerEnter(b);
    listener->OnTriggerEnter(prisoner);
    listener->OnTriggerEnter(wall);
    listener->OnTriggerExit(prisoner);  // walking away from a prisoner raises nothing
    listener->OnTriggerExit(wall);
    listener->OnTriggerExit(a);
    listener->OnTriggerExit(b);
    // Seven of the eight calls concern known tags, yet the log has five entries short of the
    // silent ones: "Untagged" matches no field, and the prisoner has an enter event only.
    EXPECT_EQ(events, (std::vector<std::string>{"StockEnter:StockA", "StockEnter:StockB", "PrisonerEnter:Joe",
                                                "StockExit", "StockExit"}));
}

TEST_F(TriggerListenerTest, AnEmptyTagFieldMatchesNothingAndCopiesKeepTagsButNotHandlers) {
    engine::Collider& blank = Volume("Blank", "");
    listener->OnTriggerEnter(blank);
    listener->OnTriggerExit(blank);
    EXPECT_TRUE(events.empty());

    // The copy is made straight from the configured listener, which has a handler on each recorded
    // event. The tag comes along, but the copied event starts with no listeners.
    PlayerTriggerListenerComponent copy(*listener);
    EXPECT_EQ(copy.trashTag, "Bin");
    EXPECT_EQ(copy.OnTrashEnterEvent.ListenerCount(), 0u);
}

}  // namespace
