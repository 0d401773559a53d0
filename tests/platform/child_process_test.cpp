// Stopping a child program when its owner goes.
#include "platform/starburn/child_process.h"
#include <cerrno>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {
using Clock = std::chrono::steady_clock;

// A child that ignores SIGTERM (with a grandchild that inherits the ignoring) is killed
// with its group once the grace has passed; one that obeys is reaped without waiting it
// out. Either way nothing of the group is left.
TEST(ChildProcess, OwnerGoingEndsTheChildsGroupWithinTheGrace) {
    const struct {
        const char* script;
        std::chrono::milliseconds atLeast, atMost;
    } cases[] = {
        {"trap '' TERM; sleep 60; sleep 60", starburn::ChildProcess::StopGrace,
         starburn::ChildProcess::StopGrace + std::chrono::seconds(15)},
        {"sleep 60", std::chrono::milliseconds(0), starburn::ChildProcess::StopGrace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto child = std::make_unique<starburn::ChildProcess>();
        std::string error;
        ASSERT_TRUE(child->Start({"sh", "-c", c.script}, {}, error)) << error;
        child->DrainStderrInBackground();
        const pid_t group = child->Pid();
        ASSERT_GT(group, 0);
        // Let the shell set its trap before it is asked to end.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto start = Clock::now();
        child.reset();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        EXPECT_GE(took, c.atLeast);
        EXPECT_LT(took, c.atMost);
        // Orphans of the group are reaped by the system shortly after their death.
        bool gone = false;
        for (int i = 0; i < 100 && !gone; ++i) {
            gone = ::kill(-group, 0) != 0 && errno == ESRCH;
            if (!gone)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(gone) << "the child's group is still there";
    }
}
} // namespace
