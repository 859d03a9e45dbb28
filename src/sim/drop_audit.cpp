/*
 * Plays the game many times to count what its boxes give, and compares the counts with the chances
 * the game shows. runDropAudit() splits the work into jobs, each a separate game with its own
 * seed, and worker threads run them through auditRun(). A job fills a private cell, which is added
 * under a lock to the shared cell for its stage and box kind. auditRows() then turns the finished
 * cells into shares with confidence intervals and marks whether the shown chance lies within them.
 */
#include "sim/drop_audit.h"

#include "boxes/shans_vapodaniy.h"
#include "core/keys.h"
#include "shell/navigation.h"
#include "sim/game_run.h"
#include "sim/memory_profile.h"
#include "sim/play_style.h"
#include "sim/sim_clock.h"
#include "sim/stats.h"
#include "ui/node.h"

#include <mutex>
#include <regex>
#include <thread>

namespace grumb::sim {

namespace {

// Indexed by box kind. Kinds start at 1, so the empty first entry only keeps the numbers aligned.
const char* const kOfferOf[] = {"", "StoreBox", "StoreBigBox", "StoreMegaBox", "StoreBox"};
const std::string kInfoTab = "Canvas/Screens/ИнформацияЯщиков/Panel/Tab";
// Each run starts its clock at this same moment, so runs do not differ by the time they were
// started.
constexpr int64_t kAuditClock = 1709280000; // 2024-03-01 08:00:00

// The kind has to be set together with the matching field, as it tells which field of the stored
// value counts.
void setInt(MemoryProfile& p, const std::string& key, int v) {
    StoredValue s;
    s.kind = ValueKind::Int;
    s.i = v;
    p.set(key, s);
}
void setFloat(MemoryProfile& p, const std::string& key, float v) {
    StoredValue s;
    s.kind = ValueKind::Float;
    s.f = v;
    p.set(key, s);
}
void setString(MemoryProfile& p, const std::string& key, const std::string& v) {
    StoredValue s;
    s.kind = ValueKind::String;
    s.s = v;
    p.set(key, s);
}

// A named English player with plenty to spend in every currency.
void wallet(MemoryProfile& p) {
    setFloat(p, std::string(keys::StartGame), 1.0f);
    setString(p, std::string(keys::PlayerName), "Audit");
    setInt(p, std::string(keys::Local), 2);
    setInt(p, std::string(keys::LvlGrumbPass), keys::kCurrentSeason);
    // The amounts stay below 2^24 (16777216), up to which a float holds every whole number
    // exactly, so whole prices come off without rounding.
    setFloat(p, std::string(keys::RealJeton), 1e7f);
    setFloat(p, std::string(keys::RealStarJeton), 1e6f);
    setFloat(p, std::string(keys::RealGems), 1e7f);
}

void own(MemoryProfile& p, const keys::Fighter& f, float received, float level, float star = 0.0f) {
    setInt(p, f.key(keys::FighterKey::Activate), 1);
    setFloat(p, f.key(keys::FighterKey::MAXopet), received);
    setFloat(p, f.key(keys::FighterKey::Lvl), level);
    setFloat(p, f.key(keys::FighterKey::Star), star);
}

void freshStage(MemoryProfile& p) {
    wallet(p);
}

// Half the roster at middling power; one fighter at level 9 waits for its star.
void middleStage(MemoryProfile& p) {
    wallet(p);
    for (const keys::Fighter& f : keys::fighters()) {
        // Tiers 1 and 2 are taken whole, tiers 3 and 4 up to number 3, and tier 5 only number 1.
        // The power grows with the index: index 4 receives 340.
        if (f.tier <= 2 || (f.tier <= 4 && f.number <= 3) || (f.tier == 5 && f.number == 1))
            own(p, f, 300.0f + 10.0f * static_cast<float>(f.index), 5.0f);
    }
    // The loop has already given this fighter level 5, as tier 1 is taken whole. The call has to
    // come after it so that level 9 with a star is what remains.
    own(p, *keys::fighter(1, 2), 900.0f, 9.0f, 1.0f);
}

// Everything but mythic 5 and the chromatic fighters; a third fully levelled, two waiting for stars.
void lateStage(MemoryProfile& p) {
    wallet(p);
    for (const keys::Fighter& f : keys::fighters()) {
        if (f.tier == 7 || (f.tier == 5 && f.number == 5)) continue;
        // Numbers 3, 6 and so on are the fully levelled third.
        if (f.number % 3 == 0)
            own(p, f, 1410.0f, 10.0f);
        else
            own(p, f, 1200.0f, 8.0f);
    }
    // Numbers 2 and 1 are not multiples of 3, so these two calls replace level 8 values, not those
    // of a fully levelled fighter.
    own(p, *keys::fighter(6, 2), 1250.0f, 9.0f, 1.0f);
    own(p, *keys::fighter(4, 1), 1250.0f, 9.0f, 1.0f);
}

// The percentages of the box information screen's chance list, in its order: eight with four decimals
// for a box, seven whole ones for the capsule.
template <size_t N> bool readShownList(GameRun& g, std::array<double, N>& out, std::string& problem) {
    // Fails when the text is missing or holds fewer than N numbers; out may then be partly filled.
    // Reading stops after N matches, so further numbers go unnoticed.
    const Node* list = g.scene().find("Canvas/Screens/ИнформацияЯщиков/Panel/Chances");
    if (!list || !list->text) {
        problem = "no chance list on the box information screen";
        return false;
    }
    static const std::regex decimals(R"((\d+\.\d{4})</COLOR>%)");
    // The leading ">" ties the digits to the start of the coloured text. Without it the "5000" of
    // "12.5000" would pass as a whole number.
    static const std::regex whole(R"(>(\d+)</COLOR>%)");
    // N selects the format as well as the count: 8 means a box, any other size the capsule.
    const std::regex& number = N == 8 ? decimals : whole;
    size_t i = 0;
    const std::string& text = list->text->markup;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator() && i < N; ++it)
        out[i++] = std::stod((*it)[1].str());
    if (i != N) {
        problem = "the chance list shows " + std::to_string(i) + " numbers instead of " + std::to_string(N);
        return false;
    }
    return true;
}

// The screen's order: power points, rare, super rare, epic, mythic, legendary, chromatic, star.
std::array<double, 8> inScreenOrder(const DropChances& c) {
    // This order has to match the list on the screen, because auditRun() compares the two position
    // by position.
    return {c.powerPoints, c.rare, c.superRare, c.epic, c.mythic, c.legendary, c.chromatic, c.star};
}

// The shown chance of a reward kind, 0..1.
double shownShare(const DropChances& c, int kind) {
    // The chances are held in percent, so 2.5 becomes 0.025. Kind 0 and unknown kinds have no
    // shown chance and give 0.
    switch (kind) {
    case 1:
        return c.powerPoints / 100.0;
    case 2:
        return c.rare / 100.0;
    case 3:
        return c.superRare / 100.0;
    case 4:
        return c.epic / 100.0;
    case 5:
        return c.mythic / 100.0;
    case 6:
        return c.legendary / 100.0;
    case 7:
        return c.chromatic / 100.0;
    case 8:
        return c.star / 100.0;
    default:
        return 0.0;
    }
}

// What covers the screen, for messages.
std::string describe(GameRun& g) {
    std::string out = " (screen " + std::to_string(g.controller<Navigation>().NavigationInt);
    for (const char* path : {"Canvas/LoadPanel", "Canvas/ErrorPanel", "Canvas/BoxOpening/But", "Canvas/КнопкаДомой",
                             "Canvas/КнопкаНазад", "Canvas/RewardPanels/RewerPointObj"})
        if (g.shown(path)) out += std::string(", ") + path + " shown";
    return out + ")";
}

// Capsules from the store's advertisement; the chances are the ones the box information screen lists
// for the capsule, read on each run.
bool auditCapsules(GameRun& game, ActionContext& ctx, const AuditStage& stage, int count, AuditCell& cell,
                   std::atomic<int64_t>& progress, std::string& error) {
    std::array<double, 7> shown{};
    std::string problem;
    // The capsule's list is behind the fourth tab of the information screen, which is reached
    // through the picture of the ordinary box.
    if (!game.tap("Canvas/Screens/Магазин/Offers/StoreBox/Picture") ||
        !game.waitUntil([&] { return game.controller<Navigation>().NavigationInt == kScreenBoxInfo; }, 10.0f) ||
        !game.tap(kInfoTab + "4")) {
        error = stage.name + ": the capsule's information did not open";
        return false;
    }
    // Two frames pass so that the screen can act on the tap before its text is read.
    game.frames(2);
    if (!readShownList(game, shown, problem)) {
        cell.screenMatches = false;
        cell.screenProblem = problem;
        error = stage.name + ": capsule: " + problem;
        return false;
    }
    for (int i = 0; i < count; ++i) {
        int rolled = 0, delivered = 0;
        if (!openAdCapsule(ctx, rolled, delivered)) {
            error = stage.name + ": no capsule came from its advertisement" + describe(game);
            return false;
        }
        ++cell.openings;
        // Clamping keeps the index inside the array: a value above 7 is counted as 7, a negative
        // one as 0.
        ++cell.rolled[static_cast<size_t>(std::clamp(rolled, 0, 7))];
        ++cell.delivered[static_cast<size_t>(std::clamp(delivered, 0, 7))];
        // The list has no entry for kind 0, so kind k is at position k - 1. A shown 25 adds 0.25
        // per opening, which auditRows() later divides by the number of openings.
        for (size_t k = 1; k <= 7; ++k) cell.shownSum[k] += shown[k - 1] / 100.0;
        ++progress;
    }
    return true;
}

// One run of the game at a stage: opens `count` boxes of `boxKind`, adding what they gave to `cell`.
bool auditRun(const AuditSettings& settings, const AuditStage& stage, int boxKind, int count, uint64_t seed,
              bool checkScreen, AuditCell& cell, std::atomic<int64_t>& progress, std::string& error) {
    // The profile and the clock are declared before the game so that they are destroyed after it.
    MemoryProfile profile;
    stage.fill(profile);
    SimClock clock(kAuditClock);
    GameRun game(settings.assetsDir, profile.open(), seed, clock, settings.fps);
    if (!game.error().empty()) {
        error = game.error();
        return false;
    }
    PlayStyle style;
    // Adds the chances shown for that very opening, since they can change as the roster grows
    // within a run. The lambda holds references to cell and progress, so it must not outlive this
    // call.
    OpeningSink sink = [&](const OpeningOutcome& o) {
        ++cell.openings;
        ++cell.rolled[static_cast<size_t>(std::clamp(o.rolled, 0, 8))];
        ++cell.delivered[static_cast<size_t>(std::clamp(o.delivered, 0, 8))];
        for (int k = 0; k < kRewardKinds; ++k) cell.shownSum[static_cast<size_t>(k)] += shownShare(o.shown, k);
        ++progress;
    };
    ActionContext ctx{game, style, sink};
    if (!game.pastLoading()) {
        error = stage.name + ": the loading never finished";
        return false;
    }
    if (!openScreen(ctx, "Store", kScreenStore)) {
        error = stage.name + ": the store did not open";
        return false;
    }
    // The check covers boxes only; auditCapsules() reads the capsule's list itself. A mismatch is
    // noted in the cell but does not end the run, so the openings are still counted.
    if (checkScreen && boxKind != kCapsuleKind) {
        const std::string picture = std::string("Canvas/Screens/Магазин/Offers/") + kOfferOf[boxKind] + "/Picture";
        std::array<double, 8> onScreen{};
        if (!game.tap(picture) ||
            !game.waitUntil([&] { return game.controller<Navigation>().NavigationInt == kScreenBoxInfo; }, 10.0f)) {
            cell.screenMatches = false;
            cell.screenProblem = "the box information screen did not open";
        } else {
            game.frames(2);
            std::string problem;
            if (!readShownList(game, onScreen, problem)) {
                cell.screenMatches = false;
                cell.screenProblem = problem;
            } else {
                const std::array<double, 8> calc = inScreenOrder(game.controller<ShansVapodaniy>().chances());
                for (size_t i = 0; i < 8; ++i)
                    if (std::fabs(onScreen[i] - calc[i]) > 0.00006) {
                        cell.screenMatches = false;
                        cell.screenProblem = "the screen shows " + std::to_string(onScreen[i]) +
                                             " where the chances are " + std::to_string(calc[i]);
                    }
            }
        }
        // The check leaves the store for the information screen, so the store has to be opened
        // again before anything is bought.
        if (!openScreen(ctx, "Store", kScreenStore)) {
            error = stage.name + ": the store did not open again from screen " +
                    std::to_string(game.controller<Navigation>().NavigationInt) + describe(game);
            return false;
        }
    }
    if (boxKind == kCapsuleKind) return auditCapsules(game, ctx, stage, count, cell, progress, error);
    for (int i = 0; i < count; ++i) {
        // An opening may end on another screen, so the store is opened again only when it is not
        // the current one.
        if (game.controller<Navigation>().NavigationInt != kScreenStore && !openScreen(ctx, "Store", kScreenStore)) {
            error = stage.name + ": the store did not open";
            return false;
        }
        // Nothing is counted here: the results reach the cell through the sink in ctx.
        if (!buyOffer(ctx, kOfferOf[boxKind])) {
            error = stage.name + ": the store refused a " + kBoxNames[static_cast<size_t>(boxKind)] + describe(game);
            return false;
        }
    }
    return true;
}

} // namespace

// A number out of range gives an empty name instead of reading past the table.
const char* rewardName(int boxKind, int k) {
    if (boxKind == kCapsuleKind) return k >= 0 && k < 8 ? kCapsuleRewardNames[static_cast<size_t>(k)] : "";
    return k >= 0 && k < kRewardKinds ? kRewardKindNames[static_cast<size_t>(k)] : "";
}

// The capsule's 8 are kinds 0 to 7, the same range auditCapsules() clamps to.
int rewardKindCount(int boxKind) {
    return boxKind == kCapsuleKind ? 8 : kRewardKinds;
}

// The list is built once, on first use, and never changes. Worker threads can therefore read it
// together and keep pointers to its entries.
const std::vector<AuditStage>& auditStages() {
    static const std::vector<AuditStage> stages = {
        {"fresh", "the first starting fighter only (the game's first run)", freshStage},
        {"mid", "tiers 1-2, three each of tiers 3-4, mythic 1; one fighter waits for its star", middleStage},
        {"late", "all but mythic 5 and the chromatic tier; a third fully levelled, two wait for stars", lateStage},
    };
    return stages;
}

std::vector<AuditCell> runDropAudit(const AuditSettings& settings, std::atomic<int64_t>& progress,
                                    std::vector<std::string>& errors) {
    struct Job {
        size_t cell;
        int count;
        uint64_t seed;
        bool checkScreen;
    };
    std::vector<AuditCell> cells;
    std::vector<Job> jobs;
    // Every job takes the next number, so seed 1 starts at 7920 and seed 2 at 15839; they share no
    // job seeds up to 7919 jobs. Seeds are handed out before the threads start, so the thread
    // count does not affect them.
    uint64_t seed = settings.seed * 7919u;
    auto addCell = [&](const std::string& stage, int kind) {
        AuditCell cell;
        cell.stage = stage;
        cell.boxKind = kind;
        cells.push_back(cell);
        // One capsule per run: after a capsule the game keeps its screens hidden (see the README).
        const int perRun = kind == kCapsuleKind ? 1 : settings.openingsPerRun;
        // With 100 openings per cell and 30 per run the jobs are 30, 30, 30 and 10. openingsPerRun
        // has to be above zero for the loop to end. Only a cell's first job checks the screen.
        for (int done = 0; done < settings.openingsPerCell; done += perRun)
            jobs.push_back({cells.size() - 1, std::min(perRun, settings.openingsPerCell - done), ++seed, done == 0});
    };
    for (const AuditStage& stage : auditStages())
        for (int kind = 1; kind <= 3; ++kind) addCell(stage.name, kind);
    // The capsule at the first stage only: its chances are fixed.
    addCell(auditStages().front().name, kCapsuleKind);
    std::atomic<size_t> next{0};
    std::mutex merge;
    auto worker = [&] {
        // The atomic increment hands each job to exactly one worker; a worker stops once the
        // number passes the end.
        for (size_t j; (j = next++) < jobs.size();) {
            const Job& job = jobs[j];
            // The run writes to a private part, so the lock is needed only for the short merge.
            // The stage and box kind are read without it because nothing changes them while the
            // workers run.
            AuditCell part;
            part.stage = cells[job.cell].stage;
            part.boxKind = cells[job.cell].boxKind;
            std::string error;
            const AuditStage* stage = nullptr;
            // The cells took their stage names from this same list, so a match is found.
            for (const AuditStage& s : auditStages())
                if (s.name == part.stage) stage = &s;
            const bool ok =
                auditRun(settings, *stage, part.boxKind, job.count, job.seed, job.checkScreen, part, progress, error);
            std::lock_guard lock(merge);
            // A failed run still adds the openings it counted before it stopped. The order of the
            // errors depends on which thread finishes first.
            if (!ok) errors.push_back(error);
            AuditCell& cell = cells[job.cell];
            cell.openings += part.openings;
            for (size_t k = 0; k < kRewardKinds; ++k) {
                cell.rolled[k] += part.rolled[k];
                cell.delivered[k] += part.delivered[k];
                cell.shownSum[k] += part.shownSum[k];
            }
            if (!part.screenMatches) {
                cell.screenMatches = false;
                // With several mismatches the text of the part merged last is kept.
                cell.screenProblem = part.screenProblem;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, settings.threads); ++t) pool.emplace_back(worker);
    // The workers use this function's local variables by reference, so all must have ended before
    // it returns.
    for (std::thread& t : pool) t.join();
    return cells;
}

std::vector<AuditRow> auditRows(const std::vector<AuditCell>& cells, double z) {
    std::vector<AuditRow> rows;
    for (const AuditCell& c : cells)
        for (int k = 0; k < rewardKindCount(c.boxKind); ++k) {
            AuditRow r;
            r.stage = c.stage;
            r.boxKind = c.boxKind;
            r.rewardKind = k;
            r.openings = c.openings;
            const double n = c.openings;
            const size_t i = static_cast<size_t>(k);
            // The shown chance is the mean over the openings: 0.10 at one and 0.20 at the next
            // give 0.15. A cell without openings gets zero shares instead of a division by zero.
            r.shown = n > 0 ? c.shownSum[i] / n : 0.0;
            r.rolledShare = n > 0 ? c.rolled[i] / n : 0.0;
            r.deliveredShare = n > 0 ? c.delivered[i] / n : 0.0;
            // Rolled and delivered rewards get separate intervals, since what a box rolls and what
            // it hands over may differ. A larger z widens both and makes agreement easier.
            const Interval d = wilson(c.delivered[i], n, z);
            const Interval rl = wilson(c.rolled[i], n, z);
            r.low = d.low, r.high = d.high, r.rolledLow = rl.low, r.rolledHigh = rl.high;
            // Shown chances carry four decimals of a percent: allow that rounding at the edges.
            constexpr double kShownRounding = 0.0000005;
            // The allowance is half a step of the fourth decimal, 0.00005 percent, written as a
            // share.
            r.deliveredAgrees = r.shown >= d.low - kShownRounding && r.shown <= d.high + kShownRounding;
            r.rolledAgrees = r.shown >= rl.low - kShownRounding && r.shown <= rl.high + kShownRounding;
            rows.push_back(r);
        }
    return rows;
}

} // namespace grumb::sim
