/*
 * Finds the user's folders and reads the settings file into a Settings that starts out with its
 * defaults. Each accepted value overwrites one default, so any early return or skipped entry
 * leaves usable settings behind. Nothing is logged here: problems are collected for the caller to
 * report.
 */
#include "app/settings_file.h"

#include "app/bounded_file.h"
#include "platform/data_node.h"

#include <cstdlib>
#include <map>
#include <optional>

namespace grumb {

namespace {
// A settings file is a few hundred bytes; anything far larger is not one.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

// An empty variable counts as unset. With XDG_CONFIG_HOME=/x the config folder becomes /x/grumb;
// without it, HOME=/h gives /h/.config/grumb; with neither, the path is relative to the working
// directory.
std::filesystem::path fromEnvOrHome(const char* variable, const char* homeRelative) {
    if (const char* v = std::getenv(variable); v && *v) return v;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / homeRelative;
}
} // namespace

std::filesystem::path userConfigDir() {
    return fromEnvOrHome("XDG_CONFIG_HOME", ".config") / "grumb";
}
std::filesystem::path userDataDir() {
    return fromEnvOrHome("XDG_DATA_HOME", ".local/share") / "grumb";
}

Settings loadSettingsFile(const std::filesystem::path& path, std::vector<std::string>& problems) {
    Settings settings;
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined is treated like a
    // missing file.
    if (!std::filesystem::exists(path, ec)) return settings;
    std::string error;
    const std::optional<std::string> text = readBoundedFile(path, kMaxSettingsBytes, error);
    if (!text) {
        problems.push_back("settings file " + path.string() + " cannot be read (" + error +
                           "); using the default settings");
        return settings;
    }
    const DataNode doc = DataNode::parse(*text, path.string(), error);
    if (!error.empty() || !doc.isObject()) {
        // A parse error's own text replaces the path in the message; otherwise the path is
        // followed by the reason.
        problems.push_back("settings file " + (error.empty() ? path.string() : error) +
                           (error.empty() ? " is not a JSON object" : "") + "; using the default settings");
        return settings;
    }
    // Maps each accepted key to the member it fills, so a new text setting needs an entry here or
    // it is reported as unknown.
    const std::map<std::string, std::string*> fields = {{"serverUrl", &settings.serverUrl},
                                                        {"clockCheckUrl", &settings.clockCheckUrl},
                                                        {"adGameId", &settings.adGameId},
                                                        {"privacyPolicyUrl", &settings.privacyPolicyUrl},
                                                        {"contentPolicyUrl", &settings.contentPolicyUrl},
                                                        {"contentPolicyUrlEn", &settings.contentPolicyUrlEn},
                                                        {"channelUrl", &settings.channelUrl},
                                                        {"licensorName", &settings.licensorName}};
    // A bad entry is reported and skipped without stopping the loop, so the remaining settings
    // still apply.
    for (const auto& [key, value] : doc.members()) {
        const auto it = fields.find(key);
        if (it == fields.end()) {
            problems.push_back("settings file " + path.string() + ": unknown setting \"" + key + "\" ignored");
        } else if (!value.isString()) {
            problems.push_back("settings file " + value.where() + ": \"" + key + "\" must be a text; default kept");
        } else {
            *it->second = value.string();
        }
    }
    const std::string& url = settings.serverUrl;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        problems.push_back("settings file " + path.string() + ": serverUrl must start with http:// or https://");
        settings.serverUrl = Settings{}.serverUrl;
    }
    while (!settings.serverUrl.empty() && settings.serverUrl.back() == '/') settings.serverUrl.pop_back();
    return settings;
}

} // namespace grumb
