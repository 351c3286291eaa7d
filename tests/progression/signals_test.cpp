// The signal catalogue, across the folders that own the signals: one instance
// per class, payloads as declared.
#include <gtest/gtest.h>

#include <type_traits>

#include "events/signals.h"
#include "intake/signals.h"
#include "logistics/signals.h"
#include "prison/signals.h"
#include "progression/signals.h"
#include "security/signals.h"
#include "ui/signals.h"
#include "workers/signals.h"

namespace {

// Identity is checked by address: two calls for one class must give the same object. Two different
// classes have unrelated pointer types, hence the casts to void* before they are compared.
TEST(SignalsTest, OneInstancePerClassDeliveringItsPayload) {
    EXPECT_EQ(&engine::Signals::Get<UpdateMoneySignal>(), &engine::Signals::Get<UpdateMoneySignal>());
    EXPECT_NE(static_cast<void*>(&engine::Signals::Get<TutorSignal>()),
              static_cast<void*>(&engine::Signals::Get<BuildNavMeshSignal>()));

    // A dispatch without listeners does nothing.
    engine::Signals::Get<RefreshRequirementsSignal>().Dispatch(2);

    // The listener writes to these locals by reference, so it must not be called once the test has
    // returned.
    float value = 0.0f;
    glm::vec3 at{0.0f};
    bool animate = false;
    engine::Connection c =
        engine::Signals::Get<UpdateMoneySignal>().Listen([&](float v, glm::vec3 p, bool a) {
            value = v;
            at = p;
            animate = a;
        });
    engine::Signals::Get<UpdateMoneySignal>().Dispatch(-25.0f, glm::vec3(1, 2, 3), true);
    EXPECT_FLOAT_EQ(value, -25.0f);
    EXPECT_EQ(at, glm::vec3(1, 2, 3));
    EXPECT_TRUE(animate);

    std::vector<int32_t> got;
    engine::Connection d = engine::Signals::Get<CreatePrisonerSignal>().Listen(
        [&](const std::vector<int32_t>& ids) { got = ids; });
    // The repeated 4 and the descending order must both arrive as sent; the ids are a list, not a
    // set.
    engine::Signals::Get<CreatePrisonerSignal>().Dispatch({4, 4, 1});
    EXPECT_EQ(got, (std::vector<int32_t>{4, 4, 1}));

    // These are checked by the compiler, so a signal whose declared payload changes stops the
    // build instead of failing a test.
    static_assert(std::is_base_of_v<engine::Signal<ItemComponent*>, AddToStackSignal>);
    static_assert(std::is_base_of_v<engine::Signal<PrisonComponent*>, PrisonerFreeSignal>);
    static_assert(std::is_base_of_v<engine::Signal<PrisonerComponent*>, PrisonerTakeItemSignal>);
    static_assert(std::is_base_of_v<engine::Signal<UpgradeButtonComponent*>, UpgradeButtonSignal>);
    static_assert(std::is_base_of_v<engine::Signal<float>, UpdateSecuritySignal>);
}

}  // namespace
