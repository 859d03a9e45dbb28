/*
 * Brings the picker panel up to date on each update: it writes the pending points, then adds up
 * the stored `keys::rareKey` values over the tiers. That sum picks the path. Zero or less hands
 * the points to `RewardTrofei` and ends the update there, while anything above sizes the list node
 * through `listHeight`. `link` has to run first, because `RewerdTrof` is null until then.
 */
#include "boxes/point_rewrd_float.h"

#include "core/keys.h"
#include "core/number_text.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "progression/reward_trofei.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

namespace grumb {

namespace {
constexpr float kListWidth = 587.0f;
constexpr float kFirstRow = 270.0f;
constexpr float kRowHeight = 262.35f;
constexpr int kRowsBeforeTheTallLists = 18;
} // namespace

PointRewrdFloat::PointRewrdFloat(ControllerContext& context)
    : PointTxt(&context.text("PointTxt")), ContectGrumb(&context.node("ContectGrumb")), store_(context.services.store) {
    if (context.optionalNode("Grumbs")) Grumbs = context.nodeList("Grumbs");
}

void PointRewrdFloat::link(Scene& scene, std::vector<std::string>& errors) {
    RewerdTrof = scene.require<RewardTrofei>(errors, *this);
}

float PointRewrdFloat::listHeight(float fighters) {
    if (fighters > 42.0f) return 5769.35f;
    if (fighters > 40.0f) return 5507.0f;
    if (fighters > 38.0f) return 5244.65f;
    int rows = 0;
    // The last k that passes wins, so the height grows just after each even count: 4 fighters give
    // rows = 1 and 532.35, 5 give rows = 2 and 794.7.
    for (int k = 0; k <= kRowsBeforeTheTallLists; ++k)
        if (fighters > 2.0f * static_cast<float>(k)) rows = k;
    return kFirstRow + kRowHeight * static_cast<float>(rows);
}

void PointRewrdFloat::update(float) {
    PointTxt->set(NumberText(Point).view());
    ScocGrumb = 0.0f;
    for (int tier = 1; tier <= keys::kTierCount; ++tier) ScocGrumb += store_.getFloat(keys::rareKey(tier));
    if (ScocGrumb <= 0.0f) {
        // No fighter can take the points: the hub pays them out as coins instead.
        RewerdTrof->payPointsAsCoins(Point);
        return;
    }
    ContectGrumb->setSize({kListWidth, listHeight(ScocGrumb)});
}

} // namespace grumb
