// The play start timer keeps the window timer's rule: its tick is never re-entered, also when the
// tick arms it again and lets events run (a request that comes in the middle of a play or a
// load). The tick due meanwhile is dropped and the timer stays armed: the request is served
// once the tick has returned.

#include "app/qt_ports.h"

#include "tests/support/wait_for.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace zeltra {
namespace {

TEST(QtRequestTimer, ATickThatArmsItAgainAndPumpsIsNotReEntered) {
    int ticks = 0;
    int depth = 0;
    int deepest = 0;
    std::unique_ptr<QtRequestTimer> timer;
    timer = std::make_unique<QtRequestTimer>([&] {
        ++depth;
        deepest = std::max(deepest, depth);
        ++ticks;
        timer->Disable();
        if (ticks == 1) {
            timer->Enable();
            // A probe armed after it with the same interval: once the probe has ticked, the
            // timer was due too.
            QTimer probe;
            probe.setTimerType(Qt::PreciseTimer);
            int probed = 0;
            QObject::connect(&probe, &QTimer::timeout, [&probed] { ++probed; });
            probe.start(1);
            EXPECT_TRUE(test::WaitFor([&] { return probed >= 3; }));
            EXPECT_TRUE(timer->IsEnabled()) << "still armed for the request";
        }
        --depth;
    });
    timer->Enable();
    ASSERT_TRUE(test::WaitFor([&] { return ticks == 2; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_FALSE(timer->IsEnabled());
}

} // namespace
} // namespace zeltra
