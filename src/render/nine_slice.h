#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace grumb {

class SoftwareScaler;
struct PixelView;

// A nine-slice picture rasterised at one pixel size. The nine parts sit in one texture, each with a
// pixel of padding around it that repeats its edge, so that a filtered stretch never reads the
// neighbouring part: that bleed is what draws thin lines along the slices.
struct SlicedTexture {
    SDL_Texture* texture = nullptr;
    int cols[3] = {0, 0, 0}; // part widths in pixels: left border, middle, right border
    int rows[3] = {0, 0, 0}; // part heights in pixels: top border, middle, bottom border
    // Parts whose every pixel row has one colour (a panel's middle, flat or a vertical gradient) are
    // filled row by row instead of being stretched: SDL's software renderer fills a rectangle many
    // times faster than it scales a copy. Empty for the other parts.
    std::vector<SDL_Color> rowColours[3][3]; // by row, then column: the colour of each pixel row
    std::uint64_t serial = 0; // which rasterisation made it, to tell a picture made again from the one kept
};

// Finds the parts of `padded` (the surface `padSlicedSurface` made for `sliced`) whose rows are flat.
void findUniformParts(SDL_Surface* padded, SlicedTexture& sliced);

// Where part (col, row) sits in the padded texture.
SDL_Rect slicedPartRect(const SlicedTexture& sliced, int col, int row);

// Builds the padded surface of `source` (any format) cut at the given part sizes; null on failure.
// The sizes must add up to the source's size.
SDL_Surface* padSlicedSurface(SDL_Surface* source, const int cols[3], const int rows[3]);

// The four pixel edges of a sliced span from `start` over `length` pixels with borders of `border0`
// and `border1` pixels: the outer edges are rounded to whole pixels and the borders keep their pixel
// size (shrunk together when the span is shorter than both), so that neighbouring parts neither
// overlap nor leave a gap.
void nineSliceEdges(float start, float length, int border0, int border1, int edges[4]);

// Draws the picture over `dst` (pixels) with its borders at their rasterised size. With `software`
// (SDL's software renderer) the parts of flat rows are filled instead of stretched and the others
// stretched in two steps: far faster there, slower on GL, where every fill is a draw call of its own
// and a stretch costs nothing.
void drawNineSlice(SDL_Renderer* renderer, const SlicedTexture& sliced, const SDL_FRect& dst,
                   SoftwareScaler* software = nullptr);

// The same drawn into `canvas` with our own loops (pixel_loops.h), cut to `clip`: `texels` are the
// picture's texture's pixels and `tint` its modulation. Draws as the software renderer's path does.
void drawNineSlice(const PixelView& canvas, const SDL_Rect& clip, const SlicedTexture& sliced, const PixelView& texels,
                   const SDL_FRect& dst, SDL_Color tint);

} // namespace grumb
