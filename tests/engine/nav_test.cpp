// Navigation: meshes built from floors and obstacles, agents walking around
// walls, switched off and on, surviving rebuilds, stopping short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_parts.h"

namespace engine {
namespace {

float Dist2D(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The place of the i-th of a crowd standing in ranks of `perRank` along x,
// from `first`, `along` apart in a rank and `between` from rank to rank.
glm::vec3 InRanks(int i, int perRank, glm::vec2 first, float along, float between) {
    const int rank = i / perRank, place = i % perRank;
    return {first.x + static_cast<float>(place) * along, 0.0f, first.y + static_cast<float>(rank) * between};
}

float YawDegrees(const Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

float AngleBetween(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

enum class WallKind { Obstacle, Collider };

class NavTest : public ::testing::Test {
protected:
    VirtualClock clock;
    World world{clock, AddSceneParts};
    NavMeshSurface* surface = nullptr;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 30.0f);
    }

    // A surface with one floor of `size` centred on the origin, not built
    // yet; returns the surface's object, for walls.
    GameObject* Floor(glm::vec3 size) {
        GameObject* root = world.CreateObject("nav");
        surface = root->AddComponent<NavMeshSurface>();
        world.CreateObject("floor", root)->AddComponent<NavMeshFloor>()->size = size;
        return root;
    }

    // A 20 x 20 floor with a wall along z from -10 to 4 at x = 0: the way
    // from the left half to the right half goes round the wall's end.
    void Prison(WallKind kind = WallKind::Obstacle) {
        AddWall(Floor({20, 0, 20}), kind, {0, 1, -3}, {1, 2, 14});
        ASSERT_TRUE(surface->BuildNavMesh());
    }

    void AddWall(GameObject* root, WallKind kind, glm::vec3 at, glm::vec3 size) {
        GameObject* wall = world.CreateObject("wall", root);
        wall->transform.SetPosition(at);
        if (kind == WallKind::Obstacle) {
            wall->AddComponent<NavMeshObstacle>()->size = size;
        } else {
            wall->AddComponent<BoxCollider>()->size = size;
        }
    }

    NavMeshAgent* Agent(glm::vec3 at) {
        GameObject* o = world.CreateObject("walker");
        o->transform.SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }

    // Runs until the agent stops or time is up; returns the largest z seen.
    float Walk(NavMeshAgent* agent, int maxFrames) {
        float maxZ = -1e9f;
        for (int i = 0; i < maxFrames && agent->hasPath(); ++i) {
            Frames(1);
            maxZ = std::max(maxZ, agent->transform().position().z);
        }
        return maxZ;
    }
};

TEST_F(NavTest, AgentGoesRoundTheWallToItsDestination) {
    for (WallKind kind : {WallKind::Obstacle, WallKind::Collider}) {
        SCOPED_TRACE(kind == WallKind::Obstacle ? "obstacle" : "collider");
        world.ClearScene();
        Prison(kind);
        NavMeshAgent* agent = Agent({-5, 0, -5});
        ASSERT_TRUE(agent->isOnNavMesh());
        const glm::vec3 target(5, 0, -5);
        ASSERT_TRUE(agent->SetDestination(target));
        const float maxZ = Walk(agent, 600);
        EXPECT_FALSE(agent->hasPath());
        EXPECT_LT(Dist2D(agent->transform().position(), target), 0.1f);
        EXPECT_GT(maxZ, 4.0f);  // went round the end, not through
        EXPECT_FLOAT_EQ(agent->transform().position().y, 0.0f);
        // It turned towards its motion: facing roughly +x/-z at the end.
        EXPECT_GT(agent->transform().forward().x, 0.0f);
    }
}

TEST_F(NavTest, FindPathGoesRoundTheWall) {
    Prison();
    std::vector<glm::vec3> path;
    ASSERT_TRUE(engine::Navigation(world).FindPath({-5, 0, -5}, {5, 0, -5}, path));
    ASSERT_GE(path.size(), 3u);
    EXPECT_LT(Dist2D(path.front(), {-5, 0, -5}), 0.05f);
    EXPECT_LT(Dist2D(path.back(), {5, 0, -5}), 0.05f);
    const bool rounds = std::any_of(path.begin(), path.end(), [](glm::vec3 p) { return p.z > 4.0f; });
    EXPECT_TRUE(rounds);
    // Off the mesh entirely: nothing.
    EXPECT_FALSE(engine::Navigation(world).FindPath({-50, 0, -50}, {5, 0, -5}, path));
    EXPECT_TRUE(path.empty());
}

TEST_F(NavTest, DisablingKeepsThePositionAndEnablingStartsWhereTheTransformIs) {
    Prison();
    NavMeshAgent* agent = Agent({-5, 0, -5});
    agent->SetDestination({-5, 0, 5});
    Frames(20);
    const glm::vec3 mid = agent->transform().position();
    ASSERT_GT(mid.z, -4.5f);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->SetDestination({-5, 0, 5}));
    Frames(10);
    EXPECT_EQ(agent->transform().position(), mid);
    // Moved while off (a tween, say), then back on: it stays put.
    agent->transform().SetPosition({-7, 0, 0});
    agent->SetEnabled(true);
    Frames(5);
    EXPECT_LT(Dist2D(agent->transform().position(), {-7, 0, 0}), 1e-3f);
    ASSERT_TRUE(agent->SetDestination({-7, 0, 3}));
    Walk(agent, 300);
    EXPECT_LT(Dist2D(agent->transform().position(), {-7, 0, 3}), 0.1f);
}

TEST_F(NavTest, RebuildKeepsAgentsWalkingToTheirDestinations) {
    Prison();
    NavMeshAgent* agent = Agent({-5, 0, -5});
    NavMeshAgent* waiting = Agent({-8, 0, 8});
    const glm::vec3 target(5, 0, -5);
    agent->SetDestination(target);
    Frames(15);
    // A new cell wall appears and the mesh is rebuilt mid-walk.
    AddWall(&surface->gameObject(), WallKind::Obstacle, {5, 1, -3}, {6, 2, 1});
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(engine::Navigation(world).ActiveAgentCount(), 2u);
    Walk(agent, 600);
    EXPECT_LT(Dist2D(agent->transform().position(), target), 0.1f);
    EXPECT_LT(Dist2D(waiting->transform().position(), {-8, 0, 8}), 1e-3f);
}

TEST_F(NavTest, BackgroundRebuildSwapsInAtTheNextUpdateAndAgentsWalkOn) {
    Prison();
    NavWorld& nav = engine::Navigation(world);
    NavMeshAgent* agent = Agent({-5, 0, -5});
    const glm::vec3 target(5, 0, -5);
    agent->SetDestination(target);
    Frames(15);
    // A cell wall appears mid-walk, then, while that build runs, an annex
    // beyond the floor's far edge.
    GameObject* root = &surface->gameObject();
    AddWall(root, WallKind::Obstacle, {5, 1, -3}, {6, 2, 1});
    nav.RebuildInBackground();
    EXPECT_TRUE(nav.BuildPending());
    GameObject* annex = world.CreateObject("annex", root);
    annex->transform.SetPosition({0, 0, 15});
    annex->AddComponent<NavMeshFloor>()->size = {20, 0, 10};
    nav.RebuildInBackground();
    glm::vec3 found;
    EXPECT_FALSE(nav.SamplePosition({0, 0, 17}, 0.5f, found)) << "the old mesh serves until the swap";
    EXPECT_TRUE(agent->hasPath());

    Frames(1);
    EXPECT_FALSE(nav.BuildPending());
    EXPECT_TRUE(nav.SamplePosition({0, 0, 17}, 0.5f, found)) << "built from the geometry of the last request";
    std::vector<glm::vec3> path;
    ASSERT_TRUE(nav.FindPath(agent->transform().position(), target, path));
    EXPECT_GT(path.size(), 2u) << "the new wall is in the way";
    EXPECT_TRUE(agent->hasPath());
    Walk(agent, 600);
    EXPECT_LT(Dist2D(agent->transform().position(), target), 0.1f);
}

TEST_F(NavTest, AgentHaltsAtItsStoppingDistance) {
    struct Case {
        float stoppingDistance;
        float minLeft, maxLeft;
    };
    for (const Case c : {Case{0.0f, 0.0f, 0.1f}, Case{2.0f, 1.7f, 2.0f}}) {
        SCOPED_TRACE(c.stoppingDistance);
        world.ClearScene();
        Prison();
        NavMeshAgent* agent = Agent({-5, 0, -8});
        agent->stoppingDistance = c.stoppingDistance;
        const glm::vec3 target(-5, 0, 6);
        agent->SetDestination(target);
        Walk(agent, 600);
        ASSERT_FALSE(agent->hasPath());
        Frames(30);  // and stays there
        const float left = Dist2D(agent->transform().position(), target);
        EXPECT_GE(left, c.minLeft);
        EXPECT_LE(left, c.maxLeft);
        EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    }
}

TEST_F(NavTest, ValuesChangedAtRunTimeReachTheCrowd) {
    Prison();
    NavMeshAgent* agent = Agent({-5, 0, -8});
    agent->SetDestination({-5, 0, 8});
    Frames(30);
    agent->speed = 0.0f;  // an eating pause
    Frames(30);
    const glm::vec3 held = agent->transform().position();
    Frames(30);
    EXPECT_LT(Dist2D(agent->transform().position(), held), 1e-3f);
    EXPECT_TRUE(agent->hasPath());
    agent->speed = 3.5f;
    Walk(agent, 600);
    EXPECT_LT(Dist2D(agent->transform().position(), {-5, 0, 8}), 0.1f);
}

TEST_F(NavTest, MoreAgentsThanTheFirstCrowdHoldsAllWalk) {
    Prison();
    std::vector<NavMeshAgent*> many;
    for (int i = 0; i < 150; ++i) {
        many.push_back(Agent(InRanks(i, 10, {-9.0f, -9.0f}, 0.8f, 1.2f)));
        many.back()->radius = 0.3f;
    }
    EXPECT_EQ(engine::Navigation(world).ActiveAgentCount(), 150u);
    for (NavMeshAgent* a : many) EXPECT_TRUE(a->isOnNavMesh());
}

// A crowd steps at its own fixed rate; at a faster frame rate a walker is
// carried on along its way in between, so that it still moves every frame,
// never past its goal, and a big crowd's walker arrives about when a small
// one's does.
TEST_F(NavTest, ABigCrowdAtAFastFrameRateStillMovesEveryFrameAndArrivesOnTime) {
    struct Case {
        const char* name;
        int crowd;  // standing agents besides the walker
    };
    float arrival[2] = {0, 0};
    int k = 0;
    for (const Case c : {Case{"small crowd", 0}, Case{"big crowd", 80}}) {
        SCOPED_TRACE(c.name);
        world.ClearScene();
        Prison();
        // The others stand apart, beyond the wall.
        for (int i = 0; i < c.crowd; ++i) Agent(InRanks(i, 8, {1.5f, -9.0f}, 1.1f, 1.8f));
        NavMeshAgent* agent = Agent({-5, 0, -8});
        const glm::vec3 target(-5, 0, 2);
        ASSERT_TRUE(agent->SetDestination(target));
        world.Frame(1.0f / 60.0f);
        float maxStep = 0.0f, minStep = 1e9f, t = 0.0f;
        glm::vec3 last = agent->transform().position();
        for (int i = 0; i < 600 && agent->hasPath(); ++i) {
            world.Frame(1.0f / 60.0f);
            t += 1.0f / 60.0f;
            const glm::vec3 now = agent->transform().position();
            // Never past the goal on the way.
            EXPECT_LE(now.z, target.z + 0.01f);
            if (agent->hasPath() && Dist2D(now, target) > 1.0f && Dist2D(now, {-5, 0, -8}) > 1.0f) {
                maxStep = std::max(maxStep, Dist2D(now, last));
                minStep = std::min(minStep, Dist2D(now, last));
            }
            last = now;
        }
        EXPECT_FALSE(agent->hasPath());
        EXPECT_LT(Dist2D(agent->transform().position(), target), 0.1f);
        // At full speed a walker covers 3.5 / 60 m a frame, in every frame.
        EXPECT_GT(minStep, 0.04f);
        EXPECT_LT(maxStep, 0.08f);
        arrival[k++] = t;
    }
    // A big crowd tries fewer ways round its walls and neighbours, which
    // costs a lone walker a little less of its pace than the full search.
    EXPECT_NEAR(arrival[1], arrival[0], 0.15f * arrival[0]);
}

// The walk is the same in game time at any frame rate: the same way round
// the wall, the same place at the same moment, the same arrival; and the
// walker turns smoothly, never faster than its angular speed.
TEST_F(NavTest, AWalkIsTheSameAtAnyFrameRate) {
    struct Sample {
        glm::vec3 at;
        bool walking;
    };
    const glm::vec3 from(-5, 0, -5), to(5, 0, -5);
    constexpr float kSampleEvery = 0.5f;
    std::vector<std::vector<Sample>> runs;
    for (const int fps : {120, 60, 30, 24}) {
        SCOPED_TRACE(fps);
        world.ClearScene();
        Prison();
        NavMeshAgent* agent = Agent(from);
        agent->angularSpeed = 360.0f;
        ASSERT_TRUE(agent->SetDestination(to));
        const float dt = 1.0f / static_cast<float>(fps);
        const int perSample = static_cast<int>(std::lround(kSampleEvery / dt));
        std::vector<Sample> samples;
        float yaw = YawDegrees(agent->transform()), turnedMost = 0.0f;
        for (int f = 1; f <= fps * 12; ++f) {
            world.Frame(dt);
            const float now = YawDegrees(agent->transform());
            turnedMost = std::max(turnedMost, AngleBetween(now, yaw));
            yaw = now;
            if (f % perSample == 0) samples.push_back({agent->transform().position(), agent->hasPath()});
        }
        EXPECT_LE(turnedMost, agent->angularSpeed * dt + 0.01f);
        EXPECT_FALSE(agent->hasPath());
        EXPECT_LT(Dist2D(agent->transform().position(), to), 0.1f);
        runs.push_back(samples);
    }
    for (size_t k = 1; k < runs.size(); ++k) {
        ASSERT_EQ(runs[k].size(), runs[0].size());
        for (size_t i = 0; i < runs[0].size(); ++i) {
            SCOPED_TRACE(testing::Message() << "run " << k << " at " << (i + 1) * kSampleEvery << " s");
            // Within what a walker covers in a frame of the slowest rate.
            EXPECT_LT(Dist2D(runs[k][i].at, runs[0][i].at), 0.15f);
            EXPECT_EQ(runs[k][i].walking, runs[0][i].walking);
        }
    }
}

// Two walkers meet head on in a corridor and a third crosses their way:
// at every frame rate they pass each other without walking into each other
// and each reaches its own end.
TEST_F(NavTest, WalkersMeetingHeadOnPassEachOtherAtAnyFrameRate) {
    for (const int fps : {120, 60, 30}) {
        SCOPED_TRACE(fps);
        world.ClearScene();
        Floor({20, 0, 3});
        ASSERT_TRUE(surface->BuildNavMesh());
        struct Way {
            glm::vec3 from, to;
        };
        const Way ways[] = {
            {{-8, 0, 0}, {8, 0, 0}}, {{8, 0, 0.1f}, {-8, 0, 0.1f}}, {{-1, 0, -0.9f}, {1, 0, 0.9f}}};
        std::vector<NavMeshAgent*> walkers;
        for (const Way& w : ways) {
            walkers.push_back(Agent(w.from));
            walkers.back()->radius = 0.35f;
            walkers.back()->acceleration = 20.0f;
            ASSERT_TRUE(walkers.back()->SetDestination(w.to));
        }
        float closest = 1e9f;
        const float dt = 1.0f / static_cast<float>(fps);
        for (int f = 0; f < fps * 15; ++f) {
            world.Frame(dt);
            for (size_t i = 0; i < walkers.size(); ++i)
                for (size_t j = i + 1; j < walkers.size(); ++j)
                    closest = std::min(closest, Dist2D(walkers[i]->transform().position(),
                                                       walkers[j]->transform().position()));
        }
        // Two radii apart is touching; a little less is a brush of shoulders.
        EXPECT_GT(closest, 0.55f);
        for (size_t i = 0; i < walkers.size(); ++i) {
            EXPECT_FALSE(walkers[i]->hasPath()) << "walker " << i;
            EXPECT_LT(Dist2D(walkers[i]->transform().position(), ways[i].to), 0.1f) << "walker " << i;
        }
    }
}

// A goal by a wall, nearer to it than the walker's radius: the walker gets
// there, alone or with others standing about, rather than halting a little
// short of it and walking on the spot for ever.
TEST_F(NavTest, AWalkerReachesAGoalRightByAWall) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> standing;
    };
    for (const Case& c : {Case{"alone", {}}, Case{"others about", {{0, 0, -0.2f}, {3, 0, 0.6f}}}}) {
        SCOPED_TRACE(c.name);
        world.ClearScene();
        Floor({20, 0, 3});  // the mesh ends 1.1 m either side of z = 0
        ASSERT_TRUE(surface->BuildNavMesh());
        for (const glm::vec3& at : c.standing) Agent(at);
        NavMeshAgent* agent = Agent({-5, 0, -0.5f});
        agent->radius = 0.35f;
        agent->acceleration = 20.0f;
        const glm::vec3 goal(2, 0, 0.95f);
        ASSERT_TRUE(agent->SetDestination(goal));
        Walk(agent, 60 * 10);
        EXPECT_FALSE(agent->hasPath());
        EXPECT_LT(Dist2D(agent->transform().position(), goal), 0.1f);
    }
}

// Two groups crossing a room move smoothly on screen at any frame rate:
// from one frame to the next no walker moves further than its speed allows
// nor changes its motion by more than its acceleration allows over a tenth
// of a second, though the crowd works out their steering less often than
// frames are drawn.
TEST_F(NavTest, WalkersMoveSmoothlyOnScreenAtAnyFrameRate) {
    for (const int fps : {60, 144}) {
        SCOPED_TRACE(fps);
        world.ClearScene();
        Floor({24, 0, 14});
        ASSERT_TRUE(surface->BuildNavMesh());
        std::vector<NavMeshAgent*> walkers;
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? -1.0f : 1.0f;
            for (int i = 0; i < 20; ++i) {
                const int column = i / 10, place = i % 10;
                const float x = sign * (9.5f - static_cast<float>(column)),
                            z = -4.5f + static_cast<float>(place);
                walkers.push_back(Agent({x, 0, z}));
                walkers.back()->radius = 0.35f;
                walkers.back()->acceleration = 20.0f;
                ASSERT_TRUE(walkers.back()->SetDestination({-x, 0, z}));
            }
        }
        const float dt = 1.0f / static_cast<float>(fps);
        std::vector<glm::vec3> last(walkers.size()), motion(walkers.size());
        float fastest = 0.0f, sharpest = 0.0f;
        for (int f = 0; f < fps * 12; ++f) {
            world.Frame(dt);
            for (size_t i = 0; i < walkers.size(); ++i) {
                const glm::vec3 now = walkers[i]->transform().position();
                if (f >= 1) fastest = std::max(fastest, glm::length(now - last[i]));
                if (f >= 2) sharpest = std::max(sharpest, glm::length(now - last[i] - motion[i]));
                motion[i] = now - last[i];
                last[i] = now;
            }
        }
        EXPECT_LE(fastest, 3.5f * dt * 1.05f);
        EXPECT_LE(sharpest, 20.0f * 0.1f * dt);
        EXPECT_GT(fastest, 3.5f * dt * 0.9f);  // they did walk
    }
}

// A helper following someone who stands still is sent to the same place
// every frame: he walks there as he would if he had been sent once.
TEST_F(NavTest, SendingAWalkerWhereHeAlreadyGoesKeepsHisWay) {
    float arrival[2] = {0, 0};
    for (const bool everyFrame : {false, true}) {
        SCOPED_TRACE(everyFrame ? "sent every frame" : "sent once");
        world.ClearScene();
        Prison();
        NavMeshAgent* agent = Agent({-5, 0, -5});
        const glm::vec3 target(5, 0, -5);
        ASSERT_TRUE(agent->SetDestination(target));
        float t = 0.0f;
        for (int f = 0; f < 60 * 20 && agent->hasPath(); ++f) {
            if (everyFrame) {
                ASSERT_TRUE(agent->SetDestination(target));
            }
            world.Frame(1.0f / 60.0f);
            t += 1.0f / 60.0f;
        }
        EXPECT_FALSE(agent->hasPath());
        EXPECT_LT(Dist2D(agent->transform().position(), target), 0.1f);
        arrival[everyFrame ? 1 : 0] = t;
        // Sent there again once arrived: it is there already, and says so
        // within a few crowd steps.
        ASSERT_TRUE(agent->SetDestination(target));
        Frames(10);
        EXPECT_FALSE(agent->hasPath());
        EXPECT_LT(Dist2D(agent->transform().position(), target), 0.1f);
    }
    EXPECT_NEAR(arrival[1], arrival[0], 0.05f);
}

TEST_F(NavTest, AgentsBeforeTheFirstBuildJoinItWithTheirDestinations) {
    Floor({20, 0, 20});
    surface->buildOnStart = false;  // the build below is the first
    NavMeshAgent* agent = Agent({-5, 0, -5});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({5, 0, 5}));
    Frames(5);
    EXPECT_EQ(agent->transform().position(), glm::vec3(-5, 0, -5));
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(agent->isOnNavMesh());
    Walk(agent, 600);
    EXPECT_LT(Dist2D(agent->transform().position(), {5, 0, 5}), 0.1f);
}

// A walker turns towards its motion at its angular speed, never faster, the
// short way round, and then faces the way it walks.
TEST_F(NavTest, AWalkerTurnsAtItsAngularSpeedUntilItFacesItsWay) {
    struct Case {
        const char* name;
        float angularSpeed;
        float startYaw;  // degrees; the walk goes along +x (yaw 90)
    };
    for (const Case c :
         {Case{"a quarter turn, quickly", 540.0f, 0.0f}, Case{"a quarter turn the other way", 540.0f, 180.0f},
          Case{"nearly a half turn, slowly", 120.0f, -80.0f}, Case{"a slight turn", 120.0f, 80.0f}}) {
        SCOPED_TRACE(c.name);
        world.ClearScene();
        Floor({40, 0, 10});
        ASSERT_TRUE(surface->BuildNavMesh());
        NavMeshAgent* agent = Agent({-15, 0, 0});
        agent->angularSpeed = c.angularSpeed;
        agent->transform().SetRotation(glm::angleAxis(glm::radians(c.startYaw), glm::vec3(0, 1, 0)));
        ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
        const float dt = 1.0f / 60.0f, maxStep = c.angularSpeed * dt;
        float yaw = YawDegrees(agent->transform()), largest = 0.0f;
        for (int i = 0; i < 120; ++i) {
            world.Frame(dt);
            const float now = YawDegrees(agent->transform());
            const float step = AngleBetween(now, yaw);
            EXPECT_LE(step, maxStep + 0.01f) << "frame " << i;
            // The short way: never further from the way it walks than before.
            EXPECT_LE(AngleBetween(now, 90.0f), AngleBetween(yaw, 90.0f) + 0.01f) << "frame " << i;
            largest = std::max(largest, step);
            yaw = now;
        }
        // It turns at its full speed while it is far off its way.
        if (AngleBetween(c.startYaw, 90.0f) > 2.0f * maxStep) {
            EXPECT_GT(largest, 0.99f * maxStep);
        }
        EXPECT_LT(AngleBetween(yaw, 90.0f), 0.5f);
        EXPECT_TRUE(agent->hasPath());  // still walking: the heading is the walk's
        // Its heading stays the walk's, not one of the last small corrections.
        EXPECT_NEAR(agent->transform().rotation().x, 0.0f, 1e-5f);
        EXPECT_NEAR(agent->transform().rotation().z, 0.0f, 1e-5f);
    }
}

// Two groups cross a room through each other, rank by rank, the front rank
// to the far wall (so that no one has to pass those who arrived). A crowd
// of this size is big enough to look at its neighbours more cheaply, yet
// its walkers still seldom press deep into each other, and end up about as
// near their places as a small crowd's do (near their places stand others,
// who keep them a little off).
TEST_F(NavTest, TwoGroupsCrossingARoomKeepApartAndReachTheirPlaces) {
    struct Case {
        const char* name;
        int perSide;        // walkers in each group, in ranks of ten
        int maxDeep;        // walker-pair frames more than half inside each other
        float maxMeanMiss;  // mean distance from a walker's place at the end
    };
    for (const Case c : {Case{"a small crowd", 20, 0, 0.45f}, Case{"a big packed crowd", 60, 1000, 0.35f}}) {
        SCOPED_TRACE(c.name);
        world.ClearScene();
        Floor({24, 0, 14});
        ASSERT_TRUE(surface->BuildNavMesh());
        std::vector<NavMeshAgent*> walkers;
        std::vector<glm::vec3> goals;
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? -1.0f : 1.0f;
            const int ranks = c.perSide / 10;
            for (int i = 0; i < c.perSide; ++i) {
                const int rank = i / 10;  // 0 along the wall
                const float z = -4.5f + static_cast<float>(i % 10);
                walkers.push_back(Agent({sign * (9.5f - static_cast<float>(rank)), 0, z}));
                walkers.back()->radius = 0.35f;
                walkers.back()->acceleration = 20.0f;
                goals.emplace_back(-sign * (9.5f - static_cast<float>(ranks - 1 - rank)), 0, z);
            }
        }
        for (size_t i = 0; i < walkers.size(); ++i) ASSERT_TRUE(walkers[i]->SetDestination(goals[i]));
        int deep = 0;
        for (int f = 0; f < 60 * 40; ++f) {
            world.Frame(1.0f / 60.0f);
            for (size_t i = 0; i < walkers.size(); ++i)
                for (size_t j = i + 1; j < walkers.size(); ++j)
                    if (Dist2D(walkers[i]->transform().position(), walkers[j]->transform().position()) <
                        walkers[i]->radius)
                        ++deep;
        }
        float miss = 0.0f;
        for (size_t i = 0; i < walkers.size(); ++i) {
            const float e = Dist2D(walkers[i]->transform().position(), goals[i]);
            miss += e / static_cast<float>(walkers.size());
            // Everyone crossed: no one is left on the wrong half.
            EXPECT_GT(walkers[i]->transform().position().x * goals[i].x, 0.0f) << "walker " << i;
        }
        EXPECT_LE(deep, c.maxDeep);
        EXPECT_LT(miss, c.maxMeanMiss);
    }
}

// A walker goes round a wall by about the shortest way, in a big crowd as in
// a small one (a big crowd looks for shortcuts only where there is a corner
// ahead to cut).
TEST_F(NavTest, AWalkerGoesRoundAWallByTheShortestWayInACrowdOfAnySize) {
    for (const int standing : {0, 80}) {
        SCOPED_TRACE(standing);
        world.ClearScene();
        AddWall(Floor({40, 0, 20}), WallKind::Obstacle, {0, 1, -3}, {1, 2, 14});
        ASSERT_TRUE(surface->BuildNavMesh());
        // The others stand off the way, at the far end of the room.
        for (int i = 0; i < standing; ++i) Agent(InRanks(i, 8, {10.0f, -9.0f}, 1.2f, 1.8f));
        const glm::vec3 from(-5, 0, -6), to(5, 0, -6);
        std::vector<glm::vec3> path;
        ASSERT_TRUE(engine::Navigation(world).FindPath(from, to, path));
        float shortest = 0.0f;
        for (size_t i = 1; i < path.size(); ++i) shortest += Dist2D(path[i - 1], path[i]);
        NavMeshAgent* agent = Agent(from);
        ASSERT_TRUE(agent->SetDestination(to));
        float walked = 0.0f;
        glm::vec3 last = from;
        for (int i = 0; i < 60 * 20 && agent->hasPath(); ++i) {
            world.Frame(1.0f / 60.0f);
            walked += Dist2D(agent->transform().position(), last);
            last = agent->transform().position();
        }
        // The others stand near enough the goal to keep the walker a little off it.
        EXPECT_LT(Dist2D(last, to), 0.15f);
        EXPECT_GT(shortest, 20.0f);  // round the wall's end, not through it
        EXPECT_LT(walked, 1.05f * shortest) << "shortest " << shortest;
    }
}

// A crowd's step runs on a thread of its own where that pays, else on the
// caller's; the walk must not depend on which, whatever the game does to
// the walkers while a step is out: sends them elsewhere, stops them, puts
// them somewhere else, adds and removes walkers, rebuilds the mesh.
TEST_F(NavTest, AWalkIsTheSameWhetherTheCrowdStepsOnItsOwnThreadOrNot) {
    std::vector<std::vector<glm::vec3>> runs[2];
    for (const bool onThread : {false, true}) {
        SCOPED_TRACE(onThread ? "own thread" : "caller's thread");
        world.ClearScene();
        engine::Navigation(world).SetCrowdThread(onThread ? NavWorld::CrowdThread::always
                                                          : NavWorld::CrowdThread::never);
        Prison();
        std::vector<NavMeshAgent*> walkers;
        for (int i = 0; i < 12; ++i) {
            walkers.push_back(Agent(InRanks(i, 4, {-8.0f, -8.0f}, 1.2f, 1.5f)));
            walkers.back()->SetDestination(InRanks(i, 4, {2.0f, -8.0f}, 1.2f, 1.5f));
        }
        std::vector<glm::vec3> frame;
        for (int f = 0; f < 60 * 14; ++f) {
            // At odd frames, so that each falls inside some step.
            if (f == 61) walkers[0]->SetDestination({-8, 0, 8});
            if (f == 97) walkers[1]->ResetPath();
            if (f == 131) walkers[2]->Warp({-3, 0, 6});
            if (f == 163) walkers.push_back(Agent({-9, 0, 0}));
            if (f == 164) walkers.back()->SetDestination({8, 0, 8});
            if (f == 203) world.Destroy(&walkers[3]->gameObject());
            if (f == 241) {
                AddWall(&surface->gameObject(), WallKind::Obstacle, {6, 1, 6}, {3, 2, 1});
                engine::Navigation(world).RebuildInBackground();
            }
            if (f == 307) walkers[1]->SetDestination({-2, 0, 8});
            world.Frame(1.0f / 60.0f);
            frame.clear();
            for (size_t i = 0; i < walkers.size(); ++i)
                if (i != 3 || f < 203) frame.push_back(walkers[i]->transform().position());
            runs[onThread].push_back(frame);
        }
        // They got where they were sent.
        EXPECT_LT(Dist2D(walkers[0]->transform().position(), {-8, 0, 8}), 0.1f);
        EXPECT_LT(Dist2D(walkers[1]->transform().position(), {-2, 0, 8}), 0.1f);
        EXPECT_LT(Dist2D(walkers[12]->transform().position(), {8, 0, 8}), 0.1f);
        EXPECT_LT(Dist2D(walkers[11]->transform().position(), InRanks(11, 4, {2.0f, -8.0f}, 1.2f, 1.5f)),
                  0.3f);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t f = 0; f < runs[0].size(); ++f) {
        ASSERT_EQ(runs[0][f].size(), runs[1][f].size());
        for (size_t i = 0; i < runs[0][f].size(); ++i)
            ASSERT_EQ(runs[0][f][i], runs[1][f][i]) << "frame " << f << ", walker " << i;
    }
}

// Where nobody watches (a catch-up on time away) walkers walk coarsely: a
// walk must end where the crowd's would, and take about as long, straight
// on or round a wall, with the frames of a catch-up.
TEST_F(NavTest, ACoarseWalkEndsAtTheGoalInAboutTheCrowdsTime) {
    struct Route {
        const char* what;
        glm::vec3 from, to;
    };
    const Route routes[] = {
        {"straight on", {-8, 0, -8}, {-8, 0, 8}},
        {"round the wall's end", {-5, 0, -6}, {5, 0, -6}},
        {"a step away", {-5, 0, 6}, {-4, 0, 6}},
    };
    Prison();
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        float took[2] = {0.0f, 0.0f};
        for (const bool coarse : {false, true}) {
            engine::Navigation(world).SetCoarse(coarse);
            const float dt = coarse ? 0.1f : 1.0f / 60.0f;
            NavMeshAgent* agent = Agent(r.from);
            world.Frame(dt);
            ASSERT_TRUE(agent->SetDestination(r.to));
            float t = 0.0f;
            for (; t < 30.0f && agent->hasPath(); t += dt) world.Frame(dt);
            took[coarse] = t;
            EXPECT_FALSE(agent->hasPath()) << (coarse ? "coarse" : "fine");
            EXPECT_LT(Dist2D(agent->transform().position(), r.to), 0.1f) << (coarse ? "coarse" : "fine");
            world.Destroy(&agent->gameObject());
            world.Frame(dt);
        }
        // Within a tenth, or the length of two coarse steps on a short walk.
        EXPECT_NEAR(took[1], took[0], std::max(0.1f * took[0], 2 * NavWorld::kCoarseStep));
    }
    engine::Navigation(world).SetCoarse(false);
}

// What the game asks of a walker while the walk is coarse is done as in the
// crowd, and a walk under way when the coarse walk ends goes on there.
TEST_F(NavTest, ACoarseWalkDoesWhatTheGameAsksAndGoesOnInTheCrowd) {
    Prison();
    engine::Navigation(world).SetCoarse(true);
    NavMeshAgent* sent = Agent({-8, 0, -8});
    NavMeshAgent* stopped = Agent({-8, 0, 0});
    NavMeshAgent* moved = Agent({-6, 0, 0});
    NavMeshAgent* onward = Agent({-5, 0, -6});
    world.Frame(0.1f);
    sent->SetDestination({-8, 0, 8});
    stopped->SetDestination({8, 0, 8});
    moved->SetDestination({-6, 0, 8});
    onward->SetDestination({5, 0, -6});
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);
    sent->SetDestination({-2, 0, 8});  // sent elsewhere midway
    stopped->ResetPath();
    const glm::vec3 stoppedAt = stopped->transform().position();
    moved->transform().SetPosition({6, 0, 6});  // put elsewhere: walks on from there
    for (int i = 0; i < 5; ++i) world.Frame(0.1f);
    engine::Navigation(world).SetCoarse(false);
    for (int i = 0; i < 60 * 20; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_LT(Dist2D(sent->transform().position(), {-2, 0, 8}), 0.1f);
    // Stopped where the step already under way took him, at most.
    EXPECT_LT(Dist2D(stopped->transform().position(), stoppedAt), stopped->speed * NavWorld::kCoarseStep);
    EXPECT_FALSE(stopped->hasPath());
    EXPECT_LT(Dist2D(moved->transform().position(), {-6, 0, 8}), 0.1f);
    EXPECT_LT(Dist2D(onward->transform().position(), {5, 0, -6}), 0.1f);
    for (NavMeshAgent* a : {sent, moved, onward}) EXPECT_FALSE(a->hasPath());
}

// A walker sent on while the step that finds him at his goal is still out
// walks on to the new place: the send came after that step, so it is not
// taken for having arrived there. Sent at each frame of the last stretch in
// turn, one of the sends falls inside that step.
TEST_F(NavTest, AWalkerSentOnJustAsHeArrivesWalksOn) {
    const glm::vec3 start(-5, 0, -8), first(-5, 0, -4), next(-5, 0, 2);
    int arrivalFrame = 0;
    {
        world.ClearScene();
        Prison();
        NavMeshAgent* agent = Agent(start);
        agent->SetDestination(first);
        while (agent->hasPath() && arrivalFrame < 600) {
            world.Frame(1.0f / 60.0f);
            ++arrivalFrame;
        }
        ASSERT_LT(arrivalFrame, 600);
    }
    for (int early = 0; early <= 12; ++early) {
        SCOPED_TRACE(early);
        world.ClearScene();
        Prison();
        NavMeshAgent* agent = Agent(start);
        agent->SetDestination(first);
        for (int f = 0; f < arrivalFrame - early; ++f) world.Frame(1.0f / 60.0f);
        ASSERT_TRUE(agent->SetDestination(next));
        int f = 0;
        for (; f < 600 && agent->hasPath(); ++f) {
            world.Frame(1.0f / 60.0f);
            if (agent->hasPath()) continue;
            EXPECT_LT(Dist2D(agent->transform().position(), next), 0.1f) << "said it arrived, at frame " << f;
        }
        EXPECT_LT(f, 600);
        EXPECT_LT(Dist2D(agent->transform().position(), next), 0.1f);
    }
}

// A walker that is destroyed or switched off, even while a step is out,
// leaves the crowd: the others walk straight through where he stood.
TEST_F(NavTest, AWalkerThatLeavesIsNoLongerInTheWay) {
    for (const bool destroyed : {true, false}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "switched off");
        world.ClearScene();
        Prison();
        // A crowd big enough to step on its own thread, standing aside.
        for (int i = 0; i < 10; ++i) Agent(InRanks(i, 5, {2.0f, -9.0f}, 1.2f, 1.5f));
        NavMeshAgent* inTheWay = Agent({-5, 0, 0});
        NavMeshAgent* walker = Agent({-5, 0, -6});
        for (int f = 0; f < 5; ++f) world.Frame(1.0f / 60.0f);  // the first step is out now
        if (destroyed) {
            world.Destroy(&inTheWay->gameObject());
        } else {
            inTheWay->gameObject().SetActive(false);
        }
        ASSERT_TRUE(walker->SetDestination({-5, 0, 6}));
        float aside = 0.0f;
        for (int f = 0; f < 600 && walker->hasPath(); ++f) {
            world.Frame(1.0f / 60.0f);
            aside = std::max(aside, std::abs(walker->transform().position().x + 5.0f));
        }
        EXPECT_LT(Dist2D(walker->transform().position(), {-5, 0, 6}), 0.1f);
        EXPECT_LT(aside, 0.05f) << "stepped round someone who is not there";
    }
}

// A destination is snapped to the mesh as a path to it would be, wherever
// it lies: on the floor, a little above or below it, high above it, inside a
// wall or beyond the floor's edge.
TEST_F(NavTest, AWalkerEndsWhereAPathToHisDestinationEnds) {
    const glm::vec3 start(-5, 0, -8);
    for (const glm::vec3 target : {glm::vec3(-5, 0, -2), glm::vec3(-4, 0.3f, -1), glm::vec3(-6, -0.3f, 1),
                                   glm::vec3(-5, 1.5f, 0), glm::vec3(0, 0, -6), glm::vec3(-5, 0, 12)}) {
        SCOPED_TRACE(testing::Message() << target.x << ", " << target.y << ", " << target.z);
        world.ClearScene();
        Prison();
        std::vector<glm::vec3> path;
        engine::Navigation(world).FindPath(start, target, path);
        ASSERT_FALSE(path.empty());
        NavMeshAgent* agent = Agent(start);
        ASSERT_TRUE(agent->SetDestination(target));
        Walk(agent, 900);
        EXPECT_LT(Dist2D(agent->transform().position(), path.back()), 0.1f);
    }
}

// Walkers sent to the same place again and again have its mesh point found
// once; the mesh changing under that place must not leave them the old one.
TEST_F(NavTest, ADestinationSentAgainAfterARebuildIsFoundOnTheNewMesh) {
    Prison();
    NavMeshAgent* agent = Agent({-5, 0, -8});
    // Beyond the floor's far edge: the nearest the walker gets is that edge.
    const glm::vec3 spot(-5, 0, 12);
    ASSERT_TRUE(agent->SetDestination(spot));
    Walk(agent, 600);
    EXPECT_GT(Dist2D(agent->transform().position(), spot), 2.0f);
    EXPECT_LT(Dist2D(agent->transform().position(), spot), 3.0f);
    // An annex is built there: now the walker gets to the spot itself.
    GameObject* annex = world.CreateObject("annex", &surface->gameObject());
    annex->transform.SetPosition({0, 0, 15});
    annex->AddComponent<NavMeshFloor>()->size = {20, 0, 10};
    ASSERT_TRUE(surface->BuildNavMesh());
    ASSERT_TRUE(agent->SetDestination(spot));
    Walk(agent, 600);
    EXPECT_LT(Dist2D(agent->transform().position(), spot), 0.1f);
}

}  // namespace
}  // namespace engine
