#pragma once

#include "core/keys.h"
#include "ui/controller.h"

#include <string>

namespace grumb {

class ControllerContext;
class FinOpetS;
class Node;
class OpenBox;
struct ImageComponent;
struct Services;
struct TextComponent;

// The summary's coin card: shows the opening's coins; its entrance ends with `Stats`, which lets the
// power-point cards follow.
class FinalMonet : public Controller {
public:
    explicit FinalMonet(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    void Stats();
    void pisk();

    TextComponent* MonTxt;
    OpenBox* Oper = nullptr;
    FinOpetS* Fins = nullptr;

private:
    Services& services_;
    std::string clip_;
};

// One power-point card of the summary (seven, `Id` 1..7 in the scene). It plays its entrance when the
// sequence reaches its `Id`; the entrance ends with `anis`, which moves the sequence on.
class FinalPoint : public Controller {
public:
    explicit FinalPoint(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    void anis();
    void pisk();
    // What the opening shows on this card: the fighter, its tier and the points it got.
    void show(const keys::Fighter* fighter, float tier, float points);

    ImageComponent* Bagraund;
    ImageComponent* icon;
    float Rande = 0.0f;
    float Id = 0.0f;
    Node* Ani;
    TextComponent* PoitTxt;
    FinOpetS* Start = nullptr;
    OpenBox* Oper = nullptr;

private:
    Services& services_;
    std::string clip_;
    std::string sound_;
};

// The summary's new-fighter card (and, as `FinalStar`, its star card): plays right after the last
// power-point card, at the position the opening recorded in `FinalPost`.
class FinalNevGrumb : public Controller {
public:
    explicit FinalNevGrumb(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    void pisk();

    OpenBox* Open = nullptr;
    FinOpetS* Fin = nullptr;
    Node* ani;
    ImageComponent* Icon;
    ImageComponent* Bg;
    float Rare = 0.0f;
    float topesGrumbLag = 0.0f;

private:
    Services& services_;
    std::string clip_;
    std::string sound_;
};

class FinalStar final : public FinalNevGrumb {
public:
    using FinalNevGrumb::FinalNevGrumb;
};

} // namespace grumb
