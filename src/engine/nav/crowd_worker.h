#pragma once
// Internal: steps the navigation crowds on a thread of its own. The world
// hands over one step and takes its result in a step later, so the main
// thread never waits for the crowd while frames go on. From Launch until
// Wait returns, the crowds handed over belong to the worker: nothing else may
// touch them (their mesh may be read, never changed).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class dtCrowd;

namespace engine::nav {

class CrowdWorker {
public:
    CrowdWorker() = default;
    ~CrowdWorker();
    CrowdWorker(const CrowdWorker&) = delete;
    CrowdWorker& operator=(const CrowdWorker&) = delete;

    // Steps each of `crowds` by `dt`: on the worker's thread when `onThread`,
    // otherwise here and now. Waits for a step still under way first.
    void Launch(const std::vector<dtCrowd*>& crowds, float dt, bool onThread);
    // Returns once the step launched last is done.
    void Wait();

private:
    using Clock = std::chrono::steady_clock;
    void Run();

    std::mutex mutex;
    std::condition_variable wake;  // to the worker: a step, or stop
    std::condition_variable done;  // from the worker: the step is done
    std::vector<dtCrowd*> crowds;  // the step's, kept between steps to spare allocations
    float dt = 0.0f;
    // A step waits for or is under way on the worker. Set and cleared under
    // the mutex; read without it by whoever spins for it.
    std::atomic<bool> posted{false};
    bool stop = false;
    // When the worker finished its last step, and how long it then waited
    // for the next: steps coming hard on each other (a run faster than
    // real time) are waited for by spinning, not by sleeping, since waking
    // a thread can take longer than a step.
    Clock::time_point finishedAt{};
    Clock::duration lastGap = std::chrono::hours(1);
    std::thread thread;  // started at the first step it is given
};

}  // namespace engine::nav
