#pragma once
// Calls from the member and grid editing operations into the framing-plan editor, which lives
// in the window layer and may not exist (command-line runs, imports, tests). Each editor
// default does what is right when there is no editor window: nothing. The result services
// (invalidation, the editor's status hint, the message log) default to the core services.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/plan.h"

namespace core {

// The member tables the editor draws from.
enum class MemberTableKind { Column, Beam, Wall, BearingWall };

// Drawing commands of the editor: draw a member, or erase it.
namespace draw_command {
constexpr int16_t kDraw = 1;
constexpr int16_t kErase = 2;
}  // namespace draw_command

// The framing-plan editor's display: what it shows and the redrawing after an edit.
struct EditorDisplayHooks {
    // The editor shows this level (or storey) now.
    std::function<bool(int16_t level)> editorShowsLevel;
    // The editor draws walls under the beams (its wall display option is ticked).
    std::function<bool()> editorShowsWalls;
    // Refreshes the editor's status hint after a deletion (core::ShowEditorHint).
    std::function<void()> showEditorHint;
    // Draws (or erases) one entry of a member table of the level or storey.
    std::function<void(MemberTableKind table, int16_t level, int16_t entry, int16_t command)>
        drawMember;
    // Redraws every wall of the storey (erasing a beam also erases the wall drawn under it).
    std::function<void(int16_t storey)> redrawWalls;
    // The joist cells x1..x2-1 by y1..y2-1 of the level were cleared: redraw them.
    std::function<void(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2)>
        joistCellsCleared;
    // The plan window's grid refresh: results invalid, grid names, positions and occupancy
    // map rebuilt, plan redrawn.
    std::function<void()> refreshGrid;
};
EditorDisplayHooks& editorDisplayHooks();

// The editor's one-level undo: forget the saved member, or save a deleted one (the editor
// records its kind as the thing to undo).
struct EditorUndoHooks {
    std::function<void()> clearUndoBuffer;
    std::function<void(const ColumnRecord&)> saveUndoColumn;
    std::function<void(const BeamRecord&)> saveUndoBeam;
    std::function<void(const WallRecord&)> saveUndoWall;
    std::function<void(const BearingWallRecord&)> saveUndoBearingWall;
};
EditorUndoHooks& editorUndoHooks();

// The calculation results: marks them invalid (keepWindows 0 closes the result windows);
// core::InvalidateResults.
struct ResultInvalidationHooks {
    std::function<void(int16_t keepWindows)> invalidateResults;
};
ResultInvalidationHooks& resultInvalidationHooks();

// The calculation message log: one line about a beam of the level with these ends, linked
// to that beam (core::AddCalcMessage).
struct EditMessageLogHooks {
    std::function<void(const std::string& line, int16_t level, int16_t x1, int16_t y1, int16_t x2,
                       int16_t y2)>
        logBeamMessage;
};
EditMessageLogHooks& editMessageLogHooks();

// The grid-name question: the name of a new grid line of the direction; no value when the
// dialog was cancelled (and always without a window).
struct GridNameHooks {
    std::function<std::optional<std::string>(int16_t direction)> askGridName;
};
GridNameHooks& gridNameHooks();

// Puts back every default of the hooks above (tests, and a window that goes away).
void ResetEditHooks();
// The plan editing's state as at program start: the geometry's and core's first
// (geometry::ResetGeometryState), the plan's geometry (no storey outlines), then the editing
// hooks.
void ResetEditState();

// The framing-plan window is open (core::app().PlanWindowOpen).
bool PlanWindowOpen();
// Helpers that ask a hook and fall back to the default when it is not set.
bool EditorShowsLevel(int16_t level);
void InvalidateResultsHook(int16_t keepWindows);

// The editing operations' warning box: the text, the program's title, an OK button.
void ShowEditWarning(const std::string& text);
// An argument outside the tables: the internal-error box, and false so that the caller
// changes nothing.
bool RefuseOutOfRange();

}  // namespace core
