#pragma once

#include <string>

namespace grumb {

// What the settings file and the command line configure. The defaults work out of the box against a
// local grumb-server.
struct Settings {
    // Base address of the maker's publishing server; the game appends "/Pondelix/...".
    std::string serverUrl = "http://127.0.0.1:8080";
    // Public site whose "Date" header is logged as a clock check; empty turns the check off.
    std::string clockCheckUrl;
    std::string adGameId = "grumb-desktop";
    std::string privacyPolicyUrl = "https://example.org/grumb/privacy";
    // The licensor's content policy: the Russian page, and the English one (empty: the same page).
    std::string contentPolicyUrl = "https://example.org/grumb/content-policy";
    std::string contentPolicyUrlEn = "https://example.org/grumb/content-policy/en";
    std::string channelUrl = "https://example.org/grumb/channel";
    std::string licensorName = "Grumb Studio";
};

} // namespace grumb
