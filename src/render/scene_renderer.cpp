#include "render/scene_renderer.h"

#include "base/portrait_frame.h"
#include "render/software_compositor.h"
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

bool isSliced(const ImageComponent& image) {
    return image.slice[0] > 0 || image.slice[1] > 0 || image.slice[2] > 0 || image.slice[3] > 0;
}

} // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& assetsDir, Log& log)
    : renderer_(renderer), pictures_(renderer, assetsDir / "pictures", log),
      texts_(renderer, assetsDir / "fonts", log) {
    // SDL's software renderer fills and copies rows far faster than it stretches, turns or blends a
    // modulated copy: it draws through the fast paths; GL and the others draw straight.
    SDL_RendererInfo info{};
    const bool software =
        renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software)
        compositor_ = std::make_unique<SoftwareCompositor>(renderer);
    else
        compositor_ = std::make_unique<DirectCompositor>(renderer);
    texts_.setCompositor(*compositor_);
    // What the compositor holds back is drawn before a rasterisation can free its textures.
    pictures_.setBeforeRasterise([this] { compositor_->flush(); });
}

SDL_FRect SceneRenderer::toPixels(const Rect& r) const {
    const SDL_FRect plain{r.x * scale_, (canvasHeight_ - (r.y + r.h)) * scale_, r.w * scale_, r.h * scale_};
    if (pressFactor_ == 1.0f) return plain;
    // Inside a held button everything shrinks towards the button's centre.
    return {pressCentre_.x + (plain.x - pressCentre_.x) * pressFactor_,
            pressCentre_.y + (plain.y - pressCentre_.y) * pressFactor_, plain.w * pressFactor_, plain.h * pressFactor_};
}

void SceneRenderer::render(const Scene& scene, int wholeWidth, int wholeHeight) {
    // The whole output in the backdrop's colour (the bars beside a portrait frame keep it), then the
    // scene inside the frame, whose top-left corner becomes the drawing's origin.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 20, 16, 36, 255);
    SDL_RenderClear(renderer_);
    const PixelRect frame = portraitFrame(wholeWidth, wholeHeight);
    const SDL_Rect viewport{frame.x, frame.y, frame.w, frame.h};
    SDL_RenderSetViewport(renderer_, &viewport);
    const int outputWidth = frame.w;
    const int outputHeight = frame.h;
    scale_ = static_cast<float>(outputWidth) / scene.canvas.w;
    canvasHeight_ = scene.canvas.h;
    outputWidth_ = static_cast<float>(outputWidth);
    outputHeight_ = static_cast<float>(outputHeight);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    pressed_ = scene.pressedButton;
    sizing_.beginFrame();
    pictures_.fitBudgetToOutput(outputWidth, outputHeight);
    pictures_.beginFrame();
    scene.pictureHints.forEachSince(hintsSeen_,
                                    [this](const PictureHints::Hint& hint) { prefetch(*hint.node, hint.picture); });
    hintsSeen_ = scene.pictureHints.revision();
    pressFactor_ = 1.0f;
    compositor_->beginFrame(outputWidth, outputHeight);
    cover_ = findCover(scene.root(), 1.0f, false, false);
    hidden_ = cover_ != nullptr;
    preparing_ = hidden_;
    preparingUntil_ = std::chrono::steady_clock::now() + kPreparingPerFrame;
    drawNode(scene.root(), 1.0f);
    compositor_->flush();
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

SceneRenderer::ChosenPicture SceneRenderer::pictureFor(const Node& node, const SDL_FRect& box, Uint8 alpha) {
    const PictureSizing::Sized sized = sizing_.forDrawing(node, box, pictures_.naturalSize(node.image->picture), alpha);
    // A texture made meanwhile may stand in without the opacity in its pixels.
    return {pictures_.fetch(sized.request), sized};
}

void SceneRenderer::prefetch(const Node& node, std::string_view picture) {
    if (!node.image || picture.empty() || isSliced(*node.image)) return;
    PictureRequest requests[2];
    const int count =
        sizing_.ahead(node, picture, toPixels(node.layout.rect), pictures_.naturalSize(picture), scale_, requests);
    for (int i = 0; i < count; ++i) pictures_.prefetch(requests[i]);
}

void SceneRenderer::drawImage(const Node& node, const SDL_FRect& box, float opacity) {
    const ImageComponent& image = *node.image;
    const float alpha = image.color.a * opacity;
    if (alpha <= 0.001f) return;
    const SDL_FRect dst = turnedBox(box, turnOf(node));
    const SDL_Color tint{channel(image.color.r), channel(image.color.g), channel(image.color.b), channel(alpha)};
    if (image.picture.empty()) {
        SDL_FRect fill = dst;
        if (image.fill == FillMethod::Horizontal) fill.w *= std::clamp(image.fillAmount, 0.0f, 1.0f);
        compositor_->fill(fill, tint);
        return;
    }
    if (isSliced(image)) {
        // Borders keep their size in canvas units; the parts are placed on whole pixels.
        const SlicedTexture& parts = pictures_.sliced(image.picture, scale_, image.slice);
        if (!parts.texture) return;
        SDL_SetTextureColorMod(parts.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(parts.texture, tint.a);
        compositor_->nineSlice(parts, dst);
        return;
    }
    const ChosenPicture chosen = pictureFor(node, box, tint.a);
    if (chosen.picture.texture) drawPicture(node, chosen.picture, chosen.sized, dst, tint);
}

void SceneRenderer::drawPicture(const Node& node, const PictureTexture& picture, const PictureSizing::Sized& sized,
                                SDL_FRect dst, SDL_Color tint) {
    const ImageComponent& image = *node.image;
    SDL_Texture* texture = picture.texture;
    const bool baked = picture.bakedAlpha != 255;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    // A texture with an opacity baked in is drawn with the rest of the node's: none when it is the
    // node's own, less when a stand-in has more than it (a glow fading through opacities).
    const Uint8 alpha = !baked                         ? tint.a
                        : tint.a >= picture.bakedAlpha ? 255
                                                       : static_cast<Uint8>(tint.a * 255 / picture.bakedAlpha);
    SDL_SetTextureAlphaMod(texture, alpha);
    dst = fitToPicture(dst, sized.natural, sized.fitted);
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float amount = image.fill == FillMethod::None ? 1.0f : std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (image.fill == FillMethod::Radial && amount < 1.0f) {
        compositor_->radial(texture, dst, amount, tint);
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
    const bool mirrored = turnOf(node) < 0.0f;
    const bool turned = node.rect.rotation != 0.0f || mirrored;
    // An opaque picture drawn plainly is copied without blending (a background: a row copy instead
    // of a blend per pixel); the picture is the same.
    const bool plain = picture.opaque && tint.a == 255 && node.rect.rotation == 0.0f && !node.vertexColours;
    SDL_SetTextureBlendMode(texture, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (node.vertexColours && !turned) {
        if (tw <= 0 || th <= 0) return;
        const SDL_FRect uv{
            static_cast<float>(src.x) / static_cast<float>(tw), static_cast<float>(src.y) / static_cast<float>(th),
            static_cast<float>(src.w) / static_cast<float>(tw), static_cast<float>(src.h) / static_cast<float>(th)};
        compositor_->gradient(texture, dst, uv, *node.vertexColours, tint);
        return;
    }
    compositor_->copy(
        {texture, image.picture, picture.serial, src, dst, -static_cast<double>(node.rect.rotation), mirrored, plain});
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
        texts_.draw(&node, *node.text, inputMarkup_, dst, scale_ * pressFactor_ * node.layout.scale.y, opacity);
    } else if (node.text) {
        const Vec2 s = node.layout.scale;
        const bool scaled = pressFactor_ != 1.0f || std::abs(s.x - 1.0f) > 1e-4f || std::abs(s.y - 1.0f) > 1e-4f;
        texts_.draw(&node, *node.text, node.text->markup, dst, scale_ * pressFactor_ * s.y, opacity, squashOf(node),
                    node.vertexColours.get(), scaled, scale_);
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
        compositor_->flush();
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
        compositor_->flush();
        SDL_RenderSetClipRect(renderer_, outerClip.w > 0 ? &outerClip : nullptr);
    }
    if (pressedHere) pressFactor_ = 1.0f;
}

} // namespace grumb
