#include "render/picture_cache.h"

#include "platform/log.h"
#include "render/picture_raster.h"
#include "render/picture_size.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <tuple>
#include <utility>

namespace grumb {

namespace {
std::string readFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The smallest 1/8 octave step (16 * 2^(k/8), rounded up) that holds `pixels`.
int roundUpSize(int pixels) {
    if (pixels <= 16) return 16;
    int k = static_cast<int>(std::floor(8.0 * std::log2(pixels / 16.0)));
    int size = 16;
    while ((size = static_cast<int>(std::ceil(16.0 * std::exp2(k / 8.0) - 1e-9))) < pixels) ++k;
    return size;
}

int roundUpPixelStep(int pixels) {
    if (pixels <= 16) return 16;
    const int step = pixels <= 256 ? 16 : 64;
    return (pixels + step - 1) / step * step;
}

// True when every pixel of the surface is fully opaque but maybe those of its last column and row,
// which the picture's edge covers only in part when its raster size was rounded up.
bool surfaceOpaque(SDL_Surface* surface) {
    if (SDL_HasColorKey(surface) || SDL_HasSurfaceRLE(surface)) return false;
    const Uint32 alpha = surface->format->Amask;
    if (alpha == 0) return true;
    if (surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
    for (int y = 0; y + 1 < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x + 1 < surface->w; ++x)
            if ((row[x] & alpha) != alpha) return false;
    }
    return true;
}

std::size_t textureBytes(SDL_Texture* texture) {
    int w = 0;
    int h = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return 0;
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}
} // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path folder, Log& log)
    : renderer_(renderer), folder_(std::move(folder)), log_(log) {}

PictureCache::~PictureCache() {
    for (auto& [name, source] : sources_)
        for (const Sized& sized : source.textures)
            if (sized.texture) SDL_DestroyTexture(sized.texture);
    for (auto& [name, source] : sources_)
        for (const Sliced& sliced : source.sliced)
            if (sliced.parts.texture) SDL_DestroyTexture(sliced.parts.texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

bool PictureCache::exists(std::string_view name) const {
    const std::string n(name);
    return std::filesystem::exists(folder_ / (n + ".svg")) || std::filesystem::exists(folder_ / (n + ".png"));
}

PictureCache::Source& PictureCache::source(std::string_view name) {
    if (const auto it = sources_.find(name); it != sources_.end()) return it->second;
    Source s;
    const std::string n(name);
    bool ok = false;
    s.bytes = readFile(folder_ / (n + ".svg"), ok);
    s.svg = ok;
    if (!ok) s.bytes = readFile(folder_ / (n + ".png"), ok);
    s.found = ok && !s.bytes.empty();
    // Most files state their size in their header: no need to rasterise them only to learn it.
    const auto header = s.found ? pictureSizeFromHeader(s.bytes, s.svg) : std::nullopt;
    if (header) {
        s.natural = {static_cast<float>(header->w), static_cast<float>(header->h)};
    } else if (s.found) {
        SDL_RWops* rw = SDL_RWFromConstMem(s.bytes.data(), static_cast<int>(s.bytes.size()));
        SDL_Surface* surface = s.svg ? IMG_LoadSVG_RW(rw) : IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
        if (surface) {
            s.natural = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
            SDL_FreeSurface(surface);
        } else {
            s.found = false;
        }
    }
    const RasterScale raster = s.found ? pictureRasterScale(s.bytes, s.svg) : RasterScale{};
    s.rasterScale = raster.scale;
    if (!raster.valid) log_.warning("picture \"" + n + "\": data-raster-scale is not a number above 0 and at most 1");
    if (!s.found && missing_.insert(n).second) log_.warning("missing picture \"" + n + "\"");
    auto& [key, made] = *sources_.emplace(n, std::move(s)).first;
    made.name = &key;
    return made;
}

SDL_FPoint PictureCache::naturalSize(std::string_view name) {
    return source(name).natural;
}

SDL_Texture* PictureCache::placeholder() {
    if (placeholder_) return placeholder_;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    const Uint32 magenta = SDL_MapRGBA(surface->format, 255, 0, 200, 255);
    const Uint32 dark = SDL_MapRGBA(surface->format, 40, 0, 40, 255);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            SDL_Rect px{x, y, 1, 1};
            SDL_FillRect(surface, &px, ((x / 8 + y / 8) % 2) ? magenta : dark);
        }
    placeholder_ = textureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    return placeholder_;
}

SDL_Texture* PictureCache::get(std::string_view name, int width, int height, SDL_FPoint* natural) {
    if (natural) *natural = source(name).natural;
    return stepped(name, width, height).texture;
}

PictureTexture PictureCache::stepped(std::string_view name, int width, int height, Uint8 bakedAlpha) {
    Source& s = source(name);
    if (!s.found) return {placeholder(), false};
    const int w = s.svg ? steppedSide(width) : 0;
    const int h = s.svg ? steppedSide(height) : 0;
    // The exact step if kept, else a kept one up to half again larger on both sides (a list turning
    // back, an animation shrinking): scaling that down is cheaper than rasterising again.
    Sized* best = nullptr;
    for (Sized& sized : s.textures) {
        if (sized.exact || sized.bakedAlpha != bakedAlpha) continue;
        if (sized.w == w && sized.h == h) {
            best = &sized;
            break;
        }
        if (!pixelSteps_ && sized.texture && sized.w >= w && sized.h >= h && sized.w * 2 <= w * 3 &&
            sized.h * 2 <= h * 3 && (!best || sized.w < best->w))
            best = &sized;
    }
    if (!best && async_ && s.svg && (best = standIn(s, w, bakedAlpha))) {
        request({&s, w, h, false, false, bakedAlpha}, true);
        if (best->w != w || best->h != h) ++standIns_;
    }
    if (!best && comingSoon(s)) {
        ++standIns_;
        return {};
    }
    if (!best) best = &rasterise(s, name, w, h, false, false, bakedAlpha);
    use(*best);
    return texture(*best, {placeholder()});
}

PictureTexture PictureCache::exact(std::string_view name, int width, int height, bool keepAspect, Uint8 bakedAlpha) {
    Source& s = source(name);
    if (!s.found) return {placeholder(), false};
    if (!s.svg) return stepped(name, width, height); // a PNG has one size
    const int w = std::max(1, width);
    const int h = std::max(1, height);
    Sized* found = nullptr;
    for (Sized& sized : s.textures)
        if (sized.exact && sized.w == w && sized.h == h && sized.stretch == !keepAspect &&
            sized.bakedAlpha == bakedAlpha) {
            found = &sized;
            break;
        }
    if (!found && async_ && (found = standIn(s, w, bakedAlpha))) {
        request({&s, w, h, true, !keepAspect, bakedAlpha}, true);
        if (found->w != w || found->h != h) ++standIns_;
    }
    if (!found && comingSoon(s)) {
        ++standIns_;
        return {};
    }
    if (!found) found = &rasterise(s, name, w, h, true, !keepAspect, bakedAlpha);
    use(*found);
    return texture(*found, {placeholder()});
}

void PictureCache::fitBudgetToOutput(int width, int height) {
    if (budgetFixed_ || width <= 0 || height <= 0) return;
    const double frameBytes = static_cast<double>(width) * static_cast<double>(height) * 4.0;
    budgetBytes_ = kBudgetFixedBytes + static_cast<std::size_t>(kBudgetFrames * frameBytes);
}

bool PictureCache::comingSoon(const Source& s) const {
    // Long enough for the worker to make a few pictures; a picture late beyond it is made in the frame.
    constexpr std::uint64_t kFramesToWait = 3;
    if (!async_) return false;
    for (const Pending& p : pending_)
        if (p.source == &s && !p.sliced && frame_ - p.frame <= kFramesToWait) return true;
    return false;
}

PictureTexture PictureCache::texture(const Sized& sized, PictureTexture placeholder) {
    return sized.texture ? PictureTexture{sized.texture, sized.opaque, sized.serial, sized.bakedAlpha} : placeholder;
}

PictureCache::Sized* PictureCache::standIn(Source& s, int w, Uint8 bakedAlpha) {
    // Any opacity baked in will do: the renderer lowers one above the asked-for opacity to it, and
    // one below it stands in slightly faint for the few frames until the worker's is made, where
    // nothing at all would make the frame rasterise the picture (a fading glow asks for a new
    // opacity on many frames).
    Sized* smallestLarger = nullptr;
    Sized* largest = nullptr;
    auto better = [&](const Sized* a, const Sized* b, bool smaller) {
        if (!b) return true;
        if (a->w != b->w) return smaller ? a->w < b->w : a->w > b->w;
        // Of one size, the opacity that can be lowered to the asked-for one, nearest to it.
        const bool aServes = a->bakedAlpha >= bakedAlpha;
        const bool bServes = b->bakedAlpha >= bakedAlpha;
        if (aServes != bServes) return aServes;
        return aServes ? a->bakedAlpha < b->bakedAlpha : a->bakedAlpha > b->bakedAlpha;
    };
    for (Sized& sized : s.textures) {
        if (!sized.texture) continue;
        if (sized.w >= w && better(&sized, smallestLarger, true)) smallestLarger = &sized;
        if (better(&sized, largest, false)) largest = &sized;
    }
    return smallestLarger ? smallestLarger : largest;
}

void PictureCache::use(Sized& sized) {
    sized.lastUse = ++useClock_;
    sized.lastFrame = frame_;
    sized.drawn = true;
}

bool PictureCache::shown(const Sized& sized) const {
    // A size asked for ahead (an opening's reveal) waits a few seconds at most to be drawn.
    constexpr std::uint64_t kAheadFrames = 240;
    return frame_ - sized.lastFrame <= (sized.drawn ? 1 : kAheadFrames);
}

int PictureCache::rasterSide(const Source& s, int pixels) {
    if (s.rasterScale >= 1.0f) return pixels;
    return std::max(1, static_cast<int>(std::ceil(static_cast<float>(pixels) * s.rasterScale)));
}

int PictureCache::steppedSide(int pixels) const {
    return (pixelSteps_ ? roundUpPixelStep : roundUpSize)(std::max(1, pixels));
}

bool PictureCache::Pending::sameAs(const Pending& o) const {
    return source == o.source && sliced == o.sliced && w == o.w && h == o.h && exact == o.exact &&
           stretch == o.stretch && bakedAlpha == o.bakedAlpha && pixelsPerUnit == o.pixelsPerUnit &&
           std::equal(slice, slice + 4, o.slice);
}

void PictureCache::request(Pending job, bool oneAtATime) {
    for (const Pending& p : pending_)
        if (p.sameAs(job) || (oneAtATime && p.source == job.source && !p.sliced)) return;
    job.id = ++nextJob_;
    job.frame = frame_;
    const Source& s = *job.source;
    const int w = job.sliced ? job.w : rasterSide(s, job.w);
    const int h = job.sliced ? job.h : rasterSide(s, job.h);
    if (!worker_.submit({job.id, s.bytes, s.svg, w, h, job.stretch, s.natural.x, s.natural.y, job.bakedAlpha})) {
        noWorker();
        return;
    }
    pending_.push_back(job);
}

void PictureCache::noWorker() {
    log_.warning("pictures are rasterised in the frame: no thread could be started for them");
    async_ = false;
}

void PictureCache::prefetch(std::string_view name, int width, int height, bool exact, bool keepAspect) {
    if (!async_) return;
    Source& s = source(name);
    if (!s.found || !s.svg) return;
    const int w = exact ? std::max(1, width) : steppedSide(width);
    const int h = exact ? std::max(1, height) : steppedSide(height);
    const bool stretch = exact && !keepAspect;
    for (const Sized& sized : s.textures)
        if (sized.exact == exact && sized.w == w && sized.h == h && sized.stretch == stretch && sized.bakedAlpha == 255)
            return;
    request({&s, w, h, exact, stretch, 255}, false);
}

void PictureCache::beginFrame() {
    ++frame_;
    PictureWorker::Done done;
    while (worker_.take(done)) {
        const auto at =
            std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == done.id; });
        if (at == pending_.end()) {
            if (done.surface) SDL_FreeSurface(done.surface);
            continue;
        }
        const Pending p = *at;
        pending_.erase(at);
        // A frame that could not wait may have made the same meanwhile.
        const bool made = p.sliced
                              ? keptSliced(*p.source, p.w, p.h, p.pixelsPerUnit, p.slice) != nullptr
                              : std::any_of(p.source->textures.begin(), p.source->textures.end(), [&](const Sized& k) {
                                    return k.w == p.w && k.h == p.h && k.exact == p.exact && k.stretch == p.stretch &&
                                           k.bakedAlpha == p.bakedAlpha;
                                });
        if (made) {
            if (done.surface) SDL_FreeSurface(done.surface);
        } else if (p.sliced) {
            keepSliced(*p.source, *p.source->name, done.surface, p.w, p.h, p.pixelsPerUnit, p.slice);
        } else {
            keep(*p.source, *p.source->name, done.surface, p.w, p.h, p.exact, p.stretch, p.bakedAlpha);
        }
    }
}

void PictureCache::finishPending() {
    worker_.waitIdle();
    beginFrame();
}

PictureCache::Sized& PictureCache::rasterise(Source& s, std::string_view name, int w, int h, bool exact, bool stretch,
                                             Uint8 bakedAlpha) {
    ++frameRasterisations_;
    SDL_Surface* surface =
        rasterisePicture(s.bytes, s.svg, rasterSide(s, w), rasterSide(s, h), stretch, s.natural.x, s.natural.y);
    if (surface && bakedAlpha < 255) multiplyAlpha(surface, bakedAlpha);
    return keep(s, name, surface, w, h, exact, stretch, bakedAlpha);
}

PictureCache::Sized& PictureCache::keep(Source& s, std::string_view name, SDL_Surface* surface, int w, int h,
                                        bool exact, bool stretch, Uint8 bakedAlpha) {
    // Room for the pixels made, which a soft picture has fewer of than its size.
    makeRoom(surface ? static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4 : 0);
    ++rasterisations_;
    TextureTraits traits;
    SDL_Texture* texture = textureFromSurface(renderer_, surface, &traits);
    // A background that hides all beneath it spares the renderer drawing what it hides.
    if (texture && surfaceOpaque(surface)) opaque_.insert(texture);
    if (surface) SDL_FreeSurface(surface);
    if (!texture) log_.warning("cannot draw picture \"" + std::string(name) + "\"");
    bytes_ += textureBytes(texture);
    s.textures.push_back({w, h, texture, ++useClock_, frame_, false, exact, stretch, traits.opaque, bakedAlpha,
                          static_cast<std::uint64_t>(rasterisations_)});
    return s.textures.back();
}

namespace {
int slicedSide(float natural, float pixelsPerUnit) {
    return std::max(1, static_cast<int>(std::lround(natural * pixelsPerUnit)));
}
} // namespace

const SlicedTexture& PictureCache::sliced(std::string_view name, float pixelsPerUnit, const float slice[4]) {
    Source& s = source(name);
    if (!s.found || s.natural.x <= 0 || s.natural.y <= 0) {
        // The placeholder has no padding: its inner 30 pixels are drawn whole.
        placeholderSliced_ = SlicedTexture{};
        placeholderSliced_.texture = placeholder();
        placeholderSliced_.cols[0] = 30;
        placeholderSliced_.rows[0] = 30;
        return placeholderSliced_;
    }
    const int w = slicedSide(s.natural.x, pixelsPerUnit);
    const int h = slicedSide(s.natural.y, pixelsPerUnit);
    if (Sliced* kept = keptSliced(s, w, h, pixelsPerUnit, slice)) {
        kept->lastUse = ++useClock_;
        return kept->parts;
    }
    ++frameRasterisations_;
    SDL_RWops* rw = SDL_RWFromConstMem(s.bytes.data(), static_cast<int>(s.bytes.size()));
    SDL_Surface* surface = s.svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    return keepSliced(s, name, surface, w, h, pixelsPerUnit, slice);
}

PictureCache::Sliced* PictureCache::keptSliced(Source& s, int w, int h, float pixelsPerUnit, const float slice[4]) {
    for (Sliced& sliced : s.sliced)
        if (sliced.w == w && sliced.h == h && sliced.pixelsPerUnit == pixelsPerUnit &&
            std::equal(slice, slice + 4, sliced.slice))
            return &sliced;
    return nullptr;
}

void PictureCache::prefetchSliced(std::string_view name, float pixelsPerUnit, const float slice[4]) {
    if (!async_) return;
    Source& s = source(name);
    if (!s.found || !s.svg || s.natural.x <= 0 || s.natural.y <= 0) return;
    const int w = slicedSide(s.natural.x, pixelsPerUnit);
    const int h = slicedSide(s.natural.y, pixelsPerUnit);
    if (keptSliced(s, w, h, pixelsPerUnit, slice)) return;
    Pending job{&s, w, h, true, false, 255, true, pixelsPerUnit};
    std::copy(slice, slice + 4, job.slice);
    request(job, false);
}

const SlicedTexture& PictureCache::keepSliced(Source& s, std::string_view name, SDL_Surface* surface, int w, int h,
                                              float pixelsPerUnit, const float slice[4]) {
    makeRoom(static_cast<std::size_t>(w + 2) * static_cast<std::size_t>(h + 2) * 4);
    ++rasterisations_;
    Sliced made{w, h, pixelsPerUnit, {slice[0], slice[1], slice[2], slice[3]}, {}, ++useClock_};
    made.parts.serial = static_cast<std::uint64_t>(rasterisations_);
    if (surface) {
        // The rasteriser may round the size down by a pixel; the borders follow what came out.
        auto pixels = [](float units, float perUnit, int limit) {
            return std::clamp(static_cast<int>(std::lround(units * perUnit)), 0, limit);
        };
        const float perX = static_cast<float>(surface->w) / s.natural.x;
        const float perY = static_cast<float>(surface->h) / s.natural.y;
        SlicedTexture& p = made.parts;
        p.cols[0] = pixels(slice[0], perX, surface->w);
        p.cols[2] = pixels(slice[2], perX, surface->w - p.cols[0]);
        p.cols[1] = surface->w - p.cols[0] - p.cols[2];
        p.rows[0] = pixels(slice[3], perY, surface->h);
        p.rows[2] = pixels(slice[1], perY, surface->h - p.rows[0]);
        p.rows[1] = surface->h - p.rows[0] - p.rows[2];
        if (SDL_Surface* padded = padSlicedSurface(surface, p.cols, p.rows)) {
            findUniformParts(padded, p);
            p.texture = textureFromSurface(renderer_, padded);
            SDL_FreeSurface(padded);
        }
        SDL_FreeSurface(surface);
    }
    if (!made.parts.texture) log_.warning("cannot draw picture \"" + std::string(name) + "\"");
    bytes_ += textureBytes(made.parts.texture);
    s.sliced.push_back(made);
    return s.sliced.back().parts;
}

void PictureCache::makeRoom(std::size_t incoming) {
    if (beforeRasterise_) beforeRasterise_();
    // A scan over every texture: it runs only when a picture is made, which is rare and costs far more
    // than the scan. The least recently used goes first, in this order: what is not on the output
    // (a screen left, a step a glow grew past), then what is; within each, extra sizes of a picture
    // (the steps of a growing glow, large and many), then a picture's last size, so that a picture
    // seen earlier comes back from a size it has rather than being rasterised again; of what is not
    // on the output, small textures after the others (an icon frees little, and would be made in the
    // frame that shows it again); last, nine-slice pictures, small and as many as the scene has, all
    // asked for ahead.
    constexpr std::size_t kSmallBytes = 256u << 10;
    using Rank = std::tuple<int, int, int, std::uint64_t>;
    while (bytes_ > 0 && bytes_ + incoming > budgetBytes_) {
        std::vector<Sized>* sizedOwner = nullptr;
        std::list<Sliced>* slicedOwner = nullptr;
        std::size_t index = 0;
        std::list<Sliced>::iterator slicedAt;
        Rank first{3, 0, 0, 0};
        for (auto& [name, source] : sources_) {
            const int sizedTier = source.textures.size() > 1 ? 0 : 1;
            for (std::size_t i = 0; i < source.textures.size(); ++i) {
                const Sized& sized = source.textures[i];
                const bool on = shown(sized);
                const bool small = !on && textureBytes(sized.texture) < kSmallBytes;
                if (const Rank rank{on ? 1 : 0, sizedTier, small ? 1 : 0, sized.lastUse}; rank < first) {
                    first = rank;
                    sizedOwner = &source.textures;
                    slicedOwner = nullptr;
                    index = i;
                }
            }
            for (auto it = source.sliced.begin(); it != source.sliced.end(); ++it)
                if (const Rank rank{2, 0, 0, it->lastUse}; rank < first) {
                    first = rank;
                    sizedOwner = nullptr;
                    slicedOwner = &source.sliced;
                    slicedAt = it;
                }
        }
        // SDL draws what was queued with a texture before it destroys it, so freeing one drawn earlier
        // in this frame is safe.
        SDL_Texture* texture = nullptr;
        if (sizedOwner) {
            texture = (*sizedOwner)[index].texture;
            sizedOwner->erase(sizedOwner->begin() + static_cast<std::ptrdiff_t>(index));
        } else if (slicedOwner) {
            texture = slicedAt->parts.texture;
            slicedOwner->erase(slicedAt);
        } else {
            break;
        }
        bytes_ -= std::min(bytes_, textureBytes(texture));
        opaque_.erase(texture);
        if (texture) SDL_DestroyTexture(texture);
    }
}

} // namespace grumb
