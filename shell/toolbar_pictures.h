#pragma once
// The pictures of the toolbar buttons of both programs: plain line pictograms on a 24 x 24
// grid (x to the right, y downwards), drawn by the window in one colour. Each button's picture
// says what it does (a sheet for "new", a folder for "open", a printer, a calculator, the grid
// of a framing plan ...); its tooltip stays the button's name.
#include <vector>

namespace app {

struct PictogramPoint {
    float x = 0;
    float y = 0;
};

struct Pictogram {
    struct Stroke {
        std::vector<PictogramPoint> points;
        bool closed = false;  // the last point joins the first
    };
    struct Dot {
        PictogramPoint centre;
        float radius = 1;
        bool filled = true;
    };
    std::vector<Stroke> strokes;
    std::vector<Dot> dots;
};

enum class ToolbarPicture {
    None,
    NewProject,
    NewFromTemplate,
    Open,
    Save,
    Print,
    WallsAndLoads,
    CalculateAll,
    GeneralItems,
    SummarySheet,
    FramingPlan,
    Messages,
    StressDiagram,
    ColumnsAndBeams,
    FloorShear,
    Results,
    SecondaryMembers,
};

// The line work of a picture (empty for None).
const Pictogram& PictogramOf(ToolbarPicture picture);

// The picture of the main program's toolbar button `index` (1..21) and of the sub program's
// toolbar image `image` (1..9); None for a separator or an unknown one.
ToolbarPicture MainToolbarPicture(int index);
ToolbarPicture SubToolbarPicture(int image);

}  // namespace app
