/*
 * Plays one simulated player's days by driving the real game through taps, frames and scripted
 * actions. A day splits into sessions, and a session into one or more runs of the game, each
 * opened on the player's profile and ended by a snapshot and totals carried back into the player.
 * The clock and the profile persist between runs, which is how progress survives a closed game.
 * Days must be played in rising order, because the clock cannot go back. A stuck game leads to a
 * restart, while a failed profile or loading ends the player.
 */
#include "sim/sim_player.h"

#include "platform/sqlite_store_backend.h"
#include "shell/navigation.h"
#include "sim/game_run.h"

#include <cmath>

namespace grumb::sim {

namespace {
const std::string kTapArea = "Canvas/Screens/НачальноеМеню/TapArea";
const std::string kNameConfirm = "Canvas/Screens/EditorName/Panel/Confirm";
constexpr int64_t kDay = 24 * 3600;
// Game time without a way back to the tap area after which a player restarts the game.
constexpr double kStuckSeconds = 10.0;
} // namespace

SimPlayer::SimPlayer(PlayerSetup setup) : setup_(std::move(setup)), clock_(setup_.startUnix) {}

// Called once per run, so a restarted game finds the same profile again. File names count from 1:
// index 0 uses "player-1.db". Returns null with `error_` set when the file can't be opened.
std::unique_ptr<StoreBackend> SimPlayer::openProfile() {
    if (setup_.profileDir.empty()) return profile_.open();
    Log quiet([](LogLevel, std::string_view) {});
    ProfileOpenResult opened =
        openSqliteProfile(setup_.profileDir / ("player-" + std::to_string(setup_.index + 1) + ".db"), quiet);
    if (!opened.backend) error_ = opened.error;
    return std::move(opened.backend);
}

// A failing session returns before anything is stored, so `days_` holds completed days only.
bool SimPlayer::playDay(int day, const OpeningSink& openings, std::atomic<int64_t>& framesDone) {
    DaySnapshot snapshot;
    dayLedger_ = {};
    const size_t restartsBefore = restartCauses_.size();
    // Only the day's last session receives the snapshot. If that session restarts, each run
    // overwrites it and the last one stands, so the fields below must be filled after this loop.
    for (int s = 0; s < setup_.style.sessionsPerDay; ++s)
        if (!playSession(day, s, openings, framesDone, s + 1 == setup_.style.sessionsPerDay ? &snapshot : nullptr))
            return false;
    // Boxes are a running total over all days, while earned and spent cover this day alone.
    openings_ += dayLedger_.openings;
    snapshot.boxesOpened = static_cast<float>(openings_);
    for (size_t c = 0; c < kLedgerCurrencies; ++c) {
        snapshot.earned[c] = static_cast<float>(dayLedger_.earned[c]);
        snapshot.spent[c] = static_cast<float>(dayLedger_.spent[c]);
    }
    snapshot.restarts = static_cast<int>(restartCauses_.size() - restartsBefore);
    if (snapshot.restarts > 0) snapshot.restartCause = restartCauses_.back().second;
    days_.push_back(snapshot);
    noteMilestones(snapshot, milestones_);
    return true;
}

bool SimPlayer::playSession(int day, int session, const OpeningSink& openings, std::atomic<int64_t>& framesDone,
                            DaySnapshot* snapshot) {
    // With a first session at hour 9 and 4 hours between, session 1 of day 2 starts at 24 + 13 =
    // 37 hours after the start. If the previous session ran past that moment, the clock simply
    // carries on.
    const PlayStyle& style = setup_.style;
    // The app is closed between sessions: the server clock jumps, no frame runs.
    clock_.advanceTo(setup_.startUnix + (day - 1) * kDay +
                     static_cast<int64_t>(style.firstSessionHour + session * style.hoursBetweenSessions) * 3600);
    // An equal share of the day: 30 minutes over 3 sessions gives 600 seconds each.
    double left = static_cast<double>(style.minutesPerDay) * 60.0 / style.sessionsPerDay;
    // A player whose game stops answering closes it and opens it again for the rest of the session.
    for (int attempt = 0; left > 0.0 && attempt < 5; ++attempt) {
        // `playRun` lowers `left`, so a restart gets only the remaining time. After five stuck
        // runs the rest of the session is given up without failing the day.
        bool stuck = false;
        if (!playRun(day, left, openings, framesDone, snapshot, stuck)) return false;
        if (!stuck) break;
        ++restarts_;
        restartCauses_.emplace_back(day, stuckCause_);
    }
    return true;
}

bool SimPlayer::playRun(int day, double& left, const OpeningSink& openings, std::atomic<int64_t>& framesDone,
                        DaySnapshot* snapshot, bool& stuck) {
    const PlayStyle& style = setup_.style;
    std::unique_ptr<StoreBackend> backend = openProfile();
    if (!backend) return false;
    // The run counter gives each run a different seed: player seed 2 on its third run uses 2 *
    // 1000003 + 2 = 2000008.
    GameRun game(setup_.assetsDir, std::move(backend), setup_.seed * 1000003u + runs_++, clock_, setup_.fps,
                 setup_.calendar);
    if (!game.error().empty()) {
        error_ = game.error();
        return false;
    }
    ActionContext ctx{game, style, openings};
    // Every exit after a successful start must pass through here, since the ledger, problems and
    // elapsed time live in `game` and vanish with it. Frames are derived from time: 60 seconds at
    // 0.05 a frame count as 1200.
    auto finish = [&](bool ok) {
        if (snapshot) *snapshot = readSnapshot(game.store(), day);
        dayLedger_.add(game.ledger());
        problems_ += game.problems();
        if (firstProblem_.empty()) firstProblem_ = game.firstProblem();
        framesDone += static_cast<int64_t>(std::llround(game.elapsed() / static_cast<double>(game.frameTime())));
        left -= game.elapsed();
        return ok;
    };
    if (!game.pastLoading()) {
        error_ = "the loading never finished";
        return finish(false);
    }
    // A fresh profile asks for a name first.
    if (game.controller<Navigation>().NavigationInt == kScreenNameEntry) {
        game.type("Sim" + std::to_string(setup_.index + 1));
        game.frames(1);
        game.tap(kNameConfirm);
        game.seconds(1.0f);
    }
    goHome(ctx);

    // Compared with time since the run began, so loading and naming use up session time too.
    const double sessionSeconds = left;
    // 120 taps a minute means one every 0.5 seconds. A rate of zero pushes the second tap out of
    // reach, though the first is still due at once.
    const double tapEvery = style.tapsPerMinute > 0.0f ? 60.0 / static_cast<double>(style.tapsPerMinute) : 1e9;
    double nextTap = game.elapsed();
    double unreachableSince = -1.0;
    while (game.elapsed() < sessionSeconds && !stuck) {
        // A minute (or what is left of the session) of tapping, then the routine.
        const double minuteEnd = std::min(game.elapsed() + 60.0, sessionSeconds);
        while (game.elapsed() < minuteEnd) {
            if (game.elapsed() >= nextTap) {
                nextTap += tapEvery;
                if (game.tap(kTapArea)) {
                    unreachableSince = -1.0;
                    continue;
                }
                // An open screen may cover the tap area, so the player heads home and tries once
                // more before counting it as unreachable.
                goHome(ctx);
                if (game.tap(kTapArea)) {
                    unreachableSince = -1.0;
                    continue;
                }
                // Negative means reachable. The first failure starts the timer and a successful
                // tap clears it: failing from 100.0, a tap that fails at 110.5 marks the run
                // stuck.
                if (unreachableSince < 0.0) unreachableSince = game.elapsed();
                if (game.elapsed() - unreachableSince > kStuckSeconds) {
                    stuck = true;
                    stuckCause_ = game.blocker(kTapArea);
                    break;
                }
            }
            game.frames(1);
        }
        nextTap = std::max(nextTap, game.elapsed());
        // The routine also follows a last stretch shorter than a minute, so actions can carry the
        // run past its session time.
        if (!stuck)
            for (const std::string& name : style.routine) playerActions().at(name)(ctx);
    }
    if (!stuck) goHome(ctx);
    // Being stuck is not a failure here; the caller reads the flag and decides on a restart.
    return finish(true);
}

} // namespace grumb::sim
