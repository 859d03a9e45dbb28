#pragma once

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
// The whole-number value of attribute `name` in an SVG start tag ("96" or "96px"); nothing otherwise.
inline std::optional<int> svgLengthAttribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // A whole attribute name only: not "stroke-width" nor "widths".
        const bool startsName =
            at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' || tag[at - 1] == '\r');
        const size_t valueAt = at + name.size();
        if (!startsName || tag.substr(valueAt, 2) != "=\"") continue;
        const size_t end = tag.find('"', valueAt + 2);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view value = tag.substr(valueAt + 2, end - valueAt - 2);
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
    const size_t open = bytes.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = bytes.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = bytes.substr(open, close - open);
    const auto w = detail::svgLengthAttribute(tag, "width");
    const auto h = detail::svgLengthAttribute(tag, "height");
    if (!w || !h) return std::nullopt;
    return PictureSize{*w, *h};
}

} // namespace grumb
