#include "engine/nav/crowd_worker.h"

namespace engine::nav {
namespace {

// How long either side spins for the other before it sleeps. Only a run
// faster than real time gets to spin at all: at the display rate a step is
// done long before it is taken in, and the next comes long after.
constexpr auto kSpin = std::chrono::microseconds(300);

// Tells the core that this is a wait loop (spares power and the core's
// other thread).
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

// Spins until `ready` holds or `limit` has passed; whether it holds.
template <typename Ready>
bool SpinFor(std::chrono::steady_clock::duration limit, Ready ready) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        for (int i = 0; i < 16; ++i) {
            if (ready()) return true;
            CpuRelax();
        }
        if (std::chrono::steady_clock::now() >= until) return ready();
    }
}

}  // namespace

CrowdWorker::~CrowdWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    wake.notify_one();
    if (thread.joinable()) thread.join();
}

void CrowdWorker::Launch(Job& next, bool onThread) {
    Wait();
    if (!onThread) {
        next.Run();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        job = &next;
        posted.store(true, std::memory_order_release);
    }
    if (!thread.joinable()) thread = std::thread([this] { Run(); });
    wake.notify_one();
}

void CrowdWorker::Wait() {
    if (!posted.load(std::memory_order_acquire)) return;
    if (SpinFor(kSpin, [this] { return !posted.load(std::memory_order_acquire); })) return;
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [this] { return !posted.load(std::memory_order_relaxed); });
}

void CrowdWorker::Run() {
    for (;;) {
        if (lastGap < kSpin) SpinFor(kSpin, [this] { return posted.load(std::memory_order_acquire); });
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return posted.load(std::memory_order_relaxed) || stop; });
        if (stop) return;
        lastGap = Clock::now() - finishedAt;
        // The job stays as it is while posted: Launch waits.
        lock.unlock();
        job->Run();
        lock.lock();
        finishedAt = Clock::now();
        posted.store(false, std::memory_order_release);
        lock.unlock();
        done.notify_all();
    }
}

}  // namespace engine::nav
