/*
 * Turns a chart's series into one SVG string and keeps nothing between calls. It first scans every
 * series for the range of the data and widens the y range to whole tick steps, then maps data to
 * pixels with two lambdas that the grid, the bands and the lines share. Elements are appended in
 * painting order, since SVG draws later ones over earlier ones.
 */
#include "sim/svg_chart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace grumb::sim {

namespace {

// Quotes pass through unchanged, so the result suits text between tags, not an attribute value.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// A tick step of 1, 2 or 5 times a power of ten giving about `count` ticks over `span`.
double niceStep(double span, int count) {
    // A zero or negative span has no usable logarithm.
    if (span <= 0.0) return 1.0;
    const double raw = span / count;
    // The largest power of ten not above `raw`. A span of 37 with count 5 gives raw 7.4 and power
    // 1; 1, 2 and 5 are too small, so the step is 10.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    // Reached only if rounding in the logarithm or the power leaves `raw` just above the last
    // candidate.
    return 10.0 * power;
}

std::string tickText(double v) {
    if (std::fabs(v) >= 1e6) return fmt::format("{:.3g}", v);
    // Ticks come from repeated addition, so a value a hair off a whole number is still printed as
    // that number.
    if (std::fabs(v - std::round(v)) < 1e-9) return fmt::format("{}", static_cast<long long>(std::llround(v)));
    return fmt::format("{:g}", v);
}

} // namespace

std::string renderSvg(const Chart& chart, int width, int height) {
    // The bottom margin grows by one 18-unit legend row per series: three series in a height of
    // 400 leave 256 for the plot.
    const double left = 70, right = 20, top = 40, bottom = 50 + 18.0 * static_cast<double>(chart.series.size());
    const double plotW = width - left - right, plotH = height - top - bottom;
    // yMin starts at 0 so that the axis includes zero; the other limits start inverted, so the
    // first value replaces them.
    double xMin = 1e30, xMax = -1e30, yMin = 0.0, yMax = -1e30;
    for (const Series& s : chart.series) {
        for (float x : s.x) xMin = std::min(xMin, double(x)), xMax = std::max(xMax, double(x));
        for (float y : s.y) yMin = std::min(yMin, double(y)), yMax = std::max(yMax, double(y));
        for (float y : s.bandHigh) yMax = std::max(yMax, double(y));
        for (float y : s.bandLow) yMin = std::min(yMin, double(y));
    }
    // Without x values the limits are still inverted and become 0..1. This and the next two lines
    // keep both spans above zero, because px and py divide by them.
    if (xMin > xMax) xMin = 0, xMax = 1;
    if (xMax == xMin) xMax = xMin + 1;
    if (yMax <= yMin) yMax = yMin + 1;
    // With values from 0 to 10 the step is 2, and the top moves to 12.
    const double yStep = niceStep(yMax - yMin, 5);
    // Always a gridline above the highest value, so no line runs along the frame.
    yMax = (std::floor(yMax / yStep) + 1.0) * yStep;
    yMin = std::floor(yMin / yStep) * yStep;
    auto px = [&](double x) { return left + (x - xMin) / (xMax - xMin) * plotW; };
    // SVG's y grows downwards, so the value is subtracted from the plot's lower edge.
    auto py = [&](double y) { return top + plotH - (y - yMin) / (yMax - yMin) * plotH; };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        "<text x=\"{2}\" y=\"24\" font-size=\"16\" font-weight=\"bold\">{3}</text>\n",
        width, height, left, escape(chart.title));
    // The half step of slack keeps the top gridline when the repeated additions overshoot
    // slightly.
    for (double y = yMin; y <= yMax + yStep * 0.5; y += yStep) {
        svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#e0e0e0\"/>\n", left,
                           py(y), left + plotW, py(y));
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\">{}</text>\n", left - 6, py(y) + 4,
                           tickText(y));
    }
    // A step of at least 1 keeps the ticks on whole numbers. Days 1 to 30 get a step of 5 and
    // ticks from 5 to 30.
    const double xStep = std::max(1.0, niceStep(xMax - xMin, 10));
    for (double x = std::ceil(xMin / xStep) * xStep; x <= xMax + 1e-9; x += xStep)
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{}</text>\n", px(x),
                           top + plotH + 16, tickText(x));
    svg += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"none\" stroke=\"#606060\"/>\n", left,
                       top, plotW, plotH);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{}</text>\n", left + plotW / 2,
                       top + plotH + 34, escape(chart.xLabel));
    svg += fmt::format("<text transform=\"translate(16 {:.1f}) rotate(-90)\" text-anchor=\"middle\">{}</text>\n",
                       top + plotH / 2, escape(chart.yLabel));
    // Every band first and every line over them, so that no band hides another series' line.
    for (const Series& s : chart.series) {
        // A band needs both edges at every x; without them the series still gets its line.
        if (s.bandLow.size() != s.x.size() || s.bandHigh.size() != s.x.size() || s.x.empty()) continue;
        std::string points;
        for (size_t k = 0; k < s.x.size(); ++k) points += fmt::format("{:.1f},{:.1f} ", px(s.x[k]), py(s.bandHigh[k]));
        // Walks back along the lower edge to close the outline. The test comes before the
        // decrement, so index 0 is included.
        for (size_t k = s.x.size(); k-- > 0;) points += fmt::format("{:.1f},{:.1f} ", px(s.x[k]), py(s.bandLow[k]));
        svg += fmt::format("<polygon points=\"{}\" fill=\"{}\" fill-opacity=\"0.18\" stroke=\"none\"/>\n", points,
                           s.colour);
    }
    for (size_t i = 0; i < chart.series.size(); ++i) {
        const Series& s = chart.series[i];
        std::string points;
        for (size_t k = 0; k < s.x.size() && k < s.y.size(); ++k)
            points += fmt::format("{:.1f},{:.1f} ", px(s.x[k]), py(s.y[k]));
        svg +=
            fmt::format("<polyline points=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\"/>\n", points, s.colour);
        // Uses the same 50 and 18 as the bottom margin; change them together or the legend leaves
        // the picture.
        const double ly = top + plotH + 50 + 18.0 * static_cast<double>(i);
        svg += fmt::format("<rect x=\"{}\" y=\"{:.1f}\" width=\"14\" height=\"4\" fill=\"{}\"/>\n", left, ly - 6,
                           s.colour);
        svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\">{}</text>\n", left + 20, ly, escape(s.label));
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace grumb::sim
