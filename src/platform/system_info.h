#pragma once

#include <functional>
#include <string>
#include <vector>

namespace grumb {

// Facts about the device and the build that controllers ask for.
struct SystemInfo {
    // ISO 639-1 code of the system language, lower case ("ru", "en", ...).
    std::string language = "en";
    // The app's own version text, the one the maker publishes.
    std::string versionText = GRUMB_VERSION_TEXT;
    int screenWidth = 720;
    int screenHeight = 1280;
    // The development build: test grants, sound off, one-finger rule waived, Delete wipes.
    bool developmentBuild = false;
    // Opens an address in the system browser; the desktop app sets it, tests record calls.
    std::function<void(const std::string&)> openUrl;
};

} // namespace grumb
