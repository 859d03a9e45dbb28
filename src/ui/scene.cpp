#include "ui/scene.h"

#include <fmt/format.h>

#include <algorithm>

namespace grumb {

Scene::Scene() : root_(std::make_unique<Node>("")) {
    queuedCalls_.reserve(64);
    delivering_.reserve(64);
    players_.reserve(256);
    animated_.reserve(256);
    sliders_.reserve(64);
    stacks_.reserve(64);
    running_.reserve(512);
    runningLate_.reserve(64);
}

Scene::~Scene() = default;

std::string Scene::missingLink(const Controller& who, std::type_index needed) const {
    const auto name = controllerNames_.find(needed);
    const std::string_view neededName = name != controllerNames_.end() ? std::string_view(name->second) : "needed";
    return fmt::format("{}{}{}: controller {}: the scene has no {} controller", who.entryPlace,
                       who.entryPlace.empty() ? "" : ": ", who.host ? who.host->path() : "(no node)", who.typeName,
                       neededName);
}

void Controller::restOn(WakeAlarm& alarm) {
    if (scene_ && !late_ && (!leader_ || leader_->resting())) scene_->rest(*this, alarm);
}

void Controller::wake() {
    if (scene_) scene_->wake(*this);
}

void Controller::follow(Controller& leader) {
    if (leader_ == &leader) return;
    leader_ = &leader;
    leader.followers_.push_back(this);
}

WakeAlarm& Scene::makeAlarm() {
    alarms_.push_back(std::make_unique<WakeAlarm>());
    return *alarms_.back();
}

void Scene::rest(Controller& c, WakeAlarm& alarm) {
    if (restsRefused_ || c.restingOn_ == &alarm) return;
    if (c.restingOn_) wake(c);
    // The first to rest needs the words as they were at the start of this frame; when the alarm did
    // not take them then, it rings at the next frame, which takes them.
    if (alarm.sleepers_.empty() && alarm.takenAt_ != rings_) alarm.unsure_ = true;
    c.restingOn_ = &alarm;
    c.restIndex_ = alarm.sleepers_.size();
    alarm.sleepers_.push_back(&c);
    ++restingCount_;
    ++rests_;
}

void Scene::wake(Controller& c) {
    if (WakeAlarm* alarm = c.restingOn_) {
        std::vector<Controller*>& sleepers = alarm->sleepers_;
        Controller* last = sleepers.back();
        sleepers[c.restIndex_] = last;
        last->restIndex_ = c.restIndex_;
        sleepers.pop_back();
        c.restingOn_ = nullptr;
        --restingCount_;
        ++controllersRevision_; // the running list takes it in again at once
    }
    for (Controller* follower : c.followers_) wake(*follower);
}

void Scene::wakeAll() {
    for (const auto& alarm : alarms_) {
        for (Controller* c : alarm->sleepers_) c->restingOn_ = nullptr;
        alarm->sleepers_.clear();
        alarm->wanted_ = true; // its controllers go back to rest after the frame that follows
    }
    restingCount_ = 0;
    ++controllersRevision_;
}

void Scene::ringAlarms() {
    // After a change of activity nothing rests for a frame: players shown by it start their clips
    // after the update pass, and their controllers look at them again in the next one.
    ++rings_;
    restsRefused_ = ringActivity_ != root_->activityRevision();
    if (restsRefused_) wakeAll();
    ringActivity_ = root_->activityRevision();
    // An alarm takes its words only when its controllers will rest on it in this frame: after it
    // rang (they step and rest again) or when it was asked to. An idle alarm costs a test.
    for (const auto& alarm : alarms_) {
        const bool rings = !alarm->sleepers_.empty() && (alarm->unsure_ || alarm->moved());
        if (rings)
            while (!alarm->sleepers_.empty()) wake(*alarm->sleepers_.back());
        if ((rings || alarm->wanted_) && !restsRefused_) {
            alarm->capture();
            alarm->takenAt_ = rings_;
            alarm->unsure_ = false;
            alarm->wanted_ = false;
        }
    }
}

void Scene::dropLinks(Controller& c) {
    for (Controller* follower : c.followers_) follower->leader_ = nullptr;
    c.followers_.clear();
    if (c.restingOn_) wake(c);
    if (Controller* leader = c.leader_) std::erase(leader->followers_, &c);
    c.leader_ = nullptr;
}

Controller& Scene::addController(std::unique_ptr<Controller> controller) {
    controller->scene_ = this;
    if (controller->host) controller->host->hostsController = true;
    controller->finished.finishes_ = &finishes_;
    controller->late_ = dynamic_cast<LateUpdater*>(controller.get());
    if (controller->finished) ++finishes_;
    controllers_.push_back(std::move(controller));
    ++controllersRevision_;
    return *controllers_.back();
}

void Scene::focus(Node* input) {
    if (focusedInput_ && focusedInput_->textInput) focusedInput_->textInput->focused = false;
    focusedInput_ = input && input->textInput ? input : nullptr;
    if (focusedInput_) focusedInput_->textInput->focused = true;
}

void Scene::deliverQueuedCalls() {
    // A call queued while these run lands in the other list and waits for the next delivery, so
    // the loop never walks a growing list.
    delivering_.swap(queuedCalls_);
    for (const MethodCall& call : delivering_) methods_.call(call);
    delivering_.clear();
}

void Scene::startControllers() {
    // By index, because start() may add controllers: the vector can reallocate, and the newcomers
    // are started by this same loop.
    for (size_t i = 0; i < controllers_.size(); ++i) controllers_[i]->start();
}

void Scene::updateControllers(float dt) {
    runPhase(Phase::Update, dt);
    runPhase(Phase::LateUpdate, dt);
}

void Scene::collectRunning(size_t from) {
    running_.clear();
    runningLate_.clear();
    for (size_t i = from; i < controllers_.size(); ++i) {
        Controller* c = controllers_[i].get();
        if (c->restingOn_ || (c->host && !c->host->activeInHierarchy())) continue;
        running_.push_back({i, c});
        if (c->late_) runningLate_.push_back({i, c});
    }
    runningFrom_ = from;
    runningActivity_ = root_->activityRevision();
    runningControllers_ = controllersRevision_;
    runningRests_ = rests_;
}

void Scene::runPhase(Phase phase, float dt) {
    // A controller going to rest has stepped this frame already: the list drops it from the next
    // pass on. One woken counts as a change of the list: it joins at once, from the next one on.
    const auto stale = [this] {
        return runningActivity_ != root_->activityRevision() || runningControllers_ != controllersRevision_;
    };
    if (phase == Phase::Update) ringAlarms();
    if (runningFrom_ != 0 || stale() || runningRests_ != rests_) collectRunning(0);
    // Controllers spawned during the frame (flying tokens) join at the end: adding one makes the list
    // stale, and it is collected again from the next index on.
    const std::vector<Running>& list = phase == Phase::Update ? running_ : runningLate_;
    size_t position = 0;
    size_t next = 0;
    for (;;) {
        if (stale()) {
            collectRunning(next);
            position = 0;
        }
        if (position >= list.size()) break;
        const Running entry = list[position++];
        next = entry.index + 1;
        Controller& c = *entry.controller;
        if (c.finished) continue;
        if (phase == Phase::Update)
            c.update(dt);
        else
            c.late_->lateUpdate();
    }
}

namespace {
struct ShownLists {
    std::vector<Node*>& animated;
    std::vector<std::pair<Node*, Node*>>& sliders;
    std::vector<Node*>& stacks;
};

// Parents are listed before their children. A slider without its fill child is left out, and a
// component given to an already shown node is noticed only after the next activity change.
void collectShownBelow(Node& node, ShownLists& out) {
    if (!node.active) return;
    if (node.animation) out.animated.push_back(&node);
    if (node.slider)
        if (Node* fill = node.child(node.slider->fillName)) out.sliders.push_back({&node, fill});
    if (node.verticalLayout) out.stacks.push_back(&node);
    for (const auto& child : node.children()) collectShownBelow(*child, out);
}
} // namespace

void Scene::collectShown() {
    // Which nodes are shown changes only with activity; the walk over the tree is made only then.
    if (shownActivity_ == root_->activityRevision()) return;
    animated_.clear();
    sliders_.clear();
    stacks_.clear();
    ShownLists lists{animated_, sliders_, stacks_};
    collectShownBelow(*root_, lists);
    shownActivity_ = root_->activityRevision();
}

void Scene::layout() {
    collectShown();
    for (const auto& [slider, fill] : sliders_) placeSliderFill(*slider, *fill);
    for (Node* node : stacks_) arrangeVerticalLayout(*node);
    const bool canvasChanged = !laidOut_ || canvas != laidOutCanvas_;
    updateLayout(*root_, canvas, canvasChanged);
    laidOut_ = true;
    laidOutCanvas_ = canvas;
    for (Node* node : stacks_) fitVerticalLayout(*node);
}

void Scene::advanceAnimations(float dt) {
    collectShown();
    const uint64_t step = animationStep_++;
    players_.clear();
    for (Node* node : animated_) {
        AnimationPlayerComponent& player = *node->animation;
        // Seen at step 7, hidden at 8 and back at 9: 7 + 1 is not 9, so the default clip starts
        // over. Hiding and showing between two steps goes unnoticed.
        const bool becameActive = player.lastSeenFrame + 1 != step;
        player.lastSeenFrame = step;
        if (becameActive && player.playOnEnable && !player.defaultClip.empty()) playClip(*node, player.defaultClip);
        if (player.playing) players_.push_back(node);
    }
    for (Node* node : players_) advancePlayer(*node, dt, queuedCalls_);
}

void Scene::sweepFinished() {
    if (!anyFinished()) return;
    for (const auto& c : controllers_) {
        if (c->finished && c->removeHost && c->host && c->host->parent()) {
            if (focusedInput_ == c->host) focusedInput_ = nullptr;
            Node* removed = c->host;
            // Other controllers on the same node go with it.
            for (const auto& other : controllers_)
                if (other != c && other->host == removed) {
                    other->finished = true;
                    other->removeHost = false;
                    other->host = nullptr;
                }
            if (c->retire) {
                std::unique_ptr<Node> node = removed->parent()->detachChild(removed);
                retired_.push_back({nullptr, std::move(node)});
                continue; // keeps its host: the pair is completed below
            }
            removed->parent()->removeChild(removed);
            c->host = nullptr;
        }
    }
    for (auto& c : controllers_)
        if (c->finished) dropLinks(*c);
    for (auto& c : controllers_) {
        if (!c->finished || !c->retire || !c->host || c->host->parent()) continue;
        for (Retired& r : retired_)
            if (!r.controller && r.node.get() == c->host) {
                r.controller = std::move(c);
                break;
            }
    }
    std::erase_if(controllers_, [](const auto& c) { return !c || c->finished; });
    ++controllersRevision_;
    sweptFinishes_ = finishes_;
}

Scene::Retired Scene::takeRetired(std::string_view typeName) {
    // From the back, so the latest retired match is reused first; without a match the result is
    // empty. The controller was stored with finished still set.
    for (size_t n = retired_.size(); n-- > 0;) {
        if (!retired_[n].controller || retired_[n].controller->typeName != typeName) continue;
        Retired taken = std::move(retired_[n]);
        retired_.erase(retired_.begin() + static_cast<std::ptrdiff_t>(n));
        return taken;
    }
    return {};
}

} // namespace grumb
