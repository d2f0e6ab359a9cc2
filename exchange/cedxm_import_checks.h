#pragma once
// The numbers of a CEDXM file checked before the import changes anything: each number text of
// the elements the settings read must be a number (an empty text is 0, as the format leaves a
// value out), each point one the plan can hold, and each size or multiplier within what its
// member takes. The first that is not sets the import's refusal, naming the element (its kind,
// place among its kind and ID), the field, the text and what the field takes.
#include <optional>
#include <string>

#include "exchange/cedxm_document.h"

namespace exchange::cedxmimport {

// A number text of the file: 0 for an empty one, nothing for one that is no finite number.
std::optional<double> FileNumber(const std::string& text);

void CheckElementNumbers(const CEDXM& doc);
// The same for the numbers of the grid origin (the export places its lines by it) and of the
// property the import takes: the storeys above ground and the structure level of each 階 (the
// roof struts are judged by them).
void CheckPropertyNumbers(const CEDXM& doc);

// The refusal of a 番付 entry whose coordinate is no number or beyond what the plan holds; empty
// when it is one. `d` 0 X, 1 Y; `k` from 0.
std::string GridEntryRefusal(int d, int k, const CedxmGridEntry& entry);

}  // namespace exchange::cedxmimport
