/*
 * Describes the toolbar pictures as strokes and dots on a small grid and maps button numbers to
 * them. A caller first turns its number into a ToolbarPicture with MainToolbarPicture or
 * SubToolbarPicture, then passes that to PictogramOf for the shapes. The whole set of drawings is
 * built on the first such request and shared read-only afterwards. Nothing is painted here; pen,
 * colour and size are left to whoever draws the shapes. Many coordinates end in .5, so that a line
 * one unit wide centred there covers exactly one row or column of the grid.
 */
#include "shell/toolbar_pictures.h"

#include <map>
#include <utility>
#include <vector>

namespace app {

namespace {

using Stroke = Pictogram::Stroke;
using Dot = Pictogram::Dot;

// A line that ends at its last point. The braces fill Stroke in the order of its members, points
// and then closed.
Stroke Open(std::vector<PictogramPoint> points) {
    return {std::move(points), false};
}

// An outline whose last edge is implied by the flag, so the first point is not repeated at the end
// of the list.
Stroke Closed(std::vector<PictogramPoint> points) {
    return {std::move(points), true};
}

// Corners run from the upper left to the upper right, lower right and lower left; the closing edge
// is the left side. As y grows downwards, top is the smaller number: Box(4.5, 2.5, 19.5, 21.5) is
// 15 wide and 19 high.
Stroke Box(float left, float top, float right, float bottom) {
    return Closed({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}

// A sheet of paper with its upper right corner folded over.
std::vector<Stroke> FoldedSheet() {
    // The outline cuts the corner from (14, 2.5) to (19, 7.5). The open stroke runs between the
    // same two points by way of (14, 7.5), so that together they form the triangle of the fold;
    // move both when the fold changes.
    return {Closed({{5, 2.5f}, {14, 2.5f}, {19, 7.5f}, {19, 21.5f}, {5, 21.5f}}),
            Open({{14, 2.5f}, {14, 7.5f}, {19, 7.5f}})};
}

// Every value of ToolbarPicture needs an entry here, since PictogramOf looks them up with at(),
// which throws for a missing key. A new value therefore takes a drawing here as well as a case in
// the number mappings.
std::map<ToolbarPicture, Pictogram> BuildPictograms() {
    std::map<ToolbarPicture, Pictogram> m;
    // The empty entry lets a separator's picture be looked up like the others and yield no strokes
    // or dots.
    m[ToolbarPicture::None] = {};
    // A blank sheet.
    m[ToolbarPicture::NewProject] = {FoldedSheet(), {}};
    // A sheet already written on: the template.
    {
        Pictogram p{FoldedSheet(), {}};
        // The lines at 11.5 and 14.5 end at x = 16; the one at 17.5 ends at 13, like the short
        // last line of a paragraph.
        for (float y : {11.5f, 14.5f, 17.5f})
            p.strokes.push_back(Open({{8, y}, {y < 17 ? 16.0f : 13.0f, y}}));
        m[ToolbarPicture::NewFromTemplate] = p;
    }
    // A folder opened towards the viewer.
    m[ToolbarPicture::Open] = {
        {Closed({{2.5f, 5.5f}, {8.5f, 5.5f}, {10.5f, 7.5f}, {19.5f, 7.5f}, {19.5f, 10.5f}}),
         Open({{2.5f, 5.5f}, {2.5f, 19.5f}}),
         Closed({{2.5f, 19.5f}, {6, 10.5f}, {22, 10.5f}, {18.5f, 19.5f}})},
        {}};
    // A diskette with its label and its shutter.
    m[ToolbarPicture::Save] = {
        {Closed({{3.5f, 3.5f}, {18, 3.5f}, {20.5f, 6}, {20.5f, 20.5f}, {3.5f, 20.5f}}),
         Open({{7.5f, 3.5f}, {7.5f, 9.5f}, {16.5f, 9.5f}, {16.5f, 3.5f}}),
         Box(6.5f, 13.5f, 17.5f, 20.5f)},
        {}};
    // A printer: the sheet going in at the top, the body, the printed sheet in front.
    m[ToolbarPicture::Print] = {{Open({{7.5f, 9.5f}, {7.5f, 3.5f}, {16.5f, 3.5f}, {16.5f, 9.5f}}),
                                 Box(2.5f, 9.5f, 21.5f, 17.5f), Box(7.5f, 14.5f, 16.5f, 21.5f)},
                                {{{18.5f, 12}, 1, true}}};
    // A braced wall panel with a load coming down on it.
    m[ToolbarPicture::WallsAndLoads] = {
        {Box(3.5f, 9.5f, 20.5f, 21.5f), Open({{3.5f, 9.5f}, {20.5f, 21.5f}}),
         Open({{3.5f, 21.5f}, {20.5f, 9.5f}}), Open({{12, 1.5f}, {12, 7.5f}}),
         Open({{9.5f, 5}, {12, 7.5f}, {14.5f, 5}})},
        {}};
    // A calculator: its display and its keys.
    {
        Pictogram p{{Box(4.5f, 2.5f, 19.5f, 21.5f), Box(7.5f, 5.5f, 16.5f, 9.5f)}, {}};
        // Nine keys, 3 apart downwards and 3.5 across, centred on x = 12. The lowest reach 19 +
        // 1.1 = 20.1, clear of the body's bottom edge at 21.5.
        for (float y : {13.0f, 16.0f, 19.0f})
            for (float x : {8.5f, 12.0f, 15.5f}) p.dots.push_back({{x, y}, 1.1f, true});
        m[ToolbarPicture::CalculateAll] = p;
    }
    // A form: rows of a box and its entry.
    {
        Pictogram p;
        // Rows are 6 apart and boxes 4 high, which leaves a gap of 2. Each entry line lies at y +
        // 2, the middle of its box: 6.5 for the first row.
        for (float y : {4.5f, 10.5f, 16.5f}) {
            p.strokes.push_back(Box(3.5f, y, 7.5f, y + 4));
            p.strokes.push_back(Open({{10.5f, y + 2}, {20.5f, y + 2}}));
        }
        // A tick in the first box only, ending on that box's upper right corner (7.5, 4.5).
        p.strokes.push_back(Open({{4.5f, 6.5f}, {5.5f, 7.5f}, {7.5f, 4.5f}}));
        m[ToolbarPicture::GeneralItems] = p;
    }
    // A report sheet: its title and paragraphs.
    {
        Pictogram p{{Box(4.5f, 2.5f, 19.5f, 21.5f), Box(7.5f, 5.5f, 16.5f, 8.5f)}, {}};
        // The comparison is strict, so the last line, at exactly 18, is the short one ending at
        // 13.5.
        for (float y : {12.0f, 15.0f, 18.0f})
            p.strokes.push_back(Open({{7.5f, y}, {y < 18 ? 16.5f : 13.5f, y}}));
        m[ToolbarPicture::SummarySheet] = p;
    }
    // A framing plan: the grid with its columns.
    {
        Pictogram p{{Box(2.5f, 2.5f, 21.5f, 21.5f), Open({{8.5f, 2.5f}, {8.5f, 21.5f}}),
                     Open({{15.5f, 2.5f}, {15.5f, 21.5f}}), Open({{2.5f, 8.5f}, {21.5f, 8.5f}}),
                     Open({{2.5f, 15.5f}, {21.5f, 15.5f}})},
                    {}};
        // The dots sit where the inner grid lines cross, so these values must stay equal to the
        // 8.5 and 15.5 of the strokes above.
        for (float y : {8.5f, 15.5f})
            for (float x : {8.5f, 15.5f}) p.dots.push_back({{x, y}, 1.6f, true});
        m[ToolbarPicture::FramingPlan] = p;
    }
    // A speech balloon with its lines.
    m[ToolbarPicture::Messages] = {{Closed({{2.5f, 3.5f},
                                            {21.5f, 3.5f},
                                            {21.5f, 15.5f},
                                            {11, 15.5f},
                                            {6, 20.5f},
                                            {7, 15.5f},
                                            {2.5f, 15.5f}}),
                                    Open({{6, 7.5f}, {18, 7.5f}}), Open({{6, 11.5f}, {15, 11.5f}})},
                                   {}};
    // A frame with the moment diagram hanging from its beam, hatched.
    {
        Pictogram p{{Open({{2, 20.5f}, {22, 20.5f}}),
                     Open({{4.5f, 20.5f}, {4.5f, 4.5f}, {19.5f, 4.5f}, {19.5f, 20.5f}}),
                     Open({{4.5f, 4.5f},
                           {7, 9.5f},
                           {9.5f, 12.5f},
                           {12, 13.5f},
                           {14.5f, 12.5f},
                           {17, 9.5f},
                           {19.5f, 4.5f}})},
                    {}};
        // These repeat the five inner points of the curve above and must change with it. Its two
        // end points are left out because they lie on the beam at y = 4.5, where a hatch line
        // would have no length.
        for (const auto& [x, y] : std::vector<std::pair<float, float>>{
                 {7, 9.5f}, {9.5f, 12.5f}, {12, 13.5f}, {14.5f, 12.5f}, {17, 9.5f}})
            p.strokes.push_back(Open({{x, 4.5f}, {x, y}}));
        m[ToolbarPicture::StressDiagram] = p;
    }
    // A beam resting on a column.
    m[ToolbarPicture::ColumnsAndBeams] = {
        {Box(2.5f, 4.5f, 21.5f, 9.5f), Box(9.5f, 9.5f, 14.5f, 21.5f),
         Open({{5, 21.5f}, {19, 21.5f}})},
        {}};
    // The stepped shear line of a diaphragm over its axis.
    m[ToolbarPicture::FloorShear] = {
        {Open({{2.5f, 12}, {21.5f, 12}}),
         Open({{3.5f, 12}, {3.5f, 5.5f}, {10.5f, 8.5f}, {10.5f, 15.5f}, {20.5f, 19}, {20.5f, 12}})},
        {{{3.5f, 12}, 1.2f, true}, {{20.5f, 12}, 1.2f, true}}};
    // A report sheet under a magnifying glass.
    m[ToolbarPicture::Results] = {
        {Box(3.5f, 2.5f, 15.5f, 19.5f), Open({{6, 6.5f}, {13, 6.5f}}),
         Open({{6, 9.5f}, {11, 9.5f}}), Open({{17.8f, 17.3f}, {21.5f, 21}})},
        {{{15, 14.5f}, 4.2f, false}}};
    // A rafter over two purlins.
    m[ToolbarPicture::SecondaryMembers] = {
        {Closed({{2, 14.5f}, {22, 4.5f}, {22, 8}, {2, 18}}), Box(6.5f, 17.5f, 10.5f, 21.5f),
         Box(15.5f, 13, 19.5f, 17)},
        {}};
    return m;
}

}  // namespace

// The table is a local static, so it is built once, on the first call, even if several threads
// arrive together. The reference returned points into it and stays valid after the call; callers
// need no copy.
const Pictogram& PictogramOf(ToolbarPicture picture) {
    static const std::map<ToolbarPicture, Pictogram> pictograms = BuildPictograms();
    return pictograms.at(picture);
}

// These numbers are separate from those of SubToolbarPicture: 2 is NewProject here but Open there.
ToolbarPicture MainToolbarPicture(int index) {
    switch (index) {
        case 2:
            return ToolbarPicture::NewProject;
        case 3:
            return ToolbarPicture::NewFromTemplate;
        case 5:
            return ToolbarPicture::Open;
        case 6:
            return ToolbarPicture::Save;
        case 7:
            return ToolbarPicture::Print;
        case 9:
            return ToolbarPicture::WallsAndLoads;
        case 10:
            return ToolbarPicture::CalculateAll;
        case 12:
            return ToolbarPicture::GeneralItems;
        case 13:
            return ToolbarPicture::SummarySheet;
        case 14:
            return ToolbarPicture::FramingPlan;
        case 15:
            return ToolbarPicture::Messages;
        case 16:
            return ToolbarPicture::StressDiagram;
        case 17:
            return ToolbarPicture::ColumnsAndBeams;
        case 18:
            return ToolbarPicture::FloorShear;
        case 19:
            return ToolbarPicture::Results;
        // Besides numbers out of range, this takes the gaps in the sequence: 1, 4, 8 and 11.
        default:
            return ToolbarPicture::None;
    }
}

// SecondaryMembers is returned only here, while pictures such as FramingPlan and FloorShear come
// only from MainToolbarPicture.
ToolbarPicture SubToolbarPicture(int image) {
    switch (image) {
        case 1:
            return ToolbarPicture::NewProject;
        case 2:
            return ToolbarPicture::Open;
        case 3:
            return ToolbarPicture::Save;
        case 4:
            return ToolbarPicture::Print;
        case 5:
            return ToolbarPicture::CalculateAll;
        case 6:
            return ToolbarPicture::GeneralItems;
        case 7:
            return ToolbarPicture::SecondaryMembers;
        case 8:
            return ToolbarPicture::Messages;
        case 9:
            return ToolbarPicture::Results;
        // Images 1 to 9 each have a case, so only zero, negative numbers and those above 9 arrive
        // here.
        default:
            return ToolbarPicture::None;
    }
}

}  // namespace app
