/*
 * Builds the fixed-layout message lines of the framing-plan check. Each builder starts from Head,
 * appends a template with five-character placeholders, then writes the grid names over them by
 * byte position, so any change to the template text ahead of a field moves the positions as well.
 * The builders only return a string; nothing reaches the calculation log until LogPlanLine gets
 * it.
 */
#include "calc/driver/plan_messages.h"

#include "core/message_log.h"
#include "core/plan.h"
#include "core/text.h"

namespace calc {

namespace {

constexpr int16_t kFirstRoofLevel = 5;
constexpr char kNameField[] = "?????";

// The mark is written at byte 15, over the "nn", which is right only for a prefix of exactly 14
// bytes.
std::string Head(const std::string& prefix, int16_t level) {
    std::string head = prefix + "nn階";
    if (level >= kFirstRoofLevel) head += "小屋";
    core::ReplaceBytesAt(head, 15, LevelMark(level));
    return head;
}

}  // namespace

std::string LevelMark(int16_t level) {
    const auto& plan = core::plan();
    return plan.StoreyMarks[level >= kFirstRoofLevel ? level - 4 : level];
}

int32_t RoofShift(int16_t level) {
    return level >= kFirstRoofLevel ? 4 : 0;
}

const std::string& XName(int16_t i) {
    return core::plan().GridNamesRight(0, i);
}
const std::string& YName(int16_t j) {
    return core::plan().GridNamesRight(1, j);
}
const std::string& XNameLeft(int16_t i) {
    return core::plan().GridNamesLeft(0, i);
}
const std::string& YNameLeft(int16_t j) {
    return core::plan().GridNamesLeft(1, j);
}

LineNames LineNamesOf(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool leftAligned) {
    const auto& xn = leftAligned ? XNameLeft : XName;
    const auto& yn = leftAligned ? YNameLeft : YName;
    // Equal X means the member lies on an X grid line and its ends differ in Y. Every other member
    // is named by the Y line of its first end, and y2 is not used.
    if (x1 == x2) return {xn(x1), yn(y1), yn(y2)};
    return {yn(y1), xn(x1), xn(x2)};
}

std::string LineMessage(const std::string& prefix, int16_t level, const LineNames& names,
                        const std::string& text) {
    std::string line = Head(prefix, level) + " " + kNameField + "通り " + kNameField + " - " +
                       kNameField + " の" + text;
    const int32_t shift = RoofShift(level);
    core::ReplaceBytesAt(line, 20 + shift, names.line);
    core::ReplaceBytesAt(line, 30 + shift, names.first);
    core::ReplaceBytesAt(line, 38 + shift, names.second);
    return line;
}

std::string CellRangeMessage(const std::string& prefix, int16_t level, int16_t i0, int16_t j0,
                             int16_t i1, int16_t j1, const std::string& text) {
    std::string line = Head(prefix, level) + " " + kNameField + "," + kNameField + " - " +
                       kNameField + "," + kNameField + " の" + text;
    const int32_t shift = RoofShift(level);
    core::ReplaceBytesAt(line, 20 + shift, XName(i0));
    core::ReplaceBytesAt(line, 26 + shift, YName(j0));
    core::ReplaceBytesAt(line, 34 + shift, XName(i1));
    core::ReplaceBytesAt(line, 40 + shift, YName(j1));
    return line;
}

// The positions carry no roof shift, so the storey must be below 5: from 5 up Head inserts "小屋"
// and the names would land 4 bytes early.
std::string NodeMessage(const std::string& prefix, int16_t storey, int16_t i, int16_t j,
                        const std::string& text) {
    std::string line = Head(prefix, storey) + " " + kNameField + "," + kNameField + " " + text;
    core::ReplaceBytesAt(line, 20, XName(i));
    core::ReplaceBytesAt(line, 26, YName(j));
    return line;
}

void LogPlanLine(const std::string& line) {
    core::AddCalcMessage(line, -1, -1, -1, -1, -1, -1);
}

}  // namespace calc
