#pragma once

#include "ui/geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace grumb {

class Node;
struct AnimationClip;

// Where a node sits inside its parent, in the usual anchor/pivot model (canvas units, y up).
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position; // offset of the pivot from the anchor reference point
    Vec2 size;     // size beyond the anchors' span
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f; // degrees, counter-clockwise, applied when drawing this node
    float turn = 0.0f;     // degrees around the vertical axis; drawn as a horizontal squash
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

struct ImageComponent {
    std::string picture; // empty = a plain rectangle of `color`
    Color color;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    bool fillFromEnd = false; // horizontal fills from the right, vertical from the top
    bool preserveAspect = false;
    float slice[4] = {0, 0, 0, 0}; // 9-slice borders in picture units: left, bottom, right, top
    bool raycastTarget = true;     // blocks and receives presses
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextComponent {
    std::string markup;
    Color color;
    float fontSize = 32.0f;
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool bold = true;
    bool wrap = true;
    bool autoFit = false; // shrink to fit the rectangle
    float autoFitMin = 10.0f;
    float autoFitMax = 0.0f; // largest size when fitting (0 = fontSize)
    bool outline = false;    // dark outline for texts over pictures
    uint32_t revision = 0;   // bumped on every change, so renderers cache by it

    // Replaces the text when it differs; cheap when it is the same.
    void set(std::string_view text) {
        if (text != markup) {
            markup.assign(text);
            ++revision;
        }
    }
    void setColor(Color c) {
        if (!(c == color)) {
            color = c;
            ++revision;
        }
    }
};

// Colours at the four corners of an element's mesh (bottom-left, bottom-right, top-right, top-left),
// blended across it and multiplied with what the element draws. Written by a gradient effect.
struct VertexColours {
    Color corners[4];
};

// A method a button or an animation event calls, by registered name, with an optional argument.
struct MethodCall {
    std::string method;
    bool hasArg = false;
    int arg = 0;
    std::string textArg; // e.g. a sound clip name
};

// Method calls waiting to be made. Clearing keeps the elements and their texts' room, so that
// filling the list again frame after frame allocates nothing.
class CallList {
public:
    void push(const MethodCall& call) {
        if (size_ < items_.size())
            items_[size_] = call;
        else
            items_.push_back(call);
        ++size_;
    }
    void clear() { size_ = 0; }
    void reserve(size_t count) { items_.reserve(count); }
    void swap(CallList& other) noexcept {
        items_.swap(other.items_);
        std::swap(size_, other.size_);
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const MethodCall& operator[](size_t n) const { return items_[n]; }
    const MethodCall* begin() const { return items_.data(); }
    const MethodCall* end() const { return items_.data() + size_; }

private:
    std::vector<MethodCall> items_;
    size_t size_ = 0;
};

struct ButtonComponent {
    bool interactable = true;
    std::vector<MethodCall> onClick;
    float pressScale = 0.95f; // drawn at this scale while held (the press effect); 1 = none
};

// A bar whose fill child follows value / maximum.
struct SliderComponent {
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    std::string fillName = "Fill";

    float normalized() const {
        const float span = maxValue - minValue;
        if (span <= 0.0f) return 0.0f;
        const float t = (value - minValue) / span;
        return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
};

// Plays named clips on a node; events fire the methods they name.
struct AnimationPlayerComponent {
    std::vector<const AnimationClip*> clips;
    const AnimationClip* current = nullptr;
    float time = 0.0f;
    bool playing = false;
    bool playOnEnable = false; // start `defaultClip` whenever the node becomes active
    std::string defaultClip;
    uint64_t lastSeenFrame = 0; // the last animation step that found the node active
};

// Lays the active children out top to bottom.
struct VerticalLayoutComponent {
    float spacing = 0.0f;
    float paddingTop = 0.0f;
    bool fitContentHeight = true;
};

// A text the player types into.
struct TextInputComponent {
    std::string value;
    std::size_t maxLength = 16;
    bool focused = false;
    std::string placeholder;
    std::string submitMethod; // called on Enter
};

// A drag-scrolled area whose child "content" moves.
struct ScrollAreaComponent {
    bool horizontal = false;
    bool vertical = true;
    float deceleration = 0.135f;
    float elasticity = 0.1f;
    Vec2 velocity;
    bool dragging = false;
};

} // namespace grumb
