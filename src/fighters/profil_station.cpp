/*
 * Shows the player's statistics, level, experience and coloured name, and moves the player up a
 * level when the experience suffices. The statistics live in StatiProgres: the constructor loads
 * them, update draws them and lateUpdate writes them to the store, whereas level, experience and
 * name are read from the store each frame. The show methods remember what they last displayed and
 * skip text that would come out the same. Drawing comes before the level-up step, so a new level
 * appears on the next update.
 */
#include "fighters/profil_station.h"

#include "core/number_text.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "ui/controller_context.h"
#include "ui/markup.h"
#include "ui/node.h"

#include <fmt/format.h>

namespace grumb {

namespace {
// Slots shown rounded down: coins, gems and tokens earned (the others only take whole values).
bool shownWhole(size_t slot) {
    return slot >= keys::kCoinsStat && slot <= keys::kTokensStat;
}

std::vector<TextComponent*> textList(ControllerContext& context, std::string_view field) {
    std::vector<TextComponent*> out;
    for (Node* node : context.nodeList(field)) {
        if (node->text)
            out.push_back(node->text.get());
        else
            context.error(fmt::format("field {}: node \"{}\" has no text", field, node->path()));
    }
    return out;
}
} // namespace

// Starts by assigning, so whatever `out` held is replaced and its buffer can be reused. Escaping
// keeps markup characters in a name from being read as tags.
void composeColouredName(std::string& out, std::string_view colour, std::string_view name) {
    out.assign("<COLOR=#");
    out.append(colour);
    out.append(">");
    appendEscapedMarkup(out, name);
    out.append("</COLOR>");
}

ProfilStation::ProfilStation(ControllerContext& context)
    : store_(context.services.store), experience_(store_.slot(keys::PlayerExperience)),
      experienceMax_(store_.slot(keys::PlayerExperienceMax)), level_(store_.slot(keys::PlayerLevel)),
      colour_(store_.slot(keys::ColorName)), name_(store_.slot(keys::PlayerName)),
      StatiProgresText(textList(context, "StatiProgresText")), OpetTex(&context.text("OpetTex")),
      Name(&context.text("Name")), LvlTex(textList(context, "LvlTex")),
      firstLevelNeed_(context.number("FirstLevelNeed", 26.0f)), needGrowth_(context.number("NeedGrowth", 4.0f)) {
    for (Node* node : context.nodeList("SlidOpet")) {
        if (node->slider)
            SlidOpet.push_back(node->slider.get());
        else
            context.error(fmt::format("field SlidOpet: node \"{}\" has no slider", node->path()));
    }
    // Stays null when the scene has no such node or the node has no image; showName then skips the
    // tint.
    if (Node* swatch = context.optionalNode("ColorSwatch")) swatch_ = swatch->image.get();
    if (StatiProgresText.size() != keys::kStatisticsCount)
        context.error("field StatiProgresText: needs one text for each of the eight statistics");
    if (LvlTex.empty()) context.error("field LvlTex: needs the level text");
    if (SlidOpet.empty()) context.error("field SlidOpet: needs the experience bar");
    for (int slot = 0; slot < keys::kStatisticsCount; ++slot) {
        statistics_[static_cast<size_t>(slot)] = store_.slot(keys::statisticsKey(slot));
        // Loaded here because lateUpdate writes all the counters back: without this the first
        // frame would store zeros.
        StatiProgres[static_cast<size_t>(slot)] = store_.getFloat(statistics_[static_cast<size_t>(slot)]);
    }
    nameMarkup_.reserve(128);
    experienceText_.reserve(48);
}

void ProfilStation::showStatistics() {
    for (size_t slot = 0; slot < StatiProgres.size() && slot < StatiProgresText.size(); ++slot) {
        // Compares the value as shown, so coins going from 12.3 to 12.7 still read 12 and the text
        // is not set again.
        const float value = shownWhole(slot) ? wholePart(StatiProgres[slot]) : StatiProgres[slot];
        if (statisticsShown_ && value == shownStatistics_[slot]) continue;
        shownStatistics_[slot] = value;
        StatiProgresText[slot]->set(NumberText(value).view());
    }
    statisticsShown_ = true;
}

void ProfilStation::showLevel() {
    const float experience = store_.getFloat(experience_);
    const float need = store_.getFloat(experienceMax_);
    const float level = store_.getFloat(level_);
    // The caption holds both numbers, so a change of either rebuilds it: 7 of 26 reads "7/26".
    if (experience != shownExperience_ || need != shownNeed_) {
        shownExperience_ = experience;
        shownNeed_ = need;
        experienceText_.assign(NumberText(experience).view());
        experienceText_.push_back('/');
        experienceText_.append(NumberText(need).view());
        OpetTex->set(experienceText_);
    }
    if (level != shownLevel_) {
        shownLevel_ = level;
        LvlTex.front()->set(NumberText(level).view());
    }
    SliderComponent& bar = *SlidOpet.front();
    bar.minValue = 0.0f;
    bar.maxValue = need;
    bar.value = experience;
}

void ProfilStation::showName() {
    const std::string& colour = store_.getString(colour_);
    const std::string& player = store_.getString(name_);
    // Composed markup has its tags even for an empty name, so an empty nameMarkup_ means that
    // nothing was shown yet.
    if (!nameMarkup_.empty() && colour == shownColour_ && player == shownName_) return;
    shownColour_ = colour;
    shownName_ = player;
    composeColouredName(nameMarkup_, colour, player);
    Name->set(nameMarkup_);
    if (swatch_) {
        // An empty or unreadable colour leaves the swatch white, as the name shows in its own colour.
        Color tint = Color::white();
        // White is assigned again after a failed parse, which drops whatever the parse may have
        // left in `tint`.
        if (colour.empty() || !Color::parseHex(colour.data(), colour.size(), tint)) tint = Color::white();
        swatch_->color = tint;
    }
}

void ProfilStation::update(float) {
    showStatistics();
    // While no experience is stored, the need is held at that of the first level, and the level-up
    // below is skipped by its own check of the key.
    if (!store_.has(experience_)) store_.setFloat(experienceMax_, firstLevelNeed_);
    if (!store_.has(level_)) store_.setFloat(level_, 1.0f);
    if (!LvlTex.empty() && !SlidOpet.empty()) showLevel();
    // At most one level per frame; the surplus experience is kept.
    const float experience = store_.getFloat(experience_);
    const float need = store_.getFloat(experienceMax_);
    // With 30 experience, a need of 26 and a growth of 4, the player keeps 4, the need becomes 30
    // and the level rises by one.
    if (store_.has(experience_) && experience >= need) {
        store_.setFloat(experience_, experience - need);
        store_.setFloat(experienceMax_, need + needGrowth_);
        store_.setFloat(level_, store_.getFloat(level_) + 1.0f);
    }
    showName();
}

// StatiProgres is the authority: a statistic that other code wrote straight to the store is
// overwritten here.
void ProfilStation::lateUpdate() {
    for (size_t slot = 0; slot < statistics_.size(); ++slot) store_.setFloat(statistics_[slot], StatiProgres[slot]);
}

} // namespace grumb
