#pragma once
#include <ctime>

namespace testsupport {

// A bound on work, not on how fast the machine happens to be: the test thread's own CPU time
// leaves out the time a loaded machine keeps it waiting.
class ThreadCpuTimer {
public:
    ThreadCpuTimer() { start_ = now(); }
    long long elapsedMs() const { return (now() - start_) / 1'000'000; }

private:
    static long long now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<long long>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    }
    long long start_;
};

// How many times longer the same work takes in a sanitizer's unoptimised build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSanitizerSlowdown = 8;
#elif defined(__has_feature)
inline constexpr int kSanitizerSlowdown = __has_feature(address_sanitizer) ? 8 : 1;
#else
inline constexpr int kSanitizerSlowdown = 1;
#endif

}  // namespace testsupport
