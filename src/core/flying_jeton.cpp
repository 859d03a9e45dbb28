/*
 * Moves a token in two phases told apart by `Taps`: from 10 down to 1 it drifts in a random
 * direction, and below 1 it flies towards the target. `Moves` starts the drift, `update` runs the
 * phases, and `arrive` is the single place where the player is credited, whether the flight ended
 * or `land` cut it short. The `finished` flag then blocks any further step.
 */
#include "core/flying_jeton.h"

#include "core/game.h"
#include "core/keys.h"
#include "core/sound.h"
#include "fighters/profil_station.h"
#include "platform/audio.h"
#include "platform/profile_store.h"
#include "platform/random.h"
#include "platform/services.h"
#include "ui/animation.h"
#include "ui/node.h"

namespace grumb {

namespace {
constexpr float kDriftStart = 10.0f;
constexpr float kDriftRate = 6.0f;       // per second
constexpr float kDriftSpeed = 2.0f;      // world units per second, each axis
constexpr float kFlightSpeed = 8.0f;     // world units per second
constexpr float kArrivalDistance = 0.5f; // world units
constexpr float kLeftEdge = -312.0f;     // local x, canvas units
constexpr float kRightEdge = 306.0f;
} // namespace

FlyingJeton::FlyingJeton(Services& services, Node& token, Node& target, Game& game, ProfilStation& stats)
    : Target(&target), Games(&game), Stat(&stats), services_(services), token_(token) {}

void FlyingJeton::Moves() {
    token_.setLocalPosition({0.0f, 0.0f});
    Taps = kDriftStart;
    Trasslit = {services_.random.range(-kDriftSpeed, kDriftSpeed), services_.random.range(-kDriftSpeed, kDriftSpeed)};
    move = true;
}

void FlyingJeton::update(float dt) {
    if (finished) return;
    // Falling from 10 to below 1 at 6 per second makes the drift last about 1.5 seconds.
    if (move && Taps >= 1.0f) {
        token_.setLocalPosition(token_.localPosition() + Trasslit * (dt * kCanvasUnitsPerWorldUnit));
        Taps -= kDriftRate * dt;
    }
    if (Taps < 1.0f) MovesTarget(dt);
    if (finished) return;
    const float x = token_.localPosition().x;
    // Leaving the canvas sideways ends the drift early, and the flight begins with the next
    // update.
    if (x <= kLeftEdge || x >= kRightEdge) Taps = 0.0f;
}

void FlyingJeton::MovesTarget(float dt) {
    const Vec2 here = token_.worldPosition();
    // The direction is taken afresh on each step, so the token follows a target that moves.
    const Vec2 direction = (Target->worldPosition() - here).normalized();
    token_.setWorldPosition(here + direction * (dt * kFlightSpeed));
    if ((Target->worldPosition() - token_.worldPosition()).length() < kArrivalDistance) arrive();
}

void FlyingJeton::arrive() {
    // Set before the crediting, so `land` and `update` both skip a token that has already been
    // paid.
    finished = true;
    removeHost = true;
    playClip(*Target, "AniPrfabCoins");
    // A doubler charge left doubles this token.
    const bool doubled = Games->balance(Currency::Doublers) > 0.0f;
    if (doubled) Games->add(Currency::Doublers, -1.0f);
    const float earned = doubled ? 2.0f : 1.0f;
    // The statistic and the balance receive the same amount, doubling included.
    Stat->StatiProgres[keys::kTokensStat] += earned;
    Games->add(Currency::Tokens, earned);
    // Gives back one token from the game's count, and by 1 even when the token paid 2.
    Games->JetonPrifab -= 1.0f;
    playEffect(services_, "token_arrive", 0.5f);
}

} // namespace grumb
