#pragma once

#include "base/geometry.h"
#include "ui/controller.h"

#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class Navigation;
class SmillSprite;
class Node;
struct ImageComponent;
struct Services;

// The background layer of drifting decorations: every 11 seconds a wave of twelve copies of a
// template, one at each position (world units from the canvas centre). A copy that has drifted off
// hides; the next waves send it out again before any new copy is made, so steady waves allocate
// nothing.
class SpawnSmill : public Controller {
public:
    explicit SpawnSmill(ControllerContext& context);
    ~SpawnSmill() override;
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void start() override;
    void update(float) override {}

    Node* Smill;
    Node* SmillRoditell;
    std::vector<Vec2> PositionSmil;

private:
    void wave();
    void schedule();
    // A hidden copy moved to the top of the layer and made like the template again, or a new copy.
    Node& sendOut();

    Services& services_;
    Scene& scene_;
    Navigation* navigation_ = nullptr;
    float interval_;
    float speed_;
    // Every copy made so far, shown or hidden, in the order they were made, with its picture's
    // controller.
    struct Copy {
        Node* node;
        SmillSprite* sprite;
    };
    std::vector<Copy> copies_;
};

// One decoration: drifts up and to the right and hides its node once it has left the screen.
class AnimationBg : public Controller {
public:
    AnimationBg(Node& node, float speed, Vec2 limit);
    void update(float dt) override;

    float speed;

private:
    Node& node_;
    // The root of the tree the decoration drifts in (it stays in its layer), whose rectangle is the
    // canvas.
    const Node& root_;
    Vec2 limit_;
};

// One decoration's picture follows the background: each background has its own decoration picture.
class SmillSprite : public Controller {
public:
    SmillSprite(Node& node, Navigation& navigation);
    void update(float dt) override;
    // The node's picture was set from elsewhere (the copy was made like the template again).
    void pictureReset() { shown_ = nullptr; }

private:
    ImageComponent* image_;
    Navigation& navigation_;
    // The decoration picture last given, so that a steady frame compares no picture names.
    const std::string* shown_ = nullptr;
};

} // namespace grumb
