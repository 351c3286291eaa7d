#pragma once
// The game's typed signals. Each is one process-wide instance reached through
// engine::Signals::Get<T>(); it outlives the scene, so every listener keeps
// its connection as a member and is removed with its system.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/signals/signal_hub.h"

class ItemComponent;
class PrisonComponent;
class PrisonerComponent;
class UpgradeButtonComponent;

// An item has been handed from a stock to the avatar.
class AddToStackSignal : public engine::Signal<ItemComponent*> {};
// The walkable area has changed.
class BuildNavMeshSignal : public engine::Signal<> {};
// Prisoners have been called: one cell save id per called prisoner, in the
// order the beds were assigned.
class CreatePrisonerSignal : public engine::Signal<const std::vector<int32_t>&> {};
// True when a jailbreak begins, false when the raid is over.
class JailbreakSignal : public engine::Signal<bool> {};
// A prisoner has been released from this cell.
class PrisonerFreeSignal : public engine::Signal<PrisonComponent*> {};
// A waiting prisoner has received prison clothes.
class PrisonerTakeItemSignal : public engine::Signal<PrisonerComponent*> {};
// A paged list shows this page.
class RefreshRequirementsSignal : public engine::Signal<int32_t> {};
// An item has been taken out of the avatar's stack.
class RemoveItemInStackSignal : public engine::Signal<> {};
// The goal of the current tutorial step has been reached.
class TutorSignal : public engine::Signal<> {};
// Change the balance by `value`; collected money flies from `spawnPoint`
// when `animate` is set.
class UpdateMoneySignal : public engine::Signal<float, glm::vec3, bool> {};
// Recompute and show the security level; the bar animates for `time` seconds.
class UpdateSecuritySignal : public engine::Signal<float> {};
// A player upgrade button was pressed.
class UpgradeButtonSignal : public engine::Signal<UpgradeButtonComponent*> {};
