/*
 * Picks a set of fixed measurements from the screen size and writes it to the host node every
 * frame, so a change of size takes effect on the next update. Resucers selects a rectangle, while
 * Stor or Icon selects a uniform scale.
 */
#include "shell/optim_sreen.h"

#include "platform/services.h"
#include "platform/system_info.h"
#include "ui/controller_context.h"
#include "ui/node.h"

namespace grumb {

namespace {
constexpr int kWidth = 720;
constexpr int kHeight = 1600;
constexpr float kScaleB = 0.9f;
} // namespace

// Position and size of the four corrected rectangles, set A then set B.
const std::array<std::array<Optim_Sreen::Place, 2>, 4> Optim_Sreen::kPlaces = {{
    {{{{-205.6f, -43.06f}, {112.0085f, 46.31616f}}, {{-171.96f, -39.532f}, {91.71465f, 39.2575f}}}},
    {{{{-62.27f, -43.06f}, {112.0084f, 46.31676f}}, {{-53.73f, -39.532f}, {94.9381f, 39.25799f}}}},
    {{{{-205.6f, -97.5f}, {112.0099f, 46.31612f}}, {{-171.96f, -87.7f}, {91.7113f, 39.11981f}}}},
    {{{{-62.27f, -97.5f}, {112.0088f, 46.31593f}}, {{-53.731f, -87.7f}, {94.93529f, 39.11971f}}}},
}};

// 720 × 1600 gives B, 1080 × 2400 gives A, and 720 × 1280 gives None because only the width
// matches.
Optim_Sreen::Set Optim_Sreen::setFor(int width, int height) {
    if (width != kWidth && height != kHeight) return Set::A;
    if (width == kWidth && height == kHeight) return Set::B;
    return Set::None;
}

Optim_Sreen::Optim_Sreen(ControllerContext& context)
    : Resucers(context.integer("Resucers", 0)), Stor(context.flag("Stor", false)), Icon(context.flag("Icon", false)),
      system_(context.services.system), node_(context.host) {
    if (Resucers < 0 || Resucers > 4) context.error("value Resucers: 0 (none) or 1..4");
}

void Optim_Sreen::update(float) {
    const Set set = setFor(system_.screenWidth, system_.screenHeight);
    if (set == Set::None) return;
    const size_t which = set == Set::A ? 0 : 1;
    // The constructor reports a bad Resucers but keeps it, so the range is tested again before
    // indexing.
    if (Resucers >= 1 && Resucers <= 4) {
        const Place& place = kPlaces[static_cast<size_t>(Resucers - 1)][which];
        node_.setPosition(place.position);
        node_.setSize(place.size);
    }
    if (Stor || Icon) {
        // Set A writes 1 explicitly, which undoes a 0.9 applied earlier.
        const float scale = set == Set::A ? 1.0f : kScaleB;
        node_.setScale({scale, scale});
    }
}

} // namespace grumb
