#pragma once

#include "ui/controller.h"

#include <string>

namespace grumb {

class ControllerContext;

// Server time, published version and news. `Time` holds the server date-time text in `format` (empty
// while unknown), `ERROR` is 1 while the server cannot be reached, `Versiy` the published version text.
class GlobalTime : public Controller {
public:
    explicit GlobalTime(ControllerContext& context);
    void update(float dt) override;

    std::string format = "yyyy-MM-dd HH:mm:ss";
    std::string Time;
    int ERROR = 0;
    std::string Versiy;
    // Set once the version response has arrived, so that the version is never compared too early.
    bool VersiyLoaded = false;
    float SeosonEnd = 0.0f;
};

} // namespace grumb
