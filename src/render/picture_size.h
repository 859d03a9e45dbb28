#pragma once

#include "base/decimal_parse.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace grumb {

// A picture's own size in pixels (PNG) or picture units (SVG).
struct PictureSize {
    int w = 0;
    int h = 0;
};

namespace detail {
// The quoted value of attribute `name` in an SVG start tag; nothing when it is absent or unclosed.
inline std::optional<std::string_view> svgAttribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // A whole attribute name only: not "stroke-width" nor "widths".
        const bool startsName =
            at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' || tag[at - 1] == '\r');
        const size_t valueAt = at + name.size();
        if (!startsName || tag.substr(valueAt, 2) != "=\"") continue;
        const size_t end = tag.find('"', valueAt + 2);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(valueAt + 2, end - valueAt - 2);
    }
    return std::nullopt;
}

// The start tag of an SVG's root element, without its closing '>'; empty when there is none.
inline std::string_view svgRootTag(std::string_view bytes) {
    const size_t open = bytes.find("<svg");
    if (open == std::string_view::npos) return {};
    const size_t close = bytes.find('>', open);
    if (close == std::string_view::npos) return {};
    return bytes.substr(open, close - open);
}

// The whole-number value of attribute `name` in an SVG start tag ("96" or "96px"); nothing otherwise.
inline std::optional<int> svgLengthAttribute(std::string_view tag, std::string_view name) {
    if (const auto found = svgAttribute(tag, name)) {
        std::string_view value = *found;
        if (value.ends_with("px")) value.remove_suffix(2);
        int number = 0;
        const auto [stop, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (ec != std::errc() || stop != value.data() + value.size() || number <= 0) return std::nullopt;
        return number;
    }
    return std::nullopt;
}
} // namespace detail

// Reads a picture's size from its file header without decoding or rasterising it: a PNG's IHDR, or
// whole-number width and height attributes on an SVG's root element. Nothing when the file states
// its size any other way (units, percentages, only a viewBox); the caller then rasterises to learn it.
inline std::optional<PictureSize> pictureSizeFromHeader(std::string_view bytes, bool svg) {
    if (!svg) {
        constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
        if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") return std::nullopt;
        const auto be32 = [&](size_t at) {
            uint32_t v = 0;
            for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        const uint32_t w = be32(16);
        const uint32_t h = be32(20);
        if (w == 0 || h == 0 || w > 1u << 24 || h > 1u << 24) return std::nullopt;
        return PictureSize{static_cast<int>(w), static_cast<int>(h)};
    }
    const std::string_view tag = detail::svgRootTag(bytes);
    if (tag.empty()) return std::nullopt;
    const auto w = detail::svgLengthAttribute(tag, "width");
    const auto h = detail::svgLengthAttribute(tag, "height");
    if (!w || !h) return std::nullopt;
    return PictureSize{*w, *h};
}

// How large a picture is rasterised against the size it is drawn at: a soft picture (a blurred glow,
// whose every detail is wider than a few pixels) says so on its SVG root, data-raster-scale="0.5",
// and is rasterised at that share of each side and drawn scaled up: a quarter of the pixels kept and
// made for no visible difference. `valid` is false when the attribute is there but not a number
// above 0 and at most 1; the picture is then rasterised at full size.
struct RasterScale {
    float scale = 1.0f;
    bool valid = true;
};
inline RasterScale pictureRasterScale(std::string_view bytes, bool svg) {
    if (!svg) return {};
    const auto value = detail::svgAttribute(detail::svgRootTag(bytes), "data-raster-scale");
    if (!value) return {};
    float scale = 0.0f;
    if (!parseDecimal(*value, scale) || !(scale > 0.0f && scale <= 1.0f)) return {1.0f, false};
    return {scale, true};
}

} // namespace grumb
