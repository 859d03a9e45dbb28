#pragma once

#include "ui/controller.h"

#include <string>

namespace grumb {

class GrumbersID;
class GlobalLocal;
class ProfileStore;

// The texts of one fighter card in the language of `GlobLoc`: the rank and max-level captions, the
// power-point caption (upgrade, or held / need), the unlock hint with its largest fitting size, and
// the fighter's display name.
class localGrumb : public Controller {
public:
    localGrumb(ProfileStore& store, GrumbersID& card);
    void update(float dt) override;

    GrumbersID* Grumb;
    int Layen = 0;
    GlobalLocal* Loc = nullptr;

    // Largest size of the unlock hint when it is fitted to its box.
    static constexpr float kHintSizeRussian = 13.0f;
    static constexpr float kHintSizeEnglish = 15.0f;

private:
    void showPowerCaption();
    void showHint();

    ProfileStore& store_;
    std::string caption_;
    std::string hint_;
    int hintLanguage_ = 0;
    int hintSeason_ = -1;
};

} // namespace grumb
