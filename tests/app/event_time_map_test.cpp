#include "app/event_time_map.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

TEST(EventTimeMap, TimesEachEventByTheLeastWaitSeen) {
    EventTimeMap map;
    EXPECT_EQ(map.TickOf(0, 500.0), std::nullopt) << "made by the program: no stamp";
    // The stamp clock stands 100000 ms ahead of the tick clock; the first event waited 3 ms.
    EXPECT_EQ(map.TickOf(100400, 403.0), 403.0);
    // One that waited only 0.5 ms tells how the clocks really stand...
    EXPECT_EQ(map.TickOf(100500, 500.5), 500.5);
    // ...so one that waited 6 ms (a frame slept) is timed when it happened.
    EXPECT_EQ(map.TickOf(100600, 606.0), 600.5);
    EXPECT_EQ(map.TickOf(100700, 701.0), 700.5);
}

TEST(EventTimeMap, AStampClockThatJumpsStartsAnew) {
    EventTimeMap map;
    EXPECT_EQ(map.TickOf(100000, 50.0), 50.0);
    EXPECT_EQ(map.TickOf(100100, 151.0), 150.0);
    // The stamps wrapped (or the display server restarted): far from every gap seen.
    EXPECT_EQ(map.TickOf(20, 300.0), 300.0);
    EXPECT_EQ(map.TickOf(120, 401.0), 400.0);
}

TEST(EventTimeMap, ForgetsGapsOnceEnoughEventsCame) {
    EventTimeMap map;
    EXPECT_EQ(map.TickOf(1000, 1000.0), 1000.0);
    // The clocks drift 1 ms apart; after a history's worth of events the old gap is gone.
    for (int k = 1; k <= EventTimeMap::kHistory; ++k)
        map.TickOf(1000 + 10 * k, 1001.0 + 10 * k);
    EXPECT_EQ(map.TickOf(2000, 2001.0), 2001.0);
}

} // namespace
} // namespace zeltra
