#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

namespace grumb {

class Node;
class Scene;
class WakeAlarm;

// The name each controller class is registered under, by its C++ type.
using ControllerNames = std::map<std::type_index, std::string>;

// A controller's finished flag. It reads and assigns like a bool; setting it counts a finish for the
// scene the controller belongs to, so that the scene looks for finished controllers only after one.
class FinishedFlag {
public:
    FinishedFlag() = default;
    FinishedFlag(const FinishedFlag&) = delete;
    FinishedFlag& operator=(const FinishedFlag&) = delete;
    FinishedFlag& operator=(bool value) {
        value_ = value;
        if (value && finishes_) ++*finishes_;
        return *this;
    }
    operator bool() const { return value_; }

private:
    friend class Scene;
    bool value_ = false;
    uint64_t* finishes_ = nullptr;
};

// The late step of a controller that has one (a controller derives from this beside Controller):
// it runs after every controller of the frame has stepped (those spawned during it included), for
// work that must see the whole frame's changes, such as writing shared counters back. Only the
// controllers with one are visited in the late pass.
class LateUpdater {
public:
    virtual ~LateUpdater() = default;
    virtual void lateUpdate() = 0;
};

// A piece of game logic living on a scene node. It runs one step per frame while its host node is
// active in the hierarchy.
class Controller {
public:
    virtual ~Controller() = default;
    // Resolves references to other controllers once every controller exists.
    virtual void link(Scene&, std::vector<std::string>& /*errors*/) {}
    // Runs once, after every controller is linked, before the first frame.
    virtual void start() {}
    virtual void update(float dt) = 0;

    Node* host = nullptr;
    std::string typeName;
    // Where the scene lists the controller ("box_controllers.json:12:3"), for messages; empty for one
    // made at run time.
    std::string entryPlace;
    // Set by the controller when it has done its work; the scene removes it (and its host node, if
    // `removeHost`) after this frame's steps.
    FinishedFlag finished;
    bool removeHost = false;
    // With `removeHost`: the scene sets the controller and its host node aside instead of destroying
    // them, for `Scene::takeRetired` to hand back (tokens launched many times a second reuse them).
    bool retire = false;

    // Resting: a controller whose step would only show again what it shows asks the scene to skip
    // its steps, from the next frame on, until a word `alarm` watches moves, the tree's activity
    // changes (which keeps every controller awake for a frame), it is woken or the controller it
    // follows is. A follower rests only while its leader does; a controller with a late step, or one
    // outside a scene, never rests.
    void restOn(WakeAlarm& alarm);
    // Steps it again: in this frame when it comes later in the controller list, else from the next.
    void wake();
    bool resting() const { return restingOn_ != nullptr; }
    // Wakes this controller whenever `leader` wakes: for one that shows what another one reads.
    void follow(Controller& leader);

private:
    friend class Scene;
    LateUpdater* late_ = nullptr; // this controller's late step, found once when it joins the scene
    Scene* scene_ = nullptr;
    WakeAlarm* restingOn_ = nullptr;
    size_t restIndex_ = 0; // its place among the alarm's sleepers
    Controller* leader_ = nullptr;
    std::vector<Controller*> followers_;
};

} // namespace grumb
