#include "exchange/import_rules.h"

#include <cmath>

#include "datafile/field_rules.h"

namespace exchange {

namespace {

// A box's rule for a file's field: its bounds times `scale` (10 for a box in cm and a file in
// mm), without the box's length.
core::BoxRule ForFile(const core::BoxRule& box, double scale) {
    core::BoxRule rule = box;
    if (rule.low) *rule.low *= scale;
    if (rule.high) *rule.high *= scale;
    rule.maxChars = 0;
    return rule;
}

}  // namespace

bool ImportRule::Holds(double value) const {
    if (!std::isfinite(value)) return false;
    if (!wholeMm) return core::ValueTaken(rule, value);
    const double mm = std::nearbyint(value);
    if (mm == 0 && value != 0) return false;
    return core::ValueTaken(rule, mm);
}

std::string ImportRule::Takes() const {
    return core::WhatBoxTakes(rule) + (*unit != '\0' ? std::string(" ") + unit : std::string());
}

const ImportRule& ColumnSizeMm() {
    static const ImportRule r{ForFile(datafile::ColumnSizeRule().Box(), 10), true, "(mm)"};
    return r;
}

const ImportRule& BeamSizeMm(bool depth) {
    static const ImportRule width{ForFile(datafile::BeamSizeRule(false).Box(), 10), true, "(mm)"};
    static const ImportRule height{ForFile(datafile::BeamSizeRule(true).Box(), 10), true, "(mm)"};
    return depth ? height : width;
}

const ImportRule& WallMultiplier() {
    static const ImportRule r{ForFile(datafile::SheathingMultiplierRule().Box(), 1), false, ""};
    return r;
}

}  // namespace exchange
