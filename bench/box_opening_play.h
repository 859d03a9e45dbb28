#pragma once

#include "main_screen_session.h"

#include "boxes/box_kinds.h"
#include "boxes/open_box.h"
#include "boxes/point_grumb.h"
#include "ui/node.h"

namespace grumb::bench {

// Plays one opening of `kind` to its end the way an impatient player does: a tap on every frame
// the tap area takes one, `afterStep()` after every frame (a render, say). Returns the frames it
// took, 0 when it did not end.
template <typename AfterStep> int playOpening(MainScreenSession& main, int kind, AfterStep&& afterStep) {
    constexpr const char* kTapArea = "Canvas/BoxOpening/But";
    constexpr const char* kAdvert = "Canvas/Advert";
    constexpr const char* kAdvertClose = "Canvas/Advert/Close";
    constexpr int kFrameGuard = 20000;
    Scene& scene = main.session().scene();
    OpenBox& box = *scene.controller<OpenBox>();
    const PointGrumb& points = *scene.controller<PointGrumb>();
    Node* tapArea = scene.find(kTapArea);
    Node* advert = scene.find(kAdvert);
    if (!tapArea) return 0;
    box.OpBox = kind;
    box.Taps = boxes::boxKind(kind)->firstStage;
    for (int frame = 1; frame <= kFrameGuard; ++frame) {
        if (advert && advert->active)
            main.tapNode(kAdvertClose);
        else if (tapArea->activeInHierarchy() && box.Scip == 0.0f && points.RespecPoint <= 0.0f)
            main.tapNode(kTapArea);
        main.step();
        afterStep();
        if (box.OpBox == 0) return frame;
    }
    return 0;
}

inline int playOpening(MainScreenSession& main, int kind) {
    return playOpening(main, kind, [] {});
}

} // namespace grumb::bench
