#pragma once

#include "render/backdrop.h"
#include "render/compositor.h"
#include "render/software_rotator.h"
#include "render/software_scaler.h"

namespace grumb {

// The frame on SDL's software renderer, whose scaled, turned and modulated copies take its slowest
// generic paths while a plain row copy or a fill is fast. Every fast path is here:
//  - the backdrop: an opaque picture over the whole output, with the fills, panels and pictures
//    drawn right on it up to the first clip, turned picture or text, is composed once into an
//    opaque texture as far as it stays the same from frame to frame (`Backdrop`);
//  - scaled copies in two fast steps, a plain stretch and an unscaled blend (`SoftwareScaler`);
//  - turned and mirrored copies in one pass into a scratch texture (`SoftwareRotator`);
//  - nine-slice parts whose rows are flat filled band by band (`drawNineSlice`).
// What none of them takes goes to SDL as it is.
class SoftwareCompositor final : public Compositor {
public:
    explicit SoftwareCompositor(SDL_Renderer* renderer);
    void beginFrame(int width, int height) override;
    void fill(const SDL_FRect& dst, SDL_Color colour) override;
    void nineSlice(const SlicedTexture& parts, const SDL_FRect& dst) override;
    void copy(const PictureCopy& copy) override;
    void text(SDL_Texture* texture, const SDL_Rect& whole, const SDL_FRect& dst) override;
    void flush() override { backdrop_.flush(); }

private:
    SoftwareScaler scaler_;
    SoftwareRotator rotator_;
    Backdrop backdrop_;
};

} // namespace grumb
