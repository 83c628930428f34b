#include "app/pad_reader.h"

#include <SDL.h>

#include <map>

namespace zeltra {

PadReader::PadReader(PadBindings bindings, std::function<double()> nowMs,
                     std::function<void(PadNews)> deliver)
    : nowMs_(std::move(nowMs)), deliver_(std::move(deliver)), router_(std::move(bindings)) {}

PadReader::~PadReader() {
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
        deliver_({{}, {std::string("  Err: no controllers: ") + SDL_GetError()}});
        return;
    }
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

void PadReader::Stop() {
    stop_ = true;
    if (!thread_.joinable())
        return;
    thread_.join();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void PadReader::WithRouter(const std::function<void(PadRouter&)>& use) {
    std::lock_guard lock(mutex_);
    use(router_);
}

void PadReader::Run() {
    std::map<SDL_JoystickID, SDL_Joystick*> open;
    std::map<SDL_JoystickID, std::string> names;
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
            while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
                switch (e.type) {
                case SDL_JOYDEVICEADDED: {
                    SDL_Joystick* joystick = SDL_JoystickOpen(e.jdevice.which);
                    if (!joystick)
                        break;
                    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
                    if (open.count(id)) {
                        SDL_JoystickClose(joystick);
                        break;
                    }
                    char guid[33] = {};
                    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof guid);
                    const char* name = SDL_JoystickName(joystick);
                    open[id] = joystick;
                    names[id] = name ? name : "?";
                    const int number = router_.Attach(id, guid);
                    news.logLines.push_back("  pad added: " + names[id] + " (Pad " +
                                            std::to_string(number) + ")");
                    break;
                }
                case SDL_JOYDEVICEREMOVED: {
                    const auto found = open.find(e.jdevice.which);
                    if (found == open.end())
                        break;
                    add(router_.Detach(found->first, now));
                    news.logLines.push_back("  pad removed: " + names[found->first]);
                    SDL_JoystickClose(found->second);
                    names.erase(found->first);
                    open.erase(found);
                    break;
                }
                case SDL_JOYBUTTONDOWN:
                case SDL_JOYBUTTONUP:
                    add(router_.Button(e.jbutton.which, e.jbutton.button,
                                       e.type == SDL_JOYBUTTONDOWN, now));
                    break;
                case SDL_JOYHATMOTION:
                    add(router_.Hat(e.jhat.which, e.jhat.hat, e.jhat.value, now));
                    break;
                case SDL_JOYAXISMOTION:
                    add(router_.Axis(e.jaxis.which, e.jaxis.axis, e.jaxis.value, now));
                    break;
                default:
                    break;
                }
            }
            add(router_.Idle(now));
        }
        if (!news.actions.empty() || !news.logLines.empty())
            deliver_(std::move(news));
        SDL_Delay(1);
    }
    for (const auto& [id, joystick] : open)
        SDL_JoystickClose(joystick);
}

} // namespace zeltra
