#pragma once
// NeedFoodCheckComponent: the feeding zone in front of a cell, a direct child
// of the cell's root; while the avatar stands in it, carried meals fly to the
// cell's hungry prisoners.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class PrisonComponent;

class NeedFoodCheckComponent : public engine::Component {
public:
    engine::Ref<PrisonComponent> prison;

    void Awake() override;
};
