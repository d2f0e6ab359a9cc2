/*
 * Replays the text commands of a recording surface once, in order, and sorts them into lines,
 * boxes, dots and texts. Pen colour, text colour and font size are running state: each shape
 * copies the values in force when its command comes. The queries then search these lists and never
 * go back to the surface, so later drawing needs a new CanvasDrawing.
 */
#pragma once
// What a window drew on a recording canvas, read back with the pen colour each line, box and
// dot had and the font size of each text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/printer_surface.h"

namespace resultstest {

struct CanvasLine {
    uint32_t colour;
    float x0, y0, x1, y1;
};
struct CanvasBox {
    uint32_t colour;
    float x0, y0, x1, y1;
    bool filled;
};
struct CanvasText {
    float x, y, size;
    uint32_t colour;
    std::string text;
};

struct CanvasDrawing {
    std::vector<CanvasLine> lines;
    std::vector<CanvasBox> boxes;
    std::vector<CanvasText> texts;
    std::vector<CanvasLine> dots;  // x0, y0 only
    int newPages = 0;

    // The commands since the last "newpage" only when `lastPage`.
    explicit CanvasDrawing(const platform::RecordingSurface& s, bool lastPage = false) {
        // Until a command sets them, both colours and the size are 0. A new page does not reset
        // them, so a pen chosen on an earlier page still colours the last one.
        uint32_t colour = 0, textColour = 0;
        float size = 0;
        for (const std::string& c : s.Commands()) {
            std::istringstream in(c);
            std::string kind;
            in >> kind;
            if (kind == "pen") {
                int width = 0;
                in >> width >> colour;
            } else if (kind == "textcolor") {
                in >> textColour;
            } else if (kind == "font") {
                // "font <name with blanks> <size> esc <n>"
                std::vector<std::string> words;
                for (std::string w; in >> w;) words.push_back(w);
                // The name may contain blanks, so the size is counted from the end: "ＭＳ 明朝 9.6 esc
                // 0" has five words and the size is word 5 − 3 = 2. With fewer than three words
                // at() throws.
                size = std::stof(words.at(words.size() - 3));
            } else if (kind == "line") {
                CanvasLine l{colour, 0, 0, 0, 0};
                in >> l.x0 >> l.y0 >> l.x1 >> l.y1;
                lines.push_back(l);
            } else if (kind == "dot") {
                CanvasLine l{colour, 0, 0, 0, 0};
                in >> l.x0 >> l.y0;
                dots.push_back(l);
            } else if (kind == "box") {
                CanvasBox b{colour, 0, 0, 0, 0, false};
                in >> b.x0 >> b.y0 >> b.x1 >> b.y1;
                std::string fill;
                // Any word after the four coordinates makes the box filled, as in "box 0 64 400 79
                // fill 16777145"; the fill colour is not kept.
                b.filled = static_cast<bool>(in >> fill);
                boxes.push_back(b);
            } else if (kind == "text") {
                CanvasText t{0, 0, size, textColour, ""};
                in >> t.x >> t.y;
                std::getline(in, t.text);
                // Drops only the blank that separates y from the text; further leading blanks
                // belong to the text.
                if (!t.text.empty()) t.text.erase(0, 1);
                texts.push_back(t);
            } else if (kind == "newpage") {
                // Counts every page, even when the shapes of earlier pages are discarded.
                ++newPages;
                if (lastPage) {
                    lines.clear();
                    boxes.clear();
                    texts.clear();
                    dots.clear();
                }
            }
        }
    }
    // The end points must come in the order they were drawn; the same line drawn from the other
    // end does not match. The tolerance is 0.01 across and 0.05 down.
    bool Has(uint32_t colour, double x0, double y0, double x1, double y1) const {
        return std::any_of(lines.begin(), lines.end(), [&](const CanvasLine& l) {
            return l.colour == colour && std::fabs(l.x0 - x0) < 0.01 &&
                   std::fabs(l.y0 - y0) < 0.05 && std::fabs(l.x1 - x1) < 0.01 &&
                   std::fabs(l.y1 - y1) < 0.05;
        });
    }
    int Count(uint32_t colour) const {
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [&](const CanvasLine& l) { return l.colour == colour; }));
    }
    // Gives the first exact match, or null if there is none. The pointer leads into `texts` and
    // must not outlive this object.
    const CanvasText* Text(const std::string& text) const {
        for (const CanvasText& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }
};

}  // namespace resultstest
