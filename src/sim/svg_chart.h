#pragma once

#include <string>
#include <vector>

namespace grumb::sim {

// One line of a chart, with an optional band around it (p10..p90).
struct Series {
    std::string label;
    std::string colour; // "#rrggbb"
    std::vector<float> x, y;
    std::vector<float> bandLow, bandHigh; // empty for no band
};

struct Chart {
    std::string title;
    std::string xLabel, yLabel;
    std::vector<Series> series;
};

// A self-contained SVG of the chart: axes with rounded ticks, bands, lines and a legend.
std::string renderSvg(const Chart& chart, int width = 720, int height = 400);

} // namespace grumb::sim
