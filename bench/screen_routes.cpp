/*
 * Keeps the button paths from the main screen to each screen and walks them on a running session.
 * goTo taps a route's buttons in order, and goHome taps the back button. Both stop at the first
 * tap that fails and return its error, adding to the caller's frame counter without resetting it.
 */
#include "screen_routes.h"

#include "core/keys.h"

namespace grumb::bench {

namespace {
constexpr const char* kMenu = "Canvas/Screens/НачальноеМеню/";
constexpr const char* kBack = "Canvas/КнопкаНазад";
} // namespace

const std::vector<Route>& screenRoutes() {
    // Built once, on the first call. Rows are picked by index: BM_ScreenVisitAllocations runs 0 to
    // 10, so a twelfth row needs that range widened.
    static const std::vector<Route> table = [] {
        const std::string menu = std::string(kMenu) + "Menu/";
        // Uses the first fighter's id, so the fighter list must not be empty.
        const std::string card =
            "Canvas/Screens/ScrollGrumbers/DragArea/List/Card_" + keys::fighters().front().id + "/Face/Open";
        const std::string profile = "Canvas/Screens/Профиль/Panel/";
        return std::vector<Route>{
            {"main", {}, 0},
            {"fighter list", {menu + "Fighters"}, 1},
            {"fighter details", {menu + "Fighters", card}, 2},
            {"store", {menu + "Store"}, 1},
            {"box info", {menu + "Store", "Canvas/Screens/Магазин/Offers/StoreBox/Picture"}, 2},
            {"pass", {menu + "Pass"}, 1},
            {"profile", {menu + "Profile"}, 1},
            {"icon choice", {menu + "Profile", profile + "IconButton"}, 2},
            {"name entry", {menu + "Profile", profile + "EditName"}, 2},
            {"colour choice", {menu + "Profile", profile + "ColorButton"}, 2},
            {"daily rewards", {std::string(kMenu) + "DailyButton"}, 1},
        };
    }();
    return table;
}

std::string goTo(MainScreenSession& main, const Route& route, int settleFrames, int64_t& frames) {
    for (const std::string& path : route.taps) {
        if (std::string error = main.tapButton(path); !error.empty()) return error;
        main.frames(settleFrames);
        frames += settleFrames;
    }
    return {};
}

std::string goHome(MainScreenSession& main, const Route& route, int settleFrames, int64_t& frames) {
    // With two backs and 30 settle frames, `frames` grows by 60.
    for (int i = 0; i < route.backs; ++i) {
        if (std::string error = main.tapButton(kBack); !error.empty()) return error;
        main.frames(settleFrames);
        frames += settleFrames;
    }
    return {};
}

} // namespace grumb::bench
