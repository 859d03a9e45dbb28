/*
 * Runs the game headless on faked offline services and brings it to a main screen that benchmarks
 * can step and tap. The constructor fills the profile and registers the server replies, loads the
 * scene, runs frames until the loading panels are gone, and then checks that the token button can
 * be hit. A failure leaves a message in the error text instead of throwing, so callers must check
 * it before using the session. The tap helpers send pointer events at the centre of a node's
 * layout rectangle, as real input would.
 */
#include "main_screen_session.h"

#include "core/game.h"
#include "core/keys.h"
#include "ui/node.h"
#include "ui/pointer_dispatch.h"

#include <string_view>

namespace grumb::bench {

namespace {
constexpr std::string_view kTapMethod = "Game.Clickes";
// The loading overlay hides after about a second and a half.
constexpr int kWarmUpFrames = 120;

// Every fighter owned, with some trophies and token rate, so the frame walks the whole roster.
void ownEveryFighter(ProfileStore& store) {
    // Values grow with the roster index: index 0 gets 25 trophies and a rate of 0.1, index 3 gets
    // 100 and 0.25.
    for (const keys::Fighter& f : keys::fighters()) {
        store.setInt(f.key(keys::FighterKey::Activate), 1);
        store.setFloat(f.key(keys::FighterKey::Trofei), 25.0f * static_cast<float>(f.index + 1));
        store.setFloat(f.key(keys::FighterKey::Jet), 0.1f + 0.05f * static_cast<float>(f.index));
    }
    store.setFloat(keys::StartGame, 1.0f);
    store.setString(keys::PlayerName, "Bench");
    store.endFrame();
}

// The button that launches tokens, found by its binding so that moving it in the scene does not matter.
Node* findTapArea(Node& node) {
    // Depth first, a node before its children, so the first match in tree order wins; null when no
    // button has the binding.
    if (node.button)
        for (const MethodCall& call : node.button->onClick)
            if (call.method == kTapMethod) return &node;
    for (const auto& child : node.children())
        if (Node* found = findTapArea(*child)) return found;
    return nullptr;
}
} // namespace

MainScreenSession::MainScreenSession(std::unique_ptr<StoreBackend> backend, int width, int height)
    : log_([](LogLevel, std::string_view) {}), offline_(log_, 1, std::move(backend)),
      session_(offline_.services, GRUMB_DEFAULT_ASSETS_DIR) {
    // Must come before load(), so that the scene starts from the filled profile.
    ownEveryFighter(offline_.store);
    // A healthy publishing server, so that no error panel covers the screen.
    offline_.http.respond("/Pondelix/TimeGlobal.php", std::string("2021-02-17 09:59:30"));
    offline_.http.respond("/Pondelix/VersionGP.txt", std::string(GRUMB_VERSION_TEXT));
    session_.setScreenSize(width, height);
    const SceneLoadReport& report = session_.load();
    if (!report.ok()) {
        error_ = report.errors.empty() ? "the scene did not load" : report.errors.front();
        return;
    }
    game_ = session_.scene().controller<Game>();
    if (!game_) {
        error_ = "the scene has no Game controller";
        return;
    }
    frames(kWarmUpFrames);
    // With all 45 fighters the load panel stays while their data are prepared; wait for it.
    const Node* loadPanel = session_.scene().find("Canvas/LoadPanel");
    // The frame limit keeps a stuck panel from hanging the bench; running out is not an error
    // here, the checks below decide.
    for (int i = 0; i < 5000 && loadPanel && loadPanel->active; ++i) frames(1);
    // Then the splash closes.
    const Node* splash = session_.scene().find("Canvas/Logo/Gos");
    for (int i = 0; i < 5000 && splash && splash->activeInHierarchy(); ++i) frames(1);
    if (game_->AllGrumb != static_cast<float>(keys::kFighterCount)) {
        error_ = "the main screen does not count all fighters as owned";
        return;
    }
    Node* tapArea = findTapArea(session_.scene().root());
    if (!tapArea || !tapArea->activeInHierarchy()) {
        error_ = "no visible button calls " + std::string(kTapMethod) + " after loading";
        return;
    }
    // Computed once and reused by queueTap(), so it holds only while the button stays in place.
    tapPoint_ = tapArea->layout.rect.center();
    Node* hit = hitTest(session_.scene().root(), tapPoint_);
    if (buttonOf(hit) != tapArea) error_ = tapArea->path() + " is covered after loading";
}

// Runs no frame itself; callers step afterwards.
void MainScreenSession::queueTap() {
    session_.pointerDown(tapPoint_);
    session_.pointerUp(tapPoint_);
}

// True means only that the node exists: a hidden or covered one is tapped all the same, unlike in
// tapButton().
bool MainScreenSession::tapNode(const char* path) {
    const Node* node = session_.scene().find(path);
    if (!node) return false;
    const Vec2 point = node->layout.rect.center();
    session_.pointerDown(point);
    session_.pointerUp(point);
    return true;
}

bool MainScreenSession::tapAndSettle(const std::string& path, int settleFrames) {
    if (!tapNode(path.c_str())) return false;
    frames(settleFrames);
    return true;
}

// Returns an empty string once the tap is sent, otherwise the reason it was not.
std::string MainScreenSession::tapButton(std::string_view path) {
    Node* node = session_.scene().find(path);
    if (!node) return "no node " + std::string(path);
    if (!node->activeInHierarchy()) return std::string(path) + " is hidden";
    const Vec2 point = node->layout.rect.center();
    if (buttonOf(hitTest(session_.scene().root(), point)) != node)
        return std::string(path) + " is covered or not a button";
    session_.pointerDown(point);
    session_.pointerUp(point);
    return {};
}

int MainScreenSession::tokensInFlight() const {
    return game_ ? static_cast<int>(game_->JetonPrifab) : 0;
}

void MainScreenSession::launchTokens(int count) {
    // One tap per frame, at most ten per wanted token: for 20 tokens it gives up after 200 frames,
    // possibly with fewer in flight.
    for (int guard = 0; tokensInFlight() < count && guard < 10 * count; ++guard) {
        queueTap();
        step();
    }
}

} // namespace grumb::bench
