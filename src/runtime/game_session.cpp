#include "runtime/game_session.h"

#include "core/game.h"
#include "platform/http_client.h"
#include "platform/log.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "platform/timers.h"
#include "runtime/controller_types.h"
#include "ui/visible_text.h"

namespace grumb {

GameSession::GameSession(Services& services, std::filesystem::path assetsDir)
    : services_(services), assetsDir_(std::move(assetsDir)) {
    events_.reserve(32);
    delivering_.reserve(32);
}

GameSession::~GameSession() = default;

void GameSession::close() {
    if (Game* game = scene_.controller<Game>()) game->settleAtClose();
    // The late steps write what the credit changed (the statistics) into the store.
    scene_.runLateSteps();
}

const SceneLoadReport& GameSession::load() {
    // The registry lives only as long as this call, so its factories serve loadScene alone.
    ControllerRegistry registry;
    registerControllerTypes(registry);
    report_ = loadScene(scene_, assetsDir_ / "scene", registry, services_);
    if (!report_.ok()) return report_;
    // Layout comes before the start, so controllers begin with their nodes already placed.
    scene_.layout();
    scene_.startControllers();
    return report_;
}

void GameSession::setScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // A 1080 by 1920 screen gives 720 * 1920 / 1080 = 1280 units of height. The guard above also
    // keeps the division from meeting a zero width.
    scene_.canvas = {0.0f, 0.0f, 720.0f, 720.0f * static_cast<float>(height) / static_cast<float>(width)};
    scene_.layout();
}

void GameSession::push(Event event) {
    event.seenUpTo = scene_.root().activityRevision();
    events_.push_back(std::move(event));
}

void GameSession::pointerDown(Vec2 p) {
    push({Event::PointerDown, p, 0, Key::Delete, false, {}});
}
void GameSession::pointerMove(Vec2 p) {
    push({Event::PointerMove, p, 0, Key::Delete, false, {}});
}
void GameSession::pointerUp(Vec2 p) {
    push({Event::PointerUp, p, 0, Key::Delete, false, {}});
}
void GameSession::otherTouches(int count) {
    push({Event::OtherTouches, {}, count, Key::Delete, false, {}});
}
void GameSession::key(Key k, bool down) {
    push({Event::KeyChange, {}, 0, k, down, {}});
}
void GameSession::typeText(std::string_view utf8) {
    push({Event::Text, {}, 0, Key::Delete, false, std::string(utf8)});
}

void GameSession::editFocusedInput(Key key) {
    Node* input = scene_.focusedInput();
    if (!input || !input->textInput || !input->activeInHierarchy()) return;
    TextInputComponent& field = *input->textInput;
    if (key == Key::Backspace) {
        popVisible(field.value);
    } else if (key == Key::Enter && !field.submitMethod.empty()) {
        MethodCall call;
        call.method = field.submitMethod;
        scene_.methods().call(call);
    }
}

void GameSession::deliverText(const std::string& text) {
    Node* focused = scene_.focusedInput();
    if (!focused || !focused->textInput || !focused->activeInHierarchy()) return;
    TextInputComponent& field = *focused->textInput;
    for (size_t i = 0; i < text.size();) {
        // Copy one whole UTF-8 character at a time; control characters are not text.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        len = std::min(len, text.size() - i);
        const std::string_view ch(text.data() + i, len);
        i += len;
        if (len == 1 && (c < 0x20 || c == 0x7F || c >= 0x80)) continue;
        // The limit counts characters as the player sees them: an emoji with its marks is one. A mark
        // that only shapes the last character may still join it at the limit.
        const std::size_t before = field.value.size();
        field.value.append(ch);
        if (visibleLength(field.value) > field.maxLength) {
            field.value.resize(before);
            break;
        }
    }
}

void GameSession::pressBack() {
    // The back key does what a tap on the visible back button does, and nothing when it is hidden.
    Node* back = scene_.backButton;
    if (!back || !back->activeInHierarchy() || !back->button || !back->button->interactable) return;
    clickButton(scene_, *back);
}

bool GameSession::deliver(const Event& event) {
    Input& input = services_.input;
    switch (event.kind) {
    case Event::PointerDown:
        input.pressPointer(event.at);
        dispatcher_.press(scene_, event.at, event.seenUpTo);
        return false;
    case Event::PointerMove:
        input.movePointer(event.at);
        return false;
    case Event::PointerUp:
        input.releasePointer(event.at);
        dispatcher_.release(scene_, event.at);
        return true;
    case Event::OtherTouches:
        input.setExtraTouches(event.count);
        return false;
    case Event::KeyChange:
        input.setKey(event.key, event.down);
        if (event.down) editFocusedInput(event.key);
        if (event.down && event.key == Key::Escape) pressBack();
        // Esc presses the back button and Enter submits a text: each is a press of its own.
        return event.down && (event.key == Key::Escape || event.key == Key::Enter);
    case Event::Text:
        deliverText(event.text);
        return false;
    }
    return false;
}

void GameSession::step(float dt) {
    if (!report_.ok()) return;
    // What waited from the last step comes first, then what arrived since; the events are moved, not
    // copied, and both lists keep their room, so a frame's input allocates nothing.
    for (Event& e : events_) delivering_.push_back(std::move(e));
    events_.clear();
    size_t delivered = 0;
    while (delivered < delivering_.size())
        if (deliver(delivering_[delivered++])) break;
    delivering_.erase(delivering_.begin(), delivering_.begin() + static_cast<std::ptrdiff_t>(delivered));
    services_.http.poll();
    services_.timers.advance(dt);
    scene_.deliverQueuedCalls();

    scene_.updateControllers(dt);
    scene_.advanceAnimations(dt);
    if (scene_.anyFinished())
        for (const auto& c : scene_.controllers())
            if (c->finished && c->removeHost && c->host) {
                dispatcher_.forget(c->host);
                if (scene_.pressedButton == c->host) scene_.pressedButton = nullptr;
            }
    scene_.sweepFinished();
    scene_.layout();

    services_.input.endFrame();
    services_.store.endFrame();
    ++frames_;
}

} // namespace grumb
