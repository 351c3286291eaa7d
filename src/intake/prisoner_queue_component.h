#pragma once
// PrisonerQueueComponent: the arrival queue. Its start point is the front
// slot; the line runs back along -z one unit per prisoner. Admission money is
// paid into its money stock.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}
class StockComponent;

class PrisonerQueueComponent : public engine::Component {
public:
    engine::Ref<engine::GameObject> prisonerStartPoint;
    engine::Ref<StockComponent> moneyStock;
};
