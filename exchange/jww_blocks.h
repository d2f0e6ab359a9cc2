#pragma once
// Block references of a JW_CAD drawing replaced by the records of their definitions. Only line
// records (and the lines of dimension records) are moved into drawing coordinates; the
// definitions themselves are never changed.
#include <utility>

#include "exchange/jww_reader.h"

namespace exchange {

// Bounds of the expansion: nesting depth, and records placed by all the references of one
// drawing together (a text counts once more for every 64 bytes it holds, so that long texts
// cannot multiply either). A definition that refers to itself, directly or through others, is a
// damaged block; a drawing whose references place more than the bound is refused.
constexpr int kMaxBlockDepth = 32;
constexpr size_t kMaxBlockRecords = 200000;

// What the references of one drawing have placed so far, and what they passed over. The
// expansion shows nothing: the drawing's reader tells the user once (ShowBlockFaults).
struct JwwBlockBudget {
    size_t Placed = 0;
    // References passed over, each placing nothing: to a block the drawing does not define,
    // and to a damaged one (referring to itself, or nested deeper than kMaxBlockDepth).
    size_t Undefined = 0;
    size_t Damaged = 0;
    // Set once the bound was passed or memory ran out: every later reference places nothing,
    // and the drawing is not to be used.
    bool Exhausted = false;
    bool OutOfMemory = false;
};

// The placed contents of reference R (no block references in the result), counted against
// the drawing's budget. An undefined or damaged block, nested or not, places nothing and is
// counted; passing the budget gives an empty set.
JwwDataSet ExpandBlockReference(const JwwDocument& document, const JwwBlockRef& reference,
                                JwwBlockBudget& budget);
// The same with a budget of its own, and its box (ShowBlockFaults) when something was passed
// over.
JwwDataSet ExpandBlockReference(const JwwDocument& document, const JwwBlockRef& reference);
// The one box about the drawing's block references, when they passed any over or were
// refused: the reason of each kind, how many references it passed over, and the file. None
// when the budget holds nothing to tell.
void ShowBlockFaults(const JwwDocument& document, const JwwBlockBudget& budget);

// a with b's records appended after its own, kind by kind and in the order list.
void MergeDataSets(JwwDataSet& a, const JwwDataSet& b);
void RemoveKindFromSet(JwwDataSet& set, int16_t kind);
// Layer group and layer of every record of kinds 1-6.
void AssignLayer(JwwDataSet& set, int16_t layerGroup, int16_t layer);
// Both ends of every line (and of every dimension line) through TransformPoint.
void TransformDataSet(JwwDataSet& set, std::pair<double, double> centre,
                      std::pair<double, double> move, std::pair<double, double> scale,
                      double theta);
std::pair<double, double> TransformPoint(double x, double y, std::pair<double, double> centre,
                                         std::pair<double, double> move,
                                         std::pair<double, double> scale, double theta);

}  // namespace exchange
