#pragma once

#include "ui/controller.h"

namespace grumb {

class ControllerContext;
class OpenBox;
struct Services;

// What the box animations tell the opening: `Spas` = 1 once the box bursts open, `Audios` = 1 when
// the opening sound is due. The opening reads and clears both.
class SpsAnim : public Controller {
public:
    explicit SpsAnim(ControllerContext& context);
    void update(float) override {}

    void SpasAnims() { Spas = 1.0f; }
    void SafeSong() { Audios = 1.0f; }

    float Spas = 0.0f;
    float Audios = 0.0f;
};

// Called by the reveal animations: `skips` lifts the opening's tap lock once a reveal has finished;
// `Voxel` plays the sound the event names.
class Skip : public Controller {
public:
    explicit Skip(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float) override {}

    void skips();

    OpenBox* opBox = nullptr;

private:
    Services& services_;
};

// The summary's sequence counter: 0 before anything has played; the cards raise it as they finish.
class FinOpetS : public Controller {
public:
    explicit FinOpetS(ControllerContext&) {}
    void update(float) override {}

    float Start = 0.0f;
};

} // namespace grumb
