#pragma once
// Internal: runs the navigation crowds' step on a thread of its own. The
// world hands over one step and takes its result in a step later, so the
// main thread never waits for the crowd while frames go on. From Launch until
// Wait returns, what the step touches belongs to the worker: nothing else may
// touch it (the crowds' mesh may be read, never changed).
//
// Both sides sleep while they wait (a condition variable, no spinning): a
// spinning waiter takes a core from the other side, and on a device with
// one core for the game it takes turns with the very thread it waits for.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace engine::nav {

class CrowdWorker {
public:
    // One step's work; kept by the caller, run once per Launch.
    class Job {
    public:
        virtual void Run() = 0;

    protected:
        ~Job() = default;
    };

    CrowdWorker() = default;
    ~CrowdWorker();
    CrowdWorker(const CrowdWorker&) = delete;
    CrowdWorker& operator=(const CrowdWorker&) = delete;

    // Runs `job`: on the worker's thread when `onThread`, otherwise here and
    // now. Waits for a step still under way first.
    void Launch(Job& job, bool onThread);
    // Returns once the step launched last is done.
    void Wait();
    // Whether a thread would make the steps cheaper on the caller's wall
    // clock for little CPU: the steps take long enough to be worth waking a
    // thread for (kWorthAThread), and the caller's work between a launch
    // and the wait for it takes longer than a step, so that it never waits.
    // Judged by the last steps, wherever they ran.
    bool WorthAThread() const;
    // Handing a step over costs both threads a wake-up and a switch, some
    // microseconds each; a step much longer than that is worth it.
    static constexpr double kWorthAThread = 250e-6;

    // How many cores this process may run on: a second thread helps only
    // where there are two.
    static unsigned UsableCores();

private:
    using Clock = std::chrono::steady_clock;
    void Run();
    void Timed(Job& job);

    std::mutex mutex;
    std::condition_variable wake;  // to the worker: a step, or stop
    std::condition_variable done;  // from the worker: the step is done
    Job* job = nullptr;
    // A step waits for or is under way on the worker. Set and cleared under
    // the mutex; read without it to skip the lock when nothing is out.
    std::atomic<bool> posted{false};
    bool stop = false;
    // Seconds, for the last kRecent steps: how long a step took, and how
    // long the caller went on between launching one and waiting for it.
    // Judged by the shortest of each: a thread put aside by the system for a
    // moment makes one step look long, never short.
    static constexpr size_t kRecent = 8;
    struct Recent {
        std::array<double, kRecent> seconds{};
        size_t next = 0;
        void Add(double s) {
            seconds[next] = s;
            next = (next + 1) % kRecent;
        }
        double Shortest() const { return *std::min_element(seconds.begin(), seconds.end()); }
    };
    Recent steps, gaps;
    Clock::time_point launchedAt{};
    std::thread thread;  // started at the first step it is given
};

}  // namespace engine::nav
