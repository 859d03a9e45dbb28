#pragma once

#include "app/command_line.h"
#include "platform/audio.h"
#include "platform/http_client.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/profile_store.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/simulated_ad_service.h"
#include "platform/system_info.h"
#include "platform/timers.h"
#include "runtime/game_session.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace grumb {

// The real services wired together for one run of the game, and the session on top of them.
class GameHost {
public:
    // Opens the profile and builds the services; on failure returns null and says why in `error`.
    // `notices` collects what the player must be told although the game goes on.
    static std::unique_ptr<GameHost> create(const Options& options, const std::filesystem::path& assetsDir, Log& log,
                                            std::unique_ptr<Audio> audio, std::string& error,
                                            std::vector<std::string>& notices);
    ~GameHost();

    GameSession& session() { return *session_; }
    // Ends the session and saves what is left; false when changes could not be saved.
    bool closeProfile();
    ProfileStore& store() { return *store_; }
    Services& services() { return *services_; }
    const Settings& settings() const { return settings_; }
    SystemInfo& system() { return system_; }
    Input& input() { return input_; }

private:
    GameHost(Log& log, Settings settings, uint64_t seed);

    Log& log_;
    Settings settings_;
    SystemInfo system_;
    Random random_;
    Input input_;
    Timers timers_;
    std::unique_ptr<ProfileStore> store_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<HttpClient> http_;
    SimulatedAdService ads_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<GameSession> session_;
};

// The system language's two-letter code, from SDL's preferred locales (or LANG), lower case.
std::string systemLanguage();

// Where the profile lives when --profile is not given.
std::filesystem::path defaultProfilePath();

} // namespace grumb
