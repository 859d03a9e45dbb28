/*
 * Searches the store's currency offers for round trips that return more than was paid.
 * storeExchanges reduces a scene's Store controllers to plain offers, and shippedStoreExchanges
 * does so for a scene it loads itself with offline services. exchangeCycles treats currencies as
 * points and offers as one-way links between them, and multiplies the rates along each closed
 * path. ExchangeCycle then tells whether that product is a gain and puts the path into words.
 */
#include "sim/exchange_audit.h"

#include "core/store.h"
#include "platform/log.h"
#include "runtime/game_session.h"
#include "runtime/offline_services.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

#include <functional>

namespace grumb::sim {

namespace {
// Offer kinds of the store that trade currencies: star token, gem pack, coin pack.
constexpr int kStarToken = 3;
constexpr int kGemPack = 5;
constexpr int kCoinPack = 7;
// Rounding in the amounts is no gain.
constexpr double kTolerance = 1e-9;
} // namespace

const char* currencyName(Currency currency) {
    switch (currency) {
    case Currency::Tokens:
        return "tokens";
    case Currency::StarTokens:
        return "star tokens";
    case Currency::Gems:
        return "gems";
    case Currency::Coins:
        return "coins";
    }
    // Reached only by a value outside the four named currencies.
    return "?";
}

// An even trade is no gain: a factor of 1.0000000001 is still within the tolerance.
bool ExchangeCycle::gains() const {
    return factor > 1.0 + kTolerance;
}

// A step reads like "pack (20 gems for 150 coins)", and the text ends with the overall factor,
// such as ": x0.7500".
std::string ExchangeCycle::describe() const {
    std::string out;
    for (const Exchange& step : steps)
        out += fmt::format("{}{} ({:g} {} for {:g} {})", out.empty() ? "" : ", then ", step.offer, step.price,
                           currencyName(step.pays), step.amount, currencyName(step.gets));
    return out + fmt::format(": x{:.4f}", factor);
}

std::vector<Exchange> storeExchanges(Scene& scene) {
    std::vector<Exchange> out;
    for (const auto& c : scene.controllers()) {
        const auto* store = dynamic_cast<const Store*>(c.get());
        // An offer without a positive price is left out, because exchangeCycles divides by the
        // price.
        if (!store || store->price <= 0.0f) continue;
        const int kind = static_cast<int>(store->Tips);
        Exchange e;
        e.offer = store->host ? store->host->name() : "offer";
        e.price = store->price;
        if (kind == kStarToken) {
            e.pays = Currency::Tokens;
            e.gets = Currency::StarTokens;
            e.amount = 1.0;
        } else if (kind == kGemPack) {
            e.pays = Currency::Coins;
            e.gets = Currency::Gems;
            e.amount = store->All;
        } else if (kind == kCoinPack) {
            e.pays = Currency::Gems;
            e.gets = Currency::Coins;
            e.amount = store->All;
        } else {
            continue;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Example: offer 0 gives 10 gems for 100 coins, offer 1 gives 150 coins for 20 gems. Starting at
// offer 0, the walk holds gems, takes offer 1 and is back at coins, with a factor of 0.1 * 7.5 =
// 0.75. Starting at offer 1 finds nothing, as no later offer is left.
std::vector<ExchangeCycle> exchangeCycles(const std::vector<Exchange>& offers) {
    std::vector<ExchangeCycle> cycles;
    std::vector<size_t> path;
    // One flag per currency, indexed by its enum value; a fifth currency would need a larger size
    // here and in the reset below.
    std::vector<bool> visited(4, false);
    // A cycle is found once: from its first offer in list order, through later offers only.
    std::function<void(Currency)> walk = [&](Currency at) {
        const size_t first = path.front();
        if (at == offers[first].pays) {
            ExchangeCycle cycle;
            for (size_t step : path) {
                cycle.steps.push_back(offers[step]);
                cycle.factor *= offers[step].amount / offers[step].price;
            }
            cycles.push_back(std::move(cycle));
            return;
        }
        // Passing through a currency twice is refused, which also keeps the recursion finite.
        if (visited[static_cast<size_t>(at)]) return;
        visited[static_cast<size_t>(at)] = true;
        for (size_t i = first + 1; i < offers.size(); ++i) {
            if (offers[i].pays != at) continue;
            path.push_back(i);
            walk(offers[i].gets);
            path.pop_back();
        }
        // Cleared on the way back so that other paths may use this currency too, for instance
        // through a second gem pack.
        visited[static_cast<size_t>(at)] = false;
    };
    for (size_t first = 0; first < offers.size(); ++first) {
        path.assign(1, first);
        visited.assign(4, false);
        walk(offers[first].gets);
    }
    return cycles;
}

std::vector<Exchange> shippedStoreExchanges(const std::filesystem::path& assetsDir, std::string& error) {
    Log log([](LogLevel, std::string_view) {});
    // Declared before the session so that it outlives it: the session is destroyed first, while
    // its services still exist.
    OfflineServices offline(log, 1);
    GameSession session(offline.services, assetsDir);
    const SceneLoadReport& report = session.load();
    if (!report.ok()) {
        // error is written only on failure; an empty result with error untouched means that no
        // currency offers were found.
        error = report.errors.empty() ? "the scene did not load" : report.errors.front();
        return {};
    }
    return storeExchanges(session.scene());
}

} // namespace grumb::sim
