#pragma once

#include "core/keys.h"
#include "ui/controller.h"

#include <string>

namespace grumb {

class ControllerContext;
class GrumbPointBox;
class OpenBox;
class ProfileStore;
class Random;
struct ImageComponent;
struct Services;

// The star reward. While its panel is shown it draws a tier that has fighters at level 9, then probes
// that tier's fighters until it shows one waiting for its star ("Star" = 1), and raises it to level 10
// with the star rates; the luck resets.
class StarGrumb : public Controller {
public:
    explicit StarGrumb(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The star panel animation's end: once the reward is granted, recount level 9 and lift the tap lock;
    // lift it too when no waiting fighter can be found.
    void Scip();
    void skup();

    const keys::Fighter* portrait() const { return portrait_; }
    // An opening taken up again after a restart had already granted `fighter` its star.
    void resumeGranted(const keys::Fighter& fighter);

    ImageComponent* Icon;
    OpenBox* Open = nullptr;
    GrumbPointBox* Grumb = nullptr;
    float Rande = 0.0f;
    float Lolic = 0.0f; // 1 once this opening's star reward has been granted
    int IdGrumb = 0;

private:
    float starOf(const keys::Fighter* fighter) const;
    // Some tier counted with fighters at level 9 has one marked as waiting ("Star" = 1).
    bool anyoneToFind() const;
    void grant(const keys::Fighter& fighter);

    Services& services_;
    ProfileStore& store_;
    Random& random_;
    std::string clip_;
    const keys::Fighter* portrait_ = nullptr;
};

} // namespace grumb
