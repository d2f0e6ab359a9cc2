#include "print/member_primitives.h"

#include "core/run_error.h"

namespace print {

MemberOutline MemberAxisLine(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
    core::NotImplemented("MemberAxisLine");
}
MemberOutline MemberDoubleLine(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
    core::NotImplemented("MemberDoubleLine");
}
MemberOutline MemberBox(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
    core::NotImplemented("MemberBox");
}
MemberOutline MemberSideTrapezoid(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
    core::NotImplemented("MemberSideTrapezoid");
}
MemberOutline MemberWedge(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                          int16_t) {
    core::NotImplemented("MemberWedge");
}
MemberOutline MemberEndBarLine(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                               int16_t) {
    core::NotImplemented("MemberEndBarLine");
}
MemberOutline MemberThirdPointTriangle(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                                       int16_t) {
    core::NotImplemented("MemberThirdPointTriangle");
}
void DrawMemberOutline(platform::PrinterSurface&, const MemberOutline&) {
    core::NotImplemented("DrawMemberOutline");
}

}  // namespace print
