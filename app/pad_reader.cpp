/*
 * Reads SDL joysticks on a thread that runs from Start to Stop. Each pass of Run pumps SDL, takes
 * one time stamp for all events found, and collects the router's actions, or raw inputs while
 * capturing, in one PadNews. The mutex guards the router, which WithRouter also reaches from other
 * threads; it is released before deliver_ is called. The stop and capture switches are atomics, so
 * setting them does not wait for a pass.
 */
#include "app/pad_reader.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <map>

namespace zeltra {

namespace {
constexpr std::chrono::microseconds kReadPause{500};
} // namespace

PadReader::PadReader(PadBindings bindings, std::function<double()> nowMs,
                     std::function<void(PadNews)> deliver)
    : nowMs_(std::move(nowMs)), deliver_(std::move(deliver)), router_(std::move(bindings)) {}

PadReader::~PadReader() {
    // The thread uses this object's members, so it has to end before they are destroyed.
    Stop();
}

void PadReader::Start() {
    if (thread_.joinable())
        return;
    // SDL's subsystems start and end on the UI thread, as the sound output's do, so that the
    // two never start at once; the thread only pumps and reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        // No thread runs after this failure: the error is delivered on the caller's thread, and a
        // later Stop finds nothing to join or quit.
        PadNews news;
        news.logLines.push_back(std::string("  Err: no controllers: ") + SDL_GetError());
        deliver_(std::move(news));
        return;
    }
    // Cleared before the thread starts, or a Start after a Stop would leave Run's loop at once.
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

void PadReader::Stop() {
    stop_ = true;
    if (!thread_.joinable())
        return;
    // Run closes its joysticks as it ends, so the subsystem may quit only after the join. A
    // deliver_ that waited for the thread calling Stop would keep the join from ever returning.
    thread_.join();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void PadReader::SetCapture(bool on) {
    // The count goes up before the flag is set, so a pass that sees the flag also sees the new
    // run. After an off and on between two passes the flag reads true both times, but the count
    // has gone from 1 to 2, and the pads are sent again.
    if (on)
        ++captureRun_;
    capture_ = on;
}

// `use` runs with the mutex held: calling WithRouter from inside it would deadlock, and a slow one
// holds up the reader and its next stamps.
void PadReader::WithRouter(const std::function<void(PadRouter&)>& use) {
    std::lock_guard lock(mutex_);
    use(router_);
}

namespace {

// The reader thread's own: the pads it has open, with where their axes stand.
std::vector<PadState> PluggedPads(const PadRouter& router,
                                  const std::map<SDL_JoystickID, SDL_Joystick*>& open,
                                  const std::map<SDL_JoystickID, std::string>& names) {
    std::vector<PadState> pads;
    for (const auto& [id, joystick] : open) {
        PadState pad;
        pad.number = router.PadNumber(id).value_or(0);
        pad.guid = router.Guid(id).value_or("");
        // Throws for an id without a name, so Run must add to and erase from `open` and `names`
        // together.
        pad.name = names.at(id);
        const int axes = std::max(SDL_JoystickNumAxes(joystick), 0);
        for (int axis = 0; axis < axes; ++axis)
            pad.axes.push_back(SDL_JoystickGetAxis(joystick, axis));
        pads.push_back(std::move(pad));
    }
    // The map is ordered by SDL's instance ids, which need not follow the pad numbers.
    std::sort(pads.begin(), pads.end(),
              [](const PadState& a, const PadState& b) { return a.number < b.number; });
    return pads;
}

} // namespace

void PadReader::Run() {
    std::map<SDL_JoystickID, SDL_Joystick*> open;
    std::map<SDL_JoystickID, std::string> names;
    bool capturing = false;
    unsigned run = 0;
    while (!stop_) {
        PadNews news;
        SDL_PumpEvents();
        // Read right after the pump: the moment the program could first see these events.
        const double now = nowMs_();
        SDL_Event e;
        {
            std::lock_guard lock(mutex_);
            auto add = [&](const std::vector<PadAction>& actions) {
                news.actions.insert(news.actions.end(), actions.begin(), actions.end());
            };
            bool padsChanged = false;
            const bool capture = capture_;
            if (capture && (!capturing || captureRun_ != run)) {
                // Releases read while capturing go out raw and do not reach the router, so lanes
                // still held must come up now.
                if (!capturing)
                    add(router_.ReleaseAll(now));
                run = captureRun_;
                padsChanged = true;
            }
            capturing = capture;
            // Captured inputs go on raw, by the pad's number and GUID.
            auto raw = [&](SDL_JoystickID id, PadInputKind kind, int index, int32_t value) {
                const auto number = router_.PadNumber(id);
                if (number)
                    news.raw.push_back(
                        {*number, router_.Guid(id).value_or(""), kind, index, value});
            };
            // Takes events of every type off SDL's queue, one at a time until it is empty; those
            // without a case below are dropped.
            while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
                switch (e.type) {
                case SDL_JOYDEVICEADDED: {
                    // In an added event `which` is a device index; in the other joystick events it
                    // is the instance id that keys both maps.
                    SDL_Joystick* joystick = SDL_JoystickOpen(e.jdevice.which);
                    if (!joystick)
                        break;
                    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
                    // Opening a joystick that is already open only raises SDL's reference count,
                    // so this close gives back the extra reference.
                    if (open.count(id)) {
                        SDL_JoystickClose(joystick);
                        break;
                    }
                    // Room for 32 hex digits and the terminating zero.
                    char guid[33] = {};
                    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof guid);
                    const char* name = SDL_JoystickName(joystick);
                    open[id] = joystick;
                    names[id] = name ? name : "?";
                    const int number = router_.Attach(id, guid);
                    news.logLines.push_back("  pad added: " + names[id] + " (Pad " +
                                            std::to_string(number) + ")");
                    padsChanged = true;
                    break;
                }
                case SDL_JOYDEVICEREMOVED: {
                    const auto found = open.find(e.jdevice.which);
                    if (found == open.end())
                        break;
                    add(router_.Detach(found->first, now));
                    // The name is logged before it is erased, and `open` is erased last because
                    // `found` points into it.
                    news.logLines.push_back("  pad removed: " + names[found->first]);
                    SDL_JoystickClose(found->second);
                    names.erase(found->first);
                    open.erase(found);
                    padsChanged = true;
                    break;
                }
                case SDL_JOYBUTTONDOWN:
                case SDL_JOYBUTTONUP:
                    if (capturing)
                        raw(e.jbutton.which, PadInputKind::Button, e.jbutton.button,
                            e.type == SDL_JOYBUTTONDOWN ? 1 : 0);
                    else
                        add(router_.Button(e.jbutton.which, e.jbutton.button,
                                           e.type == SDL_JOYBUTTONDOWN, now));
                    break;
                case SDL_JOYHATMOTION:
                    if (capturing)
                        raw(e.jhat.which, PadInputKind::Hat, e.jhat.hat, e.jhat.value);
                    else
                        add(router_.Hat(e.jhat.which, e.jhat.hat, e.jhat.value, now));
                    break;
                case SDL_JOYAXISMOTION:
                    if (capturing)
                        raw(e.jaxis.which, PadInputKind::Axis, e.jaxis.axis, e.jaxis.value);
                    else
                        add(router_.Axis(e.jaxis.which, e.jaxis.axis, e.jaxis.value, now));
                    break;
                default:
                    break;
                }
            }
            add(router_.Idle(now));
            if (capturing && padsChanged)
                news.pads = PluggedPads(router_, open, names);
        }
        // A pass with nothing to tell delivers nothing. The test on pads is for presence, so the
        // empty list after the last pad is unplugged still goes out.
        if (!news.actions.empty() || !news.logLines.empty() || !news.raw.empty() || news.pads)
            deliver_(std::move(news));
        // Half a millisecond between reads: a pass (pump, read, sleep) then stays under the
        // millisecond within which an input is to be stamped; SDL_Delay(1) sleeps a little more.
        std::this_thread::sleep_for(kReadPause);
    }
    for (const auto& [id, joystick] : open)
        SDL_JoystickClose(joystick);
}

} // namespace zeltra
