#pragma once

#include "ui/controller.h"

#include <vector>

namespace grumb {

class ControllerContext;
class Node;
class ProfileStore;
class RewardTrofei;
struct TextComponent;

// Holds the amount of a pending power-point reward while the picker is shown (it lives on the
// picker's panel): shows the amount, turns the reward into twice as many coins when no fighter can
// take points, and sizes the picker's fighter list.
class PointRewrdFloat : public Controller {
public:
    explicit PointRewrdFloat(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // Height of the picker's list content for a number of fighters that can take points.
    static float listHeight(float fighters);

    TextComponent* PointTxt;
    float Point = 0.0f;
    RewardTrofei* RewerdTrof = nullptr;
    float ScocGrumb = 0.0f;
    Node* ContectGrumb;
    std::vector<Node*> Grumbs;

private:
    ProfileStore& store_;
};

} // namespace grumb
