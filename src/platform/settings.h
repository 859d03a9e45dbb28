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
    // The pages the settings panel opens. Empty means not configured: the panel then offers no link
    // to it rather than an address that leads nowhere.
    std::string privacyPolicyUrl;
    // The licensor's content policy: the Russian page, and the English one (empty: the same page).
    std::string contentPolicyUrl;
    std::string contentPolicyUrlEn;
    std::string channelUrl;
    std::string licensorName = "Grumb Studio";
};

} // namespace grumb
