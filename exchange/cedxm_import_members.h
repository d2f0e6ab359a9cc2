#pragma once
// The member steps of the import, one per element kind, and what they share. Each step reads
// its kind's records from the document; in the collecting pass it only gathers what the checks
// need (species, and with `offer` or as the settings ask the ends that add grid lines), in the
// import it places the members on the plan through the plan-editing insert routines, writing a
// batch of log lines per element.
#include <cstdint>
#include <string>

#include "exchange/cedxm_document.h"

namespace exchange::cedxmimport {

enum class Mode { Collect, Import };

// Whether a kind's element count is within kMaxMemberElements; past it the refusal is set.
bool WithinElementBound(int count, const char* what);
// The kinds to be imported that the collecting pass did not read are counted too, so that a
// kind past its bound is refused before anything changes.
void CountUncollectedKinds(const CEDXM& doc);
// The outcome of an insert that made `pieces` pieces: one line for one piece, the head and a
// line per piece for several, the interference lines (at `refusedLevel`) for none.
void LogPieces(const std::string& head, int16_t pieces, const char* added, int refusedLevel);

// The lines of an element whose kind code is in no row of its kind's table (codes 0 to
// `last`): it is not read, and the log and the message window name it.
void LogUnknownKind(const std::string& id, const std::string& codeText, const char* kind, int last);
// The line of an element on a 層 the program has none of (its kind's 層 are `from` to `to`):
// it is not read.
std::string LayerOutsideLine(const std::string& layerText, const char* kind, int from, int to);

// A member placed on a storey above those of the house (the storeys above ground the file gives,
// or the project's): a line at level 30 naming it at `place` (storey and grid points), for the
// user to mend the storey count or the member. Nothing for a storey of the house.
void LogAboveHouse(int storey, const std::string& place);

// 柱材: columns and struts (cedxm_import_columns.cpp).
void ImportColumns(const CEDXM& doc, Mode mode, bool offer);
// 壁: walls (cedxm_import_walls.cpp).
void ImportWalls(const CEDXM& doc, Mode mode);
// 横架材: beams, sills and roof framing (cedxm_import_beams.cpp).
void ImportHorizontalMembers(const CEDXM& doc, Mode mode, bool offer);
// 補助部材 of kind 2: braces, as the bracing of bearing walls (cedxm_import_braces.cpp).
void ImportBraces(const CEDXM& doc, Mode mode);
// 耐力壁: the sheathing of bearing walls (cedxm_import_bearing_walls.cpp).
void ImportBearingElements(const CEDXM& doc);

}  // namespace exchange::cedxmimport
