#include "render/scene_renderer.h"

#include "render/vertex_quad.h"
#include "ui/markup.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace grumb {

namespace {
Uint8 channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
constexpr float kPi = 3.14159265f;

SDL_FRect snapToPixels(const SDL_FRect& r) {
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::max(1.0f, std::round(r.x + r.w) - x0), std::max(1.0f, std::round(r.y + r.h) - y0)};
}

// A node turned about its vertical axis is drawn narrower, about its centre.
SDL_FRect turnedBox(SDL_FRect box, float turn) {
    if (std::abs(turn) < 0.999f) {
        const float w = box.w * std::abs(turn);
        box.x += (box.w - w) * 0.5f;
        box.w = w;
    }
    return box;
}

float turnOf(const Node& node) {
    return std::cos(node.rect.turn * kPi / 180.0f);
}

// `r` fitted inside itself to the picture's aspect, centred, when the picture keeps its aspect.
SDL_FRect fitToPicture(SDL_FRect r, SDL_FPoint natural, bool fitted) {
    if (!fitted) return r;
    const float k = std::min(r.w / natural.x, r.h / natural.y);
    const float w = natural.x * k, h = natural.y * k;
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

// How much narrower than tall the node's scale makes it (a card of the turning list), 1 when it is not.
float squashOf(const Node& node) {
    const Vec2 s = node.layout.scale;
    return s.y > 0.0f && s.x > 0.0f && s.x < s.y ? s.x / s.y : 1.0f;
}

bool isSliced(const ImageComponent& image) {
    return image.slice[0] > 0 || image.slice[1] > 0 || image.slice[2] > 0 || image.slice[3] > 0;
}

// The pixels a node's picture covers over `box` (pixels, unturned): unsquashed (a turning card
// squashes one texture instead of asking for a new width every frame; an element squashed sideways
// by its scale is drawn from the texture of its unsquashed box, as texts are) and fitted to the
// picture's aspect where it keeps it.
SDL_FRect pictureBox(const Node& node, const SDL_FRect& box, SDL_FPoint natural, bool fitted) {
    const float squash = squashOf(node);
    SDL_FRect unsquashed = box;
    if (squash < 1.0f) {
        unsquashed.w = box.w / squash;
        unsquashed.x = box.x + (box.w - unsquashed.w) * 0.5f;
    }
    return snapToPixels(fitToPicture(unsquashed, natural, fitted));
}
} // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& assetsDir, Log& log)
    : renderer_(renderer), pictures_(renderer, assetsDir / "pictures", log), texts_(renderer, assetsDir / "fonts", log),
      scaler_(renderer), rotator_(renderer), backdrop_(renderer, &scaler_) {
    SDL_RendererInfo info{};
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software_) texts_.setScaler(&scaler_);
    // Held-back backdrop layers are drawn before a rasterisation can free their textures.
    pictures_.setBeforeRasterise([this] { backdrop_.flush(); });
    backdrop_.setSlicedDraw(
        [](SDL_Renderer* target, const SlicedTexture& parts, const SDL_FRect& dst, void* self) {
            drawNineSlice(target, parts, dst, &static_cast<SceneRenderer*>(self)->scaler_);
        },
        this);
}

SDL_FRect SceneRenderer::toPixels(const Rect& r) const {
    const SDL_FRect plain{r.x * scale_, (canvasHeight_ - (r.y + r.h)) * scale_, r.w * scale_, r.h * scale_};
    if (pressFactor_ == 1.0f) return plain;
    // Inside a held button everything shrinks towards the button's centre.
    return {pressCentre_.x + (plain.x - pressCentre_.x) * pressFactor_,
            pressCentre_.y + (plain.y - pressCentre_.y) * pressFactor_, plain.w * pressFactor_, plain.h * pressFactor_};
}

void SceneRenderer::render(const Scene& scene, int outputWidth, int outputHeight) {
    scale_ = static_cast<float>(outputWidth) / scene.canvas.w;
    canvasHeight_ = scene.canvas.h;
    outputWidth_ = static_cast<float>(outputWidth);
    outputHeight_ = static_cast<float>(outputHeight);
    SDL_SetRenderDrawColor(renderer_, 20, 16, 36, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    pressed_ = scene.pressedButton;
    ++frame_;
    sizes_.forgetUnseen(frame_);
    pictures_.beginFrame();
    scene.pictureHints.forEachSince(hintsSeen_,
                                    [this](const PictureHints::Hint& hint) { prefetch(*hint.node, hint.picture); });
    hintsSeen_ = scene.pictureHints.revision();
    pressFactor_ = 1.0f;
    backdrop_.beginFrame(outputWidth, outputHeight);
    scaler_.beginFrame(outputWidth, outputHeight);
    rotator_.beginFrame(outputWidth, outputHeight);
    cover_ = findCover(scene.root(), 1.0f, false, false);
    hidden_ = cover_ != nullptr;
    preparing_ = hidden_;
    preparingUntil_ = std::chrono::steady_clock::now() + kPreparingPerFrame;
    drawNode(scene.root(), 1.0f);
    backdrop_.flush();
    texts_.endFrame();
    // Nine-slice pictures depend on the output's scale only, not on their element's size: every one
    // in the tree, shown or not, is asked for once, after the frame has made those it shows.
    if (pictures_.async() && slicedAskedAt_ != scale_) {
        slicedAskedAt_ = scale_;
        prefetchSliced(scene.root());
    }
}

void SceneRenderer::prefetchSliced(const Node& node) {
    if (node.image && !node.image->picture.empty() && isSliced(*node.image))
        pictures_.prefetchSliced(node.image->picture, scale_, node.image->slice);
    for (const auto& child : node.children()) prefetchSliced(*child);
}

void SceneRenderer::renderSettled(const Scene& scene, int outputWidth, int outputHeight) {
    render(scene, outputWidth, outputHeight);
    // Each pass makes what the last one asked for; a picture asks for one size at a time.
    for (int pass = 0; pass < 16 && pictures_.pending() > 0; ++pass) {
        pictures_.finishPending();
        render(scene, outputWidth, outputHeight);
    }
}

void SceneRenderer::drawRadial(SDL_Texture* texture, const SDL_FRect& dst, float amount, SDL_Color tint) {
    // A fan of triangles from the centre, clockwise from the top, covering `amount` of the circle.
    const int segments = std::max(1, static_cast<int>(std::ceil(amount * 48.0f)));
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(static_cast<size_t>(segments) * 3);
    const SDL_FPoint c{dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f};
    auto point = [&](float t) {
        const float angle = -kPi / 2 + t * 2 * kPi;
        // Project the ray onto the rectangle's border so that the whole picture can be covered.
        const float dx = std::cos(angle), dy = std::sin(angle);
        const float k = std::min(std::abs(dx) > 1e-6f ? 0.5f / std::abs(dx) : 1e6f,
                                 std::abs(dy) > 1e-6f ? 0.5f / std::abs(dy) : 1e6f);
        const float u = 0.5f + dx * k, v = 0.5f + dy * k;
        return SDL_Vertex{{dst.x + u * dst.w, dst.y + v * dst.h}, tint, {u, v}};
    };
    for (int i = 0; i < segments; ++i) {
        const float a = amount * static_cast<float>(i) / static_cast<float>(segments);
        const float b = amount * static_cast<float>(i + 1) / static_cast<float>(segments);
        vertices.push_back({c, tint, {0.5f, 0.5f}});
        vertices.push_back(point(a));
        vertices.push_back(point(b));
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

const Node* SceneRenderer::findCover(const Node& node, float opacity, bool shrunk, bool clipped) {
    // drawNode's walk backwards, from the last drawn, so that it stops at the first cover found
    // and rasterises no picture the cover hides.
    if (!node.active) return nullptr;
    opacity *= node.opacity;
    if (opacity <= 0.001f) return nullptr;
    shrunk =
        shrunk || (&node == pressed_ && node.button && node.button->interactable && node.button->pressScale != 1.0f);
    const bool clipsOwnChildren = clipped || node.clipsChildren;
    if (drawOrder_.size() <= treeDepth_) drawOrder_.resize(treeDepth_ + 1);
    std::vector<Node*>& children = drawOrder_[treeDepth_];
    childrenInDrawOrder(node, children);
    ++treeDepth_;
    const Node* cover = nullptr;
    // The buffer of this depth is refilled by the children's own walks below it only.
    for (auto child = children.rbegin(); child != children.rend() && !cover; ++child)
        cover = findCover(**child, opacity, shrunk, clipsOwnChildren);
    --treeDepth_;
    if (cover) return cover;
    return !shrunk && !clipped && coversOutput(node, opacity) ? &node : nullptr;
}

bool SceneRenderer::coversOutput(const Node& node, float opacity) {
    if (!node.image || node.vertexColours || node.rect.rotation != 0.0f || turnOf(node) < 0.999f) return false;
    const ImageComponent& image = *node.image;
    if (channel(image.color.a * opacity) != 255 || image.preserveAspect || isSliced(image)) return false;
    if (image.fill != FillMethod::None && image.fillAmount < 1.0f) return false;
    const SDL_FRect box = toPixels(node.layout.rect);
    if (box.x > 0.0f || box.y > 0.0f || box.x + box.w < outputWidth_ || box.y + box.h < outputHeight_) return false;
    if (image.picture.empty()) return true;
    // The texture drawImage will draw, rasterised now if it is not yet.
    SDL_Texture* texture = pictureFor(node, box, 255).picture.texture;
    return texture && pictures_.opaque(texture);
}

void SceneRenderer::prepareImage(const Node& node, const SDL_FRect& box, float opacity) {
    const ImageComponent& image = *node.image;
    if (!preparing_ || image.picture.empty() || image.color.a * opacity <= 0.001f) return;
    const int before = pictures_.rasterisations();
    if (isSliced(image)) {
        pictures_.sliced(image.picture, scale_, image.slice);
    } else {
        pictureFor(node, box, channel(image.color.a * opacity));
    }
    if (pictures_.rasterisations() != before && std::chrono::steady_clock::now() >= preparingUntil_) preparing_ = false;
}

SceneRenderer::ChosenPicture SceneRenderer::pictureFor(const Node& node, const SDL_FRect& box, Uint8 alphaByte) {
    const ImageComponent& image = *node.image;
    const SDL_FPoint natural = pictures_.naturalSize(image.picture);
    const bool fitted = image.preserveAspect && natural.x > 0 && natural.y > 0;
    const SDL_FRect whole = pictureBox(node, box, natural, fitted);
    const int wantW = static_cast<int>(whole.w);
    const int wantH = static_cast<int>(whole.h);
    // A size that held since the last frame is rasterised exactly and copied one texel to a pixel.
    // Elements scaled by an animation or by the list they turn in are drawn scaled from a stepped
    // texture of the largest size they have reached: their sizes pass through too many values to
    // rasterise each, and they come back to sizes they had.
    const Vec2 s = node.layout.scale;
    const bool unscaled = std::abs(s.x - 1.0f) < 1e-4f && std::abs(s.y - 1.0f) < 1e-4f;
    const DrawnSizes::Seen seen = sizes_.seen(&node, wantW, wantH, alphaByte, frame_);
    // A picture turning at a steady opacity has that opacity in its pixels (see PictureCache::exact).
    const bool baked = seen.steadyAlpha && alphaByte < 255 && node.rect.rotation != 0.0f &&
                       image.fill == FillMethod::None && !node.vertexColours;
    const Uint8 bakedAlpha = baked ? alphaByte : 255;
    // A texture made meanwhile may stand in without the opacity in its pixels.
    const PictureTexture picture = seen.steady && unscaled
                                       ? pictures_.exact(image.picture, wantW, wantH, fitted, bakedAlpha)
                                       : pictures_.stepped(image.picture, seen.largestW, seen.largestH, bakedAlpha);
    return {picture, picture.bakedAlpha != 255, natural, fitted};
}

void SceneRenderer::prefetch(const Node& node, std::string_view picture) {
    if (!node.image || picture.empty() || isSliced(*node.image)) return;
    // The sizes the node's own picture was drawn at: exact where it held still, and the largest it
    // reached, stepped, for its animation.
    const SDL_FPoint natural = pictures_.naturalSize(picture);
    const bool fitted = node.image->preserveAspect && natural.x > 0 && natural.y > 0;
    const Vec2 s = node.layout.scale;
    const float scale = std::max(s.x, s.y) > 0.0f ? std::max(s.x, s.y) : 1.0f;
    SDL_FRect box = toPixels(node.layout.rect);
    box.w /= scale;
    box.h /= scale;
    // A template never shown has no layout yet: a fixed-size one is drawn at its size.
    const RectTransform& r = node.rect;
    if ((box.w < 1.0f || box.h < 1.0f) && r.anchorMin.x == r.anchorMax.x && r.anchorMin.y == r.anchorMax.y)
        box = {0.0f, 0.0f, r.size.x * scale_, r.size.y * scale_};
    if (box.w < 1.0f || box.h < 1.0f) return;
    const SDL_FRect whole = pictureBox(node, box, natural, fitted);
    pictures_.prefetch(picture, static_cast<int>(whole.w), static_cast<int>(whole.h), true, fitted);
    const std::optional<DrawnSizes::Seen> seen = sizes_.find(&node);
    if (seen && (seen->largestW > whole.w || seen->largestH > whole.h))
        pictures_.prefetch(picture, seen->largestW, seen->largestH, false, fitted);
}

void SceneRenderer::drawImage(const Node& node, const SDL_FRect& box, float opacity) {
    const ImageComponent& image = *node.image;
    const float alpha = image.color.a * opacity;
    if (alpha <= 0.001f) return;
    const float turn = turnOf(node);
    SDL_FRect dst = turnedBox(box, turn);
    if (image.picture.empty()) {
        const SDL_Color colour{channel(image.color.r), channel(image.color.g), channel(image.color.b), channel(alpha)};
        SDL_FRect fill = dst;
        if (image.fill == FillMethod::Horizontal) fill.w *= std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (software_ && backdrop_.offerFill(fill, colour)) return;
        backdrop_.flush();
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRectF(renderer_, &fill);
        return;
    }
    if (isSliced(image)) {
        // Borders keep their size in canvas units; the parts are placed on whole pixels.
        const SlicedTexture& parts = pictures_.sliced(image.picture, scale_, image.slice);
        if (!parts.texture) return;
        SDL_SetTextureColorMod(parts.texture, channel(image.color.r), channel(image.color.g), channel(image.color.b));
        SDL_SetTextureAlphaMod(parts.texture, channel(alpha));
        if (software_ && backdrop_.offerSliced(parts, dst)) return;
        backdrop_.flush();
        drawNineSlice(renderer_, parts, dst, software_ ? &scaler_ : nullptr);
        return;
    }
    const Uint8 alphaByte = channel(alpha);
    const ChosenPicture chosen = pictureFor(node, box, alphaByte);
    const PictureTexture& picture = chosen.picture;
    const bool baked = chosen.baked;
    SDL_Texture* texture = picture.texture;
    if (!texture) return;
    SDL_SetTextureColorMod(texture, channel(image.color.r), channel(image.color.g), channel(image.color.b));
    SDL_SetTextureAlphaMod(texture, baked ? 255 : alphaByte);
    dst = fitToPicture(dst, chosen.natural, chosen.fitted);
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float amount = image.fill == FillMethod::None ? 1.0f : std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (image.fill == FillMethod::Radial && amount < 1.0f) {
        backdrop_.flush();
        drawRadial(texture, dst, amount,
                   {channel(image.color.r), channel(image.color.g), channel(image.color.b), channel(alpha)});
        return;
    }
    SDL_Rect src{0, 0, tw, th};
    if (image.fill == FillMethod::Horizontal && amount < 1.0f) {
        src.w = static_cast<int>(static_cast<float>(tw) * amount);
        const float w = dst.w * amount;
        if (image.fillFromEnd) {
            src.x = tw - src.w;
            dst.x += dst.w - w;
        }
        dst.w = w;
    } else if (image.fill == FillMethod::Vertical && amount < 1.0f) {
        src.h = static_cast<int>(static_cast<float>(th) * amount);
        const float h = dst.h * amount;
        if (!image.fillFromEnd) {
            src.y = th - src.h;
            dst.y += dst.h - h;
        }
        dst.h = h;
    }
    // Placed on whole pixels, so that every renderer samples the texture alike.
    dst = snapToPixels(dst);
    const SDL_RendererFlip flip = turn < 0.0f ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    // An opaque picture drawn plainly is copied without blending (a background: a row copy instead
    // of a blend per pixel); the picture is the same.
    const bool plain = picture.opaque && channel(alpha) == 255 && node.rect.rotation == 0.0f && !node.vertexColours;
    SDL_SetTextureBlendMode(texture, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (plain && software_ && backdrop_.offerPicture(image.picture, texture, src, dst)) return;
    const bool unturned = node.rect.rotation == 0.0f && flip == SDL_FLIP_NONE && !node.vertexColours;
    if (unturned && software_ && backdrop_.offerCopy(texture, picture.serial, src, dst)) return;
    backdrop_.flush();
    if (node.vertexColours && node.rect.rotation == 0.0f && flip == SDL_FLIP_NONE && tw > 0 && th > 0) {
        const SDL_FRect uv{
            static_cast<float>(src.x) / static_cast<float>(tw), static_cast<float>(src.y) / static_cast<float>(th),
            static_cast<float>(src.w) / static_cast<float>(tw), static_cast<float>(src.h) / static_cast<float>(th)};
        drawGradientQuad(renderer_, texture, dst, uv, *node.vertexColours,
                         {channel(image.color.r), channel(image.color.g), channel(image.color.b), channel(alpha)});
    } else if (node.rect.rotation != 0.0f || flip != SDL_FLIP_NONE) {
        const double degrees = -static_cast<double>(node.rect.rotation);
        if (!software_ || !rotator_.copy(texture, src, dst, degrees, flip == SDL_FLIP_HORIZONTAL))
            SDL_RenderCopyExF(renderer_, texture, &src, &dst, degrees, nullptr, flip);
    } else {
        const SDL_Rect target{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                              static_cast<int>(dst.h)};
        if (!software_ || !scaler_.copy(texture, src, target)) SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
}

void SceneRenderer::drawOwn(const Node& node, const SDL_FRect& dst, float opacity) {
    if (node.image) drawImage(node, dst, opacity);
    if (node.textInput && node.text) {
        const TextInputComponent& input = *node.textInput;
        inputMarkup_.clear();
        const bool cursorShown = input.focused && std::fmod(clock_, 1.0) < 0.55;
        if (input.value.empty()) {
            // The hint stays until the first letter; the cursor blinks in front of it.
            inputMarkup_.push_back(cursorShown ? '|' : ' ');
            inputMarkup_ += "<COLOR=#8a84a8>";
            appendEscapedMarkup(inputMarkup_, input.placeholder);
            inputMarkup_ += "</COLOR>";
        } else {
            appendEscapedMarkup(inputMarkup_, input.value);
            if (cursorShown) inputMarkup_ += "|";
        }
        backdrop_.flush();
        texts_.draw(&node, *node.text, inputMarkup_, dst, scale_ * pressFactor_ * node.layout.scale.y, opacity);
    } else if (node.text) {
        backdrop_.flush();
        texts_.draw(&node, *node.text, node.text->markup, dst, scale_ * pressFactor_ * node.layout.scale.y, opacity,
                    squashOf(node), node.vertexColours.get());
    }
}

void SceneRenderer::drawNode(const Node& node, float opacity) {
    if (!node.active) return;
    opacity *= node.opacity;
    if (opacity <= 0.001f) return;
    const bool pressedHere = &node == pressed_ && node.button && node.button->interactable &&
                             node.button->pressScale != 1.0f && pressFactor_ == 1.0f;
    if (pressedHere) {
        const SDL_FRect box = toPixels(node.layout.rect);
        pressCentre_ = {box.x + box.w * 0.5f, box.y + box.h * 0.5f};
        pressFactor_ = node.button->pressScale;
    }
    const SDL_FRect dst = toPixels(node.layout.rect);
    if (&node == cover_) hidden_ = false;
    if (!hidden_)
        drawOwn(node, dst, opacity);
    else if (node.image)
        prepareImage(node, dst, opacity);
    SDL_Rect outerClip{0, 0, 0, 0};
    const bool clipped = node.clipsChildren;
    if (clipped) {
        backdrop_.flush();
        const bool hadClip = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
        if (hadClip) SDL_RenderGetClipRect(renderer_, &outerClip);
        const SDL_Rect own{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                           static_cast<int>(std::lround(dst.x + dst.w)) - static_cast<int>(std::lround(dst.x)),
                           static_cast<int>(std::lround(dst.y + dst.h)) - static_cast<int>(std::lround(dst.y))};
        SDL_Rect inner = own;
        if (hadClip && !SDL_IntersectRect(&own, &outerClip, &inner)) inner = {0, 0, 0, 0};
        if (!hadClip) outerClip = {0, 0, 0, 0};
        SDL_RenderSetClipRect(renderer_, &inner);
    }
    // Children in drawing order, collected into a buffer kept for this depth of the tree.
    if (drawOrder_.size() <= treeDepth_) drawOrder_.resize(treeDepth_ + 1);
    std::vector<Node*>& children = drawOrder_[treeDepth_];
    childrenInDrawOrder(node, children);
    ++treeDepth_;
    for (const Node* child : children) drawNode(*child, opacity);
    --treeDepth_;
    if (clipped) {
        backdrop_.flush();
        SDL_RenderSetClipRect(renderer_, outerClip.w > 0 ? &outerClip : nullptr);
    }
    if (pressedHere) pressFactor_ = 1.0f;
}

} // namespace grumb
