#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace grumb {

class GameHost;
class Log;
class StoreBackend;

// Where the profile lives in the browser: a folder kept in the page's IndexedDB.
inline constexpr const char* kBrowserProfilePath = "/profile/profile.db";

// Starts the game in the browser page and returns at once; the browser then calls one frame per
// animation frame. First the saved profile folder and the journal are read back from IndexedDB and
// the journal's records applied to the profile, then `startHost` opens the profile and the window
// fills the page's canvas, and the folder is copied back in full. From then on every frame's changes
// go to the journal as they are handed to the profile's writer (journalInBrowser), and the folder is
// copied in full again only after many records. A focused text field gets the page's input element
// over it, for the phone's keyboard.
void startInBrowser(std::function<std::unique_ptr<GameHost>()> startHost, const std::filesystem::path& assetsDir,
                    Log& log);

// The profile's backend in the browser: each frame's changes are also written to the page's journal.
std::unique_ptr<StoreBackend> journalInBrowser(std::unique_ptr<StoreBackend> backend);

} // namespace grumb
