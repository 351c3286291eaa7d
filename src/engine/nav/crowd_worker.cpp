#include "engine/nav/crowd_worker.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine::nav {

CrowdWorker::~CrowdWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    wake.notify_one();
    if (thread.joinable()) thread.join();
}

unsigned CrowdWorker::UsableCores() {
#if defined(__linux__)
    // The cores this process is pinned to (taskset, a phone's scheduler),
    // not the machine's.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
}

bool CrowdWorker::WorthAThread() const {
    const double step = steps.Shortest();
    return step >= kWorthAThread && gaps.Shortest() >= step;
}

// Runs the job and keeps its time (`steps` is the worker's between Launch
// and Wait, the caller's otherwise).
void CrowdWorker::Timed(Job& next) {
    const Clock::time_point start = Clock::now();
    next.Run();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    steps.Add(took);
}

void CrowdWorker::Launch(Job& next, bool onThread) {
    Wait();
    if (!onThread) {
        Timed(next);
        launchedAt = Clock::now();
        return;
    }
    launchedAt = Clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex);
        job = &next;
        posted.store(true, std::memory_order_release);
    }
    if (!thread.joinable()) thread = std::thread([this] { Run(); });
    wake.notify_one();
}

void CrowdWorker::Wait() {
    if (launchedAt != Clock::time_point{}) {
        const double gap = std::chrono::duration<double>(Clock::now() - launchedAt).count();
        gaps.Add(gap);
        launchedAt = {};
    }
    if (!posted.load(std::memory_order_acquire)) return;
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [this] { return !posted.load(std::memory_order_relaxed); });
}

void CrowdWorker::Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return posted.load(std::memory_order_relaxed) || stop; });
        if (stop) return;
        // The job stays as it is while posted: Launch waits.
        lock.unlock();
        Timed(*job);
        lock.lock();
        posted.store(false, std::memory_order_release);
        // Notified under the lock: the waiter may destroy this worker as
        // soon as it sees the step done.
        done.notify_all();
    }
}

}  // namespace engine::nav
