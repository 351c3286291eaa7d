// The crowd's steps: launched at one boundary, on a thread of their own for
// a big crowd, and taken in at the next; and, every frame, where each
// walker is shown between them and which way he faces.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/quaternion.hpp>

#include "engine/nav/nav_world_impl.h"

namespace engine {
using namespace nav;  // the navigation parts' shared helpers
namespace {

constexpr float kArrivalDistance = 0.05f;
constexpr float kPi = 3.14159265358979f;
// The crowd steers and moves its walkers at a fixed rate of its own, not
// at every frame: steering round walls and neighbours need not be worked
// out at the display rate, and a fixed step makes a walk the same in game
// time at any frame rate. A walker is shown one step behind the crowd,
// going evenly from where the crowd had it to where it has it now, and is
// turned every frame (see Place). A frame longer than several steps moves
// the crowd by several steps, the last one taking the rest. At 15 steps a
// second walkers still keep apart and arrive as at the display rate, and
// their motion on screen changes at most by what their acceleration gives
// in a fifteenth of a second; at 12 or fewer it grows jerky. The step is
// NavWorld::kCrowdStep (kCoarseStep where nobody watches).
//
// A step runs on a thread of its own while the frames go on, and what it
// worked out is taken in at the next step (see Collect): walkers are shown
// two steps behind the crowd, and what the game asks of them takes effect
// at the next step, as it would at once, but is seen a step later. The
// thread is used only where it pays (CrowdWorker::WorthAThread): a step
// long enough to be worth waking a thread for, with frames between that
// take longer than the step, on a second core. Either way a walk is the
// same.
constexpr float kCrowdStepEpsilon = 1e-5f;
constexpr int kMaxCrowdStepsPerFrame = 4;
// A crowd of this many walkers or more looks at neighbours less far off
// and tries fewer ways round them (see StepParams).
constexpr size_t kBigCrowd = 64;
// This many radii from its goal a walker no longer steers round anything.
constexpr float kStraightInRadii = 2.0f;
// A walker in a big crowd with this many neighbours looks for them next
// time only as far as the farthest of them, but never nearer than this
// share of its usual range (see NeighbourRange).
constexpr int kCloseNeighbours = 4;
constexpr float kNearestRange = 0.35f;
static_assert(kCloseNeighbours <= DT_CROWDAGENT_MAX_NEIGHBOURS);
// The avoidance set of a walker in a big crowd with as many neighbours as
// the crowd keeps: six ways to try instead of eleven.
constexpr unsigned char kDenseAvoidance = 4;

float WrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

}  // namespace

// The values for the next step of a walker the crowd left as `ag` at
// the last one: it works out only what it needs there.
dtCrowdAgentParams NavWorld::Impl::StepParams(const NavMeshAgent& a, const StepResult& ag) const {
    dtCrowdAgentParams p = ParamsOf(a);
    // Its way ahead is one straight line to its end: there is no corner
    // to cut, so the crowd need not look for a shortcut.
    if (ag.straightToEnd) p.updateFlags = static_cast<unsigned char>(p.updateFlags & ~DT_CROWD_OPTIMIZE_VIS);
    // No one about it: nothing to steer round or keep apart from. Walls
    // need no avoidance, its corridor keeps it on the mesh, whose edges
    // stand off the walls by the agents' radius.
    if (ag.nneis == 0)
        p.updateFlags =
            static_cast<unsigned char>(p.updateFlags & ~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION));
    // Near its goal it walks straight in, as otherwise it might halt
    // short of it for ever, walking on the spot: avoidance keeps a
    // walker a radius off every edge of the mesh, nearer to which a goal
    // may lie, and neighbours standing metres off push it away by
    // separation as hard as it walks in when it slows down to arrive.
    // Walkers still never walk into each other (the crowd keeps them
    // apart where they touch).
    if (a.state.remaining < kStraightInRadii * p.radius)
        p.updateFlags =
            static_cast<unsigned char>(p.updateFlags & ~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION));
    if (walkers >= kBigCrowd) {
        p.collisionQueryRange = NeighbourRange(ag, p.collisionQueryRange);
        if (ag.nneis == DT_CROWDAGENT_MAX_NEIGHBOURS) p.obstacleAvoidanceType = kDenseAvoidance;
    }
    return p;
}

// In a big crowd a walker that had a few neighbours about it at the last
// update looks for neighbours next time only as far as the
// kCloseNeighbours-th nearest (rounded up to whole radii, so that the
// range changes only now and then), never nearer than a third of its
// usual range. In a packed room that still finds the neighbours it could
// run into for far less than searching the whole usual range, and as the
// separation from neighbours reaches as far as the search, walkers press
// less hard into each other; a walker whose neighbours thin out finds
// fewer and looks as far as usual again.
float NavWorld::Impl::NeighbourRange(const StepResult& ag, float full) {
    if (ag.nneis < kCloseNeighbours) return full;
    const float radius = ag.radius;
    const float near = std::sqrt(ag.closeNeighbour);
    return std::clamp(std::ceil(near / radius) * radius, kNearestRange * full, full);
}

bool NavWorld::Impl::SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.separationWeight == b.separationWeight &&
           a.collisionQueryRange == b.collisionQueryRange && a.updateFlags == b.updateFlags &&
           a.obstacleAvoidanceType == b.obstacleAvoidanceType;
}

// Turns the transform towards `vel` by at most the agent's angular speed
// over `dt`. The angle between heading and motion is worked out from
// their cross and dot products, and the turn's quaternion from half-angle
// identities, so that a frame of walkers costs no trigonometry (but for
// the largest turn, worked out once per agent and frame length).
void NavWorld::Impl::TurnTowards(AgentRec& r, const float* vel, float dt) {
    NavMeshAgent& a = *r.agent;
    // Below a slow walk the heading would jitter with the last corrections.
    if (!a.updateRotation || vel[0] * vel[0] + vel[2] * vel[2] < 0.09f) return;
    Transform& t = a.gameObject().transform;
    // A walker on its own (its rotation its own) is told apart by that.
    const bool own = a.gameObject().parent() == nullptr;
    if (r.facing && own && t.localRotation() == r.facingTurn && vel[0] == r.facingVel[0] &&
        vel[2] == r.facingVel[1])
        return;
    r.facing = false;
    const glm::quat q = t.rotation();
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    const float norm2 = (f.x * f.x + f.z * f.z) * (vel[0] * vel[0] + vel[2] * vel[2]);
    if (norm2 < 1e-12f) {
        // Facing straight up or down: no heading to compare.
        TurnByAngle(t, q, std::atan2(vel[0], vel[2]) - std::atan2(f.x, f.z), a.angularSpeed * dt);
        return;
    }
    const float inv = 1.0f / std::sqrt(norm2);
    const float sinTurn = (vel[0] * f.z - vel[2] * f.x) * inv;
    const float cosTurn = std::clamp((vel[0] * f.x + vel[2] * f.z) * inv, -1.0f, 1.0f);
    if (cosTurn > 0.0f && std::abs(sinTurn) <= 1e-6f) {  // facing its way already
        r.facing = own;
        r.facingTurn = q;
        r.facingVel[0] = vel[0];
        r.facingVel[1] = vel[2];
        return;
    }
    const float maxTurn = a.angularSpeed * dt * kPi / 180.0f;
    if (maxTurn <= 0.0f) return;
    if (maxTurn != r.turnFor) {
        r.turnFor = maxTurn;
        r.maxTurnCos = maxTurn >= kPi ? -1.0f : std::cos(maxTurn);
        r.maxTurnHalfCos = std::cos(0.5f * std::min(maxTurn, kPi));
        r.maxTurnHalfSin = std::sin(0.5f * std::min(maxTurn, kPi));
    }
    float halfCos, halfSin;
    if (cosTurn >= r.maxTurnCos) {
        // Within this frame's reach: turns to face the motion exactly.
        halfCos = std::sqrt(0.5f * (1.0f + cosTurn));
        // sin(x) = 2 sin(x/2) cos(x/2) keeps small turns exact; about a
        // half turn the cosine form is the exact one.
        halfSin = halfCos > 0.5f ? sinTurn / (2.0f * halfCos)
                                 : std::copysign(std::sqrt(0.5f * (1.0f - cosTurn)), sinTurn);
    } else {
        halfCos = r.maxTurnHalfCos;
        halfSin = std::copysign(r.maxTurnHalfSin, sinTurn);
    }
    t.SetRotation(glm::quat(halfCos, 0.0f, halfSin, 0.0f) * q);
}

void NavWorld::Impl::TurnByAngle(Transform& t, const glm::quat& q, float angle, float maxDegrees) {
    const float maxTurn = maxDegrees * kPi / 180.0f;
    const float turn = std::clamp(WrapAngle(angle), -maxTurn, maxTurn);
    if (std::abs(turn) > 1e-6f) t.SetRotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * q);
}

void NavWorld::Impl::Harvest(const dtCrowdAgent& ag, StepResult& out) {
    out.active = ag.active;
    if (!ag.active) return;
    std::memcpy(out.npos, ag.npos, sizeof(out.npos));
    std::memcpy(out.vel, ag.vel, sizeof(out.vel));
    out.targetState = ag.targetState;
    out.remaining = ag.targetState == DT_CROWDAGENT_TARGET_VALID ? Remaining(ag) : 0.0f;
    out.nneis = static_cast<unsigned char>(ag.nneis);
    out.radius = ag.params.radius;
    out.closeNeighbour = ag.nneis >= kCloseNeighbours ? ag.neis[kCloseNeighbours - 1].dist : 0.0f;
    out.straightToEnd = ag.ncorners == 1 && (ag.cornerFlags[0] & DT_STRAIGHTPATH_END);
}

void NavWorld::Impl::Harvest(dtCrowd& crowd, std::vector<StepResult>& results) {
    for (int i = 0; i < crowd.getAgentCount(); ++i)
        Harvest(*crowd.getAgent(i), results[static_cast<size_t>(i)]);
}

// The agent at `idx` as it stands in the crowd now (the worker idle).
void NavWorld::Impl::HarvestOne(SurfaceRec& s, int idx) {
    Harvest(*Crowd(s).getAgent(idx), s.results[static_cast<size_t>(idx)]);
}

void NavWorld::Impl::StepJob::Run() {
    for (const Entry& e : entries) {
        if (coarse)
            CoarseStep(e);
        else
            e.crowd->update(dt, nullptr);
        Harvest(*e.crowd, *e.results);
    }
}

float NavWorld::Impl::Remaining(const dtCrowdAgent& ag) {
    if (ag.ncorners == 0) return Dist2D(ag.npos, ag.targetPos);
    float d = Dist2D(ag.npos, &ag.cornerVerts[0]);
    for (int i = 1; i < ag.ncorners; ++i) d += Dist2D(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
        d += Dist2D(&ag.cornerVerts[(ag.ncorners - 1) * 3], ag.targetPos);
    return d;
}

// Every frame: each walker is shown as far from where the crowd had it
// before the step taken in last towards where that step took it as the
// game time since is of a step. Its motion on screen is thus as even as
// the crowd's steps and never goes past where the crowd took it (a
// goal, a wall), at the cost of being behind the crowd.
void NavWorld::Impl::Place(float dt) {
    // Where nobody watches, walkers stand where the last step took them
    // and are put there once, without turning.
    if (coarse && !placeCoarse) return;
    placeCoarse = false;
    const float along = coarse ? 1.0f : std::clamp(sinceCrowd / crowdStep, 0.0f, 1.0f);
    for (AgentRec& r : agents) {
        if (!r.agent || r.surface < 0) continue;
        NavMeshAgent& a = *r.agent;
        // Moved by someone else: the next crowd step takes it from there.
        if (MovedFrom(a.gameObject().transform.position(), r.lastWritten)) continue;
        float p[3];
        for (int k = 0; k < 3; ++k) p[k] = r.from[k] + (r.to[k] - r.from[k]) * along;
        WritePosition(r, surfaces[r.surface], p);
        if (!coarse) TurnTowards(r, r.vel, dt);
    }
}

// Takes in the step launched last: where it took each walker, and
// whether a walker got to its goal, judged as the walker stood when the
// step was launched. What the game asked of a walker since then
// outweighs what the step found, as it came later.
void NavWorld::Impl::Collect() {
    worker.Wait();
    if (!stepOut) return;
    stepOut = false;
    for (const auto& [si, idx] : leaving) Crowd(surfaces[si]).removeAgent(idx);
    leaving.clear();
    walkers = 0;
    for (AgentRec& r : agents) {
        if (!r.agent || r.surface < 0) continue;
        ++walkers;
        if (!r.inStep) continue;
        SurfaceRec& s = surfaces[r.surface];
        NavMeshAgent& a = *r.agent;
        StepResult& res = s.results[static_cast<size_t>(r.idx)];
        if (!res.active) continue;
        r.inStep = false;
        std::memcpy(r.from, r.launchedFrom, sizeof(r.from));
        std::memcpy(r.to, res.npos, sizeof(r.to));
        bool halting = r.launchedHalting, has = r.launchedHasDestination, arrived = r.launchedArrived;
        float remaining = a.state.remaining;
        if (halting) {
            // Shown at its goal now.
            halting = false;
            arrived = has;
        } else if (has && !arrived) {
            if (res.targetState == DT_CROWDAGENT_TARGET_FAILED) {
                has = false;
            } else if (res.targetState == DT_CROWDAGENT_TARGET_VALID) {
                remaining = res.remaining;
                if (remaining <= std::max(a.stoppingDistance, kArrivalDistance)) {
                    // Halt here rather than drift on towards the point.
                    Crowd(s).resetMoveTarget(r.idx);
                    dtCrowdAgent* ag = Crowd(s).getEditableAgent(r.idx);
                    for (int k = 0; k < 3; ++k) ag->vel[k] = ag->dvel[k] = ag->nvel[k] = res.vel[k] = 0.0f;
                    halting = true;
                }
            } else {
                remaining = Dist2D(glm::vec3(res.npos[0], 0.0f, res.npos[2]), a.state.destination);
            }
        }
        if (r.ask == AgentRec::Ask::none) {
            r.halting = halting;
            a.state.hasDestination = has;
            a.state.arrived = arrived;
            a.state.remaining = remaining;
        } else {
            DoAsked(r);
        }
        std::memcpy(r.vel, res.vel, sizeof(r.vel));
        a.state.velocity = {res.vel[0], 0.0f, res.vel[2]};
    }
}

// Pushes what changed since the last step to the crowd and launches
// the next step.
void NavWorld::Impl::Launch(float step, bool lastOfFrame) {
    for (uint32_t i = 0; i < agents.size(); ++i) {
        AgentRec& r = agents[i];
        if (!r.agent) continue;
        if (r.surface < 0) continue;
        NavMeshAgent& a = *r.agent;
        if (MovedFrom(a.gameObject().transform.position(), r.lastWritten)) {
            // Moved by someone else: the agent goes where the transform is.
            Detach(r);
            if (Attach(i)) MarkLaunched(agents[i]);
            continue;
        }
        if (r.joining && !Join(i)) continue;
        if (r.ask != AgentRec::Ask::none) DoAsked(agents[i]);
        const dtCrowdAgentParams p = StepParams(a, surfaces[r.surface].results[static_cast<size_t>(r.idx)]);
        if (!SameParams(p, r.pushed)) {
            Crowd(surfaces[r.surface]).updateAgentParameters(r.idx, &p);
            r.pushed = p;
        }
        MarkLaunched(r);
    }
    stepJob.entries.clear();
    for (SurfaceRec& s : surfaces)
        if (s.HasCrowd()) stepJob.entries.push_back({s.ownCrowd, s.query, &s.results});
    stepJob.dt = step;
    stepJob.coarse = coarse;
    // A step followed by another in the same frame would be waited for at
    // once: only the frame's last step can run beside the frames.
    const bool onThread =
        !coarse && lastOfFrame &&
        (crowdThread == NavWorld::CrowdThread::always ||
         (crowdThread == NavWorld::CrowdThread::wherePaying && spareCore && worker.WorthAThread()));
    worker.Launch(stepJob, onThread);
    stepOut = true;
}

void NavWorld::Impl::MarkLaunched(AgentRec& r) {
    std::memcpy(r.launchedFrom, surfaces[r.surface].results[static_cast<size_t>(r.idx)].npos,
                sizeof(r.launchedFrom));
    r.launchedHalting = r.halting;
    r.launchedHasDestination = r.agent->state.hasDestination;
    r.launchedArrived = r.agent->state.arrived;
    r.inStep = true;
}

void NavWorld::Impl::Update(float dt) {
    SwapFinishedBuilds();
    sinceCrowd += dt;
    for (int n = 1; sinceCrowd + kCrowdStepEpsilon >= crowdStep; ++n) {
        // A very long frame: the last step takes what is left.
        const float step = n < kMaxCrowdStepsPerFrame ? std::min(crowdStep, sinceCrowd) : sinceCrowd;
        Collect();
        placeCoarse = true;
        sinceCrowd = std::max(0.0f, sinceCrowd - step);
        Launch(step, sinceCrowd + kCrowdStepEpsilon < crowdStep);
    }
    Place(dt);
}

}  // namespace engine
