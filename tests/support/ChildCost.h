// Runs a piece of work in a child process and measures it there, so that
// the peak memory measured is the work's own and a work that runs away
// takes nothing from the test process.
#pragma once

#include <cstdint>
#include <functional>

struct ChildCost {
    long kilobytes = 0;           // growth of the child's peak resident memory
    double seconds = 0;           // time the work took
    double processorSeconds = 0;  // processor time it took, however busy the machine
    bool finished = false;        // the child ran the work to its end
    bool result = false;          // what the work returned
};

// Runs work in a forked child that gives up after `timeoutSeconds`.
ChildCost RunInChild(const std::function<bool()>& work, unsigned timeoutSeconds = 60);

// Lets the calling process map at most `extraBytes` more than it has
// mapped now, so that an allocation past that fails as it would on a
// machine out of memory. False where that cannot be done: under the
// sanitizers, which map far more than they use.
bool LimitAddressSpace(uint64_t extraBytes);
