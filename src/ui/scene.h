#pragma once

#include "ui/animation.h"
#include "ui/controller.h"
#include "ui/method_registry.h"
#include "ui/node.h"
#include "ui/picture_hints.h"
#include "ui/text_table.h"
#include "ui/wake_alarm.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace grumb {

// The one scene of the game: the node tree, its controllers in their fixed order, the registered
// methods and the animation clips.
class Scene {
public:
    Scene();
    ~Scene();

    Node& root() { return *root_; }
    const Node& root() const { return *root_; }
    Node* find(std::string_view path) const { return root_->find(path); }
    MethodRegistry& methods() { return methods_; }
    const MethodRegistry& methods() const { return methods_; }
    // Every fixed text of the game in both languages (assets/text/).
    TextTable& texts() { return texts_; }
    const TextTable& texts() const { return texts_; }
    AnimationLibrary& clips() { return clips_; }
    const AnimationLibrary& clips() const { return clips_; }

    Controller& addController(std::unique_ptr<Controller> controller);
    // A controller set aside with its host node (see Controller::retire), outside the tree.
    struct Retired {
        std::unique_ptr<Controller> controller;
        std::unique_ptr<Node> node;
    };
    // The last retired controller of that type, or an empty pair when none waits.
    Retired takeRetired(std::string_view typeName);
    const std::vector<std::unique_ptr<Controller>>& controllers() const { return controllers_; }

    // The first controller of a type, or nullptr.
    template <typename T> T* controller() const {
        for (const auto& c : controllers_)
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }

    // The first controller of type `T`, for `who`'s link step. When there is none, records a start-up
    // error naming `who` (its node and type) and the type it needs by its registered name.
    template <typename T> T* require(std::vector<std::string>& errors, const Controller& who) const {
        T* found = controller<T>();
        if (!found) errors.push_back(missingLink(who, typeid(T)));
        return found;
    }
    std::string missingLink(const Controller& who, std::type_index needed) const;
    // The registered names of the controller classes, for those messages.
    void setControllerNames(ControllerNames names) { controllerNames_ = std::move(names); }

    // Keeps a stand-in node alive for a controller whose element was missing at load.
    Node& keepStandIn(std::unique_ptr<Node> node) {
        standIns_.push_back(std::move(node));
        return *standIns_.back();
    }

    // The text input that typing goes to; a press on an input focuses it, controllers may too.
    void focus(Node* input);
    Node* focusedInput() const { return focusedInput_; }

    // The button a finger is holding down right now (drawn pressed), or null.
    const Node* pressedButton = nullptr;
    // Set when the finger that is down has started dragging a scroll area: lifting it clicks nothing.
    bool pressCancelled = false;

    // The element that the device's back key (Esc on the desktop) presses, when it is shown.
    Node* backButton = nullptr;

    // Pictures elements will show soon, for the renderer to have ready.
    PictureHints pictureHints;

    // Canvas size in canvas units (720 wide; height follows the screen).
    Rect canvas{0, 0, 720, 1280};
    // Lays out what changed since the last call (everything after a canvas change); the result is
    // what layoutTree would give.
    void layout();

    // One call from a button or an animation event, delivered at the start of the next frame.
    void queueCall(const MethodCall& call) { queuedCalls_.push(call); }
    void deliverQueuedCalls();

    // A new alarm for resting controllers to wait on (see Controller::restOn), kept as long as the
    // scene.
    WakeAlarm& makeAlarm();
    // How many controllers rest now.
    size_t restingControllers() const { return restingCount_; }

    void startControllers();
    void updateControllers(float dt);
    // The late steps alone, outside a frame (the game's close).
    void runLateSteps() { runPhase(Phase::LateUpdate, 0.0f); }
    void advanceAnimations(float dt);
    // True when a controller has finished since the last sweep.
    bool anyFinished() const { return finishes_ != sweptFinishes_; }
    // Removes the controllers (and host nodes) that finished this frame.
    void sweepFinished();

private:
    friend class Controller;
    enum class Phase { Update, LateUpdate };
    void rest(Controller& c, WakeAlarm& alarm);
    void wake(Controller& c);
    void wakeAll();
    void dropLinks(Controller& c);
    // At the start of the update pass: wakes the controllers of every alarm whose words moved (of all
    // of them when the tree's activity changed) and takes the words of the empty ones.
    void ringAlarms();
    ControllerNames controllerNames_;
    // Steps every controller whose host is active, as a loop over all of them would, but reading
    // only those of `running_`: the list is rebuilt (from the next controller on) whenever activity
    // in the tree or the controller list changed, also in the middle of the pass.
    void runPhase(Phase phase, float dt);
    void collectRunning(size_t from);

    std::unique_ptr<Node> root_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    // Indices into controllers_ of those whose host was active when the lists were made, in order;
    // and of those of them that have a late step.
    struct Running {
        size_t index;
        Controller* controller;
    };
    std::vector<Running> running_;
    std::vector<Running> runningLate_;
    size_t runningFrom_ = 0;              // the first index the list considered
    uint64_t runningActivity_ = ~0ULL;    // the root's activityRevision() when it was made
    uint64_t runningControllers_ = ~0ULL; // controllersRevision_ then
    uint64_t controllersRevision_ = 0;    // bumped whenever a controller is added, removed or woken
    uint64_t runningRests_ = ~0ULL;       // rests_ when the list was made
    uint64_t rests_ = 0;                  // counts controllers going to rest: the next pass drops them
    uint64_t ringActivity_ = ~0ULL;       // the root's activityRevision() at the last ringAlarms()
    size_t restingCount_ = 0;
    bool restsRefused_ = false; // in the frame after a change of activity
    uint64_t rings_ = 0;        // counts ringAlarms()
    std::vector<std::unique_ptr<WakeAlarm>> alarms_;
    uint64_t finishes_ = 0;      // counted by the controllers' finished flags
    uint64_t sweptFinishes_ = 0; // finishes_ at the last sweep
    // The active nodes with an animation player, a slider or a vertical layout, in tree order, for the
    // activity revision they were collected at: players that play are advanced each frame, sliders
    // and vertical layouts place their children before each layout pass.
    void collectShown();
    std::vector<Node*> animated_;
    std::vector<std::pair<Node*, Node*>> sliders_; // a slider and its fill
    std::vector<Node*> stacks_;
    uint64_t shownActivity_ = ~0ULL;
    Rect laidOutCanvas_{};
    bool laidOut_ = false;
    MethodRegistry methods_;
    AnimationLibrary clips_;
    TextTable texts_;
    CallList queuedCalls_;
    CallList delivering_;
    std::vector<Node*> players_;
    std::vector<std::unique_ptr<Node>> standIns_;
    std::vector<Retired> retired_;
    uint64_t animationStep_ = 1;
    Node* focusedInput_ = nullptr;
};

} // namespace grumb
