// The frame step must not allocate: every heap allocation of this binary is counted.

#include "engine/gauge_graph.h"
#include "engine/headless_ports.h"
#include "engine/play_clock.h"
#include "engine/step_frame.h"
#include "tests/support/chart_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic, so an allocation made on any thread is counted without a race.
std::atomic<long> gAllocations{0};
}

// Replaces the global operator new for the whole binary, so allocations by the ports and the test
// itself count as well as the engine's.
void* operator new(std::size_t size) {
    ++gAllocations;
    // malloc(0) may return null, which would be taken for a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc and must go back through free. Frees are
// not counted.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace zeltra {
namespace {

TEST(StepFrameAllocation, AWholeDemoPlayAllocatesNothingPerFrame) {
    test::LoadedChart t;
    std::string text = "#TITLE Alloc\r\n#BPM 180\r\n#WAV01 a.wav\r\n#WAV02 b.wav\r\n";
    for (int m = 0; m < 40; ++m) {
        char line[96];
        // Four notes on lane 11 and two on lane 21 in each measure, with a background sound and a
        // picture beside them.
        std::snprintf(line, sizeof line,
                      "#%03d11:01020102\r\n#%03d21:0201\r\n#%03d01:01\r\n#%03d04:01\r\n", m, m, m,
                      m);
        text += line;
        if (m % 8 == 3) {
            std::snprintf(line, sizeof line, "#%03d03:A0\r\n", m);
            text += line;
        }
    }
    t.dir.Write("a.wav", "x");
    t.dir.Write("b.wav", "x");
    ASSERT_EQ(t.LoadText(text), 1);

    PlayOptions options;
    options.DEMOMode = true;
    options.UserPlay = true;
    options.PlayRec = true;
    ManualClock clock;
    ManualTimer timer;
    ScriptedEvents events(clock, timer, 1);
    RecordingSound sound(clock);
    HeadlessDisplay display;
    HeadlessWindow window;
    CollectingScoreLog scoreLog;
    PlaySession session(*t.chart, options,
                        {t.log, clock, clock, events, timer, sound, display, window, scoreLog});
    double start = 0;
    Seek(session, start, true);
    // The gauge graph fills as the play goes, in its fixed points.
    BeginGaugeGraph(session);

    // Read only after loading, seeking and starting the graph, since those may allocate; the loop
    // below may not.
    const long before = gAllocations.load();
    int frames = 0;
    // The frame limit ends the test if the chart never finishes. At one millisecond a step the
    // play needs roughly 60,000 frames.
    while (session.clock.NextObject < t.chart->ObjectCount() && frames < 200000) {
        StepFrame(session);
        clock.now += 1;
        ++frames;
    }
    EXPECT_EQ(gAllocations.load() - before, 0) << "over " << frames << " frames";
    EXPECT_GT(sound.starts.size(), 100u); // the play really ran
    // 4 notes on lane 11 times 40 measures; the notes of lane 21 are not in this score.
    EXPECT_EQ(session.scores[0].FGreat, 160);
    // The loop ends as soon as the last object is passed, when the graph is still one short of its
    // full number of points.
    EXPECT_EQ(session.gaugeGraph.Written, kGaugeGraphPoints - 1);
}

} // namespace
} // namespace zeltra
