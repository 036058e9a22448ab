#include "magnitude_plot.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The picture, in SVG user units, and the plot area inside its margins.
constexpr double kWidth = 880, kHeight = 520;
constexpr double kLeft = 72, kRight = 24, kTop = 48, kBottom = 64;
constexpr double kPlotWidth = kWidth - kLeft - kRight, kPlotHeight = kHeight - kTop - kBottom;
// The level axis shows at most this many decibels below the top of the curve.
constexpr double kDeepestSpanDb = 100, kNarrowestSpanDb = 20;

struct LevelAxis {
    double top, bottom, step;
};

LevelAxis ChooseLevelAxis(const MagnitudeCurve& curve)
{
    const auto [lowest, highest] = std::minmax_element(curve.levelDb.begin(), curve.levelDb.end());
    LevelAxis axis;
    axis.top = std::ceil((*highest + 1.0) / 10.0) * 10.0;
    axis.bottom = std::max(std::floor(*lowest / 10.0) * 10.0, axis.top - kDeepestSpanDb);
    axis.bottom = std::min(axis.bottom, axis.top - kNarrowestSpanDb);
    axis.step = axis.top - axis.bottom > 60 ? 20 : 10;
    return axis;
}

struct Mapping {
    double logLowest, logSpan;
    LevelAxis level;
    double X(double frequency) const { return kLeft + (std::log(frequency) - logLowest) / logSpan * kPlotWidth; }
    double Y(double db) const
    {
        db = std::clamp(db, level.bottom, level.top);
        return kTop + (level.top - db) / (level.top - level.bottom) * kPlotHeight;
    }
};

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string FrequencyLabel(double f)
{
    char text[32];
    if (f >= 1000)
        std::snprintf(text, sizeof text, "%gk", f / 1000);
    else
        std::snprintf(text, sizeof text, "%g", f);
    return text;
}

void Line(std::ostream& svg, double x1, double y1, double x2, double y2, const char* style)
{
    svg << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2 << "\" y2=\"" << y2 << "\" " << style << "/>\n";
}

void Text(std::ostream& svg, double x, double y, const char* anchor, const std::string& text,
          const std::string& extra = "")
{
    svg << "<text x=\"" << x << "\" y=\"" << y << "\" text-anchor=\"" << anchor << "\"" << extra << ">" << Escaped(text)
        << "</text>\n";
}

// Grid lines and labels at 1, 2 and 5 times each power of ten within the axis.
void FrequencyGrid(std::ostream& svg, const Mapping& map, double lowest, double highest)
{
    for (double decade = std::pow(10.0, std::floor(std::log10(lowest))); decade <= highest; decade *= 10) {
        for (double m : {1.0, 2.0, 5.0}) {
            const double f = m * decade;
            if (f < lowest * 0.999 || f > highest * 1.001)
                continue;
            const double x = map.X(f);
            Line(svg, x, kTop, x, kTop + kPlotHeight, "class=\"grid\"");
            Text(svg, x, kTop + kPlotHeight + 18, "middle", FrequencyLabel(f));
        }
    }
}

void LevelGrid(std::ostream& svg, const Mapping& map)
{
    for (double db = map.level.bottom; db <= map.level.top + 1e-9; db += map.level.step) {
        const double y = map.Y(db);
        Line(svg, kLeft, y, kLeft + kPlotWidth, y, "class=\"grid\"");
        char label[32];
        std::snprintf(label, sizeof label, "%g", db);
        Text(svg, kLeft - 8, y + 4, "end", label);
    }
}

void Curve(std::ostream& svg, const Mapping& map, const MagnitudeCurve& curve)
{
    svg << "<polyline class=\"curve\" points=\"";
    for (size_t i = 0; i < curve.frequency.size(); ++i)
        svg << (i ? " " : "") << map.X(curve.frequency[i]) << "," << map.Y(curve.levelDb[i]);
    svg << "\"/>\n";
}

bool WriteFile(const std::string& path, const std::string& contents, std::string& error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << contents;
    file.close();
    if (!file) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace

bool WriteMagnitudeCsv(const std::string& path, const MagnitudeCurve& curve, std::string& error)
{
    std::ostringstream csv;
    csv << "frequency_hz,level_db\n";
    char row[64];
    for (size_t i = 0; i < curve.frequency.size(); ++i) {
        std::snprintf(row, sizeof row, "%.6g,%.4f\n", curve.frequency[i], curve.levelDb[i]);
        csv << row;
    }
    return WriteFile(path, csv.str(), error);
}

bool WriteMagnitudeSvg(const std::string& path, const MagnitudeCurve& curve, const std::string& title,
                       std::string& error)
{
    if (curve.frequency.size() < 2) {
        error = "no curve to draw";
        return false;
    }
    const double lowest = curve.frequency.front(), highest = curve.frequency.back();
    const Mapping map{std::log(lowest), std::log(highest / lowest), ChooseLevelAxis(curve)};

    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" viewBox=\"0 0 " << kWidth << " " << kHeight << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<style>.grid{stroke:#d8d8d8;stroke-width:1}.frame{fill:none;stroke:#000;stroke-width:1}"
        << ".curve{fill:none;stroke:#c00000;stroke-width:1.5}</style>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    FrequencyGrid(svg, map, lowest, highest);
    LevelGrid(svg, map);
    svg << "<rect class=\"frame\" x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << kPlotWidth << "\" height=\""
        << kPlotHeight << "\"/>\n";
    Curve(svg, map, curve);
    Text(svg, kLeft + kPlotWidth / 2, kHeight - 18, "middle", "Frequency (Hz)");
    const double middle = kTop + kPlotHeight / 2;
    std::ostringstream rotate;
    rotate << " transform=\"rotate(-90 20 " << middle << ")\"";
    Text(svg, 20, middle, "middle", "Level (dB)", rotate.str());
    // A long caption (settings typed by name) gets a smaller font, so that it fits the width.
    const size_t fitting = 105;
    const int titleSize = title.size() <= fitting ? 15 : std::max(9, static_cast<int>(15 * fitting / title.size()));
    Text(svg, kLeft + kPlotWidth / 2, 28, "middle", title, " font-size=\"" + std::to_string(titleSize) + "\"");
    svg << "</svg>\n";
    return WriteFile(path, svg.str(), error);
}
