// A whole play without window or devices: a manual clock advanced per pass of the play loop,
// a sound device that records every start, a display that draws nothing, and optionally a
// press list that plays the keys. Prints what happened as one JSON object.

#include "cli/simulate_command.h"

#include "base/regular_file.h"
#include "chart/chart_loader.h"
#include "chart/numbers.h"
#include "cli/json.h"
#include "cli/ln_mode_option.h"
#include "cli/press_list.h"
#include "cli/random_option.h"
#include "engine/headless_ports.h"
#include "engine/play_clock.h"
#include "engine/play_keys.h"
#include "engine/play_loop.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

namespace zeltra::cli {

namespace {

using std::to_string;

// The defaults stand for options that were not given. An empty presses means no press list, and an
// empty untilMs means no stop is scheduled.
struct SimulateArgs {
    std::string chart;
    int32_t stepMs = 1;
    float speed = 1.0f;
    bool user = false;
    std::optional<int32_t> untilMs;
    std::string presses;
    RandomChoice random{};
    int32_t longNoteMode = kLongNoteModeLn;
    int32_t judgeOffsetMs = 0;
    bool judgeInMs = false;
};

// Gathers what the play reports while it runs, for the JSON built afterwards. Tempo changes and
// judgements grow as finished text; what each note got is kept by object index, because the output
// lists notes in chart order and not in the order they were judged.
class RecordingObserver final : public PlayObserver {
public:
    void OnTempoChange(int32_t tick, double tempo) override {
        // The comma goes before every entry but the first, so the text is the inside of a JSON
        // array; RunSimulate adds the outer brackets.
        tempo_ += std::string(tempo_.empty() ? "" : ",") + "[" + to_string(tick) + "," +
                  JsonNumber(tempo) + "]";
    }
    void OnJudgement(int32_t tick, int32_t channel, int32_t kind) override {
        judgements_ += std::string(judgements_.empty() ? "" : ",") + "[" + to_string(tick) + "," +
                       to_string(channel) + "," + to_string(kind) + "]";
    }
    void OnNoteJudged(const NoteJudgement& j) override {
        // pressMs must already be set when a press is handed to the play, since its value is
        // copied here. A second judgement of the same index replaces the first.
        notes_[j.index] = {j.kind, j.distance, j.pressed ? pressMs : std::nullopt, j.timing};
    }
    std::string tempo_;
    std::string judgements_;
    struct Judged {
        int32_t kind;
        int32_t distance;
        std::optional<double> pressMs;
        int32_t timing;
    };
    std::map<int32_t, Judged> notes_;
    // While a press list's press or release is handled: its time, which the note (or long
    // note's end) it judges keeps.
    std::optional<double> pressMs;
};

// 0 gives Poor and 4 gives fGreat; a kind outside the table, such as 5 or -1, gives a question
// mark.
const char* KindName(int32_t kind) {
    static const char* const names[] = {"Poor", "Bad", "Good", "Great", "fGreat"};
    return kind >= 0 && kind <= 4 ? names[kind] : "?";
}

// The fields start with a comma because they continue an open JSON object. An empty prefix gives
// the keys judgement and distance, while "end" gives endJudgement and endDistance; the time's key
// comes whole from timeName.
std::string JudgedJson(const RecordingObserver& observer, int32_t index, const char* prefix,
                       const char* timeName) {
    const std::string p(prefix);
    // An object without a judgement yields only the null judgement field: its distance and time
    // keys are left out, so a reader must not count on them.
    const auto found = observer.notes_.find(index);
    if (found == observer.notes_.end())
        return ",\"" + p + (p.empty() ? "judgement" : "Judgement") + "\":null";
    const RecordingObserver::Judged& j = found->second;
    return ",\"" + p + (p.empty() ? "judgement" : "Judgement") +
           "\":" + JsonString(KindName(j.kind)) + ",\"" + p +
           (p.empty() ? "distance" : "Distance") + "\":" + to_string(j.distance) + ",\"" +
           timeName + "\":" + (j.pressMs ? JsonNumber(*j.pressMs) : std::string("null"));
}

// Every judged note in chart order: its exact time at the play speed, its lane, and what it
// got (null while unjudged), with the press that judged it (null for a miss). A long note's
// start also gives its end: its time, and what the end got ("endJudgement": in CN the release's
// judgement, in LN null unless an early release made the note a Poor) with the release's time
// (null when none decided it).
std::string NotesJson(const Chart& chart, const RecordingObserver& observer, double speed) {
    std::string out;
    for (int32_t k = 0; k < chart.ObjectCount(); ++k) {
        const ChartObject& note = chart.Objects[k];
        if (!IsJudgedNoteChannel(note.Channel))
            continue;
        // Chart time shrinks as the play speed grows: a note at 3000 ms in the chart is given as
        // 1500 ms at speed 2. A position without a time counts as 0.
        const double ms = chart.Timeline.TimeAt(note.Position).value_or(0) / speed;
        out += std::string(out.empty() ? "" : ",") +
               "{\"ms\":" + JsonNumber(std::round(ms * 1000.0) / 1000.0) +
               ",\"lane\":" + to_string(note.Channel);
        out += JudgedJson(observer, k, "", "pressMs");
        // LongNoteOf may be empty, so that is tested before indexing; -1 then stands for a note
        // that belongs to no long note.
        const int32_t n = chart.LongNoteOf.empty() ? -1 : chart.LongNoteOf[static_cast<size_t>(k)];
        if (n >= 0 && chart.LongNotes[static_cast<size_t>(n)].Start == k) {
            const int32_t end = chart.LongNotes[static_cast<size_t>(n)].End;
            const double endMs =
                chart.Timeline.TimeAt(chart.Objects[static_cast<size_t>(end)].Position)
                    .value_or(0) /
                speed;
            out += ",\"endMs\":" + JsonNumber(std::round(endMs * 1000.0) / 1000.0) +
                   JudgedJson(observer, end, "end", "releaseMs");
        }
        out += "}";
    }
    return out;
}

// Only the sign counts: -12 gives FAST, 7 gives SLOW, and 0 or an unjudged object gives null. The
// quotes are part of the result, so it goes into the JSON as it stands.
std::string TimingJson(const RecordingObserver& observer, int32_t index) {
    const auto found = observer.notes_.find(index);
    const int32_t timing = found == observer.notes_.end() ? 0 : found->second.timing;
    return timing < 0 ? "\"FAST\"" : timing > 0 ? "\"SLOW\"" : "null";
}

// Per entry of NotesJson, in its order: whether its judgement came early ("FAST") or late
// ("SLOW"), null for neither (fGreat, a miss, unjudged), and for a long note its end's.
std::string TimingsJson(const Chart& chart, const RecordingObserver& observer) {
    std::string out;
    for (int32_t k = 0; k < chart.ObjectCount(); ++k) {
        // This test must stay the same as the one in NotesJson: the entries hold no time or index,
        // so their position in the array is all that ties them to their notes.
        if (!IsJudgedNoteChannel(chart.Objects[k].Channel))
            continue;
        out += std::string(out.empty() ? "" : ",") + "{\"timing\":" + TimingJson(observer, k);
        const int32_t n = chart.LongNoteOf.empty() ? -1 : chart.LongNoteOf[static_cast<size_t>(k)];
        if (n >= 0 && chart.LongNotes[static_cast<size_t>(n)].Start == k)
            out += ",\"endTiming\":" +
                   TimingJson(observer, chart.LongNotes[static_cast<size_t>(n)].End);
        out += "}";
    }
    return out;
}

// When a start was due, in ms from the play's zero, to the microsecond.
std::string DueText(double due, int32_t anchorTick) {
    // A distance of 250.33374 ms becomes 250333.74, rounds to 250334 and is written as 250.334.
    const double ms = TickDistance(due, anchorTick);
    return JsonNumber(std::round(ms * 1000.0) / 1000.0);
}

// Reads the arguments from left to right, a repeated option overwriting its earlier value. On
// false, out may be half filled. The test for a leading dash has to follow the known options, and
// what is left after it is taken as the chart.
bool ParseArgs(const std::vector<std::string>& args, SimulateArgs& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Hands out the option's value and moves i onto it, so that the loop's own step then
        // passes it. A value may start with a dash, which is what lets "--judge-offset-ms -20"
        // work.
        auto next = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (a == "--user") {
            out.user = true;
        } else if (a == "--presses") {
            const auto value = next();
            if (!value || value->empty()) {
                std::fprintf(stderr, "zeltra-cli: --presses needs a file\n");
                return false;
            }
            out.presses = *value;
            // A press list implies --user, because without it RunSimulate would turn demo mode on.
            out.user = true;
        } else if (a == "--random") {
            const auto value = next();
            const auto choice = value ? ParseRandomOption(*value) : ParseRandomOption("");
            if (!choice)
                return false;
            out.random = *choice;
        } else if (a == "--step-ms" || a == "--until-ms") {
            const auto value = next();
            const auto number = value ? ParseWhole(*value) : std::nullopt;
            // The lowest number allowed is 1 for a step and 0 for a stop time. A missing value and
            // text that is no whole number both arrive here as an empty number.
            if (!number || *number < (a == "--step-ms" ? 1 : 0)) {
                std::fprintf(stderr, "zeltra-cli: %s needs a whole number%s\n", a.c_str(),
                             a == "--step-ms" ? " of at least 1" : "");
                return false;
            }
            (a == "--step-ms" ? out.stepMs : out.untilMs.emplace()) = *number;
        } else if (a == "--speed") {
            const auto value = next();
            const auto number = value ? ParseFloat(*value) : std::nullopt;
            // The comparison is negated so that NaN, which is not greater than 0, is refused
            // together with zero and negative speeds.
            if (!number || !(*number > 0.0f) || *number > 100.0f) {
                std::fprintf(stderr, "zeltra-cli: --speed needs a number above 0\n");
                return false;
            }
            out.speed = *number;
        } else if (a == "--judge-offset-ms") {
            const auto value = next();
            const auto number = value ? ParseWhole(*value) : std::nullopt;
            if (!number || *number < -300 || *number > 300) {
                std::fprintf(stderr, "zeltra-cli: --judge-offset-ms needs a whole number from "
                                     "-300 to 300\n");
                return false;
            }
            out.judgeOffsetMs = *number;
        } else if (a == "--judge") {
            const std::string value = next().value_or("");
            if (value != "classic" && value != "ms") {
                std::fprintf(stderr, "zeltra-cli: --judge needs classic or ms\n");
                return false;
            }
            out.judgeInMs = value == "ms";
        } else if (a == "--ln-mode") {
            const auto mode = ParseLongNoteModeOption(next().value_or(""));
            if (!mode)
                return false;
            out.longNoteMode = *mode;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "zeltra-cli: unknown option '%s'\n", a.c_str());
            return false;
        } else if (out.chart.empty()) {
            out.chart = a;
        } else {
            std::fprintf(stderr, "zeltra-cli: more than one chart given\n");
            return false;
        }
    }
    if (out.chart.empty()) {
        std::fprintf(stderr, "usage: zeltra-cli simulate CHART [--step-ms N] [--speed S] "
                             "[--user] [--presses FILE] [--until-ms T] [--random K|max] "
                             "[--ln-mode ln|cn|hcn] [--judge classic|ms] "
                             "[--judge-offset-ms N]\n");
        return false;
    }
    return true;
}

std::string ScoreJson(const PlayerScore& p) {
    return "{\"FGreat\":" + to_string(p.FGreat) + ",\"Great\":" + to_string(p.Great) +
           ",\"Good\":" + to_string(p.Good) + ",\"Bad\":" + to_string(p.Bad) +
           ",\"Poor\":" + to_string(p.Poor) + ",\"Fast\":" + to_string(p.Fast) +
           ",\"Slow\":" + to_string(p.Slow) + ",\"Combo\":" + to_string(p.Combo) +
           ",\"Gauge\":" + JsonNumber(p.Gauge) + ",\"JPts\":" + JsonNumber(p.JPts) +
           ",\"Pts\":" + JsonNumber(p.Pts) + "}";
}

} // namespace

// The exit code tells where the run ended: 64 for the command line, 1 for an unreadable press list
// or chart, 65 for an error inside the press list, 2 for a chart without objects, and 0 once the
// play is over and printed.
int RunSimulate(const std::vector<std::string>& args) {
    SimulateArgs a;
    if (!ParseArgs(args, a))
        return 64;
    PressListResult presses;
    if (!a.presses.empty()) {
        const auto text = ReadFileBytes(a.presses);
        if (!text) {
            std::fprintf(stderr, "zeltra-cli: cannot read press list '%s'\n", a.presses.c_str());
            return 1;
        }
        presses = ReadPressList(*text);
        if (!presses.error.empty()) {
            std::fprintf(stderr, "zeltra-cli: %s:%s\n", a.presses.c_str(), presses.error.c_str());
            return 65;
        }
    }

    PlayOptions options;
    options.Sleep = 0;
    options.DontWait = true;
    options.PlaySound = true;
    options.PlayKeySound = true;
    options.UserPlay = true;
    options.DEMOMode = !a.user;
    options.RealHiSpeed = a.speed;
    options.LongNoteMode = a.longNoteMode;
    options.JudgeOffsetMs = a.judgeOffsetMs;
    options.JudgeInMs = a.judgeInMs;

    Log log;
    CollectingLogSink sink;
    log.AddSink(&sink);
    // This one clock goes to the session, the scripted events and the sound recorder, so presses,
    // play and recorded starts share one time line.
    ManualClock clock;
    ManualTimer timer;
    ScriptedEvents events(clock, timer, a.stepMs);
    RecordingSound sound(clock);
    HeadlessDisplay display;
    HeadlessWindow window;
    CollectingScoreLog scoreLog;
    RecordingObserver observer;

    auto chart = std::make_unique<Chart>();
    // The session is given the chart while it is still empty; LoadChart then fills that same
    // object, so it must not be swapped for another one in between.
    PlaySession session(
        *chart, options,
        {log, clock, clock, events, timer, sound, display, window, scoreLog, &observer});

    // The headless player has no sound device: the loader only finds the files.
    NullChartResources devices;
    ChartLoadContext load{*chart,
                          log,
                          devices,
                          {options.NoWAV, options.NoBGA, options.RealHiSpeed, a.random},
                          &session};
    const int result = LoadChart(load, a.chart);
    if (result < 0) {
        std::fprintf(stderr, "zeltra-cli: cannot read chart file '%s'\n", a.chart.c_str());
        return 1;
    }
    if (result == 0) {
        std::fprintf(stderr, "zeltra-cli: '%s' holds no objects\n", a.chart.c_str());
        return 2;
    }
    // Every slot plays, even without its file, so that the timing of each start shows.
    for (WavSlot& slot : chart->Wav)
        slot.Buffer = std::make_shared<ChartSound>();

    // Drops the lines logged while loading, so the output's log holds just those of the seek and
    // the play.
    sink.lines.clear();
    double start = 0;
    Seek(session, start, true);
    // The stop is a request left in the session's flags; the results are still printed once
    // PlayLoop has returned.
    if (a.untilMs)
        events.At(*a.untilMs, [&session] { RequestStop(session.flags); });
    // Each press reaches the play in the first pump at or after its time and carries its own
    // time stamp, as a key event does; the key comes up at its "up", else at once.
    const int32_t anchor = session.clock.AnchorTick;
    for (const Press& press : presses.presses) {
        const double tick = anchor + press.ms;
        // The event time is whole, so it is rounded up and the press is not handed over early:
        // with an anchor of 1000 and a press at 250.4 ms the event is set for 1251, while
        // PressLane still gets 1250.4. The handler copies press, because the loop variable is gone
        // by the time it runs.
        events.At(static_cast<int32_t>(std::ceil(tick)), [&session, &observer, press, tick] {
            observer.pressMs = press.ms;
            PressLane(session, press.lane, tick);
            // A press without an up time is released at the same tick while pressMs is still set,
            // so a long note's end judged by that release reports the press time.
            if (!press.upMs)
                ReleaseLane(session, press.lane, tick);
            observer.pressMs.reset();
        });
        if (!press.upMs)
            continue;
        const double upMs = *press.upMs;
        const double upTick = anchor + upMs;
        events.At(static_cast<int32_t>(std::ceil(upTick)),
                  [&session, &observer, press, upMs, upTick] {
                      // For the release its own time takes the place of the press time, and
                      // NotesJson puts it out as releaseMs.
                      observer.pressMs = upMs;
                      ReleaseLane(session, press.lane, upTick);
                      observer.pressMs.reset();
                  });
    }
    // The handlers scheduled above hold references to session and observer, so both must live
    // until this returns. The lists printed below are filled during this call.
    PlayLoop(session);

    std::string out = "{\"sounds\":[";
    for (size_t k = 0; k < sound.starts.size(); ++k) {
        const RecordingSound::Start& st = sound.starts[k];
        // Each start is a row of four: the ticks from the anchor to the start, the slot, the
        // channel and the time it was due. The first and last together show how far a start was
        // off.
        out += (k ? ",[" : "[") + to_string(TicksSince(st.tick, session.clock.AnchorTick)) + "," +
               to_string(st.slot) + "," + to_string(st.channel) + "," +
               DueText(st.due, session.clock.AnchorTick) + "]";
    }
    out += "],\"tempo\":[" + observer.tempo_ + "],\"judgements\":[" + observer.judgements_ + "]";
    out += ",\"notes\":[" + NotesJson(*chart, observer, a.speed) + "]";
    out += ",\"timings\":[" + TimingsJson(*chart, observer) + "]";
    out +=
        ",\"players\":[" + ScoreJson(session.scores[0]) + "," + ScoreJson(session.scores[1]) + "]";
    out += ",\"status\":" + JsonString(session.statusText);
    out += ",\"log\":" + JsonStringArray(sink.lines);
    // A demo play has no scorelog key at all, which differs from a user play with an empty list.
    if (a.user)
        out += ",\"scorelog\":" + JsonStringArray(scoreLog.lines);
    out += "}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

} // namespace zeltra::cli
