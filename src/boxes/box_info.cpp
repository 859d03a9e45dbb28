/*
 * Fills the box information screen for the box selected in Navigation::BoxId. IdBoxes writes that
 * number when its method is called, and localBoxInfor::update() reads it every frame to choose the
 * picture, tab mark, description and list of chances. Chances for boxes 1 to 3 come from
 * ShansVapodaniy, while the capsule's are the fixed table below. The list is kept in a buffer and
 * composed again only when something it depends on has changed.
 */
#include "boxes/box_info.h"

#include "base/ids.h"
#include "boxes/shans_vapodaniy.h"
#include "shell/global_local.h"
#include "shell/navigation.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <array>
#include <cstdio>

namespace grumb {

namespace {

// Box numbers run from 1 to 4 while the arrays start at 0, so the capsule, box 4, uses entry 3.
constexpr int kCapsuleId = 4;
// The seven shares add up to 100. They are passed by position, so their order must agree with the
// capsule list's text.
constexpr std::array<int, 7> kCapsulePercent = {25, 15, 4, 12, 7, 17, 20};
// Ordered by box number, as update() looks them up with box - 1.
constexpr std::array<std::string_view, 4> kDescriptions = {"box_info.description.box", "box_info.description.big_box",
                                                           "box_info.description.mega_box",
                                                           "box_info.description.capsule"};

// A percentage with four decimals, in `buffer`.
std::string_view percentText(char (&buffer)[32], float value) {
    // The result points into the caller's buffer and lives only as long as it does. A value of 2.5
    // gives "2.5000"; a formatting failure gives an empty view.
    const int n = std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(value));
    return {buffer, n > 0 ? static_cast<size_t>(n) : 0};
}

std::string_view wholeText(char (&buffer)[32], int value) {
    const int n = std::snprintf(buffer, sizeof buffer, "%d", value);
    return {buffer, n > 0 ? static_cast<size_t>(n) : 0};
}

} // namespace

void appendBoxChances(std::string& out, const TextTable& texts, TextId list, int language, const DropChances& p) {
    // One buffer per value, because all eight views must stay valid together until format()
    // returns.
    char b[8][32];
    texts.format(out, list, language,
                 {percentText(b[0], p.powerPoints), percentText(b[1], p.rare), percentText(b[2], p.superRare),
                  percentText(b[3], p.epic), percentText(b[4], p.mythic), percentText(b[5], p.legendary),
                  percentText(b[6], p.chromatic), percentText(b[7], p.star)});
}

void appendCapsuleChances(std::string& out, const TextTable& texts, TextId list, int language) {
    char b[7][32];
    texts.format(out, list, language,
                 {wholeText(b[0], kCapsulePercent[0]), wholeText(b[1], kCapsulePercent[1]),
                  wholeText(b[2], kCapsulePercent[2]), wholeText(b[3], kCapsulePercent[3]),
                  wholeText(b[4], kCapsulePercent[4]), wholeText(b[5], kCapsulePercent[5]),
                  wholeText(b[6], kCapsulePercent[6])});
}

localBoxInfor::localBoxInfor(ControllerContext& context)
    : Inform1(&context.text("Inform1")), Inform2(&context.text("Inform2")), Rrandom(&context.text("Rrandom")),
      chanceList_(&context.node("Rrandom")), boxPicture_(&context.image("BoxPicture")),
      boxPictures_(context.stringList("BoxPictures")), tabMarks_(context.nodeList("TabMarks")),
      chanceWidths_(context.numberList("ChanceWidths")), texts_(context.texts()),
      title_(context.textId("box_info.title")), boxChances_(context.textId("box_info.chances.box")),
      capsuleChances_(context.textId("box_info.chances.capsule")) {
    // Text ids are looked up once here, so update() needs no search by name.
    for (size_t i = 0; i < kDescriptions.size(); ++i) descriptions_[i] = context.textId(kDescriptions[i]);
    if (boxPictures_.size() != 4) context.error("value BoxPictures: needs the pictures of the four boxes");
    if (tabMarks_.size() != 4) context.error("field TabMarks: needs the marks of the four box tabs");
    if (chanceWidths_.size() != 2) context.error("value ChanceWidths: needs the list's width in Russian and English");
    chances_.reserve(1024);
}

void localBoxInfor::link(Scene& scene, std::vector<std::string>& errors) {
    Navig = scene.require<Navigation>(errors, *this);
    Local = scene.require<GlobalLocal>(errors, *this);
    Proz = scene.require<ShansVapodaniy>(errors, *this);
}

void localBoxInfor::update(float) {
    Lain = static_cast<float>(Local->GlobLoc);
    const int language = static_cast<int>(Lain);
    const int box = Navig->BoxId;
    // Any other box number leaves the picture and tab marks as they were.
    if (box >= 1 && box <= 4) {
        const auto slot = static_cast<size_t>(box - 1);
        if (slot < boxPictures_.size() && boxPicture_->picture != boxPictures_[slot])
            boxPicture_->picture = boxPictures_[slot];
        for (size_t i = 0; i < tabMarks_.size(); ++i) tabMarks_[i]->setActive(i == slot);
    }
    // Returning here keeps the texts already shown, and it guarantees that language - 1 below is 0
    // for Russian or 1 for English.
    if (!isKnownLanguage(language)) return;
    if (chanceWidths_.size() == 2) chanceList_->editRect().size.x = chanceWidths_[static_cast<size_t>(language - 1)];
    // The title is set only while this screen is open; the description and list below are kept
    // current whichever screen is showing.
    if (Navig->NavigationInt == kScreenBoxInfo) Inform2->set(texts_.get(title_, language));
    // The range is tested again because the earlier test only skipped its own block; without this,
    // descriptions_ could be read outside its four entries.
    if (box < 1 || box > 4) return;
    Inform1->set(texts_.get(descriptions_[static_cast<size_t>(box - 1)], language));
    // The list is composed again only when the box, the language or the chances change.
    const DropChances& chances = Proz->chances();
    // The capsule ignores changed chances, since its list does not use them.
    if (box == shownBox_ && language == shownLanguage_ && (box == kCapsuleId || chances == shownChances_)) return;
    shownBox_ = box;
    shownLanguage_ = language;
    shownChances_ = chances;
    // Clearing keeps the capacity reserved in the constructor, so composing again can reuse it.
    chances_.clear();
    if (box == kCapsuleId)
        appendCapsuleChances(chances_, texts_, capsuleChances_, language);
    else
        appendBoxChances(chances_, texts_, boxChances_, language, chances);
    Rrandom->set(chances_);
}

IdBoxes::IdBoxes(ControllerContext& context) {
    // Registered with an int argument, so one method serves every box.
    context.methodInt("IdBoxe", [this](int id) { IdBoxe(id); });
}

void IdBoxes::link(Scene& scene, std::vector<std::string>& errors) {
    Nav = scene.require<Navigation>(errors, *this);
}

// Needs Nav from link(). The number is stored as given; localBoxInfor::update() acts only on 1 to
// 4.
void IdBoxes::IdBoxe(int Id) {
    Nav->BoxId = Id;
}

} // namespace grumb
