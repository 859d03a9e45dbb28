#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace grumb {

class GameHost;
class Log;

// Where the profile lives in the browser: a folder kept in the page's IndexedDB.
inline constexpr const char* kBrowserProfilePath = "/profile/profile.db";

// Starts the game in the browser page and returns at once; the browser then calls one frame per
// animation frame. First the saved profile folder is read back from IndexedDB, then `startHost`
// opens the profile and the window fills the page's canvas. After each frame whose changes the
// profile's writer committed, and when the page is hidden or closed, the folder is written back to
// IndexedDB (one copy at a time; a request during a copy is done right after it).
void startInBrowser(std::function<std::unique_ptr<GameHost>()> startHost, const std::filesystem::path& assetsDir,
                    Log& log);

} // namespace grumb
