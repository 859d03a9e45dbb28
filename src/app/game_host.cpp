/*
 * Builds one run of the game from the command-line options: settings, profile store, audio, HTTP
 * client and ad service are gathered into one Services object, and a GameSession is created on top
 * of it. The order in create() matters, because the services refer to parts of the host that must
 * exist first. Shutting down goes the other way: the session ends before the store is flushed or
 * closed, so its last changes can still reach the profile. The caller's log has to outlive the
 * host, which keeps a reference to it.
 */
#include "app/game_host.h"

#include "app/settings_file.h"
#include "base/portrait_frame.h"
#ifdef __EMSCRIPTEN__
#include "app/web_game.h"
#include "platform/fetch_http_client.h"
#include "platform/scripted_http_client.h"

#include <emscripten.h>
#else
#include "platform/curl_http_client.h"
#endif
#include "platform/sqlite_store_backend.h"

#include <SDL.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace grumb {

// Takes the first entry of SDL's list, the user's most preferred language, and copies it before
// the list is freed. LANG is read only when SDL gave nothing: "de_DE.UTF-8" is cut to "de". With
// neither source the result is "en".
std::string systemLanguage() {
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) code = locales[0].language;
        SDL_free(locales);
    }
    if (code.empty()) {
        const char* lang = std::getenv("LANG");
        if (lang) code.assign(lang, lang + std::min<size_t>(2, std::strlen(lang)));
    }
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code.empty() ? "en" : code.substr(0, 2);
}

std::filesystem::path defaultProfilePath() {
    return userDataDir() / "profile.db";
}

GameHost::GameHost(Log& log, Settings settings, uint64_t seed)
    : log_(log), settings_(std::move(settings)), random_(seed) {}

GameHost::~GameHost() {
    session_.reset();
    if (store_) store_->flush();
}

// After this the session is gone, so session() must not be called again. A host without a store
// has nothing to save and counts as success.
bool GameHost::closeProfile() {
    if (session_) session_->close();
    session_.reset();
    return !store_ || store_->close();
}

std::unique_ptr<GameHost> GameHost::create(const Options& options, const std::filesystem::path& assetsDir, Log& log,
                                           std::unique_ptr<Audio> audio, std::string& error,
                                           std::vector<std::string>& notices) {
    std::vector<std::string> problems;
    const std::filesystem::path settingsPath = options.settingsFile.value_or(userConfigDir() / "settings.json");
    Settings settings = loadSettingsFile(settingsPath, problems);
    for (const std::string& p : problems) log.warning(p);
    // The command line wins over the settings file. Its value has not been through
    // loadSettingsFile's trimming, so trailing slashes are removed again here.
    if (options.serverUrl) settings.serverUrl = *options.serverUrl;
    while (!settings.serverUrl.empty() && settings.serverUrl.back() == '/') settings.serverUrl.pop_back();

    // A given seed makes the random numbers repeatable; otherwise the clock's tick count makes
    // runs differ.
    const uint64_t seed = options.seedGiven
                              ? options.seed
                              : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The constructor is private, so make_unique cannot call it. The local settings are moved from
    // here; read host->settings_ from now on.
    std::unique_ptr<GameHost> host(new GameHost(log, std::move(settings), seed));

    const std::filesystem::path profilePath = options.profile.value_or(defaultProfilePath());
    // A null backend is the only fatal outcome in this function; bad settings merely cause
    // warnings.
    ProfileOpenResult opened = openSqliteProfile(profilePath, log);
    if (!opened.backend) {
        error = opened.error;
        return nullptr;
    }
    // The factory has logged the notices already.
    notices.insert(notices.end(), opened.notices.begin(), opened.notices.end());
#ifdef __EMSCRIPTEN__
    if (options.mode == RunMode::Window) opened.backend = journalInBrowser(std::move(opened.backend));
#endif
    host->store_ = std::make_unique<ProfileStore>(log, std::move(opened.backend));

    host->system_.language = options.language.value_or(systemLanguage());
    host->system_.developmentBuild = options.development;
    host->system_.screenWidth = options.width;
    host->system_.screenHeight = options.height;
    // A headless run has no browser: the game logs the address it would open.
    if (options.mode != RunMode::Headless)
        host->system_.openUrl = [&log](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) != 0) log.warning("cannot open " + url + ": " + SDL_GetError());
        };
    host->audio_ = audio ? std::move(audio) : std::make_unique<SilentAudio>();
#ifdef __EMSCRIPTEN__
    // Under node (the web build's headless tests) there is no browser to fetch with: every request
    // fails at once, as against an unreachable server.
    // clang-format off
    if (EM_ASM_INT({ return typeof window === 'undefined' && typeof importScripts === 'undefined' ? 1 : 0; }))
        // clang-format on
        host->http_ = std::make_unique<ScriptedHttpClient>();
    else
        host->http_ = std::make_unique<FetchHttpClient>();
#else
    host->http_ = std::make_unique<CurlHttpClient>();
#endif
    // Dereferences store_, audio_ and http_, so all three must be set by now.
    host->services_.reset(new Services{*host->store_, host->random_, host->input_, host->system_, log, host->timers_,
                                       *host->audio_, *host->http_, host->ads_, host->settings_});
    host->session_ = std::make_unique<GameSession>(*host->services_, assetsDir);
    // The session lays out for the portrait frame within the requested size, while system_ above
    // keeps the full size.
    const PixelRect frame = portraitFrame(options.width, options.height);
    host->session_->setScreenSize(frame.w, frame.h);
    return host;
}

} // namespace grumb
