/*
 * Records each player's gauge into a fixed array while a play runs. Written is the one cursor both
 * players share: the begin call resets it and fills point 0, sampling moves it on as map time
 * passes, and the end call fills what is left and clears Active. Sampling and ending do nothing
 * unless a begin came first.
 */
#include "engine/gauge_graph.h"

#include "engine/play_clock.h"

#include <algorithm>
#include <cmath>

namespace zeltra {

namespace {

constexpr int kLastPoint = kGaugeGraphPoints - 1;

void FillPoints(PlaySession& s, int32_t through) {
    GaugeGraph& graph = s.gaugeGraph;
    // Written is the next point to fill, so a late sample gives every point it skipped the current
    // gauge, and a point already filled keeps its value.
    for (; graph.Written <= through && graph.Written < kGaugeGraphPoints; ++graph.Written)
        for (size_t p = 0; p < 2; ++p)
            graph.Points[p][static_cast<size_t>(graph.Written)] = s.scores[p].Gauge;
}

} // namespace

void BeginGaugeGraph(PlaySession& s) {
    GaugeGraph& graph = s.gaugeGraph;
    graph.Points = {};
    graph.Written = 0;
    graph.Active = true;
    const Chart& chart = s.chart;
    const double start = MomentAtPosition(chart, s.clock.CurrentPosition).mapMs;
    const double end = chart.ObjectCount() > 0
                           ? MomentAtPosition(chart, chart.Objects.back().Position).mapMs
                           : start;
    // No tempo reaches the positions: the graph shows only where the play began and ended.
    graph.StartMs = std::isnan(start) ? 0 : start;
    graph.EndMs = std::isnan(end) ? graph.StartMs : end;
    FillPoints(s, 0);
}

void SampleGaugeGraph(PlaySession& s) {
    GaugeGraph& graph = s.gaugeGraph;
    if (!graph.Active || graph.Written >= kLastPoint)
        return;
    const double span = graph.EndMs - graph.StartMs;
    // Negated so that a NaN stops here too, along with an empty span that would divide by zero.
    if (!(span > 0))
        return;
    const double way = (CurrentMoment(s).mapMs - graph.StartMs) / span;
    if (!(way >= 0))
        return;
    // The last point is the end's own, whatever comes after the last object.
    const double reached = std::floor(std::min(way, 1.0) * kLastPoint);
    FillPoints(s, std::min(static_cast<int32_t>(reached), kLastPoint - 1));
}

void EndGaugeGraph(PlaySession& s) {
    GaugeGraph& graph = s.gaugeGraph;
    if (!graph.Active)
        return;
    FillPoints(s, kLastPoint);
    graph.Active = false;
}

} // namespace zeltra
