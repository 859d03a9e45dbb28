#pragma once

#include "platform/ad_service.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/profile_store.h"
#include "platform/random.h"
#include "platform/scripted_http_client.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/simulated_ad_service.h"
#include "platform/system_info.h"
#include "platform/timers.h"

#include <memory>

namespace grumb {

// A full set of services that touch nothing outside the process: an in-memory store (or one over
// a given backend), scripted HTTP, silent audio. Used by tests and by the tools that only inspect the
// scene (--validate, --list-bindings).
struct OfflineServices {
    // `realHttp`, when given, replaces the scripted client (tests against a real local server);
    // `otherAds` replaces the game's own simulated advertisements (a scripted double, say).
    explicit OfflineServices(Log& logToUse, uint64_t seed = 1, std::unique_ptr<StoreBackend> backend = nullptr,
                             HttpClient* realHttp = nullptr, AdService* otherAds = nullptr)
        : log(logToUse), store(logToUse, std::move(backend)), random(seed), services{store,
                                                                                     random,
                                                                                     input,
                                                                                     system,
                                                                                     log,
                                                                                     timers,
                                                                                     audio,
                                                                                     realHttp ? *realHttp : http,
                                                                                     otherAds ? *otherAds : ads,
                                                                                     settings} {}

    Log& log;
    ProfileStore store;
    Random random;
    Input input;
    SystemInfo system;
    Timers timers;
    SilentAudio audio;
    ScriptedHttpClient http;
    SimulatedAdService ads;
    Settings settings;
    Services services;
};

} // namespace grumb
