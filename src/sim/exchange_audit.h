#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace grumb {
class Scene;
}

namespace grumb::sim {

// The currencies the store trades one for another.
enum class Currency { Tokens, StarTokens, Gems, Coins };
const char* currencyName(Currency currency);

// One store offer that turns `price` of one currency into `amount` of another.
struct Exchange {
    std::string offer; // its panel's name in the scene
    Currency pays = Currency::Coins;
    double price = 0.0;
    Currency gets = Currency::Gems;
    double amount = 0.0;
};

// A round of exchanges that ends in the currency it started from, and what one unit becomes.
struct ExchangeCycle {
    std::vector<Exchange> steps;
    double factor = 1.0;
    bool gains() const;
    std::string describe() const;
};

// The store's currency-for-currency offers (star tokens, gem packs, coin packs) of a loaded scene.
std::vector<Exchange> storeExchanges(Scene& scene);

// Every cycle of offers that visits each currency at most once, each with the factor one unit comes
// back with. When no cycle's factor exceeds 1, no sequence of whole exchanges gains any currency:
// there are then values of the currencies under which every exchange loses or breaks even.
std::vector<ExchangeCycle> exchangeCycles(const std::vector<Exchange>& offers);

// The store of the scene under `assetsDir`, loaded as the game loads it; the error when it does not.
std::vector<Exchange> shippedStoreExchanges(const std::filesystem::path& assetsDir, std::string& error);

} // namespace grumb::sim
