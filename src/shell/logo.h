#pragma once

#include "core/key_slots.h"
#include "ui/controller.h"

#include <array>
#include <string>

namespace grumb {

class ControllerContext;
class Lunarnewyear;
class Navigation;
class Node;
class PointGrumb;
struct Services;
struct SliderComponent;
struct TextComponent;

// The start-up splash: the start sound, the start of loading, the progress of the fighters' data as a
// bar and a percentage, the looping music near the end, and the closing logo animation.
class Logo : public Controller {
public:
    explicit Logo(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void start() override;
    void update(float dt) override;

    // Called by the splash animation: loading begins (the load panel and the screen layout run).
    void StartLoad();
    // Called at the end of the closing animation: the splash disappears.
    void Logos1();

    Navigation* nav = nullptr;
    PointGrumb* Pb = nullptr;
    Lunarnewyear* Lun = nullptr;
    float LoadProgresFl = 0.0f;
    int LoadProgres = 0;
    float Grumb = 0.0f;
    int id = 0;

private:
    Services& services_;
    keys::TierSlots tierCounts_;
    Node* gos;
    Node* own_;
    std::array<std::string, 3> Clip; // main music, start sound, event music
    SliderComponent* Slid;
    TextComponent* TexLoad;
    std::string closingClip_;
    std::string startClip_;
    bool closing_ = false;
    int shownPercent_ = -1;
    std::string percentText_;
};

// Turns its element about the screen's normal at a steady speed (degrees per second).
class Spinner : public Controller {
public:
    Spinner(ControllerContext& context, float speed);
    void update(float dt) override;

private:
    Node* node_;
    float speed_;
    float angle_ = 0.0f;
};

// The load panel's spinner: 30 degrees a second.
class LoadAni : public Spinner {
public:
    explicit LoadAni(ControllerContext& context);
};

// A turning spiral: 30 × `Speed` degrees a second.
class AnimationSpiral : public Spinner {
public:
    explicit AnimationSpiral(ControllerContext& context);
};

} // namespace grumb
