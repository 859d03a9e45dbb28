#pragma once

#include "platform/input.h"
#include "ui/pointer_dispatch.h"
#include "ui/scene.h"
#include "ui/scene_loader.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {

struct Services;

// The running game without any window: the scene built from the assets, stepped one frame at a time.
// The window and the headless runner both drive it; tests drive it directly.
class GameSession {
public:
    GameSession(Services& services, std::filesystem::path assetsDir);
    ~GameSession();

    // Builds the scene and starts its controllers. Returns the load report; on errors nothing runs.
    const SceneLoadReport& load();
    const SceneLoadReport& report() const { return report_; }

    // The canvas is 720 units wide; its height follows the screen's aspect.
    void setScreenSize(int width, int height);

    // Input that arrives between frames; delivered at the start of the next steps, in arrival order.
    // A frame delivers at most one completed press (a release of the pointer, Esc or Enter); what
    // came after it waits for the next frame, so each press meets the state the previous one left.
    void pointerDown(Vec2 canvasPoint);
    void pointerMove(Vec2 canvasPoint);
    void pointerUp(Vec2 canvasPoint);
    // How many fingers are on the screen besides the pointer's (a touch screen's other fingers).
    void otherTouches(int count);
    void key(Key key, bool down);
    void typeText(std::string_view utf8);

    // One frame: deliver input, HTTP completions, timed routines and animation events; update the
    // controllers; advance animations; hand the store's changes to its writer.
    void step(float dt);
    // The game is closing normally: settles what the frames would still have paid (tap tokens in
    // flight) into the store, for its last commit. No frame runs after it.
    void close();

    Scene& scene() { return scene_; }
    Services& services() { return services_; }
    const PointerDispatcher& pointer() const { return dispatcher_; }
    uint64_t frameCount() const { return frames_; }

private:
    struct Event {
        enum Kind { PointerDown, PointerMove, PointerUp, OtherTouches, KeyChange, Text } kind = PointerDown;
        Vec2 at;
        int count = 0;
        Key key = Key::Delete;
        bool down = false;
        std::string text;
        // The scene's activity revision when the event arrived: what was on screen for the player.
        uint64_t seenUpTo = 0;
    };

    void push(Event event);
    // Delivers one event; true when it completed a press, which ends the frame's input.
    bool deliver(const Event& event);
    void deliverText(const std::string& text);
    void editFocusedInput(Key key);
    void pressBack();

    Services& services_;
    std::filesystem::path assetsDir_;
    Scene scene_;
    SceneLoadReport report_;
    PointerDispatcher dispatcher_;
    std::vector<Event> events_;     // arrived since the last step
    std::vector<Event> delivering_; // this step's, then what waits for the next step
    uint64_t frames_ = 0;
};

} // namespace grumb
