/*
 * Tests how the joystick moves and turns the avatar, how labels turn to the camera, and how the
 * camera follows its target. MoveWorld adds a joystick and PlayerMoveSystem to the avatar world;
 * the billboard and camera tests use the plain world and add their components themselves. Inputs
 * or transforms are changed first, then Frame or Run lets the components react, and the resulting
 * poses are compared. Each test, and each case that needs a fresh start, builds its own world.
 */
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/ui/joystick.h"
#include "player/avatar_world.h"
#include "player/camera_billboard.h"
#include "player/follow_camera.h"
#include "player/player_move_system.h"

using avatar_test::AvatarWorld;

namespace {

// An avatar that can be steered. The constructor runs Init and one frame, so a test begins with
// the body already in the physics world.
struct MoveWorld : AvatarWorld {
    engine::Joystick* stick = nullptr;
    PlayerMoveSystem* move = nullptr;
    MoveWorld() {
        CreateSystemsObject();
        stick = world->CreateObject("Joystick")->AddComponent<engine::Joystick>();
        // Has to be set before Init, since HandOver passes the joystick to the move system just
        // when this pointer is not null.
        joystick = stick;
        move = AddSystem<PlayerMoveSystem>();
        Init();
        Frame();  // the body takes its first pose
    }
    float Yaw() const { return avatarObject->transform.eulerAngles().y; }
};

// The shortest way between two headings, from 0 to 180. For 350 and 10 the difference is 340, more
// than half a turn, so the result is 360 - 340 = 20. Plain subtraction would fail near north,
// where yaw may read as 0 or as almost 360.
float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

TEST(PlayerMoveSystem, StartsFacingSouthAndTurnsTowardTheStick) {
    MoveWorld w;
    EXPECT_NEAR(AngleGap(w.Yaw(), 180.0f), 0.0f, 1e-3f);
    struct Case {
        glm::vec2 stick;
        float yaw;
    } cases[] = {{{0, 1}, 0.0f}, {{1, 0}, 90.0f}, {{-0.7071f, -0.7071f}, 225.0f}};
    // The cases run on in the same world, so each turn starts from the heading the last one ended
    // with. The first is a full half turn, from 180 to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        w.stick->SetInput(c.stick);
        float previous = AngleGap(w.Yaw(), c.yaw);
        for (int i = 0; i < 5; ++i) {
            w.Frame();
            const float gap = AngleGap(w.Yaw(), c.yaw);
            // The gap may shrink or stay but not grow, which rules out turning the long way round
            // or overshooting. The small slack covers frames in which it has already arrived.
            EXPECT_LT(gap, previous + 1e-3f);
            previous = gap;
        }
        w.Run(1.0f);
        EXPECT_LT(AngleGap(w.Yaw(), c.yaw), 0.5f);
    }
}

TEST(PlayerMoveSystem, WalksAtTheBoughtSpeedAndHalfInARaid) {
    for (bool raid : {false, true}) {
        SCOPED_TRACE(raid);
        MoveWorld w;
        // speedLevel is an index into this list, so level 1 means 6 units a second, and a raid
        // halves that to 3.
        w.config.speedUpgrades = {{4.0f, 0}, {6.0f, 100}};
        w.player.speedLevel = 1;
        w.raid.Set(raid);
        w.stick->SetInput({0, 1});
        w.Run(1.0f);  // turn to face +Z
        // Measured over the second second, because the avatar covers ground in other directions
        // while it turns.
        const glm::vec3 from = w.avatarObject->transform.position();
        w.Run(1.0f);
        const glm::vec3 to = w.avatarObject->transform.position();
        EXPECT_NEAR(to.z - from.z, raid ? 3.0f : 6.0f, 0.05f);
        EXPECT_NEAR(to.x, from.x, 0.01f);
        EXPECT_FLOAT_EQ(to.y, 0.0f);
    }
}

TEST(PlayerMoveSystem, WritesMoveOnlyWhenItChanges) {
    MoveWorld w;
    const uint32_t move = engine::AnimatorHash("Move");
    // Gives the time of the last write to Move, or -1 if the parameter was never written. An
    // unchanged time proves that no write took place, which the value alone could not show.
    auto changes = [&] {
        const auto* p = w.animator->FindBool(move);
        return p ? p->changedAt : -1.0;
    };
    w.Run(0.2f);
    EXPECT_EQ(w.animator->FindBool(move), nullptr) << "idle from the start: nothing written";
    w.stick->SetInput({0.5f, 0.5f});
    w.Frame();
    EXPECT_TRUE(w.animator->GetBool(move));
    const double firstWrite = changes();
    w.Run(0.5f);
    EXPECT_EQ(changes(), firstWrite) << "holding the stick writes nothing more";
    EXPECT_TRUE(w.move->isMoving);
    w.stick->DeactivateJoystick();
    w.Frame();
    EXPECT_FALSE(w.animator->GetBool(move));
    const glm::vec3 stopped = w.avatarObject->transform.position();
    w.Run(0.3f);
    // Exact equality on purpose: a released stick must leave no drift at all.
    EXPECT_EQ(w.avatarObject->transform.position(), stopped);
}

// With X and Z switched off, the label takes the camera's yaw of 30 and ignores its pitch of 50.
// The offset shifts the label by 0.5; just the distance is tested, not the direction.
TEST(CameraBillboard, YawOnlyKeepsTheCameraYaw) {
    AvatarWorld w;
    engine::GameObject* cam = w.world->CreateObject("Cam");
    cam->AddComponent<engine::Camera>();
    cam->transform.SetEulerAngles({50, 30, 0});
    engine::GameObject* label = w.world->CreateObject("Label");
    label->transform.SetPosition({1, 2, 3});
    auto* b = label->AddComponent<CameraBillboard>();
    b->BillboardX = false;
    b->BillboardZ = false;
    b->OffsetToCamera = 0.5f;
    w.Frame();
    const glm::vec3 e = label->transform.eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 30.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(label->transform.position() - glm::vec3(1, 2, 3)), 0.5f, 1e-4f);
}

// Whether the label is turned exactly as the camera is.
bool FacesCamera(const engine::GameObject& label, const engine::GameObject& cam) {
    // The turn that leads from the camera's rotation to the label's; it is the identity when both
    // match.
    const glm::quat d = label.transform.rotation() * glm::inverse(cam.transform.rotation());
    // For a unit quaternion w is the cosine of half the angle, and q and -q are the same rotation,
    // so the sign is dropped. The tolerance lets through about 1.6 degrees.
    return std::abs(std::abs(d.w) - 1.0f) < 1e-4f;
}

TEST(CameraBillboard, TurnsOnlyWhenTheCameraOrItsCarrierTurns) {
    AvatarWorld w;
    engine::GameObject* cam = w.world->CreateObject("Cam");
    cam->AddComponent<engine::Camera>();
    cam->transform.SetEulerAngles({50, 30, 0});
    engine::GameObject* carrier = w.world->CreateObject("Prisoner");
    engine::GameObject* label = w.world->CreateObject("Bar", carrier);
    label->transform.SetLocalPosition({0, 2, 0});
    label->AddComponent<CameraBillboard>();
    w.Frame();
    EXPECT_TRUE(FacesCamera(*label, *cam));
    // The version changes when the transform is written, so an equal number later means the
    // billboard left the label alone.
    const uint32_t settled = label->transform.version;
    // Walking along and the camera following: nothing to turn.
    for (int i = 0; i < 5; ++i) {
        carrier->transform.SetPosition({0.5f * i, 0, 0});
        cam->transform.SetPosition({0.5f * i, 10, -8});
        w.Frame();
    }
    EXPECT_EQ(label->transform.version, settled);
    // The label may be turned but not moved: its place above the carrier must stay as it was set.
    EXPECT_EQ(label->transform.localPosition(), glm::vec3(0, 2, 0));
    // The carrier turns, then the camera does: the label still faces it.
    carrier->transform.SetEulerAngles({0, 90, 0});
    w.Frame();
    EXPECT_TRUE(FacesCamera(*label, *cam));
    cam->transform.SetEulerAngles({40, -20, 0});
    w.Frame();
    EXPECT_TRUE(FacesCamera(*label, *cam));
    EXPECT_EQ(label->transform.localPosition(), glm::vec3(0, 2, 0));
}

// A label looks at its own carrier and the camera frame after frame; what
// turns further up either chain, or a chain made of other objects, must turn
// it too, though the carrier's and the camera's own turns stay the same.
TEST(CameraBillboard, TurnsWhenAnythingAboveTurns) {
    struct Case {
        const char* name;
        // Receives all the objects a case might change; the lambdas leave the ones they do not use
        // unnamed.
        std::function<void(engine::GameObject& hall, engine::GameObject& carrier, engine::GameObject& rig,
                           engine::GameObject& label, engine::GameObject& turned)>
            change;
    };
    const std::vector<Case> cases = {
        {"the hall the carrier stands in turns",
         [](engine::GameObject& hall, auto&, auto&, auto&, auto&) {
             hall.transform.SetEulerAngles({0, 70, 0});
         }},
        {"the rig the camera hangs from turns",
         [](auto&, auto&, engine::GameObject& rig, auto&, auto&) {
             rig.transform.SetEulerAngles({0, -45, 0});
         }},
        {"the carrier goes over to a turned hall, its own turn kept",
         [](auto&, engine::GameObject& carrier, auto&, auto&, engine::GameObject& turned) {
             // False keeps the local values, so the carrier's own yaw stays 20 while its world yaw
             // goes from 20 to 20 + 120 = 140.
             carrier.SetParent(&turned, false);
         }},
        {"the label goes over to a turned carrier",
         [](auto&, auto&, auto&, engine::GameObject& label, engine::GameObject& turned) {
             // Here the label gets a different parent, so watching the old carrier would no longer
             // be enough.
             label.SetParent(&turned, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AvatarWorld w;
        engine::GameObject* rig = w.world->CreateObject("Rig");
        engine::GameObject* cam = w.world->CreateObject("Cam", rig);
        cam->AddComponent<engine::Camera>();
        cam->transform.SetLocalEulerAngles({50, 30, 0});
        engine::GameObject* hall = w.world->CreateObject("Hall");
        engine::GameObject* carrier = w.world->CreateObject("Prisoner", hall);
        carrier->transform.SetLocalEulerAngles({0, 20, 0});
        engine::GameObject* turned = w.world->CreateObject("Turned");
        turned->transform.SetEulerAngles({0, 120, 0});
        engine::GameObject* label = w.world->CreateObject("Bar", carrier);
        label->transform.SetLocalPosition({0, 2, 0});
        label->AddComponent<CameraBillboard>();
        // Two frames let the billboard settle, so the change meets a label that has already been
        // turned and then left at rest.
        w.Frame();
        w.Frame();
        ASSERT_TRUE(FacesCamera(*label, *cam));
        c.change(*hall, *carrier, *rig, *label, *turned);
        w.Frame();
        EXPECT_TRUE(FacesCamera(*label, *cam));
    }
}

TEST(FollowCamera, FollowsTheDetachedTargetDeterministically) {
    AvatarWorld w;
    engine::GameObject* target = w.world->CreateObject("CameraTarget", w.avatarObject);
    w.avatar->cameraTarget = target;
    engine::GameObject* cam = w.world->CreateObject("Cam");
    auto* follow = cam->AddComponent<FollowCamera>();
    follow->offset = {0, 10, -8};
    // Without smoothing set, the camera stands at target plus offset after a single frame.
    w.Frame();
    EXPECT_EQ(cam->transform.position(), glm::vec3(0, 10, -8));
    // A showcase detaches the target and moves it; the camera goes along.
    target->SetParent(nullptr, true);
    target->transform.SetPosition({5, 0, 5});
    w.Frame();
    EXPECT_EQ(cam->transform.position(), glm::vec3(5, 10, -3));
    // From here the camera closes in gradually, so it is still on its way when the run ends.
    follow->smoothTime = 0.2f;
    target->transform.SetPosition({0, 0, 0});
    w.Run(0.2f);
    const glm::vec3 half = cam->transform.position();
    // One smoothing time leaves e^-1 of the distance: 5 * 0.368, about 1.84 units still to go in
    // x.
    EXPECT_NEAR(half.x, 5.0f * std::exp(-1.0f), 0.05f);
}

}  // namespace
