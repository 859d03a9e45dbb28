#include "boxes/box_info.h"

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

constexpr int kRussian = 1;
constexpr int kEnglish = 2;
constexpr int kBoxInformationScreen = 6;
constexpr int kCapsuleId = 4;
constexpr std::string_view kGrey = "<COLOR=#cacfd3>";
constexpr std::string_view kEnd = "</COLOR>%";

struct Entry {
    std::string_view label;
    int spaces;
};

// Each entry's label with the run of spaces in front of it.
constexpr std::array<Entry, 7> kBoxRu = {{{"Редкий боец: ", 25},
                                          {"Сверхредкий боец: ", 34},
                                          {"Эпический боец: ", 28},
                                          {"Мифический боец: ", 31},
                                          {"Легендарный боец: ", 28},
                                          {"Хроматический боец: ", 24},
                                          {"Звездная сила: ", 24}}};
constexpr std::array<Entry, 7> kBoxEn = {{{"Rare grumber: ", 22},
                                          {"Super rare grumber: ", 32},
                                          {"Epic grumber: ", 25},
                                          {"Mythic grumber: ", 32},
                                          {"Legendary grumber: ", 28},
                                          {"Chromatic grumber: ", 22},
                                          {"Star power: ", 22}}};
constexpr std::array<Entry, 6> kCapsuleRu = {{{"Большой ящик: ", 76},
                                              {"Мегаящик: ", 68},
                                              {"Монеты: ", 73},
                                              {"Кристаллы: ", 74},
                                              {"Удвоитель жетонов: ", 72},
                                              {"Очки силы: ", 63}}};
constexpr std::array<Entry, 6> kCapsuleEn = {{{"Big box: ", 76},
                                              {"Mega box: ", 72},
                                              {"Coins: ", 72},
                                              {"Gem: ", 74},
                                              {"Token doubler: ", 77},
                                              {"Power points: ", 66}}};
constexpr std::array<int, 7> kCapsulePercent = {25, 15, 4, 12, 7, 17, 20};

constexpr std::array<std::string_view, 4> kDescriptionRu = {
    "Это обычный Ящик, который может содержать в себе Монеты, Кристаллы, Очки силы и новых Бойцов. Шансы "
    "получения наград фиксированы, в то время как шанс получения бойца зависит от значения твоей Удачи.",
    "Открывание Большого Ящика равно открыванию 3 Ящиков, но очки силы при этом распределяются между меньшим "
    "количеством бойцов.",
    "Открывание Мегаящика равно открыванию 10 Ящиков, но очки силы при этом распределяются между меньшим "
    "количеством бойцов.",
    "Открывание Капсулы можно получить одно из перечисленных бонусов, в то время получение бонуса зависит от "
    "значение вашей Удачи:"};
constexpr std::array<std::string_view, 4> kDescriptionEn = {
    "This is a standard Box that can contain Coins, Gems, power points, and new Grumbers. The chances of getting "
    "rewards are fixed, while the chance of getting a new Grumber on the value of your Luck.",
    "One Big Box gives you rewerds simliar to opening three Grumb Boxes. However, the Power Points are distributed "
    "among fewer Grumbers.",
    "One Mega Box gives you rewerds simliar to opening ten Grumb Boxes. However, the Power Points are distributed "
    "among fewer Grumbers.",
    "Opening the Capsule can get one of the listed bonuses, while getting the bonus depends on the value of your "
    "Luck:"};

void appendPercent(std::string& out, float value) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(value));
    if (n > 0) out.append(buffer, static_cast<size_t>(n));
}

void appendWhole(std::string& out, int value) {
    char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, "%d", value);
    if (n > 0) out.append(buffer, static_cast<size_t>(n));
}

// "</COLOR>%", the run of spaces, the label and the grey colour, which the next percentage fills.
void appendEntry(std::string& out, const Entry& entry) {
    out.append(kEnd);
    out.append(static_cast<size_t>(entry.spaces), ' ');
    out.append(entry.label);
    out.append(kGrey);
}

} // namespace

void appendBoxChances(std::string& out, int language, const DropChances& p) {
    const auto& entries = language == kRussian ? kBoxRu : kBoxEn;
    const std::array<float, 7> rest = {p.rare, p.superRare, p.epic, p.mythic, p.legendary, p.chromatic, p.star};
    out.append(language == kRussian ? "Очки силы и монеты: " : "Power points + Coins: ");
    out.append(kGrey);
    appendPercent(out, p.powerPoints);
    for (size_t i = 0; i < entries.size(); ++i) {
        appendEntry(out, entries[i]);
        appendPercent(out, rest[i]);
    }
    out.append(kEnd);
}

void appendCapsuleChances(std::string& out, int language) {
    const auto& entries = language == kRussian ? kCapsuleRu : kCapsuleEn;
    out.append(language == kRussian ? "Ящик: " : "Box: ");
    out.append(kGrey);
    appendWhole(out, kCapsulePercent[0]);
    for (size_t i = 0; i < entries.size(); ++i) {
        appendEntry(out, entries[i]);
        appendWhole(out, kCapsulePercent[i + 1]);
    }
    out.append(kEnd);
}

localBoxInfor::localBoxInfor(ControllerContext& context)
    : Inform1(&context.text("Inform1")), Inform2(&context.text("Inform2")), Rrandom(&context.text("Rrandom")),
      chanceList_(&context.node("Rrandom")), boxPicture_(&context.image("BoxPicture")),
      boxPictures_(context.stringList("BoxPictures")), tabMarks_(context.nodeList("TabMarks")),
      chanceWidths_(context.numberList("ChanceWidths")) {
    if (boxPictures_.size() != 4) context.error("value BoxPictures: needs the pictures of the four boxes");
    if (tabMarks_.size() != 4) context.error("field TabMarks: needs the marks of the four box tabs");
    if (chanceWidths_.size() != 2) context.error("value ChanceWidths: needs the list's width in Russian and English");
    chances_.reserve(1024);
}

void localBoxInfor::link(Scene& scene, std::vector<std::string>& errors) {
    Navig = scene.controller<Navigation>();
    Local = scene.controller<GlobalLocal>();
    Proz = scene.controller<ShansVapodaniy>();
    if (!Navig || !Local || !Proz)
        errors.push_back("controller localBoxInfor: the scene needs Navigation, GlobalLocal and ShansVapodaniy");
}

void localBoxInfor::update(float) {
    Lain = static_cast<float>(Local->GlobLoc);
    const int language = static_cast<int>(Lain);
    const int box = Navig->BoxId;
    if (box >= 1 && box <= 4) {
        const auto slot = static_cast<size_t>(box - 1);
        if (slot < boxPictures_.size() && boxPicture_->picture != boxPictures_[slot])
            boxPicture_->picture = boxPictures_[slot];
        for (size_t i = 0; i < tabMarks_.size(); ++i) tabMarks_[i]->setActive(i == slot);
    }
    if (language != kRussian && language != kEnglish) return;
    if (chanceWidths_.size() == 2) chanceList_->rect.size.x = chanceWidths_[static_cast<size_t>(language - 1)];
    if (Navig->NavigationInt == kBoxInformationScreen)
        Inform2->set(language == kRussian ? "СВЕДЕНИЯ О ЯЩИКЕ" : "BOX INFO");
    if (box < 1 || box > 4) return;
    Inform1->set((language == kRussian ? kDescriptionRu : kDescriptionEn)[static_cast<size_t>(box - 1)]);
    chances_.clear();
    if (box == kCapsuleId)
        appendCapsuleChances(chances_, language);
    else
        appendBoxChances(chances_, language, Proz->chances());
    Rrandom->set(chances_);
}

IdBoxes::IdBoxes(ControllerContext& context) {
    context.methodInt("IdBoxe", [this](int id) { IdBoxe(id); });
}

void IdBoxes::link(Scene& scene, std::vector<std::string>& errors) {
    Nav = scene.controller<Navigation>();
    if (!Nav) errors.push_back("controller IdBoxes: the scene has no Navigation controller");
}

void IdBoxes::IdBoxe(int Id) {
    Nav->BoxId = Id;
}

} // namespace grumb
