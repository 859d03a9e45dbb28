#pragma once

#include "platform/settings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace grumb {

// The user's folders: $XDG_CONFIG_HOME or ~/.config, and $XDG_DATA_HOME or ~/.local/share.
std::filesystem::path userConfigDir();
std::filesystem::path userDataDir();

// Reads the settings file (JSON object with any of: serverUrl, clockCheckUrl, adGameId,
// privacyPolicyUrl, contentPolicyUrl, channelUrl, licensorName). A missing file gives the defaults;
// a bad file or value is reported in `problems` and its defaults are kept. The file is never written.
Settings loadSettingsFile(const std::filesystem::path& path, std::vector<std::string>& problems);

} // namespace grumb
