// The real scene with one controller left out: every controller that needs it says so, by name.
#include "platform/log.h"
#include "runtime/game_session.h"
#include "runtime/offline_services.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace grumb {
namespace {

// Loads a copy of the shipped scene without the controllers of `type`; every error of the load.
std::vector<std::string> loadWithout(const std::string& type) {
    // Declared first so that it is destroyed last: the session below loads from this folder.
    const testing::TempFolder folder;
    const std::filesystem::path assets = GRUMB_TEST_ASSETS_DIR;
    for (const char* part : {"scene", "text"})
        std::filesystem::copy(assets / part, folder / part, std::filesystem::copy_options::recursive);
    for (const auto& file : std::filesystem::directory_iterator(folder / "scene")) {
        // The ordered type keeps the keys of each entry in file order, so a rewritten file differs
        // from the shipped one in the removed entries and the layout alone.
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(testing::readWholeFile(file.path()));
        // The controllers may be the whole document, when it is an array, or sit under a
        // "controllers" key. A file with neither gives null and is skipped.
        nlohmann::ordered_json* list = doc.is_array()                ? &doc
                                       : doc.contains("controllers") ? &doc["controllers"]
                                                                     : nullptr;
        if (!list || !list->is_array()) continue;
        // Moves the kept entries to the front in their old order and returns where they end; the
        // erase below drops the rest. The is_object test has to come first, since value() throws
        // on anything but an object.
        const auto removed = std::remove_if(list->begin(), list->end(), [&](const nlohmann::ordered_json& entry) {
            return entry.is_object() && entry.value("type", std::string()) == type;
        });
        // A file without a match is not written again and stays the plain copy.
        if (removed == list->end()) continue;
        list->erase(removed, list->end());
        folder.write("scene/" + file.path().filename().string(), doc.dump(2));
    }
    std::vector<std::string> lines;
    Log log = Log::capturing(lines);
    OfflineServices offline(log);
    GameSession session(offline.services, folder.path());
    return session.load().errors;
}

TEST(ControllerLinks, AMissingControllerIsNamedByEveryControllerThatNeedsIt) {
    // Each expected message must turn up exactly once, so a controller that stays silent fails the
    // test just as one that reports twice does.
    const std::vector<std::string> errors = loadWithout("GrumbPointBox");
    // Each needing controller, on its own node, with the missing one's registered name.
    for (const char* expected :
         {"Canvas: controller ShansVapodaniy: the scene has no GrumbPointBox controller",
          "Canvas/BoxOpening/Lstar: controller StarGrumb: the scene has no GrumbPointBox controller",
          "Canvas/BoxOpening/LnewGrumb: controller NevGrumb: the scene has no GrumbPointBox controller",
          "Canvas/Screens/ScrollGrumbers: controller FighterCards: the scene has no GrumbPointBox controller"})
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [&](const std::string& e) {
                                    // At the needing controller's entry: "box_controllers.json:12:3: Canvas: ...".
                                    return e.size() > std::strlen(expected) &&
                                           e.ends_with(std::string(": ") + expected) &&
                                           e.find(".json:") != std::string::npos;
                                }),
                  1)
            << expected;
    // The other direction: nothing besides the missing link may be reported, so taking the
    // controller out must not set off errors of another kind. An empty list would pass here, but
    // the counts above have already refused it.
    for (const std::string& e : errors)
        EXPECT_NE(e.find("the scene has no GrumbPointBox controller"), std::string::npos) << "only link errors: " << e;
}

} // namespace
} // namespace grumb
