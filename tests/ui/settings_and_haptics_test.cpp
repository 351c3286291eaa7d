// Settings switches in the preferences store, and the haptic gate.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/scene_parts.h"
#include "engine/services/recording_services.h"
#include "engine/time/clock.h"
#include "engine/ui/widgets.h"
#include "ui/haptic_system.h"
#include "ui/settings_data.h"
#include "ui/settings_ui.h"

namespace {

using engine::HapticKind;

// Checks the sound and haptic switches from the preferences store up to the vibration they allow.
// SettingsData reads stored numbers as on or off and writes a flip back, SettingsUI puts the
// switches behind two buttons and changes their sprites, and HapticSystem turns an event type into
// a vibration if it is allowed. The stored value joins them: the last test flips it through
// SettingsData and expects HapticSystem::Play to stay silent.
TEST(SettingsDataTest, NothingStoredReadsOnAndAnythingButOneReadsOff) {
    engine::MemoryPreferences prefs;
    SettingsData fresh(prefs);
    EXPECT_TRUE(fresh.SoundState);
    EXPECT_TRUE(fresh.HapticState);
    EXPECT_FALSE(prefs.HasKey("game.sound.state"));  // reading stores nothing

    // Only 1 counts as on, so 2 and 0 both read as off, and switching sound from 2 stores 1.
    prefs.SetInt("game.sound.state", 2);
    prefs.SetInt("game.haptic.state", 0);
    SettingsData stored(prefs);
    EXPECT_FALSE(stored.SoundState);
    EXPECT_FALSE(stored.HapticState);
    stored.SwitchSound();
    EXPECT_TRUE(stored.SoundState);
    EXPECT_EQ(prefs.GetInt("game.sound.state"), 1);
    stored.SwitchHaptic();
    EXPECT_EQ(prefs.GetInt("game.haptic.state"), 1);
    stored.SwitchHaptic();
    EXPECT_EQ(prefs.GetInt("game.haptic.state"), 0);
}

TEST(SettingsUITest, ButtonsFlipStoreShowAndAnnounceTheSwitches) {
    engine::VirtualClock clock;
    engine::MemoryPreferences prefs;
    engine::World world(clock, engine::AddSceneParts);
    world.services.prefs = &prefs;
    // Haptic is stored as off and sound is not stored at all, so the first frame has to show one
    // switch off and the other on.
    prefs.SetInt("game.haptic.state", 0);

    engine::GameObject* soundObject = world.CreateObject("Sound");
    auto* soundButton = soundObject->AddComponent<engine::ButtonWidget>();
    auto* soundImage = soundObject->AddComponent<engine::ImageWidget>();
    engine::GameObject* hapticObject = world.CreateObject("Haptic");
    auto* hapticButton = hapticObject->AddComponent<engine::ButtonWidget>();
    auto* hapticImage = hapticObject->AddComponent<engine::ImageWidget>();
    auto* panel = world.CreateObject("Settings")->AddComponent<SettingsUI>();
    panel->_soundEnabledSprite = "sound_on";
    panel->_soundDisabledSprite = "sound_off";
    panel->_hapticEnabledSprite = "haptic_on";
    panel->_hapticDisabledSprite = "haptic_off";
    // The panel is given just the buttons, yet the sprites are checked on the ImageWidget that
    // shares each button's object, so button and image must stay together.
    panel->_soundButton = soundButton;
    panel->_hapticButton = hapticButton;
    std::vector<bool> soundChanges;
    engine::Connection c = panel->OnSoundStateChanged.Listen([&](bool on) { soundChanges.push_back(on); });
    world.Frame(0.02f);

    EXPECT_TRUE(panel->SoundState());
    EXPECT_FALSE(panel->HapticState());
    EXPECT_EQ(soundImage->sprite, "sound_on");
    EXPECT_EQ(hapticImage->sprite, "haptic_off");

    // Two quick presses: the stored value is back where it was, two events.
    ASSERT_TRUE(soundButton->Click());
    EXPECT_EQ(prefs.GetInt("game.sound.state"), 0);
    EXPECT_EQ(soundImage->sprite, "sound_off");
    soundButton->Click();
    EXPECT_EQ(prefs.GetInt("game.sound.state"), 1);
    // The listener was added before the first frame, so having just two entries also shows that
    // displaying the starting state announces nothing.
    EXPECT_EQ(soundChanges, (std::vector<bool>{false, true}));

    hapticButton->Click();
    EXPECT_TRUE(panel->HapticState());
    EXPECT_EQ(prefs.GetInt("game.haptic.state"), 1);
    EXPECT_EQ(hapticImage->sprite, "haptic_on");
}

TEST(HapticSystemTest, EachKindGivesItsVibrationWhenAllowed) {
    struct Case {
        EHapticType type;
        HapticKind kind;
    };
    const Case cases[] = {
        {EHapticType::addToStack, HapticKind::Soft},   {EHapticType::removeInStack, HapticKind::Soft},
        {EHapticType::upgrade, HapticKind::Medium},    {EHapticType::selectPrisoner, HapticKind::Medium},
        {EHapticType::addMoney, HapticKind::Soft},     {EHapticType::raid, HapticKind::Warning},
        {EHapticType::unlockZone, HapticKind::Medium}, {EHapticType::clean, HapticKind::Medium},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToString(c.type)));
        // A new recorder for each type, because the list is compared whole: empty with the gate
        // closed, then exactly one vibration.
        engine::RecordingHaptics haptics;
        HapticSystem::Haptic(haptics, false, c.type);
        EXPECT_TRUE(haptics.played.empty());
        HapticSystem::Haptic(haptics, true, c.type);
        EXPECT_EQ(haptics.played, (std::vector<HapticKind>{c.kind}));
    }
    engine::RecordingHaptics haptics;
    // A value outside the enum plays nothing even when vibration is allowed.
    HapticSystem::Haptic(haptics, true, static_cast<EHapticType>(42));
    EXPECT_TRUE(haptics.played.empty());
}

TEST(HapticSystemTest, TheVibrationSwitchGatesEveryVibration) {
    // The pause panel and the settings panel write the switch; the game reads
    // it before every vibration.
    engine::VirtualClock clock;
    engine::RecordingHaptics haptics;
    engine::MemoryPreferences prefs;
    engine::World world(clock, engine::AddSceneParts);
    world.services.haptics = &haptics;
    world.services.prefs = &prefs;
    struct Case {
        const char* what;
        int stored;  // -1: nothing stored
        bool gate;   // PlayerData.haptic
        size_t played;
    };
    // A vibration needs both the stored switch and the gate argument. Nothing stored counts as on,
    // so the first case plays 1, while a stored 0 or a closed gate plays 0.
    for (const Case c : {Case{"nothing stored", -1, true, 1}, Case{"switched on", 1, true, 1},
                         Case{"switched off", 0, true, 0}, Case{"record gate closed", 1, false, 0}}) {
        SCOPED_TRACE(c.what);
        haptics.played.clear();
        // The store is shared by the cases, so the previous value has to go first. For -1 the key
        // stays absent; storing -1 itself would read as off.
        prefs.DeleteKey(engine::settings::kHapticKey);
        if (c.stored >= 0) prefs.SetInt(engine::settings::kHapticKey, c.stored);
        HapticSystem::Play(world, c.gate, EHapticType::addMoney);
        EXPECT_EQ(haptics.played.size(), c.played);
    }
    // A switch flipped through the settings panel's data is what the gate reads.
    SettingsData data(prefs);
    // Setting it on first makes the flip end at off: SwitchHaptic stores 0, and Play is silent
    // although its gate argument is true.
    data.HapticState = true;
    data.SwitchHaptic();
    haptics.played.clear();
    HapticSystem::Play(world, true, EHapticType::raid);
    EXPECT_TRUE(haptics.played.empty());
}

}  // namespace
