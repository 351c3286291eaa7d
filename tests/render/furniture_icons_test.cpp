// The upgrade window's furniture pictures: every model picture the
// configuration names is drawn as its own furniture icon.
#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "render/ui_sprites.h"

namespace {

TEST(FurnitureIconTest, EveryConfiguredModelPictureHasItsOwnIcon) {
    std::ifstream in(CELLBLOCK_CONTENT_DIR "/config/game_config.json");
    ASSERT_TRUE(in);
    const nlohmann::json config = nlohmann::json::parse(in);
    std::set<render::Sprite> seen;
    for (const auto& entry : config.at("upgradeSprites")) {
        const std::string image = entry.at("image");
        const render::Sprite s = render::ResolveSprite(image);
        if (entry.at("type") == "single") continue;  // never offered in the window
        EXPECT_GE(static_cast<int>(s), static_cast<int>(render::Sprite::bed1)) << image;
        EXPECT_TRUE(seen.insert(s).second) << image << " shares its icon";
    }
    EXPECT_EQ(seen.size(), 15u);
    EXPECT_EQ(render::ResolveSprite("upgrade/tv_2"), render::Sprite::tv2);
    EXPECT_EQ(render::ResolveSprite("upgrade/sofa_1"), render::Sprite::rounded);
}

}  // namespace
