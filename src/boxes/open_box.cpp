/*
 * Plays a box opening as a countdown of `Taps`, which accepted taps lower and `update` reads on
 * every frame. Each update refreshes the chance ranges, ends an opening whose stage has reached
 * -1, resumes or starts the next one, and then lets the runner of the current kind switch the
 * panels for its stage. Stage 0 is the summary, built from the slot arrays that the item steps
 * filled on the way. `SkokGrumbVpal` falls with the same taps, and the runners use it to skip
 * stages that have no item.
 */
#include "boxes/open_box.h"

#include "boxes/ad_reward.h"
#include "boxes/box_kinds.h"
#include "boxes/box_signals.h"
#include "boxes/nev_grumb.h"
#include "boxes/point_grumb.h"
#include "boxes/point_rewrd_float.h"
#include "boxes/shans_vapodaniy.h"
#include "boxes/star_grumb.h"
#include "boxes/summary_cards.h"
#include "core/game.h"
#include "core/number_text.h"
#include "core/sound.h"
#include "fighters/profil_station.h"
#include "fighters/roster_tables.h"
#include "platform/profile_store.h"
#include "platform/random.h"
#include "platform/saturating.h"
#include "platform/services.h"
#include "progression/reward_trofei.h"
#include "ui/animation.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

#include <charconv>

namespace grumb {

namespace {

constexpr std::string_view kOverlay = "Canvas/BoxOpening/";

// The overlay's parts: a field of the scene entry names another node, else the part's own path.
class OverlayParts {
public:
    explicit OverlayParts(ControllerContext& context) : context_(context) {}

    Node& node(std::string_view field, std::string_view path) {
        if (Node* n = context_.optionalNode(field)) return *n;
        std::string full(kOverlay);
        full.append(path);
        if (Node* n = context_.scene.find(full)) return *n;
        context_.error(fmt::format("field {}: no node at path \"{}\"", field, full));
        return standIn();
    }
    TextComponent& text(std::string_view field, std::string_view path) {
        Node& n = node(field, path);
        if (n.text) return *n.text;
        context_.error(fmt::format("field {}: node \"{}\" has no text", field, n.path()));
        return *standIn().text;
    }
    ImageComponent& image(std::string_view field, std::string_view path) {
        Node& n = node(field, path);
        if (n.image) return *n.image;
        context_.error(fmt::format("field {}: node \"{}\" has no image", field, n.path()));
        return *standIn().image;
    }

private:
    Node& standIn() {
        Node& n = context_.scene.keepStandIn(std::make_unique<Node>("(missing)"));
        n.image = std::make_unique<ImageComponent>();
        n.text = std::make_unique<TextComponent>();
        n.animation = std::make_unique<AnimationPlayerComponent>();
        return n;
    }
    ControllerContext& context_;
};

// Sixteen characters are enough for the longest 32-bit int, -2147483648 with its 11 characters, so
// the conversion's error code needs no check. The view points into this object and must not
// outlive it.
class IntText {
public:
    explicit IntText(int value) {
        const auto result = std::to_chars(buffer_.data(), buffer_.data() + buffer_.size(), value);
        length_ = static_cast<size_t>(result.ptr - buffer_.data());
    }
    std::string_view view() const { return {buffer_.data(), length_}; }

private:
    std::array<char, 16> buffer_{};
    size_t length_ = 0;
};

// Coin amounts from which the coin panel shows a bigger heap.
constexpr float kCoinsBelow50 = 50.0f;
constexpr float kCoinsBelow100 = 100.0f;

} // namespace

namespace {
// The order box, big box, mega box is shared with `keptQueue_` and the local arrays in
// `readWaitingBoxes` and `lateUpdate`; changed in one place alone, a counter would be stored under
// another box's key.
constexpr std::array<std::string_view, 3> kQueueKeys = {keys::BoxSkoc, keys::BidBoxSkoc, keys::MegaBoxSkoc};
} // namespace

OpenBox::OpenBox(ControllerContext& context)
    : services_(context.services), store_(context.services.store), random_(context.services.random) {
    OverlayParts parts(context);
    ManiSpriter = &parts.image("ManiSpriter", "LResurces/Coins");
    ManiTxt = &parts.text("ManiTxt", "LResurces/Amount");
    PadrocTxt = &parts.text("PadrocTxt", "BoxPodaroc/Count");
    SpsAni = &parts.node("SpsAni", "Sps");
    LResurces = &parts.node("LResurces", "LResurces");
    Lpoint = &parts.node("Lpoint", "Lpoint");
    Lstar = &parts.node("Lstar", "Lstar");
    LnewGrumb = &parts.node("LnewGrumb", "LnewGrumb");
    BoxPodaroc = &parts.node("BoxPodaroc", "BoxPodaroc");
    Final = &parts.node("Final", "Final");
    But = &parts.node("But", "But");
    Backdrop = &parts.node("Backdrop", "Backdrop");
    Sps = &parts.node("Sps", "Sps");
    static constexpr std::array<const char*, 9> kCards = {
        "Final/Cards/Point1", "Final/Cards/Point2", "Final/Cards/Point3",   "Final/Cards/Point4", "Final/Cards/Point5",
        "Final/Cards/Point6", "Final/Cards/Point7", "Final/Cards/NewGrumb", "Final/Cards/Star"};
    for (size_t i = 0; i < kCards.size(); ++i) OpFinal[i] = &parts.node("OpFinal", kCards[i]);
    static constexpr std::array<const char*, 3> kModels = {"Box1", "Box2", "Box3"};
    for (size_t i = 0; i < kModels.size(); ++i) {
        Box[i] = &parts.node(kModels[i], kModels[i]);
        const std::string model(kModels[i]);
        AniBox[i] = BoxAnimator(*Box[i], model + "Open", model + "Idle");
    }
    flashClip_ = context.string("FlashClip", "FlashBurst");
    cardClip_ = context.string("CardClip", "SummaryCardIn");
    openSound_ = context.string("OpenSound", "box_open");
    capsuleSound_ = context.string("CapsuleSound", "capsule_pop");
    CapsulaObj = &parts.node("CapsulaObj", "Capsule");
    TextAllObj = &parts.node("TextAllObj", "ShotReward/Amount");
    ShotReward = &parts.node("ShotReward", "ShotReward");
    TextAll = &parts.text("TextAll", "ShotReward/Amount");
    ImCaps = &parts.image("ImCaps", "ShotReward/Picture");
    AniCapsula = BoxAnimator(*CapsulaObj, "CapsuleOpen", "CapsuleIdle");
    linkCapsule(context);
    const std::vector<std::string> heaps = context.stringList("CoinHeaps");
    if (heaps.size() != coinPictures_.size())
        context.error("pictures CoinHeaps: needs three coin heaps (below 50, below 100, more)");
    for (size_t i = 0; i < heaps.size() && i < coinPictures_.size(); ++i) coinPictures_[i] = heaps[i];
    Spritec.fill(nullptr);
    context.method("BoxerTaps", [this] { BoxerTaps(); });
    readWaitingBoxes();
    readKeptOpening();
}

void OpenBox::readWaitingBoxes() {
    // Boxes given before the game was last closed still wait; they open one after another as usual.
    std::array<int*, 3> queue = {&BoxSkoc, &BidBoxSkoc, &MegaBoxSkoc};
    for (size_t i = 0; i < queue.size(); ++i) {
        const int stored = store_.getInt(kQueueKeys[i]);
        // The raw value is remembered, not the clamped one. A stored -2 gives a counter of 0,
        // which differs from the remembered -2, so the next `lateUpdate` writes the 0 back.
        keptQueue_[i] = stored;
        *queue[i] = std::max(0, stored);
    }
}

void OpenBox::link(Scene& scene, std::vector<std::string>& errors) {
    hints_ = &scene.pictureHints;
    Prochent = scene.require<ShansVapodaniy>(errors, *this);
    Poitos = scene.require<PointGrumb>(errors, *this);
    Spas1 = scene.require<SpsAnim>(errors, *this);
    everGrumb = scene.require<NevGrumb>(errors, *this);
    Start = scene.require<FinOpetS>(errors, *this);
    StarGrumbs = scene.require<StarGrumb>(errors, *this);
    Rewarde = scene.require<RewardTrofei>(errors, *this);
    Games = scene.require<Game>(errors, *this);
    Statis = scene.require<ProfilStation>(errors, *this);
    Pointes = scene.controller<PointRewrdFloat>();
    Ad = scene.require<ADReward>(errors, *this);
    // Cards are filed by Id, not by their order in the scene: Id 3 goes to index 2, and of two
    // cards with the same Id the later one stays. `showSummary` and `endOpening` use all seven
    // pointers without a null check, so gaps are reported below.
    for (const auto& c : scene.controllers()) {
        auto* card = dynamic_cast<FinalPoint*>(c.get());
        if (!card) continue;
        const int id = static_cast<int>(card->Id);
        if (id >= 1 && id <= static_cast<int>(Fin1.size()))
            Fin1[static_cast<size_t>(id - 1)] = card;
        else
            errors.push_back("controller OpenBox: a FinalPoint card has an Id outside 1..7");
    }
    for (size_t i = 0; i < Fin1.size(); ++i)
        if (!Fin1[i]) errors.push_back(fmt::format("controller OpenBox: no FinalPoint card with Id {}", i + 1));
}

// Turns the opening's roll into its reward kind. The roll stays in `Shans` until `endOpening`
// clears it, while the kind is looked up again on every call and so follows `Ranges` as the
// chances move. Zero means not drawn, so a draw of exactly 0 is repeated. A forced roll is used up
// by one opening.
void OpenBox::deriveKind() {
    if (Shans == 0.0f && forcedRoll_ > 0.0f) {
        Shans = forcedRoll_;
        forcedRoll_ = 0.0f;
    }
    while (Shans == 0.0f) Shans = random_.range(0.0f, kHighestRoll);
    TipLutta = kindForRoll(Ranges, Shans, TipLutta);
}

void OpenBox::deriveKindBeforeTheReward() {
    // The kind follows the moving chances until the reward item is on screen; from then on it stays, so
    // that the recount after a star reward cannot turn the star into a second reward.
    if (Taps > 1) deriveKind();
}

void OpenBox::lateUpdate() {
    const std::array<int, 3> queue = {BoxSkoc, BidBoxSkoc, MegaBoxSkoc};
    for (size_t i = 0; i < queue.size(); ++i) {
        if (queue[i] == keptQueue_[i]) continue;
        keptQueue_[i] = queue[i];
        store_.setInt(kQueueKeys[i], queue[i]);
    }
    keepOpening();
}

// `hints_` is null until `link` has run, and until then the request is dropped. `askForPictures`
// relies on this check and uses the pointer as it is.
void OpenBox::askForOpeningPictures(int kind) {
    if (!hints_) return;
    if (kind >= boxes::kBox && kind <= boxes::kMegaBox) askForPictures(*Box[static_cast<size_t>(kind - 1)]);
    if (kind == boxes::kCapsule) askForPictures(*CapsulaObj);
    askForPictures(*Sps);
}

void OpenBox::askForPictures(const Node& node) {
    if (node.image && !node.image->picture.empty()) hints_->add(node, node.image->picture);
    for (const auto& child : node.children()) askForPictures(*child);
}

// Starts at most one box per call, because each branch also demands that none is open. Counters of
// 2, 0 and 1 give box, box, mega box over three openings. `Taps` has to change together with
// `OpBox`: a box kind at stage 0 would show its summary at once.
void OpenBox::startWaitingBox() {
    if (BoxSkoc >= 1 && OpBox == 0) {
        BoxSkoc -= 1;
        OpBox = boxes::kBox;
        Taps = boxes::boxKind(OpBox)->firstStage;
    }
    if (BidBoxSkoc >= 1 && OpBox == 0) {
        BidBoxSkoc -= 1;
        OpBox = boxes::kBigBox;
        Taps = boxes::boxKind(OpBox)->firstStage;
    }
    if (MegaBoxSkoc >= 1 && OpBox == 0) {
        MegaBoxSkoc -= 1;
        OpBox = boxes::kMegaBox;
        Taps = boxes::boxKind(OpBox)->firstStage;
    }
}

void OpenBox::closedStage() {
    const boxes::BoxKind& kind = *boxes::boxKind(OpBox);
    Box[kindIndex()]->setActive(true);
    if (AniBox[kindIndex()].get() == 1.0f) {
        AniBox[kindIndex()].keepOpening();
        Sps->setActive(true);
        keepPlaying(*SpsAni, flashClip_);
    }
    // Drawn again on every frame of this stage, so the amount that counts is the one from the
    // frame on which the stage changes.
    Gold = static_cast<float>(random_.range(kind.coins.lo, kind.coins.hi));
    if (Spas1->Spas == 1.0f) {
        store_.setFloat(keys::PlayerExperience, store_.getFloat(keys::PlayerExperience) + kind.experience);
        Taps = kind.coinStage;
        // No tap on the frame of the burst: the mega box makes room for its reward item on the next one.
        But->setActive(false);
    }
}

void OpenBox::coinStage() {
    FinalPost = static_cast<float>(SkokGrumbVpal);
    Sps->setActive(false);
    // Cleared here so that the burst of this opening cannot end the closed stage of the next one
    // at once.
    Spas1->Spas = 0.0f;
    LResurces->setActive(true);
    Scip = 0.0f;
    ManiTxt->set(NumberText(Gold).view());
    AniBox[kindIndex()].set(0.0f);
    Box[kindIndex()]->setActive(false);
    // A box with a fighter or star reward shows that single item. From a count of 1, the tap at
    // stage 3 leads to stage 2 with 0 left and shows it; the next tap leads to stage 1 with -1
    // left, which `runBox` turns into the summary.
    if (OpBox == boxes::kBox && TipLutta > 1.0f) SkokGrumbVpal = 1;
}

// Called on every frame of its stage, so the work to do once hangs on two markers: `ScocPoint` at
// 0 lets the points be drawn, and `Ani` at 0 lets the panel animation start. `BoxerTaps` resets
// both for the next item, but refuses taps while `Poitos->RespecPoint` is above 0, so an item
// cannot be left early.
void OpenBox::powerPointItem(size_t slot) {
    LResurces->setActive(false);
    Lpoint->setActive(true);
    if (ScocPoint == 0.0f) {
        const boxes::IntRange points = boxes::boxKind(OpBox)->pointItems[slot];
        ScocPoint = static_cast<float>(random_.range(points.lo, points.hi));
        Poitos->RespecPoint = ScocPoint;
    }
    if (Ani == 0.0f) {
        Poitos->playPanelAnimation();
        Ani = 1.0f;
    }
    Poitos->Rande = Poitos->GrumbSpaeshRars[slot];
    Poitos->IdGrumb = Poitos->GrumbSpaeshId[slot];
    Spritec[slot] = Poitos->IconSprit;
    Grumb[slot] = static_cast<float>(Poitos->Rande);
    Pointos[slot] = ScocPoint;
}

// Slot 7 is shared with `starItem`, and `showSummary` tells the two rewards apart by `TipLutta`.
// The plain box passes false, because there the reward follows the coins directly, with no
// power-point item before it.
void OpenBox::newFighterItem(bool hidePowerPoints) {
    LResurces->setActive(false);
    Lstar->setActive(false);
    if (hidePowerPoints) Lpoint->setActive(false);
    LnewGrumb->setActive(true);
    // The summary shows a fighter card only for a fighter this opening has unlocked.
    Spritec[7] = everGrumb->Tips == 1.0f ? everGrumb->portrait() : nullptr;
    Grumb[7] = everGrumb->Rande;
}

void OpenBox::starItem(bool hidePowerPoints) {
    LResurces->setActive(false);
    LnewGrumb->setActive(false);
    if (hidePowerPoints) Lpoint->setActive(false);
    Lstar->setActive(true);
    // A star card only for a star reward granted (there may be nobody to find).
    Spritec[7] = StarGrumbs->Lolic == 1.0f ? StarGrumbs->portrait() : nullptr;
    Grumb[7] = StarGrumbs->Rande;
}

void OpenBox::runBox() {
    // The count can run out before the stages do. With one power-point pick at stage 3, the first
    // tap gives stage 2 with 0 left and the second gives stage 1 with -1 left; the jump to 0 then
    // shows the summary in place of a second item that was not picked.
    if (SkokGrumbVpal == -1 && Taps <= 3) Taps = 0;
    BoxPodaroc->setActive(SkokGrumbVpal >= 0 && Taps <= 3);
    if (Taps == 4) {
        deriveKind();
        closedStage();
    }
    if (Taps == 3) coinStage();
    if (Taps == 2) {
        if (boxes::isNewFighterReward(TipLutta))
            newFighterItem(false);
        else if (TipLutta == boxes::kRewardStar)
            starItem(false);
        else if (TipLutta == boxes::kRewardPowerPoints)
            powerPointItem(0);
    }
    if (Taps == 1 && TipLutta == boxes::kRewardPowerPoints) powerPointItem(1);
}

void OpenBox::runBigBox() {
    deriveKindBeforeTheReward();
    if (SkokGrumbVpal == -1 && Taps <= 4) Taps = 0;
    BoxPodaroc->setActive(SkokGrumbVpal >= 0 && Taps <= 4);
    if (Taps == 5) closedStage();
    if (Taps == 4) coinStage();
    if (Taps == 3) powerPointItem(0);
    if (Taps == 2) powerPointItem(1);
    if (Taps == 1) {
        if (TipLutta == boxes::kRewardPowerPoints) {
            Lstar->setActive(false);
            LnewGrumb->setActive(false);
            powerPointItem(2);
        } else if (boxes::isNewFighterReward(TipLutta)) {
            newFighterItem(true);
        } else if (TipLutta == boxes::kRewardStar) {
            starItem(true);
        } else {
            // A roll past every range has no reward item: nothing would lift the tap lock here, so the
            // opening goes straight on to its summary of the coins and points.
            Taps = 0;
        }
    }
}

void OpenBox::runMegaBox() {
    deriveKindBeforeTheReward();
    if (TipLutta > 1.0f) {
        // The reward needs a place after the picked fighters, so the count goes up by 1, and
        // `sovl` keeps that to once per opening. Two picks become 3: the taps lead to stage 6 with
        // 2 left, stage 5 with 1 left and stage 4 with 0 left.
        if (!sovl && Taps == 7) {
            sovl = true;
            SkokGrumbVpal += 1;
        }
        // A count of 0 below the coin stage means that only the reward is left, so the unused
        // power-point stages are skipped. In the example above the opening goes from stage 4
        // straight to 1.
        if (SkokGrumbVpal == 0) {
            if (Taps < 7) {
                Taps = 1;
                BoxPodaroc->setActive(true);
            } else {
                BoxPodaroc->setActive(Taps <= 7);
            }
        }
    } else if (SkokGrumbVpal == -1) {
        if (Taps <= 6) Taps = 0;
        BoxPodaroc->setActive(false);
    } else {
        BoxPodaroc->setActive(SkokGrumbVpal >= 0 && Taps <= 7);
    }
    if (Taps == 8) closedStage();
    if (Taps == 7) coinStage();
    if (Taps == 6) powerPointItem(0);
    if (Taps == 5) powerPointItem(1);
    if (Taps == 4) powerPointItem(2);
    if (Taps == 3) powerPointItem(3);
    if (Taps == 2) powerPointItem(4);
    if (Taps == 1) {
        if (boxes::isNewFighterReward(TipLutta))
            newFighterItem(true);
        else if (TipLutta == boxes::kRewardStar)
            starItem(true);
    }
}

// Runs on every frame of stage 0, so nothing may be paid or counted here. Lifting the tap lock
// lets the next tap take `Taps` to -1, on which `update` ends the opening.
void OpenBox::showSummary() {
    LResurces->setActive(false);
    Lpoint->setActive(false);
    Lstar->setActive(false);
    LnewGrumb->setActive(false);
    Final->setActive(true);
    Scip = 0.0f;
    for (size_t i = 0; i < 7; ++i) OpFinal[i]->setActive(Spritec[i] != nullptr);
    if (!Spritec[7]) {
        OpFinal[7]->setActive(false);
        OpFinal[8]->setActive(false);
    } else if (boxes::isNewFighterReward(TipLutta)) {
        OpFinal[7]->setActive(true);
        OpFinal[8]->setActive(false);
    } else if (TipLutta == boxes::kRewardStar) {
        OpFinal[8]->setActive(true);
        OpFinal[7]->setActive(false);
    }
    for (size_t i = 0; i < Fin1.size(); ++i) Fin1[i]->show(Spritec[i], Grumb[i], Pointos[i]);
}

// Must run once per opening: `update` calls it at stage -1, and the 0 written to `Taps` at the end
// keeps the next frame from adding the luck and ad counts again. `Gold` is left alone, as its
// coins may not be credited yet; waiting boxes hold back until it is 0.
void OpenBox::endOpening() {
    TipLutta = boxes::kRewardNone;
    activGrumb = 0.0f;
    Poitos->Grumbflya = 0;
    sovl = false;
    Poitos->GrumbSpaesh.fill(nullptr);
    SkokGrumbVpal = 0;
    Shans = 0.0f;
    Ad->AdFullImageBox = addSaturating(Ad->AdFullImageBox, 1);
    store_.setInt(keys::AdFullImageBox, Ad->AdFullImageBox);
    Start->Start = 0.0f;
    Scip = 0.0f;
    everGrumb->endReward();
    StarGrumbs->Lolic = 0.0f;
    Poitos->IconSprit = nullptr;
    Poitos->GrumbSpaesh.fill(nullptr);
    store_.setInt(keys::Luck, addSaturating(store_.getInt(keys::Luck), 2));
    Spritec.fill(nullptr);
    for (size_t i = 0; i < 7; ++i) OpFinal[i]->setActive(true);
    for (FinalPoint* card : Fin1) rewindTo(*card->Ani, cardClip_);
    But->setActive(false);
    Final->setActive(false);
    // A box the trophy road gave advances the road once its opening is over.
    if (Rewarde->SobytieCase == 1.0f) {
        Rewarde->Activ = 0.0f;
        Rewarde->SobytieCase = 0.0f;
        Rewarde->LvlReawerd += 1.0f;
        // Saved with the end of the opening, so a close right after it cannot give the box again.
        store_.setFloat(keys::LvlReawerd, Rewarde->LvlReawerd);
    }
    OpBox = boxes::kNoBox;
    Taps = 0;
}

void OpenBox::BoxerTaps() {
    if (OpBox == boxes::kCapsule) {
        capsuleTap();
        return;
    }
    const boxes::BoxKind* kind = boxes::boxKind(OpBox);
    if (!kind) return;
    BoxAnimator& animator = AniBox[kindIndex()];
    if (Taps == kind->firstStage && animator.get() == 0.0f) animator.set(1.0f);
    // Three locks: the closed box moves on by its burst and not by a tap, an item waits until its
    // points are gone, and `Scip` waits for the current reveal. `coinStage` and `showSummary`
    // clear `Scip` themselves on every frame.
    if (Taps >= kind->firstStage || Poitos->RespecPoint > 0.0f || Scip != 0.0f) return;
    Ani = 0.0f;
    Taps -= 1;
    Poitos->Rande = 0;
    ScocPoint = 0.0f;
    SkokGrumbVpal -= 1;
    activGrumb = 0.0f;
    Scip = 1.0f;
}

void OpenBox::update(float) {
    if (Spas1->Audios == 1.0f) {
        playEffect(services_, OpBox == boxes::kCapsule ? capsuleSound_ : openSound_);
        Spas1->Audios = 0.0f;
    }
    Ranges = stackRanges(Prochent->chances());
    PadrocTxt->set(IntText(SkokGrumbVpal).view());
    if (Taps == -1)
        endOpening();
    else if (Taps == 0)
        activGrumb = 0.0f;
    // Set before the runners, because `closedStage` may switch the tap area off again for this
    // frame.
    But->setActive(OpBox >= 1 && Poitos->RespecPoint <= 0.0f);
    // A fighter that becomes fully levelled forfeits the rest of its item.
    if (Poitos->MAXopet == roster::kFullyLevelledPoints) Poitos->RespecPoint = 0.0f;
    // An opening kept from the last run goes on before any waiting box, once the candidate list is
    // complete (as a waiting box would); waiting boxes start once the last opening's coins are credited.
    // Complete means counted as well as listed: a box started while a new fighter is still being
    // counted would stall behind the load panel that the count brings up.
    const bool candidatesReady = !Poitos->load && Poitos->loor;
    if (resume_ && candidatesReady) resumeKeptOpening();
    if (!resume_ && candidatesReady && Gold <= 0.0f) startWaitingBox();
    switch (OpBox) {
    case boxes::kBox:
        runBox();
        break;
    case boxes::kBigBox:
        runBigBox();
        break;
    case boxes::kMegaBox:
        runMegaBox();
        break;
    case boxes::kCapsule:
        runCapsule();
        break;
    default:
        break;
    }
    if (Gold > 0.0f) {
        const std::string& coins = Gold < kCoinsBelow50    ? coinPictures_[0]
                                   : Gold < kCoinsBelow100 ? coinPictures_[1]
                                                           : coinPictures_[2];
        if (ManiSpriter->picture != coins) ManiSpriter->picture = coins;
    }
    // Comes after the runners, since they can set `Taps` to 0 in this very frame. The test on the
    // kind is needed because `Taps` is also 0 when nothing is open.
    if (Taps == 0 && OpBox >= boxes::kBox && OpBox <= boxes::kMegaBox) showSummary();
    // The backdrop also dims the screen behind a power-point grant from the picker.
    Backdrop->setActive(OpBox >= boxes::kBox || Lpoint->active);
}

} // namespace grumb
