#include "fighters/fighter_names.h"

#include "core/keys.h"

#include <array>

namespace grumb {

namespace {

struct FighterTexts {
    std::string_view nameRu;
    std::string_view nameEn;
    std::string_view classRu;
    std::string_view classEn;
};

// In roster order: tier 1 to 7, numbers ascending. The class labels are written exactly as the
// details screen has always shown them.
constexpr std::array<FighterTexts, keys::kFighterCount> kTexts = {{
    // Starting fighters.
    {"Грумбо Рогач", "Grumbo Hornhelm", "ВОИН", "FIGHTER"},
    {"Соня Кастрюлькин", "Snoozy Potlid", "ВОИН", "FIGHTER"},
    {"Пёрышко", "Feathershot", "СТРЕЛОК", "SHARPHOOTER"},
    {"Баран Кувалдыч", "Ramsey Sledge", "ТЯЖЕЛОВЕС", "HEAVYWEIGHT"},
    {"Крикуша", "Shouty Spike", "ВОИН", "FIGHTER"},
    {"Одноглаз", "Squint Arrowby", "СТРЕЛОК", "SHARPHOOTER"},
    {"Росток-Бабах", "Sprout Boom", "МЕТАТЕЛЬ", "THROWER"},
    {"Борода Викингсон", "Beardy Vikson", "ВОИН", "FIGHTER"},
    {"Ирокез Копьев", "Mohawk Spearo", "МЕТАТЕЛЬ", "THROWER"},
    {"Винтик Очкарик", "Gizmo Goggles", "СТРЕЛОК", "SHARPHOOTER"},
    {"Старый Шрам", "Old Scar", "ВОИН", "FIGHTER"},
    {"Тень Кинжалыч", "Shade Twinblade", "УБИЦА-КАСКАДЁР", "ACTION ASSASSIN"},
    // Rare.
    {"Рыжий Молот", "Ginger Hammer", "ТЯЖЕЛОВЕС", "HEAVYWEIGHT"},
    {"Пинки Бум", "Pinky Boom", "МЕТАТЕЛЬ", "THROWER"},
    {"Доктор Рожки", "Doc Antlers", "ПОДДЕРЖКА", "SUPPORT"},
    {"Фиолетовая Стена", "Violet Wall", "ТЯЖЕЛОВЕС", "HEAVYWEIGHT"},
    // Super rare.
    {"Робин Грумб", "Robin Grumb", "СТРЕЛОК", "SHARPHOOTER"},
    {"Дед Бычок", "Grandpa Bull", "ТЯЖЕЛОВЕС", "HEAVYWEIGHT"},
    {"Бах-Бахыч", "Blunder Bert", "СТРЕЛОК", "SHARPHOOTER"},
    {"Сэр Синегрив", "Sir Bluecrest", "ВОИН", "FIGHTER"},
    {"Циклоп Громила", "Cyclops Crush", "ТЯЖЕЛОВЕС", "HEAVYWEIGHT"},
    // Epic.
    {"Меткий Капюшон", "Hood Sharpeye", "СТРЕЛОК", "SHARPHOOTER"},
    {"Фея Шляпкина", "Tiny Hatty", "ПОДДЕРЖКА", "SUPPORT"},
    {"Самурай Бух", "Samurai Thud", "ТЯЖЕЛОВЕС", "HEAVYWEIGHT"},
    {"Битыч-Ухмыл", "Batty Grin", "ОТБИВАЮЩИЙ", "BATER"},
    {"Мушкетёр Перо", "Musket Plume", "СТРЕЛОК", "SHARPHOOTER"},
    {"Рёва Рыжебород", "Roary Redbeard", "ВОИН", "FIGHTER"},
    {"Ниндзя Коготь", "Ninja Claw", "УБИЙЦА", "ASSASSIN"},
    // Mythic.
    {"Алый Рывок", "Crimson Dash", "МОЛНИЕНОСНЫЙ УБИЙЦА", "DASHING ASSASSIN"},
    {"Ронин в Плаще", "Ronin Cape", "ВОИН", "FIGHTER"},
    {"Нимбушка", "Halo Hope", "ПОДДЕРЖКА", "SUPPORT"},
    {"Дед Зельевар", "Potion Gramps", "ПОДДЕРЖКА", "SUPPORT"},
    {"Снайпер Фиалка", "Violet Scope", "СТРЕЛОК", "SHARPHOOTER"},
    {"Шаман Рожкин", "Shaman Antlerby", "ПОДДЕРЖКА", "SUPPORT"},
    {"Чертовка Мистик", "Minxy Mystic", "ПОДДЕРЖКА", "SUPPORT"},
    // Legendary.
    {"Золотая Стрела", "Golden Arrow", "СТРЕЛОК", "SHARPHOOTER"},
    {"Ядовитый Лайм", "Toxic Lime", "УБИЙЦА С ЯДОМ", "TOXIC ASSASSIN"},
    {"Тихая Коса", "Silent Scythe", "СКРЫТНЫЙ УБИЙЦА", "STEALTHY ASSASSIN"},
    {"Король Хохотун", "King Chuckles", "ПОДДЕРЖКА", "SUPPORT"},
    {"Огнедыш", "Blaze Breath", "ЗАКЛИНАТЕЛЬ ОГНЯ", "FIREBREATHER"},
    // Chromatic.
    {"Радужный Ангел", "Rainbow Angel", "ПОДДЕРЖКА", "SUPPORT"},
    {"Призм-Рыцарь", "Prism Knight", "ВОИН", "FIGHTER"},
    {"Самурай Спектр", "Spectrum Samurai", "ВОИН", "FIGHTER"},
    {"Маг Переливчик", "Shimmer Wizard", "ПОДДЕРЖКА", "SUPPORT"},
    {"Звёздная Королева", "Star Queen", "ПОДДЕРЖКА", "SUPPORT"},
}};

constexpr int kRussian = 1;
constexpr int kEnglish = 2;

const FighterTexts* textsOf(int tier, int number) {
    const keys::Fighter* f = keys::fighter(tier, number);
    return f ? &kTexts[static_cast<size_t>(f->index)] : nullptr;
}

} // namespace

std::string_view fighterDisplayName(int tier, int number, int language) {
    const FighterTexts* t = textsOf(tier, number);
    if (!t) return {};
    return language == kRussian ? t->nameRu : language == kEnglish ? t->nameEn : std::string_view();
}

std::string_view fighterClassLabel(int tier, int number, int language) {
    const FighterTexts* t = textsOf(tier, number);
    if (!t) return {};
    return language == kRussian ? t->classRu : language == kEnglish ? t->classEn : std::string_view();
}

} // namespace grumb
