#include "ChildCost.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace {

rusage Usage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

double ProcessorSeconds(const rusage& usage) { return Seconds(usage.ru_utime) + Seconds(usage.ru_stime); }

}  // namespace

ChildCost RunInChild(const std::function<bool()>& work, unsigned timeoutSeconds) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        alarm(timeoutSeconds);
        const rusage before = Usage();
        const auto start = std::chrono::steady_clock::now();
        ChildCost cost;
        cost.result = work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const rusage after = Usage();
        cost.kilobytes = after.ru_maxrss - before.ru_maxrss;
        cost.seconds = took.count();
        cost.processorSeconds = ProcessorSeconds(after) - ProcessorSeconds(before);
        cost.finished = true;
        (void)!write(pipeEnds[1], &cost, sizeof cost);
        _exit(0);
    }
    close(pipeEnds[1]);
    ChildCost cost;
    const bool got = read(pipeEnds[0], &cost, sizeof cost) == static_cast<ssize_t>(sizeof cost);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status)) cost.finished = false;
    return cost;
}

bool LimitAddressSpace(uint64_t extraBytes) {
#ifdef TREVASSE_SANITIZED_BUILD
    (void)extraBytes;
    return false;
#else
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    if (!(statm >> pages)) return false;
    const uint64_t mapped = pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit{mapped + extraBytes, mapped + extraBytes};
    return setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}
