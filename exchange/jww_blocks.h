#pragma once
// Block references of a JW_CAD drawing replaced by the records of their definitions. Only line
// records (and the lines of dimension records) are moved into drawing coordinates; the
// definitions themselves are never changed.
#include <utility>

#include "exchange/jww_reader.h"

namespace exchange {

// Bounds of one expansion: nesting depth and records placed. A definition that refers to
// itself, directly or through others, or an expansion beyond these bounds, is a damaged block.
constexpr int kMaxBlockDepth = 32;
constexpr size_t kMaxBlockRecords = 200000;

// The placed contents of reference R (no block references in the result). An undefined or
// damaged block shows "ブロックデータが不正です" once and gives an empty set.
JwwDataSet ExpandBlockReference(const JwwDocument& document, const JwwBlockRef& reference);

// a with b's records appended after its own, kind by kind and in the order list.
void MergeDataSets(JwwDataSet& a, const JwwDataSet& b);
void RemoveKindFromSet(JwwDataSet& set, int16_t kind);
// Layer group and layer of every record of kinds 1-6.
void AssignLayer(JwwDataSet& set, int16_t layerGroup, int16_t layer);
// Both ends of every line (and of every dimension line) through TransformPoint.
void TransformDataSet(JwwDataSet& set, std::pair<double, double> centre, std::pair<double, double> move,
                      std::pair<double, double> scale, double theta);
std::pair<double, double> TransformPoint(double x, double y, std::pair<double, double> centre,
                                         std::pair<double, double> move, std::pair<double, double> scale,
                                         double theta);

}  // namespace exchange
