/*
 * Renders play records as one HTML page and saves it. Html writes the summary table, then a
 * heading and five plots for each record; Plot turns samples and marks into SVG text. Plots scale
 * themselves to their own record and values, so heights can't be compared between two of them.
 * Text taken from a record goes through Escape on its way into the page. Write has the whole page
 * in memory before it opens the file.
 */
#include "game/bot/BotReport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

namespace sf {

namespace {
constexpr int kPlotWidth = 900;   ///< pixels of one plot
constexpr int kPlotHeight = 120;  ///< pixels
// Leaves room for the title, the top value and the zero, which start 4 pixels from the left edge.
constexpr int kMarginLeft = 60;
constexpr int kMarginTop = 14;

// Works in one pass over the source characters, so the ampersand of an entity just added is not
// escaped again. Single quotes pass unchanged; the attributes built here are in double quotes.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Rounds to a fixed number of decimals: 12.34 gives 12.3, or 12 with none.
std::string Number(double v, int decimals = 1) {
    char s[32];
    std::snprintf(s, sizeof s, "%.*f", decimals, v);
    return s;
}

// Other kinds, "result" among them, come out nearly black. The key in Html repeats the three
// colours by hand, so change both together.
const char* MarkColour(const std::string& kind) {
    if (kind == "purchase") return "#2b8a3e";
    if (kind == "merge") return "#7048e8";
    if (kind == "wave") return "#e8590c";
    return "#111";
}

// One line of a plot. The name and colour are not owned: they must outlive the Plot call, as the
// literals passed by Html do.
struct Series {
    const char* name;
    const char* colour;
    std::function<double(const BotRecord::Sample&)> value;
};

// One plot: the series as lines over the level's time, the marks as vertical lines.
std::string Plot(const BotRecord& r, const char* title, const std::vector<Series>& series) {
    // Without an end time the last sample sets the width: time 0 and a last sample at 42.5 s give
    // 42.5. The floor of 1 keeps x from dividing by zero.
    const double duration = std::max(1.0, r.time > 0 ? r.time : (r.samples.empty() ? 1.0 : r.samples.back().time));
    // Starting at 1 keeps y from dividing by zero when there are no samples or the values are all
    // 0.
    double top = 1;
    for (const auto& s : r.samples)
        for (const Series& line : series) top = std::max(top, line.value(s));
    // A tenth of headroom keeps the peak off the frame: a largest value of 200 makes the top 220.
    // The label below divides by 1.1 again to print 200.
    top *= 1.1;
    // 970 by 156 pixels; the 22 under the frame hold the time labels.
    const int w = kMarginLeft + kPlotWidth + 10, h = kMarginTop + kPlotHeight + 22;
    auto x = [&](double t) { return kMarginLeft + t / duration * kPlotWidth; };
    // SVG's y grows downwards, so values are taken from the bottom edge: 0 lands at 134 and the
    // top at 14.
    auto y = [&](double v) { return kMarginTop + kPlotHeight - v / top * kPlotHeight; };
    std::string svg = "<svg class=\"plot\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                      "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
                      "\" xmlns=\"http://www.w3.org/2000/svg\">";
    svg += "<rect x=\"" + std::to_string(kMarginLeft) + "\" y=\"" + std::to_string(kMarginTop) + "\" width=\"" +
           std::to_string(kPlotWidth) + "\" height=\"" + std::to_string(kPlotHeight) +
           "\" fill=\"#fafafa\" stroke=\"#ccc\"/>";
    svg += "<text x=\"4\" y=\"" + std::to_string(kMarginTop + 10) + "\" class=\"t\">" + Escape(title) + "</text>";
    svg +=
        "<text x=\"4\" y=\"" + std::to_string(kMarginTop + 26) + "\" class=\"a\">" + Number(top / 1.1, 0) + "</text>";
    svg += "<text x=\"4\" y=\"" + std::to_string(kMarginTop + kPlotHeight) + "\" class=\"a\">0</text>";
    // Time axis: a tick every tenth of the level.
    for (int i = 0; i <= 10; ++i) {
        // Eleven labels, both ends included; a level of 180 s gets one every 18 s.
        const double t = duration * i / 10;
        svg += "<text x=\"" + Number(x(t), 0) + "\" y=\"" + std::to_string(h - 4) +
               "\" class=\"a\" text-anchor=\"middle\">" + Number(t, 0) + " s</text>";
    }
    for (const auto& m : r.marks) {
        const std::string px = Number(x(m.time));
        // Decides opacity, not width: wave and result lines are solid in colour, the others faded
        // to 0.45 because they can crowd. Only a result is 3 pixels wide.
        const bool thick = m.kind == "result" || m.kind == "wave";
        // Browsers show the nested title element on hover, which is what the key's hint relies on.
        svg += "<line x1=\"" + px + "\" x2=\"" + px + "\" y1=\"" + std::to_string(kMarginTop) + "\" y2=\"" +
               std::to_string(kMarginTop + kPlotHeight) + "\" stroke=\"" + MarkColour(m.kind) + "\" stroke-width=\"" +
               (m.kind == "result" ? "3" : "1") + "\"" + (m.kind == "wave" ? " stroke-dasharray=\"4 3\"" : "") +
               (thick ? "" : " stroke-opacity=\"0.45\"") + "><title>" + Escape(Number(m.time) + " s: " + m.label) +
               "</title></line>";
    }
    int legend = 0;
    for (const Series& line : series) {
        std::string points;
        // Without samples the point list stays empty and no line is drawn.
        for (const auto& s : r.samples) points += Number(x(s.time)) + "," + Number(y(line.value(s))) + " ";
        svg += "<polyline fill=\"none\" stroke=\"" + std::string(line.colour) + "\" stroke-width=\"1.8\" points=\"" +
               points + "\"/>";
        // Names are set 90 pixels apart, counted back from the right edge: three series start at
        // 690, 780 and 870.
        svg += "<text x=\"" +
               std::to_string(kMarginLeft + kPlotWidth - 90 * (static_cast<int>(series.size()) - legend)) + "\" y=\"" +
               std::to_string(kMarginTop + 12) + "\" class=\"a\" fill=\"" + line.colour + "\">" + Escape(line.name) +
               "</text>";
        ++legend;
    }
    svg += "</svg>";
    return svg;
}
}  // namespace

std::string BotReport::Html(const std::vector<BotRecord>& records) {
    std::string html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Stackfort autoplay report</title><style>"
        "body{font:14px sans-serif;margin:20px;color:#222}table{border-collapse:collapse;margin-bottom:18px}"
        "td,th{border:1px solid #bbb;padding:3px 8px;text-align:right}th{background:#eee}"
        ".won{color:#2b8a3e;font-weight:bold}.lost,.timeout{color:#c92a2a;font-weight:bold}"
        ".t{font-size:12px;font-weight:bold}.a{font-size:10px;fill:#555}.plot{display:block}"
        ".key span{margin-right:14px}h2{margin:22px 0 6px}</style></head><body>";
    html += "<h1>Stackfort autoplay report</h1>";
    html +=
        "<table><tr><th>level</th><th>persona</th><th>result</th><th>time (s)</th><th>kills</th><th>earned</th>"
        "<th>spent</th><th>purchases</th><th>merges</th><th>base hp left</th></tr>";
    for (const BotRecord& r : records) {
        // The result name is also the cell's CSS class. A new name needs a rule in the style block
        // to be coloured; "playing" has none.
        const char* result = BotRecord::ResultName(r.result);
        html += "<tr><td>" + std::to_string(r.levelIndex) + "</td><td>" + Escape(r.persona) + "</td><td class=\"" +
                result + "\">" + result + "</td><td>" + Number(r.time) + "</td><td>" + std::to_string(r.kills) +
                "</td><td>" + std::to_string(r.earned) + "</td><td>" + std::to_string(r.spent) + "</td><td>" +
                std::to_string(r.purchases) + "</td><td>" + std::to_string(r.merges) + "</td><td>" +
                std::to_string(r.baseHitPoints) + "</td></tr>";
    }
    html +=
        "</table><p class=\"key\"><span style=\"color:#2b8a3e\">| purchase</span><span style=\"color:#7048e8\">| "
        "merge</span><span style=\"color:#e8590c\">&#8942; wave start</span><span>&#9475; result</span> "
        "(hover a mark for what it was)</p>";
    int n = 0;
    for (const BotRecord& r : records) {
        // The running number tells apart two plays of the same level by the same persona.
        html += "<h2>Level " + std::to_string(r.levelIndex) + " (" + Escape(r.persona) + ", " +
                BotRecord::ResultName(r.result) + " after " + Number(r.time) + " s) <small>#" + std::to_string(++n) +
                "</small></h2>";
        html += Plot(r, "wallet", {{"money", "#1971c2", [](const auto& s) { return s.wallet; }}});
        html += Plot(r, "base hp", {{"hit points", "#c92a2a", [](const auto& s) { return s.baseHitPoints; }}});
        html += Plot(r, "enemies alive", {{"enemies", "#e8590c", [](const auto& s) { return s.enemiesAlive; }}});
        // The three levels go into one call so that they share a scale and can be compared.
        html += Plot(r, "cannons",
                     {{"level 1", "#74c0fc", [](const auto& s) { return s.cannonsByLevel[0]; }},
                      {"level 2", "#4263eb", [](const auto& s) { return s.cannonsByLevel[1]; }},
                      {"level 3", "#212529", [](const auto& s) { return s.cannonsByLevel[2]; }}});
        html += Plot(r, "bullets left", {{"bullets", "#f08c00", [](const auto& s) { return s.bullets; }}});
    }
    html += "</body></html>\n";
    return html;
}

bool BotReport::Write(const std::string& path, const std::vector<BotRecord>& records, std::string& error) {
    const std::string html = Html(records);
    // Cleared so that a failed open does not report an error left by an earlier call.
    errno = 0;
    // Binary mode writes the bytes without newline translation; an existing file is replaced.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write the report " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(html.data(), 1, html.size(), f) == html.size();
    // Closed even after a short write, to release the file. Closing flushes the buffer, so a full
    // disk may show up only here. A failure at this stage can leave a partial file behind.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = "the report " + path + " could not be written in full";
        return false;
    }
    return true;
}

}  // namespace sf
