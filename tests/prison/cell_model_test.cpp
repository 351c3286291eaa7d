// The scene model of a cell: its furniture at creation, broken looks, the
// count label, and the door that opens for the avatar and prisoners and never
// closes on the avatar.
#include <gtest/gtest.h>

#include "prison_world.h"

namespace prison_test {
namespace {

TEST(PrisonCell, NewCellShowsOnlyItsFirstBed) {
    PrisonWorld w;
    Cell& c = w.AddCell(-17.5f);
    ASSERT_EQ(c.prison->prisonItems.size(), 4u);
    // AddCell switches both looks of each piece off and leaves the pieces themselves on. What is
    // seen here is therefore the work of Init, which shows the first bed with its normal model and
    // hides the other pieces.
    EXPECT_TRUE(c.items[0]->gameObject().activeSelf());
    EXPECT_TRUE(c.items[0]->itemData.upgradeModels[0].normalObject->activeSelf());
    for (size_t i = 1; i < c.items.size(); ++i) EXPECT_FALSE(c.items[i]->gameObject().activeSelf());
    EXPECT_EQ(c.items[2]->prison.Get(), c.prison);
    EXPECT_EQ(c.prison->door.Get(), c.door);
}

TEST(PrisonCell, BrokenLookOfTheInstalledModelOnly) {
    PrisonWorld w;
    Cell& c = w.AddCell(-17.5f);
    PrisonItemComponent* tv = c.items[3];
    engine::GameObject* otherNormal = w.world->CreateObject("Tv2Normal", &tv->gameObject());
    engine::GameObject* otherBroken = w.world->CreateObject("Tv2Broken", &tv->gameObject());
    otherBroken->SetActive(false);
    // A second model that is never installed, with its normal look on and its broken look off.
    // Both must stay like that through the change below.
    tv->itemData.upgradeModels.push_back({EPrisonUpgradeType::tv_2, otherNormal, otherBroken});
    engine::GameObject* icon = w.world->CreateObject("Icon", &tv->gameObject());
    tv->brokenImage = icon;
    // SetDestroyState acts on the installed model, so one has to be chosen first.
    tv->InstallModel(EPrisonUpgradeType::tv_1);

    tv->SetDestroyState(true);
    EXPECT_TRUE(tv->destroyed);
    EXPECT_FALSE(tv->itemData.upgradeModels[0].normalObject->activeSelf());
    EXPECT_TRUE(tv->itemData.upgradeModels[0].destroyObject->activeSelf());
    EXPECT_TRUE(otherNormal->activeSelf());
    EXPECT_FALSE(otherBroken->activeSelf());
    EXPECT_TRUE(icon->activeSelf());
    // Repairing is the same call with false, and it swaps the two looks of tv_1 back and hides the
    // icon.
    tv->SetDestroyState(false);
    EXPECT_TRUE(tv->itemData.upgradeModels[0].normalObject->activeSelf());
    EXPECT_FALSE(icon->activeSelf());
}

TEST(PrisonCell, CountLabelCountsPrisonersOnTheirWayAndHidesForSingleCells) {
    PrisonWorld w;
    Cell& c = w.AddCell(-17.5f, 2);
    Cell& single = w.AddCell(-2.5f, 1, true);
    w.Imprison(c);
    // An empty reference is enough, because the label counts the entries of the list: one
    // imprisoned and one empty give 2. The 2 passed below is the number of beds.
    c.prison->prisoners.emplace_back(nullptr);  // one still walking in counts as well
    c.prison->RefreshPrisonerCountText(2);
    EXPECT_EQ(c.prison->countText->text, "2/2");
    // It is the text's parent that is shown or hidden, not the text itself.
    EXPECT_TRUE(c.prison->countText->gameObject().parent()->activeSelf());
    w.Imprison(single);
    single.prison->RefreshPrisonerCountText(1);
    EXPECT_FALSE(single.prison->countText->gameObject().parent()->activeSelf());
}

// A prison with one cell whose door can be watched. The leaf sinks by 2 units to open, and on the
// way it counts as neither open nor closed.
struct DoorWorld : PrisonWorld {
    Cell* cell = nullptr;
    glm::vec3 closed{0.0f};
    DoorWorld() {
        cell = &AddCell(-17.5f);
        Frame();  // the door starts
        // Read after the first frame, and used as the height from which Open and Closed measure.
        closed = cell->leaf->transform.position();
    }
    bool Open() const { return cell->leaf->transform.position().y < closed.y - 1.99f; }
    bool Closed() const { return cell->leaf->transform.position().y > closed.y - 0.01f; }
};

TEST(Door, PrisonerWalkingThroughOpensItAfterATenth) {
    DoorWorld w;
    EXPECT_EQ(w.cell->door->openPosition, w.closed - glm::vec3(0, 2, 0));
    engine::GameObject* walker = w.world->CreateObject("Walker");
    walker->tag = "Prisoner";
    // He starts three units in front of the door, well outside its trigger box, which reaches 0.75
    // to each side. Standing inside from the start would skip the step from outside to inside.
    walker->transform.SetPosition(w.cell->door->transform().position() + glm::vec3(0, 0, -3));
    walker->AddComponent<engine::CapsuleCollider>()->radius = 0.3f;
    w.Frame();
    walker->transform.SetPosition(w.cell->door->transform().position());
    w.Frame();  // the physics step sees him inside
    // Still within the delay of a tenth, so the leaf has not moved. The next 0.26 cover the rest
    // of the delay and the whole way down.
    w.Run(0.08f);
    EXPECT_TRUE(w.Closed());
    w.Run(0.26f);
    EXPECT_TRUE(w.Open());

    // Out on the far side. Leaving the box closes the door again without any call from the test.
    walker->transform.SetPosition(w.cell->door->transform().position() + glm::vec3(0, 0, 3));
    w.Run(0.5f);
    EXPECT_TRUE(w.Closed());
}

TEST(Door, OtherCharactersDoNotMoveIt) {
    DoorWorld w;
    engine::GameObject* walker = w.world->CreateObject("Bandit");
    // The same approach as the prisoner's, but with a tag the door does not react to.
    walker->tag = "Bandit";
    walker->transform.SetPosition(w.cell->door->transform().position() + glm::vec3(0, 0, -3));
    walker->AddComponent<engine::CapsuleCollider>();
    w.Frame();
    walker->transform.SetPosition(w.cell->door->transform().position());
    w.Run(0.5f);
    EXPECT_TRUE(w.Closed());
}

TEST(Door, StaysOpenWhileTheAvatarStandsInTheDoorway) {
    DoorWorld w;
    w.avatarObject->transform.SetPosition(w.cell->door->transform().position());
    // Opened by a direct call, so the test does not depend on the avatar setting the door off.
    w.cell->door->OpenDoor(0.1f);
    w.Run(0.4f);
    ASSERT_TRUE(w.Open());
    // A prisoner reaching his cell asks for a close.
    w.cell->door->CloseDoor(0.1f);
    w.Run(0.5f);
    EXPECT_TRUE(w.Open());

    w.avatarObject->transform.SetPosition(w.cell->door->transform().position() + glm::vec3(0, 0, -4));
    // The door is asked again once the avatar is out of the doorway, and this time the request
    // goes through.
    w.cell->door->CloseDoor(0.1f);
    w.Run(0.5f);
    EXPECT_TRUE(w.Closed());
}

}  // namespace
}  // namespace prison_test
