#pragma once
// Whether this build can start threads. The browser build without shared
// memory (a page that is not cross-origin isolated) cannot: there the work the
// desktop hands to threads (mesh builds, the store's writer, the crowd step)
// runs on the calling thread instead, at the point where it would be waited for.
#include <future>

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

// std::async's policy for background work: a thread where there are threads,
// otherwise deferred until the result is asked for.
inline constexpr std::launch kBackgroundLaunch =
    kThreadsAvailable ? std::launch::async : std::launch::deferred;

}  // namespace engine
