/*
 * Sends out waves of copies of a template node, which drift across the canvas in a picture that
 * suits the current background. SpawnSmill's timer calls wave(), which takes one node per position
 * from sendOut(); AnimationBg then moves each node and SmillSprite picks its picture. A node that
 * drifts past its limit is made inactive, and that alone marks it as free for sendOut() to use
 * again. link() has to run before start(), which reads navigation_.
 */
#include "shell/decorations.h"

#include "base/ids.h"
#include "platform/services.h"
#include "platform/system_info.h"
#include "platform/timers.h"
#include "shell/navigation.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

namespace grumb {

namespace {
const Node& rootOf(const Node& node) {
    const Node* root = &node;
    while (root->parent()) root = root->parent();
    return *root;
}

// Where the canvas centre is in world units (the world's origin is the canvas's bottom-left corner),
// from the root of the tree.
Vec2 canvasCentreOf(const Node& root) {
    const Rect& r = root.layout.rect;
    return {(r.x + r.w * 0.5f) / kCanvasUnitsPerWorldUnit, (r.y + r.h * 0.5f) / kCanvasUnitsPerWorldUnit};
}

Vec2 canvasCentre(const Node& node) {
    return canvasCentreOf(rootOf(node));
}
} // namespace

SpawnSmill::SpawnSmill(ControllerContext& context)
    : Smill(&context.node("Smill")), SmillRoditell(&context.node("SmillRoditell")), services_(context.services),
      scene_(context.scene), interval_(context.number("Interval", 11.0f)), speed_(context.number("speed", 0.3f)) {
    const std::vector<float> xy = context.numberList("PositionSmil");
    if (xy.size() != 24) context.error("value PositionSmil: needs twelve positions as 24 numbers");
    // Numbers are taken in pairs, x then y; the i + 1 bound keeps an odd count from reading past
    // the end.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) PositionSmil.push_back({xy[i], xy[i + 1]});
    if (!Smill->image) context.error(fmt::format("field Smill: node \"{}\" has no image", Smill->path()));
}

// The pending timer's callback captures this and must not fire after destruction.
SpawnSmill::~SpawnSmill() {
    services_.timers.cancelAll(this);
}

void SpawnSmill::link(Scene& scene, std::vector<std::string>& errors) {
    navigation_ = scene.require<Navigation>(errors, *this);
}

// The entries 1, 3 and 5 hinted here are the ones SmillSprite::update() can choose, so change both
// together.
void SpawnSmill::start() {
    // The development build keeps the decoration layer hidden.
    if (services_.system.developmentBuild) SmillRoditell->setActive(false);
    // Each background's decoration, made ahead of the first wave and of the switches that show them.
    if (navigation_ && navigation_->backgroundPictures().size() == 6)
        for (size_t entry : {1u, 3u, 5u}) scene_.pictureHints.add(*Smill, navigation_->backgroundPictures()[entry]);
    schedule();
}

// Each callback sets the next timer, so the first wave comes one full interval after start().
void SpawnSmill::schedule() {
    services_.timers.after(this, interval_, [this] {
        wave();
        schedule();
    });
}

// Expects navigation_ and the template's image to be set, which wave() checks before calling.
Node& SpawnSmill::sendOut() {
    for (const Copy& copy : copies_) {
        if (copy.node->active) continue;
        // Last in the layer, as a new copy would be, so that it is drawn over the older ones.
        Node& node = SmillRoditell->addChild(SmillRoditell->detachChild(copy.node));
        // A reused node still has the place and picture of its last flight, so both are taken from
        // the template again.
        node.editRect() = Smill->rect;
        *node.image = *Smill->image;
        // The sprite's update() skips its work while shown_ matches the wanted entry, so it has to
        // be told that the template's picture was just put back.
        copy.sprite->pictureReset();
        node.opacity = Smill->opacity;
        node.setActive(true);
        return node;
    }
    auto copy = Smill->clone();
    copy->setActive(true);
    Node& node = SmillRoditell->addChild(std::move(copy));
    auto drift = std::make_unique<AnimationBg>(node, speed_, Vec2{4.0f, 6.0f});
    drift->host = &node;
    drift->typeName = "AnimationBg";
    scene_.addController(std::move(drift));
    auto sprite = std::make_unique<SmillSprite>(node, *navigation_);
    sprite->host = &node;
    sprite->typeName = "SmillSprite";
    // The raw pointer is taken before the move below hands the sprite to the scene.
    copies_.push_back({&node, sprite.get()});
    scene_.addController(std::move(sprite));
    return node;
}

void SpawnSmill::wave() {
    if (!navigation_ || !Smill->image) return;
    const Vec2 centre = canvasCentre(*SmillRoditell);
    for (const Vec2& at : PositionSmil) {
        Node& node = sendOut();
        node.rect.rotation = 0.0f;
        // Positions are offsets from the canvas centre in world units.
        node.setWorldPosition(centre + at);
    }
}

// The root is looked up once, so the node must already be in the tree; before addChild() it would
// be its own root.
AnimationBg::AnimationBg(Node& node, float moveSpeed, Vec2 limit)
    : speed(moveSpeed), node_(node), root_(rootOf(node)), limit_(limit) {}

void AnimationBg::update(float dt) {
    // At speed 0.3 this is 0.15 to the right and 0.27 up per second, so a node starting at the
    // centre reaches the upper limit of 6 after about 22 seconds.
    const Vec2 moved = node_.moveInWorld({0.5f * speed * dt, 0.9f * speed * dt});
    const Vec2 fromCentre = moved - canvasCentreOf(root_);
    // Only the right and upper limits are tested, as a positive speed moves the node in no other
    // direction.
    if (fromCentre.x >= limit_.x || fromCentre.y >= limit_.y) node_.setActive(false);
}

SmillSprite::SmillSprite(Node& node, Navigation& navigation) : image_(node.image.get()), navigation_(navigation) {}

void SmillSprite::update(float) {
    if (!image_) return;
    const std::vector<std::string>& sprit = navigation_.backgroundPictures();
    if (sprit.size() != 6) return;
    const int background = navigation_.backgroundEntry();
    const bool pass = navigation_.NavigationInt == kScreenPass;
    // Background 2 gives entry 1 on the pass screen and 3 elsewhere, 0 gives 1, and 4 gives 5
    // except on the pass screen. In other cases the node keeps the picture it has.
    size_t entry = 0;
    if (background == 2)
        entry = pass ? 1 : 3;
    else if (background == 0)
        entry = 1;
    else if (background == 4 && !pass)
        entry = 5;
    else
        return;
    // Compares addresses, not text, which is cheap at every update; a string changed in place
    // would go unnoticed.
    if (shown_ == &sprit[entry]) return;
    shown_ = &sprit[entry];
    if (image_->picture != *shown_) image_->picture = *shown_;
}

} // namespace grumb
