#pragma once
// Warnings of the framing-plan check on bearing-wall widths and on the beam splices that
// columns carry. Both only warn: they count no errors.
namespace calc {

// Bearing walls narrower than their bracing allows (900 mm braced, 600 mm sheathed or
// proprietary) or wider than 2000 mm.
void CheckBearingWallWidths();
// Columns whose splice lies where no beam reaches from both sides, where a continuous beam runs
// through, or under a through column or strut. Nothing while the report goes to the printer.
void CheckBeamJoints();

}  // namespace calc
