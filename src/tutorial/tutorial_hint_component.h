#pragma once
// Hints that follow the record while they show.
//
// TutorialHintComponent: a tutorial step's hint with progress toward the
// step's count ("Serve prisoners 3/5"). `text` holds "{count}" where the
// number of prisoners served so far goes (dressed and sent to their cells;
// those called but still waiting for clothes do not count yet), capped at
// `goal`. Once the goal is reached, `doneText` (when set) says what the step
// still waits for.
//
// ZoneHintComponent: shows `hint` while the zone is for sale and the
// balance pays for it, so the player learns that it can be bought now. It
// waits for the tutorial to reach `fromState`: during the first lessons the
// banner would compete with the step's own hint (the opening balance already
// pays for the laundry).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class TextWidget;
}  // namespace engine
class PrisonerComponent;
class PrisonerSystem;
class UnlockZoneComponent;
struct PlayerData;

class TutorialHintComponent : public engine::Component {
public:
    std::string text;
    std::string doneText;
    int goal = 0;
    engine::Ref<engine::TextWidget> label;
    // Who is on the premises; handed over by the tutorial, whose steps show
    // the hint.
    const PrisonerSystem* prisoners = nullptr;

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    // Writes the label when the count changed.
    void Refresh();
    // `text` with the count put in.
    static std::string Format(const std::string& text, int count, int goal);
    // Prisoners served in all: those called, less those still waiting for
    // their clothes.
    static int ServedCount(const PlayerData& player,
                           const std::vector<engine::Ref<PrisonerComponent>>& present);

private:
    int shown = -1;
};

// OfferHintComponent: names a thing this prison has that the first did
// not. It shows `hint` while `subject` is shown (a sale marker's floor: the
// thing is on offer), until the record has taken in `untilServed` prisoners
// when that is above 0 (the news of a new prison), while the way on is not
// paid for when `whileUnpaid` (the first prison's pad, newly shown), and
// never during a raid.
class OfferHintComponent : public engine::Component {
public:
    engine::Ref<engine::GameObject> subject;
    engine::Ref<engine::GameObject> hint;
    int untilServed = 0;
    bool whileUnpaid = false;

    void Update() override;
};

class ZoneHintComponent : public engine::Component {
public:
    engine::Ref<UnlockZoneComponent> zone;
    engine::Ref<engine::GameObject> hint;
    int fromState = 0;  // an ETutorState

    void Update() override;
};
