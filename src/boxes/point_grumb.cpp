/*
 * Advances the candidate search, the picks and the point display by one step per frame. Each
 * update sets IconSprit from Rande and IdGrumb when they name a fighter, reads that fighter's
 * totals from the profile, and then either continues the search or lets an opening take a fighter
 * from the finished list. Both steps use IconSprit, and load keeps them apart: nothing is picked
 * until the list has as many entries as the tier counts add up to. Changes to SkocPoin and MAXopet
 * must go through writeShownFighter, because the next update reads both again.
 */
#include "boxes/point_grumb.h"

#include "base/float_bits.h"
#include "boxes/box_kinds.h"
#include "boxes/grumb_point_box.h"
#include "boxes/open_box.h"
#include "boxes/point_rewrd_float.h"
#include "core/number_text.h"
#include "fighters/roster_tables.h"
#include "platform/profile_store.h"
#include "platform/random.h"
#include "platform/services.h"
#include "progression/reward_trofei.h"
#include "ui/animation.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

namespace grumb {

namespace {

// Null counts as hidden: the entries of RewordGrumb stay null when the constructor rejects its
// list.
bool shown(const Node* node) {
    return node && node->activeInHierarchy();
}

} // namespace

PointGrumb::PointGrumb(ControllerContext& context)
    : Poinf(&context.node("Poinf")), SkipBotton(&context.node("SkipBotton")),
      PoitRewardes(context.optionalNode("PoitRewardes")), PointTxt(&context.text("PointTxt")),
      ObPointTxt(&context.text("ObPointTxt")), Icon(&context.image("Icon")), iconNode_(&context.node("Icon")),
      Slaiders(&context.image("Slaiders")), Anime(&context.node("Anime")), Slider(&context.slider("Slider")),
      store_(context.services.store), random_(context.services.random),
      panelClip_(context.string("PanelClip", "PowerPainStart")), bars_(context.stringList("Bars")) {
    if (bars_.size() != 2) context.error("pictures Bars: needs the full bar and the filling bar");
    // Two entries exist even after the error, so showFighter can index both pictures.
    bars_.resize(2);
    const std::vector<Node*> watched = context.nodeList("RewordGrumb");
    if (watched.size() == RewordGrumb.size())
        std::copy(watched.begin(), watched.end(), RewordGrumb.begin());
    else
        context.error("field RewordGrumb: needs the two watched panels");
    // The panel's entrance (whose end lifts the opening's tap lock) and the skip's flourish play on two
    // players, so a skip never cuts the entrance short.
    if (!Poinf->animation) context.error("field Poinf: the power-point panel needs an animation player");
    if (!Anime->animation || Anime == Poinf)
        context.error("field Anime: the skip's flourish needs its own animation player, apart from the panel's");
    context.method("Skiip", [this] { Skiip(); });
    progress_.reserve(32);
}

void PointGrumb::link(Scene& scene, std::vector<std::string>& errors) {
    OpenBoxer = scene.require<OpenBox>(errors, *this);
    Rewerd = scene.require<RewardTrofei>(errors, *this);
    // Looked up without require, so it may be null; update tests it before starting a grant.
    PointRewerd = scene.controller<PointRewrdFloat>();
    GpPoint = scene.require<GrumbPointBox>(errors, *this);
    hints_ = &scene.pictureHints;
    held_ = keys::fighterSlots(store_, keys::FighterKey::RealOpet);
    received_ = keys::fighterSlots(store_, keys::FighterKey::MAXopet);
    needed_ = keys::fighterSlots(store_, keys::FighterKey::MaxOpet);
    owned_ = keys::fighterSlots(store_, keys::FighterKey::Activate);
    tierCounts_ = keys::tierSlots(store_);
    pointLabel_ = NumberLabel(*PointTxt);
}

bool PointGrumb::openingRunning() const {
    return OpenBoxer->OpBox >= 1;
}

bool PointGrumb::skipUseful() const {
    return !openingRunning() || (RespecPoint > 0.0f && MAXopet < roster::kFullyLevelledPoints);
}

bool PointGrumb::inList(const keys::Fighter* fighter) const {
    for (const keys::Fighter* entry : GrumbVips)
        if (entry == fighter) return true;
    return false;
}

// Empty slots hold null, so a null fighter compares as picked while any slot is free.
bool PointGrumb::picked(const keys::Fighter* fighter) const {
    for (const keys::Fighter* entry : GrumbSpaesh)
        if (entry == fighter) return true;
    return false;
}

void PointGrumb::playPanelAnimation() {
    playClip(*Poinf, panelClip_);
}

// Stores the two totals as they stand and adds nothing itself, so callers change SkocPoin and
// MAXopet first. Without a shown fighter nothing is written.
void PointGrumb::writeShownFighter() {
    if (!IconSprit) return;
    const auto fighter = static_cast<size_t>(IconSprit->index);
    store_.setFloat(held_[fighter], SkocPoin);
    store_.setFloat(received_[fighter], MAXopet);
}

void PointGrumb::showFighter() {
    if (openingRunning()) Point = OpenBoxer->ScocPoint;
    if (shown(RewordGrumb[1])) OpenBoxer->Scip = 0.0f;
    const std::string_view portrait = IconSprit ? std::string_view(IconSprit->id) : boxes::kPlaceholderPortrait;
    if (Icon->picture != portrait) Icon->picture.assign(portrait);
    // Dereferences IconSprit, so every use below checks it for null first.
    const auto slot = [&](const keys::FighterSlots& slots) { return slots[static_cast<size_t>(IconSprit->index)]; };
    SkocPoin = IconSprit ? store_.getFloat(slot(held_)) : 0.0f;
    MAXopet = IconSprit ? store_.getFloat(slot(received_)) : 0.0f;
    const float need = IconSprit ? store_.getFloat(slot(needed_)) : 0.0f;
    Slider->value = SkocPoin;
    Slider->maxValue = need;
    pointLabel_.show(Point);
    // The text is rebuilt only when a number changed or when something else has set the label
    // since, which the revision reveals.
    if (!progressShownOnce_ || floatBits(SkocPoin) != floatBits(progressShown_[0]) ||
        floatBits(need) != floatBits(progressShown_[1]) || ObPointTxt->revision != progressRevision_) {
        progress_.assign(NumberText(SkocPoin).view());
        progress_.append("/");
        progress_.append(NumberText(need).view());
        ObPointTxt->set(progress_);
        progressShown_[0] = SkocPoin;
        progressShown_[1] = need;
        progressRevision_ = ObPointTxt->revision;
        progressShownOnce_ = true;
    }
    const std::string& bar = SkocPoin >= need ? bars_[0] : bars_[1];
    if (Slaiders->picture != bar) Slaiders->picture = bar;
    if (MAXopet >= roster::kFullyLevelledPoints && openingRunning()) GpPoint->rePoint = true;
}

// Makes at most one pick per call. SkokGrumbVpal is both the number of picks made and the next
// slot to fill, and the limits of 2, 3 and 5 keep it inside the arrays. activGrumb holds the step:
// 0 draws an entry, 2 checks it, 3 accepts it. A fresh draw passes through all three in one call.
void PointGrumb::pickForOpening() {
    const OpenBox& box = *OpenBoxer;
    const bool wanted = (box.OpBox == boxes::kBox && box.Taps == 4 && box.TipLutta <= 1.0f && box.SkokGrumbVpal < 2) ||
                        (box.OpBox == boxes::kBigBox && box.Taps == 5 && box.SkokGrumbVpal < 3) ||
                        (box.OpBox == boxes::kMegaBox && box.Taps == 8 && box.SkokGrumbVpal < kPickSlots);
    if (!wanted || load) return;
    if (OpenBoxer->activGrumb == 0.0f) {
        Grumbflya = GrumbId > 0 ? random_.range(0, GrumbId - 1) : 0;
        OpenBoxer->activGrumb = 2.0f;
    }
    IconSprit = GrumbVips[static_cast<size_t>(Grumbflya)];
    // A fighter already picked sends the step back to 0, so another entry is drawn in the next
    // frame.
    if (OpenBoxer->activGrumb == 2.0f) OpenBoxer->activGrumb = picked(IconSprit) ? 0.0f : 3.0f;
    if (OpenBoxer->activGrumb == 3.0f) {
        const auto slot = static_cast<size_t>(OpenBoxer->SkokGrumbVpal);
        const auto entry = static_cast<size_t>(Grumbflya);
        GrumbSpaeshRars[slot] = raresvs[entry];
        GrumbSpaesh[slot] = IconSprit;
        GrumbSpaeshId[slot] = GrumbIdVs[entry];
        // The portrait shows when its points are counted, later in the opening: made ahead of it.
        if (IconSprit && hints_) hints_->add(*iconNode_, IconSprit->id);
        OpenBoxer->SkokGrumbVpal += 1;
        OpenBoxer->activGrumb = 0.0f;
    }
}

// One step of the search, which probes random fighters instead of walking the roster. The fighter
// probed in an earlier step is tested first and sets Poisk to 1 if it is owned, below the point
// limit and not yet listed; it is then added, or else a new probe is chosen for the next frame.
void PointGrumb::searchCandidates() {
    if (Poisk == 0 && IconSprit) {
        const auto fighter = static_cast<size_t>(IconSprit->index);
        if (store_.getInt(owned_[fighter]) == 1 && store_.getFloat(received_[fighter]) < roster::kFullyLevelledPoints &&
            !inList(IconSprit))
            Poisk = 1;
    }
    if (GrumbId == 0) GrumbVips.fill(nullptr);
    if (!(raresv[7] > static_cast<float>(GrumbId) && loor)) return;
    if (Poisk == 1 && Rande != 0 && GrumbId < kListSize) {
        const auto entry = static_cast<size_t>(GrumbId);
        GrumbVips[entry] = IconSprit;
        raresvs[entry] = Rande;
        GrumbIdVs[entry] = IdGrumb;
        // The tier now has one fewer to find, while raresv[7] keeps the full total. With tier
        // counts of 3 and 1, the first find in tier 1 leaves 2 there, and the search runs until
        // GrumbId reaches 4.
        raresv[static_cast<size_t>(Rande - 1)] -= 1.0f;
        Poisk = 0;
        GrumbId += 1;
        return;
    }
    if (Rande == 0) {
        Poisk = 0;
        Rande = random_.range(1, keys::kTierCount);
    }
    const float left = raresv[static_cast<size_t>(Rande - 1)];
    if (left >= 1.0f) IdGrumb = random_.range(1, keys::tierSize(Rande));
    // An exhausted tier is dropped, and the next step draws another one.
    if (left == 0.0f) Rande = 0;
}

void PointGrumb::update(float) {
    // Counts are loaded only while the list is empty. Loading them later would undo the
    // subtractions made for fighters already found.
    if (GrumbId == 0 && loor) {
        raresv[7] = 0.0f;
        for (int tier = 1; tier <= keys::kTierCount; ++tier) {
            raresv[static_cast<size_t>(tier - 1)] = store_.getFloat(tierCounts_[static_cast<size_t>(tier - 1)]);
            raresv[7] += raresv[static_cast<size_t>(tier - 1)];
        }
    }
    load = raresv[7] > static_cast<float>(GrumbId);
    if (shown(RewordGrumb[0]) && openingRunning()) GpPoint->rePoint = true;
    if (Rande >= 1 && Rande <= keys::kTierCount && IdGrumb >= 1)
        if (const keys::Fighter* f = keys::fighter(Rande, IdGrumb)) IconSprit = f;
    showFighter();
    pickForOpening();
    if (load) searchCandidates();
    // Worked out again so that the entry completing the list clears load in the same frame.
    load = raresv[7] > static_cast<float>(GrumbId);

    if (PointReward == 1.0f && PointRewerd) {
        if (PoitRewardes) PoitRewardes->setActive(false);
        Point = RespecPoint = PointRewerd->Point;
        // Points from the trophy road advance the road once they have a recipient.
        if (Rewerd->Capsul == 0.0f) Rewerd->LvlReawerd += 1.0f;
        Rewerd->SobytiePoit = 0.0f;
        // State 2 keeps the next frame from loading the same points and advancing the road again.
        PointReward = 2.0f;
    }
}

// Outside an opening this takes two presses while points remain: the first credits them and the
// next closes the panel. The closing test therefore comes before the crediting, or one press would
// do both.
void PointGrumb::Skiip() {
    if (!openingRunning() && RespecPoint <= 0.0f) {
        PointReward = 0.0f;
        Rewerd->Activ = 0;
        Poinf->setActive(false);
        SkipBotton->setActive(false);
    }
    if (RespecPoint > 0.0f && MAXopet < roster::kFullyLevelledPoints) {
        playClip(*Anime, "PowerPainFinal");
        MAXopet += RespecPoint;
        SkocPoin += RespecPoint;
        // Zero also ends a running count-up, since PointAniStats::countOne finds nothing left at
        // its next tick.
        RespecPoint = 0.0f;
        // Points above the limit are taken from both totals. With 1400 received, 30 held and 25 to
        // come, the sums 1425 and 55 are cut by 15 to 1410 and 40.
        if (MAXopet > roster::kFullyLevelledPoints) {
            const float excess = MAXopet - roster::kFullyLevelledPoints;
            MAXopet -= excess;
            SkocPoin -= excess;
        }
        writeShownFighter();
        if (PointReward == 0.0f) SkipBotton->setActive(false);
    }
    if (!skipUseful()) SkipBotton->setActive(false);
}

} // namespace grumb
