// The admission payment: the furniture bonus of the prisoner's own cell,
// broken pieces left out, banknotes of the template's value then the
// remainder, and the first payment's bonus with its camera showcase.
#include <gtest/gtest.h>

#include "intake/prisoner_queue_system.h"
#include "logistics/stock_system.h"
#include "../prison/prison_world.h"

namespace prison_test {
namespace {

// Two cells with one bed each and different television bonuses, so a payment worked out from the
// wrong cell's price list gives a different sum.
struct PayWorld : PrisonWorld {
    PrisonerQueueSystem* queueSystem = nullptr;
    PayWorld() {
        AddCell(-17.5f, 1);
        AddCell(-12.5f, 1);
        AddSystem<StockSystem>();
        queueSystem = AddSystem<PrisonerQueueSystem>();
        queueSystem->money = moneyTemplate->GetComponent<ItemComponent>();
        // The last number is what the television adds to a payment: 5 in cell 0 and 12 in cell 1.
        config.prisonUpgrades[0].prisonUpgrades = {{EPrisonUpgradeType::tv_1, 100.0f, 5.0f}};
        config.prisonUpgrades[1].prisonUpgrades = {{EPrisonUpgradeType::tv_1, 100.0f, 12.0f}};
        Init();
    }
    std::vector<float> Notes() const {
        std::vector<float> v;
        for (auto& r : moneyStock->items) v.push_back(r->moneyCount);
        return v;
    }
};

struct PayCase {
    const char* name;
    int cell;
    bool tvInstalled;
    bool tvBroken;
    bool first;
    std::vector<float> notes;
};

class PaymentTest : public ::testing::TestWithParam<PayCase> {};

TEST_P(PaymentTest, Banknotes) {
    const PayCase& c = GetParam();
    PayWorld w;
    w.player.firstCreateMoney = c.first;
    PrisonData& data = w.Data(c.cell);
    if (c.tvInstalled)
        data.prisonUpgrades.push_back(PrisonUpgrade(EPrisonInventory::tv, EPrisonUpgradeType::tv_1));
    // A broken piece stays in the list of installed ones and is entered here as well, so the
    // payment has to check both lists.
    if (c.tvBroken) data.brokenItems.push_back(PrisonUpgrade(EPrisonInventory::tv, EPrisonUpgradeType::tv_1));
    PrisonerComponent* p = w.Imprison(w.cells[static_cast<size_t>(c.cell)]);
    w.queueSystem->CreateMoney(p);

    // A payment is 50 plus the bonus, in notes of 10. In cell 1 that is 50 + 12 = 62: six tens and
    // a 2. Without a remainder no extra note is made, so 50 is exactly five tens.
    EXPECT_EQ(w.Notes(), c.notes);
    float sum = 0.0f;
    for (float n : c.notes) sum += n;
    EXPECT_FLOAT_EQ(w.player.moneyInStack, sum);
    // The first payment clears the flag, so the larger sum is paid once; in the other cases it was
    // false from the start.
    EXPECT_FALSE(w.player.firstCreateMoney);
}

std::vector<float> Tens(int n) {
    return std::vector<float>(static_cast<size_t>(n), 10.0f);
}
std::vector<float> Plus(std::vector<float> v, float last) {
    v.push_back(last);
    return v;
}

// The first payment comes to 200 instead of 50. The lambda turns the case names into test names,
// so they must be unique and contain letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    EdgeList, PaymentTest,
    ::testing::Values(PayCase{"NoFurniture", 0, false, false, false, Tens(5)},
                      PayCase{"BoughtTvAddsFive", 0, true, false, false, Plus(Tens(5), 5.0f)},
                      PayCase{"BrokenTvAddsNothing", 0, true, true, false, Tens(5)},
                      PayCase{"OwnCellPriceList", 1, true, false, false, Plus(Tens(6), 2.0f)},
                      PayCase{"FirstPayment", 0, false, false, true, Tens(20)}),
    [](const ::testing::TestParamInfo<PayCase>& info) { return std::string(info.param.name); });

TEST(Payment, FirstPaymentShowsTheMoneyStock) {
    PayWorld w;
    w.player.firstCreateMoney = true;
    PrisonerComponent* p = w.Imprison(w.cells[0]);
    w.queueSystem->CreateMoney(p);
    EXPECT_FALSE(w.joystick->IsActive());
    // Here the camera target remains a child of the avatar during the showcase, unlike when the
    // spawn point is shown.
    EXPECT_EQ(w.cameraTarget->parent(), w.avatarObject);
    w.Run(0.52f);
    // The target is moved to a fixed offset from the stock, not onto the stock itself, and gets
    // there in about half a second.
    const glm::vec3 view = w.moneyStock->transform().position() + glm::vec3(0, -6, 5);
    EXPECT_LT(glm::distance(w.cameraTarget->transform.position(), view), 0.01f);
    // 2.02 s after the payment the view is still held. The further 0.32 s cover the way back,
    // after which control returns.
    w.Run(1.5f);
    EXPECT_FALSE(w.joystick->IsActive());
    w.Run(0.32f);
    EXPECT_TRUE(w.joystick->IsActive());
    EXPECT_EQ(w.cameraTarget->parent(), w.avatarObject);
    // A local position of exactly zero puts the target back on the avatar, with no drift left over
    // from the move.
    EXPECT_EQ(w.cameraTarget->transform.localPosition(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace prison_test
