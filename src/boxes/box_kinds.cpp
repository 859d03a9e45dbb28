#include "boxes/box_kinds.h"

namespace grumb::boxes {

namespace {

constexpr std::array<BoxKind, 3> kKinds = {{
    {4, 3, {10, 35}, 1.0f, 2},
    {5, 4, {35, 130}, 3.0f, 3},
    {8, 7, {86, 325}, 10.0f, 5},
}};

// The level-1 rates a box grants with a new fighter. Kept here until the roster tables own them.
constexpr std::array<UnlockRates, 7> kUnlock = {{
    {0.1f, 0.0f},
    {0.2f, 0.0f},
    {0.4f, 0.1f},
    {0.6f, 0.2f},
    {1.0f, 0.5f},
    {1.3f, 1.0f},
    {1.3f, 0.5f},
}};

constexpr std::array<StarRates, 7> kStar = {{
    {1.5f, 0.7f, 0.0f},
    {1.8f, 0.9f, 0.0f},
    {2.4f, 1.8f, 0.0f},
    {3.5f, 2.8f, 0.1f},
    {4.2f, 3.6f, 0.5f},
    {5.6f, 5.2f, 1.6f},
    {3.5f, 3.6f, 1.6f},
}};

constexpr std::array<std::string_view, 7> kCards = {"НачаГрумбер", "РедкГрумбер", "СверГрумбер", "ЭпикГрумбер",
                                                    "МифиГрумбер", "ЛегеГрумбер", "ХромГрумбер"};
constexpr std::array<std::string_view, 7> kPanels = {"НачаГрумберПолное", "РедкГрумберПолное", "СверГрумберПолное",
                                                     "ЭпикГрумберПолное", "МифиГрумберПолное", "ЛегеГрумберПолное",
                                                     "ХромГрумберПолное"};

bool validTier(int tier) {
    return tier >= 1 && tier <= 7;
}

} // namespace

const BoxKind* boxKind(int kind) {
    return kind >= kBox && kind <= kMegaBox ? &kKinds[static_cast<size_t>(kind - 1)] : nullptr;
}

UnlockRates unlockRates(int tier) {
    return validTier(tier) ? kUnlock[static_cast<size_t>(tier - 1)] : UnlockRates{};
}

StarRates starRates(int tier) {
    return validTier(tier) ? kStar[static_cast<size_t>(tier - 1)] : StarRates{};
}

std::string_view cardBackground(int tier) {
    return validTier(tier) ? kCards[static_cast<size_t>(tier - 1)] : std::string_view();
}

std::string_view panelBackground(int tier) {
    return validTier(tier) ? kPanels[static_cast<size_t>(tier - 1)] : std::string_view();
}

} // namespace grumb::boxes
