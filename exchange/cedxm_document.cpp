/*
 * Writes and reads the CADIF exchange document as an XML tree. For writing, WriteInit builds the
 * root with its seven sections, the writeXML methods append to them, and WriteEnd turns the tree
 * into CP932 bytes and replaces the file. For reading, read loads the file, ReadBytes decodes and
 * parses it, and the getters look up elements by path and fill records with mostly unconverted
 * text. Both directions share impl_, which WriteInit and ReadBytes replace as a whole. Section
 * handles are set only by WriteInit, so after a read the writers append nothing.
 */
#include "exchange/cedxm_document.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <sstream>

#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/fields.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/plan.h"
#include "datafile/open_save.h"
#include "datafile/write_file.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace exchange {

// This table and the two below begin with the same free-text entry, so the first actual kind has
// index 1: 管柱 for columns, 土台 for beams and 全壁 for walls.
const std::array<const char*, 17> kCedxmColumnKindNames = {
    "任意の文字列", "管柱",   "通し柱2F", "通し柱3F", "大黒柱",   "半柱",
    "1/4柱",        "親柱",   "階段柱2F", "階段柱3F", "ポーチ柱", "吊り束",
    "地束",         "束立て", "床束",     "床柱",     "小屋束"};
const std::array<const char*, 15> kCedxmBeamKindNames = {
    "任意の文字列", "土台", "大引", "火打土台", "梁",     "軒桁",     "火打ばり", "母屋",
    "棟木",         "隅木", "谷木", "枕梁",     "登り梁", "頭つなぎ", "胴差し"};
const std::array<const char*, 5> kCedxmWallKindNames = {"任意の文字列", "全壁", "たれ壁", "腰壁",
                                                        "中壁"};

namespace {

// The order must match enum Section. WriteInit creates the elements by position in this array and
// the writers find them by enumerator, so a change to one list alone would send records to the
// wrong section.
const char* const kSections[7] = {"入力点情報", "ファイル情報", "物件情報",    "壁情報",
                                  "構造材情報", "補助部材情報", "耐力要素情報"};
enum Section {
    kGridSection,
    kFileSection,
    kPropertySection,
    kWallSection,
    kMemberSection,
    kBraceSection,
    kBearingSection
};

// The concatenated text of every descendant of the node, without recursion (a document from
// outside may nest as deep as it likes).
std::string NodeText(pugi::xml_node node) {
    std::string text;
    if (!node) return text;
    // A text node passed in directly has no children to walk, so its own value is the answer.
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return node.value();
    pugi::xml_node cur = node.first_child();
    while (cur) {
        if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata) text += cur.value();
        // Going down before going sideways keeps the pieces in document order: an element holding
        // x, a child with y, and then z gives "xyz".
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur && cur != node && !cur.next_sibling()) cur = cur.parent();
        // The climb stops at the starting node. Without that check the walk would go on to the
        // node's own siblings and add text from outside it.
        if (!cur || cur == node) break;
        cur = cur.next_sibling();
    }
    return text;
}

std::vector<std::string> PathSteps(const std::string& xPath) {
    std::vector<std::string> steps;
    size_t start = 0;
    while (start <= xPath.size()) {
        size_t end = xPath.find('/', start);
        if (end == std::string::npos) end = xPath.size();
        // Empty pieces are skipped, so leading, trailing and doubled slashes do not matter:
        // "/CADIF/物件情報" gives the two steps CADIF and 物件情報.
        if (end > start) steps.push_back(xPath.substr(start, end - start));
        start = end + 1;
    }
    return steps;
}

// The first element in document order that the absolute path of element names selects.
pugi::xml_node SelectFirst(pugi::xml_node parent, const std::vector<std::string>& steps, size_t i) {
    // The recursion goes only as deep as the path has steps, whatever the nesting of the document.
    // With no steps left the node reached is the result, so an empty path selects the starting
    // node itself.
    if (i == steps.size()) return parent;
    for (pugi::xml_node child : parent.children()) {
        if (child.type() != pugi::node_element || steps[i] != child.name()) continue;
        // When a matching child lacks the rest of the path, the search goes on with the next
        // sibling of the same name instead of giving up.
        if (pugi::xml_node found = SelectFirst(child, steps, i + 1)) return found;
    }
    return {};
}

std::string FileInfoVersion() {
    // "ProgVer 8.14 r01" gives 8, 14 and 1.
    std::string line = datafile::kProgramLine;
    const std::string prefix = "ProgVer ";
    if (line.compare(0, prefix.size(), prefix) == 0) line = line.substr(prefix.size());
    int major = 0, minor = 0, revision = 0;
    std::sscanf(line.c_str(), "%d.%d r%d", &major, &minor, &revision);
    return IntegerText(major) + "." + IntegerText(minor) + ".0." + IntegerText(revision);
}

void AddLeaf(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node e = parent.append_child(name);
    // Empty text adds no text node, so the element is still written, but empty. The attribute form
    // below differs: it writes its attribute even when the value is empty.
    if (!text.empty()) e.append_child(pugi::node_pcdata).set_value(text.c_str());
}

void AddWithAttribute(pugi::xml_node parent, const char* name, const char* attribute,
                      const std::string& value) {
    pugi::xml_node e = parent.append_child(name);
    e.append_attribute(attribute).set_value(value.c_str());
}

// Each child of `section` named `element` is handed to `fill` with the next record.
// Records beyond `limit` are counted, not filled.
template <class Record>
int ReadRecords(const pugi::xml_document& doc, const std::string& xPath, const char* element,
                std::vector<Record>& records, int limit,
                const std::function<void(pugi::xml_node child, Record& r)>& fill) {
    // Only the first section that the path selects is read; a second one of the same name is
    // ignored.
    pugi::xml_node section = SelectFirst(doc, PathSteps(xPath), 0);
    if (!section) return 0;
    int count = 0;
    for (pugi::xml_node e : section.children()) {
        if (e.type() != pugi::node_element || std::string(element) != e.name()) continue;
        // The result can therefore be larger than the number of records filled. Callers must not
        // use it as an index bound without also checking the vector's size.
        if (count >= limit) {
            if (count < std::numeric_limits<int>::max()) ++count;
            continue;
        }
        // The vector grows when needed but is never shrunk or blanked. In a vector that is used
        // again, fields whose child is absent from the element keep their earlier text.
        if (static_cast<size_t>(count) >= records.size())
            records.resize(static_cast<size_t>(count) + 1);
        // The reference stays valid while this element is read, because the vector can next be
        // resized only when the following element begins.
        Record& r = records[static_cast<size_t>(count)];
        for (pugi::xml_node child : e.children()) {
            if (child.type() == pugi::node_element) fill(child, r);
        }
        ++count;
    }
    return count;
}

// The grandchildren of a container child by name.
void ForNamedChildren(
    pugi::xml_node container,
    const std::function<void(const std::string& name, const std::string& text)>& f) {
    for (pugi::xml_node g : container.children()) {
        // Only direct element children are reported, each with all text below it. If a name occurs
        // twice the callback runs twice, so in the readers here the later text wins.
        if (g.type() == pugi::node_element) f(g.name(), NodeText(g));
    }
}

void ReadAttribute(pugi::xml_node e, const char* name, std::string& field) {
    for (pugi::xml_attribute a : e.attributes()) {
        // An absent attribute leaves the field as it was.
        if (std::string(name) == a.name()) field = a.value();
    }
}

bool Is(pugi::xml_node n, const char* name) {
    return std::string(name) == n.name();
}

// How a field of a record goes into the record's element.
enum FieldForm {
    kLeafField,       // a child holding the text; no text when it is empty
    kAttributeField,  // a child holding the text as its one attribute
    kEmptyField,      // an empty child, whatever the record holds
};

// One child of a record's element: the child `name` in `container` (a child of the element,
// shared by consecutive fields of one container; nullptr: the element itself), holding the
// record's `field` as `form` writes it (`attribute` names the attribute).
template <class Record>
struct FieldWriter {
    const char* container;
    const char* name;
    FieldForm form;
    // Null for kEmptyField. WriteRecords does not go through this pointer for that form, so any
    // new form that reads the record needs a real member here.
    std::string Record::*field;
    const char* attribute = nullptr;
};

// A record kind of the document: its section, the element of each record and its children in
// their order.
template <class Record>
struct RecordKind {
    Section section;
    const char* element;
    // The order here is the order in the file. Fields of one container must stand next to each
    // other, or the container is written twice.
    std::vector<FieldWriter<Record>> fields;
};

// The children that 柱材 and 横架材 share, in their order: 層, ID, 種類, 形状, 寸法, 樹種, 等級;
// then `rest`.
template <class Record>
std::vector<FieldWriter<Record>> MemberHeadThen(std::initializer_list<FieldWriter<Record>> rest) {
    // ReadMemberHead is the reading side of this list. A child added here also needs a branch
    // there, or its text is lost when the document is read back.
    std::vector<FieldWriter<Record>> fields = {{nullptr, "層", kLeafField, &Record::Layer},
                                               {nullptr, "ID", kLeafField, &Record::Id},
                                               {"種類", "コード", kLeafField, &Record::KindCode},
                                               {"形状", "コード", kLeafField, &Record::ShapeCode},
                                               {"寸法", "寸法1", kLeafField, &Record::Size1},
                                               {"寸法", "寸法2", kLeafField, &Record::Size2},
                                               {nullptr, "樹種", kLeafField, &Record::Species},
                                               {nullptr, "等級", kLeafField, &Record::Grade}};
    fields.insert(fields.end(), rest);
    return fields;
}

// 種類 and 壁区分 both hold a child named コード; the container is what keeps KindCode and WallClassCode
// apart, here and in getWalls.
const RecordKind<CedxmWallRecord> kWallRecords = {
    kWallSection,
    "壁",
    {{nullptr, "層", kLeafField, &CedxmWallRecord::Layer},
     {nullptr, "ID", kLeafField, &CedxmWallRecord::Id},
     {"種類", "コード", kLeafField, &CedxmWallRecord::KindCode},
     {"壁区分", "コード", kLeafField, &CedxmWallRecord::WallClassCode},
     {nullptr, "線分2D", kAttributeField, &CedxmWallRecord::Segment, "始点終点"},
     {nullptr, "上端高", kLeafField, &CedxmWallRecord::TopHeight},
     {nullptr, "下端高", kLeafField, &CedxmWallRecord::BottomHeight}}};

const RecordKind<CedxmBraceRecord> kBraceRecords = {
    kBraceSection,
    "補助部材",
    {{nullptr, "層", kLeafField, &CedxmBraceRecord::Layer},
     {nullptr, "ID", kLeafField, &CedxmBraceRecord::Id},
     {"種類", "コード", kLeafField, &CedxmBraceRecord::KindCode},
     {"寸法", "寸法1", kLeafField, &CedxmBraceRecord::Size1},
     {"寸法", "寸法2", kLeafField, &CedxmBraceRecord::Size2},
     {nullptr, "樹種", kLeafField, &CedxmBraceRecord::Species},
     {nullptr, "等級", kLeafField, &CedxmBraceRecord::Grade},
     {nullptr, "始点3D", kAttributeField, &CedxmBraceRecord::StartPoint, "点"},
     {nullptr, "終点3D", kAttributeField, &CedxmBraceRecord::EndPoint, "点"},
     {"筋かい", "筋かい寄り方向", kLeafField, &CedxmBraceRecord::BraceSide},
     {"筋かい", "筋かい上端点", kLeafField, &CedxmBraceRecord::BraceTopPoint}}};

const RecordKind<CedxmBearingWallRecord> kBearingWallRecords = {
    kBearingSection,
    "耐力壁",
    {{nullptr, "層", kLeafField, &CedxmBearingWallRecord::Layer},
     {nullptr, "ID", kLeafField, &CedxmBearingWallRecord::Id},
     {nullptr, "種別", kLeafField, &CedxmBearingWallRecord::Kind},
     {nullptr, "壁倍率", kLeafField, &CedxmBearingWallRecord::WallMultiplier},
     {nullptr, "線分2D", kAttributeField, &CedxmBearingWallRecord::Segment, "始点終点"},
     {nullptr, "寄り方向", kLeafField, &CedxmBearingWallRecord::Side}}};

// Eccentricity and rotation are not carried: empty elements whatever the record holds.
const RecordKind<CedxmColumnRecord> kColumnRecords = {
    kMemberSection, "柱材",
    MemberHeadThen<CedxmColumnRecord>(
        {{nullptr, "配置点", kAttributeField, &CedxmColumnRecord::Position, "点"},
         {nullptr, "偏心", kEmptyField, nullptr},
         {nullptr, "回転角度", kEmptyField, nullptr},
         {"上端", "Z", kLeafField, &CedxmColumnRecord::TopZ},
         {"下端", "Z", kLeafField, &CedxmColumnRecord::BottomZ}})};

// Beams go to the same section as columns. There they differ only by element name, and they stand
// in the file in the order in which the two writers were called.
const RecordKind<CedxmBeamRecord> kBeamRecords = {
    kMemberSection, "横架材",
    MemberHeadThen<CedxmBeamRecord>(
        {{nullptr, "始端3D", kAttributeField, &CedxmBeamRecord::StartPoint, "点"},
         {nullptr, "終端3D", kAttributeField, &CedxmBeamRecord::EndPoint, "点"}})};

// The first `count` records, each one element appended to its section (none when the document
// has no such section), its children as the kind lists them.
template <class Record>
void WriteRecords(const std::array<pugi::xml_node, 7>& sections, const RecordKind<Record>& kind,
                  const std::vector<Record>& records, int count) {
    pugi::xml_node section = sections[kind.section];
    if (!section) return;
    for (int i = 0; i < count; ++i) {
        // The index is not checked, so count must not exceed the number of records.
        const Record& r = records[static_cast<size_t>(i)];
        pugi::xml_node e = section.append_child(kind.element);
        pugi::xml_node container;
        const char* containerName = nullptr;
        for (const FieldWriter<Record>& f : kind.fields) {
            pugi::xml_node parent = e;
            if (!f.container) {
                // A field directly under the element ends the current container, so a later field
                // with the same container name would open a new one.
                containerName = nullptr;
            } else {
                // Names are compared by content, since equal string literals need not share an
                // address. 寸法1 and 寸法2 thus land in one 寸法 element, while 上端 and 下端 each get their
                // own with a Z inside.
                if (!containerName || std::strcmp(containerName, f.container) != 0) {
                    container = e.append_child(f.container);
                    containerName = f.container;
                }
                parent = container;
            }
            switch (f.form) {
                case kLeafField:
                    AddLeaf(parent, f.name, r.*f.field);
                    break;
                case kAttributeField:
                    AddWithAttribute(parent, f.name, f.attribute, r.*f.field);
                    break;
                case kEmptyField:
                    parent.append_child(f.name);
                    break;
            }
        }
    }
}

// The same children read back; false when the child is none of them.
template <class Record>
bool ReadMemberHead(pugi::xml_node c, Record& r) {
    // getColumns and getBeams offer each child here first and look at their own names only when
    // this returns false.
    if (Is(c, "層"))
        r.Layer = NodeText(c);
    else if (Is(c, "ID"))
        r.Id = NodeText(c);
    else if (Is(c, "樹種"))
        r.Species = NodeText(c);
    else if (Is(c, "等級"))
        r.Grade = NodeText(c);
    else if (Is(c, "種類"))
        ForNamedChildren(c, [&](const std::string& n, const std::string& t) {
            if (n == "コード") r.KindCode = t;
        });
    else if (Is(c, "形状"))
        ForNamedChildren(c, [&](const std::string& n, const std::string& t) {
            if (n == "コード") r.ShapeCode = t;
        });
    else if (Is(c, "寸法"))
        ForNamedChildren(c, [&](const std::string& n, const std::string& t) {
            if (n == "寸法1")
                r.Size1 = t;
            else if (n == "寸法2")
                r.Size2 = t;
        });
    else
        return false;
    return true;
}

// Decoded text of the file: CP932 converted to UTF-8 unless the file says it is UTF-8 or
// carries a byte-order mark (pugixml then detects the encoding itself).
std::string DeclaredEncoding(const std::string& bytes) {
    // The declaration counts only at the very first byte. Each failed step returns an empty
    // string, which ReadBytes treats like any encoding other than UTF-8.
    if (bytes.compare(0, 5, "<?xml") != 0) return "";
    const size_t end = bytes.find("?>");
    if (end == std::string::npos) return "";
    // Cutting the text at the end of the declaration keeps a later "encoding" in the document body
    // from being taken for the declared one.
    const std::string decl = bytes.substr(0, end);
    const size_t at = decl.find("encoding");
    if (at == std::string::npos) return "";
    size_t q = decl.find_first_of("\"'", at);
    if (q == std::string::npos) return "";
    // The closing quote must be the same character as the opening one, so both single and double
    // quotes work.
    const size_t q2 = decl.find(decl[q], q + 1);
    if (q2 == std::string::npos) return "";
    std::string enc = decl.substr(q + 1, q2 - q - 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 have where char is signed. Lower case lets ReadBytes compare with "utf-8"
    // alone.
    for (char& c : enc) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return enc;
}

bool HasByteOrderMark(const std::string& b) {
    // Compared as unsigned, since a signed char would never equal 0xEF or 0xFF. Both tests below
    // check the size before they index.
    auto at = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return true;
    if (b.size() >= 2 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF)))
        return true;
    return false;
}

}  // namespace

std::string LengthText(float mm) {
    return core::FormatFixedDecimals(mm, 2);
}

std::string RealText(float v) {
    if (!std::isfinite(v)) return "0";
    char buf[80];
    int p = 1;
    for (; p <= 7; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    // After a loop without a match p is 8. Some floats need more than seven digits to come back
    // exactly; those are written with seven.
    if (p > 7) p = 7;
    std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(v));
    const double magnitude = std::fabs(static_cast<double>(v));
    // The %g format switches to an exponent when the number has more integer digits than p, or is
    // below 0.0001. Zero prints as "0" and leaves here, so the logarithm below never sees it.
    if (!std::strchr(buf, 'e') || magnitude >= 1e15 || magnitude < 1e-5) return buf;
    // Plain digits in place of the exponent form ("500", not "5e+02").
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    // The decimals follow from the digits and the exponent. For 500, p is 1 and the exponent 2,
    // giving 0 decimals and "500"; for 0.00005, p is 1 and the exponent -5, giving 5 decimals.
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, p - 1 - exponent), static_cast<double>(v));
    std::string text = buf;
    // Zeros are stripped only after a decimal point; without this test "500" would shrink to "5".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

std::string IntegerText(int v) {
    return std::to_string(v);
}

// Members are destroyed in reverse order, so text outlives the document whose nodes point into it.
// Keep text declared first, and do not change it once it has been parsed.
struct CEDXM::Impl {
    std::string text;  // the parsed text, which the document uses in place
    pugi::xml_document doc;
    pugi::xml_node root;
    // Null until WriteInit fills them. The writers take a null section as a reason to do nothing.
    std::array<pugi::xml_node, 7> sections{};
};

CEDXM::CEDXM() : impl_(std::make_unique<Impl>()) {}
// Defined here and not in the header because unique_ptr can delete Impl only where its definition
// is known.
CEDXM::~CEDXM() = default;

// On success the tree is ready for the getters. On failure the object is left with an empty
// document and error tells why and where.
bool CEDXM::ReadBytes(const std::string& bytes, CedxmReadError& error) {
    // The earlier document is dropped before anything is checked, so a failed read cannot leave
    // old data behind for the getters.
    impl_ = std::make_unique<Impl>();
    error = {};
    error.url = fileName;
    pugi::xml_encoding encoding = pugi::encoding_utf8;
    const std::string declared = DeclaredEncoding(bytes);
    const bool asItIs = HasByteOrderMark(bytes) || declared == "utf-8" || declared == "utf8";
    // Without a mark the text is UTF-8 by now, converted or as it came, so that encoding is given
    // outright. The declaration may still name Shift_JIS, which no longer describes the text.
    if (HasByteOrderMark(bytes)) encoding = pugi::encoding_auto;
    // Declared Shift_JIS (or an alias), or undeclared: the format's own code page.
    auto decoded = [&bytes, asItIs] { return asItIs ? bytes : core::Cp932ToUtf8(bytes); };
    // Parsed in place: the document's texts point into the text it keeps, so the file's text is
    // not held twice.
    impl_->text = decoded();
    // Every element and attribute costs the document some 64 bytes: a text of more than any
    // exchange file holds is refused before it is parsed.
    const auto tags = std::count(impl_->text.begin(), impl_->text.end(), '<');
    // Raw characters give an upper bound without parsing: an element needs at least one '<' and an
    // attribute one '='. End tags and equals signs in plain text count too, so the true numbers
    // may be lower.
    const auto attributes = std::count(impl_->text.begin(), impl_->text.end(), '=');
    if (tags > kMaxCedxmMarkup || attributes > kMaxCedxmMarkup) {
        impl_ = std::make_unique<Impl>();
        error.code = static_cast<int>(pugi::status_out_of_memory);
        error.reason = std::string(tags > kMaxCedxmMarkup ? "要素" : "属性") + "が多すぎます（" +
                       std::to_string(kMaxCedxmMarkup) + " を超えます）";
        error.line = 1;
        error.column = 1;
        return false;
    }
    const pugi::xml_parse_result result =
        impl_->doc.load_buffer_inplace(impl_->text.data(), impl_->text.size(),
                                       pugi::parse_default | pugi::parse_declaration, encoding);
    if (result) {
        // Exactly one root element: pugixml also takes a fragment of several.
        int roots = 0;
        // The XML declaration is kept as a node of its own and comments may stand beside the root,
        // so only element nodes are counted.
        for (pugi::xml_node n : impl_->doc.children())
            if (n.type() == pugi::node_element) ++roots;
        if (roots == 1) return true;
        error.code = static_cast<int>(pugi::status_no_document_element);
        error.reason = roots == 0 ? "No document element found" : "More than one document element";
        error.line = 1;
        error.column = 1;
        impl_ = std::make_unique<Impl>();
        return false;
    }
    // The parsed text is released before it is decoded again, so two copies are not held. The
    // parse result is a separate value and stays usable.
    impl_ = std::make_unique<Impl>();
    // The parse changed the text it worked in: the place of the fault is told in the text as
    // it came.
    const std::string text = decoded();
    error.code = static_cast<int>(result.status);
    error.reason = result.description();
    // Clamped to the text, because the loop and the substring below use the offset as an index.
    const int64_t offset =
        std::max<int64_t>(0, std::min<int64_t>(result.offset, static_cast<int64_t>(text.size())));
    error.offset = offset;
    // Line and column of the offset in the parsed text.
    int64_t line = 1;
    size_t lineStart = 0;
    for (int64_t i = 0; i < offset; ++i) {
        if (text[static_cast<size_t>(i)] == '\n') {
            ++line;
            lineStart = static_cast<size_t>(i) + 1;
        }
    }
    error.line = line;
    error.column = offset - static_cast<int64_t>(lineStart) + 1;
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    // The excerpt is limited to 200 bytes, since a file without line breaks would otherwise put
    // its whole content into the message.
    error.sourceText = text.substr(lineStart, std::min<size_t>(lineEnd - lineStart, 200));
    if (!error.sourceText.empty() && error.sourceText.back() == '\r') error.sourceText.pop_back();
    return false;
}

std::string CedxmReadFaultText(const CedxmReadError& e) {
    // This code marks a file that could not be read at all. There is no line or column then, and
    // the reason is already a complete message.
    if (e.code == static_cast<int>(pugi::status_file_not_found)) return e.reason;
    return "XML の文書として読み込めません（" + std::to_string(e.line) + " 行 " +
           std::to_string(e.column) + " 文字目: " + e.reason + "）。";
}

// Returns 0 when the document is ready. Otherwise it shows two message boxes, a short one and one
// with all details, and returns -1.
int16_t CEDXM::read() {
    // Only a regular file is read, through one descriptor that never waits (a FIFO or a folder
    // is refused), and never more than an exchange file can hold.
    platform::WholeFile file = platform::ReadRegularFile(fileName, platform::kMaxOutsideFileBytes);
    const bool opened = file.fault == platform::FileReadFault::None;
    if (opened && ReadBytes(file.bytes, lastError_)) return 0;
    if (!opened) {
        // ReadBytes did not run in this case, so the earlier document has to be dropped and the
        // error filled in here.
        impl_ = std::make_unique<Impl>();
        lastError_ = {};
        lastError_.code = static_cast<int>(pugi::status_file_not_found);
        lastError_.reason = core::FileReadFaultText(file.fault);
        lastError_.url = fileName;
    }
    const std::string title = core::app().ProgramTitle;
    const CedxmReadError& e = lastError_;
    platform::ui().MessageBox(
        "ドキュメントに読み込みに失敗しました。\r\n" + fileName + "\r\n" + CedxmReadFaultText(e),
        title, platform::BoxButtons::Ok, platform::BoxIcon::None);
    const std::string text =
        std::string("次の XML ドキュメントの読み込みに失敗しました :") +
        "次のエラーが原因です :" + "\r\nエラー番号 # : " + std::to_string(e.code) +
        "\r\nエラー原因 # : " + e.reason + "\r\n行 # : " + std::to_string(e.line) +
        "\r\n行位置 : " + std::to_string(e.column) +
        "\r\nファイル内の位置 : " + std::to_string(e.offset) +
        "\r\nソーステキスト : " + e.sourceText + "\r\nドキュメントurl : " + e.url;
    platform::ui().MessageBox(text, title, platform::BoxButtons::Ok, platform::BoxIcon::Warning);
    return -1;
}

// Must come before the writeXML methods, which append to the sections made here. Calling it again
// starts an empty document. The sections are created in a fixed order, so those that nobody fills
// still appear in the file.
void CEDXM::WriteInit() {
    impl_ = std::make_unique<Impl>();
    pugi::xml_node decl = impl_->doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    // Names the encoding of the final bytes. The library does not convert to it; SavedBytes does.
    decl.append_attribute("encoding").set_value("Shift_JIS");
    impl_->root = impl_->doc.append_child("CADIF");
    impl_->root.append_attribute("Version").set_value("1.0");
    for (int i = 0; i < 7; ++i)
        impl_->sections[static_cast<size_t>(i)] = impl_->root.append_child(kSections[i]);
}

std::string CEDXM::SavedBytes() const {
    std::ostringstream out;
    // The no-declaration flag only stops the library from adding a default one; the declaration
    // node from WriteInit is still written. Output is made as UTF-8 because the library has no
    // CP932 encoding, and the next line converts it.
    impl_->doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return core::Utf8ToCp932(out.str());
}

bool CEDXM::WriteEnd(const std::string& path, std::string& error) {
    // Written complete beside the target and only then renamed over it: a write that fails
    // (a full disk, a folder that takes no new file) leaves the file that was there.
    return datafile::WriteFileReplacing(platform::ResolvePath(path).string(), SavedBytes(), error);
}

void CEDXM::writeXMLGridLines(int16_t quadrant, float originX, float originY, float spacingX,
                              float spacingY, const std::vector<std::string>& xNames,
                              const std::vector<float>& xPositions, int16_t xCount,
                              const std::vector<std::string>& yNames,
                              const std::vector<float>& yPositions, int16_t yCount) {
    pugi::xml_node section = impl_->sections[kGridSection];
    if (!section) return;
    pugi::xml_node axes = section.append_child("通り芯");
    AddLeaf(axes, "番付象限", IntegerText(quadrant));
    // Both coordinates share one attribute, separated by a comma; getTorishin splits them again at
    // that comma.
    AddWithAttribute(axes, "座標", "点", LengthText(originX) + "," + LengthText(originY));
    pugi::xml_node spacing = axes.append_child("番付間距離");
    spacing.append_attribute("Y").set_value(LengthText(spacingY).c_str());
    spacing.append_attribute("X").set_value(LengthText(spacingX).c_str());
    auto lines = [&](const char* name, const std::vector<std::string>& names,
                     const std::vector<float>& positions, int16_t count) {
        pugi::xml_node list = axes.append_child(name);
        // The shortest of count, names and positions decides, so a count that is too large does
        // not read past either vector. With no lines the empty list element is still written.
        for (int i = 0; i < count && i < static_cast<int>(names.size()) &&
                        i < static_cast<int>(positions.size());
             ++i) {
            pugi::xml_node e = list.append_child("座標");
            e.append_child(pugi::node_pcdata)
                .set_value(LengthText(positions[static_cast<size_t>(i)]).c_str());
            e.append_attribute("符号").set_value(names[static_cast<size_t>(i)].c_str());
        }
    };
    lines("X番付", xNames, xPositions, xCount);
    lines("Y番付", yNames, yPositions, yCount);
}

void CEDXM::writeXMLFileInfo(const std::array<std::string, 6>& stamp) {
    pugi::xml_node section = impl_->sections[kFileSection];
    if (!section) return;
    AddLeaf(section, "連携ファイルバージョン", "4.0");
    pugi::xml_node cad = section.append_child("CADシステム");
    AddLeaf(cad, "メーカー名", "株式会社ノルディア技研");
    AddLeaf(cad, "ソフト名", core::app().ProgramTitle);
    AddLeaf(cad, "バージョン", FileInfoVersion());
    pugi::xml_node date = section.append_child("ファイル出力日");
    const char* names[6] = {"年", "月", "日", "時", "分", "秒"};
    // The stamp is written as given, so the caller must supply year, month, day, hour, minute and
    // second in that order.
    for (int i = 0; i < 6; ++i) AddLeaf(date, names[i], stamp[static_cast<size_t>(i)]);
    AddLeaf(section, "ファイルユーザー名称", "");
    AddLeaf(section, "特記事項", "");
}

// Apart from the module, the values come from the global general items, the plan and the
// calculation driver, so these must hold the current building before the call.
void CEDXM::writeXMLProperty(float module) {
    pugi::xml_node section = impl_->sections[kPropertySection];
    if (!section) return;
    const auto& g = core::general();
    const auto& p = core::plan();
    AddLeaf(section, "施主氏名", g.ProjectTexts[2]);
    AddLeaf(section, "工事名称", g.ProjectTexts[0]);
    pugi::xml_node site = section.append_child("建築場所");
    AddLeaf(site, "地名地番", "");
    AddLeaf(site, "住居表示", g.ProjectTexts[1]);
    pugi::xml_node storeys = section.append_child("建物階数");
    AddLeaf(storeys, "地上", IntegerText(p.StoreyCount));
    AddLeaf(storeys, "地下", IntegerText(g.SummaryStoreys[1]));
    AddLeaf(section, "建物用途", "");
    AddLeaf(section, "建築面積", RealText(g.SummaryAreas[1]));
    AddLeaf(section, "延床面積", RealText(g.SummaryAreas[0]));
    pugi::xml_node areas = section.append_child("床面積");
    areas.append_attribute("階数").set_value(IntegerText(p.StoreyCount).c_str());
    // Storeys are numbered from 1 and index FloorAreas directly, so its element 0 is not written.
    for (int i = 1; i <= p.StoreyCount; ++i) {
        pugi::xml_node a = areas.append_child("面積");
        a.append_attribute("階").set_value(IntegerText(i).c_str());
        // FloorAreas holds storeys 1-3; a storey beyond it has no area to write.
        const float area =
            i < static_cast<int>(g.FloorAreas.size()) ? g.FloorAreas[static_cast<size_t>(i)] : 0.0f;
        a.append_child(pugi::node_pcdata).set_value(RealText(area).c_str());
    }
    AddLeaf(section, "基本モジュール", LengthText(module));
    pugi::xml_node levels = section.append_child("構造基準レベル");
    // There is one level more than there are storeys: a building of two storeys writes levels 1 to
    // 3.
    levels.append_attribute("階数").set_value(IntegerText(p.StoreyCount + 1).c_str());
    for (int i = 1; i <= p.StoreyCount + 1; ++i) {
        pugi::xml_node l = levels.append_child("レベル");
        l.append_attribute("階").set_value(IntegerText(i).c_str());
        // The level table holds 0-5; StoreyCount stays 1-3, so i never passes its end.
        const float level = i <= 5 ? calc::driver().StoreyLevelsLessFloor[i] : 0.0f;
        // Levels are multiplied by 1000 because lengths are written in millimetres: 2.9 becomes
        // 2900. The foundation height below is converted the same way.
        l.append_child(pugi::node_pcdata).set_value(LengthText(level * 1000.0f).c_str());
    }
    AddLeaf(section, "基準基礎高", LengthText(g.FoundationTopHeight[0] * 1000.0f));
    pugi::xml_node method = section.append_child("工法");
    AddLeaf(method, "種別", "1");
    AddLeaf(method, "詳細", "1");
}

std::string CEDXM::GetSingleName(const std::string& xPath) const {
    // A path that selects nothing gives an empty string, just like an element without text.
    // Selects tells the two cases apart.
    return NodeText(SelectFirst(impl_->doc, PathSteps(xPath), 0));
}

bool CEDXM::Selects(const std::string& xPath) const {
    return static_cast<bool>(SelectFirst(impl_->doc, PathSteps(xPath), 0));
}

// The origin and text stay untouched when the path or the 点 attribute is absent, so the caller
// should set defaults first. With several 座標 children the last one wins.
void CEDXM::getTorishin(const std::string& xPath, std::array<CedxmOriginEntry, 2>& origin,
                        std::string* text) const {
    pugi::xml_node node = SelectFirst(impl_->doc, PathSteps(xPath), 0);
    if (!node) return;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element || !Is(child, "座標")) continue;
        for (pugi::xml_attribute a : child.attributes()) {
            if (std::string("点") != a.name()) continue;
            if (text) *text = a.value();
            std::vector<std::string> parts;
            std::string rest;
            const int16_t n = core::SplitFieldsAll(a.value(), parts, 2, rest, ',');
            // A part that is absent counts as 0: "910,455" gives 910 and 455, while "910" alone
            // gives 910 and 0.
            origin[0].Coordinate = static_cast<float>(n >= 1 ? core::ParseNumberOf(parts[0]) : 0.0);
            origin[1].Coordinate = static_cast<float>(n >= 2 ? core::ParseNumberOf(parts[1]) : 0.0);
        }
    }
}

int16_t CEDXM::getGridCoordinate(const std::string& xPath,
                                 std::vector<CedxmGridEntry>& entries) const {
    pugi::xml_node node = SelectFirst(impl_->doc, PathSteps(xPath), 0);
    if (!node) return 0;
    int16_t count = 0;
    for (pugi::xml_node child : node.children()) {
        // A 座標 element without any attribute is skipped and takes up no entry.
        if (child.type() != pugi::node_element || !Is(child, "座標") || !child.first_attribute())
            continue;
        // The caller's vector sets the capacity. Further lines are dropped, so unlike the record
        // getters the result never exceeds the number of entries filled.
        if (static_cast<size_t>(count) >= entries.size()) break;
        CedxmGridEntry& entry = entries[static_cast<size_t>(count)];
        for (pugi::xml_attribute a : child.attributes()) {
            if (std::string("符号") == a.name()) entry.Name = a.value();
        }
        entry.Text = NodeText(child);
        entry.Position = static_cast<float>(core::ParseNumberOf(entry.Text));
        ++count;
    }
    return count;
}

int16_t CEDXM::getStructureLevels(const std::string& xPath, std::vector<float>& levels,
                                  std::vector<std::string>* texts) const {
    pugi::xml_node node = SelectFirst(impl_->doc, PathSteps(xPath), 0);
    if (!node) return 0;
    int16_t result = 0;
    // Numbers outside the 16-bit range become -1, which the index check below rejects.
    auto integer = [](const char* text) {
        const double v = core::ParseNumberOf(text);
        return v > 32767 || v < -32768 ? int32_t{-1} : static_cast<int32_t>(core::ToLong(v));
    };
    for (pugi::xml_node child : node.children()) {
        // The level list is looked for among the children of the selected node, so the path must
        // name its parent.
        if (child.type() != pugi::node_element || !Is(child, "構造基準レベル")) continue;
        // The result is the number the file states, not the number of levels read. It stays 0 when
        // the attribute is absent.
        if (pugi::xml_attribute count = child.attribute("階数"))
            result = static_cast<int16_t>(integer(count.value()));
        for (pugi::xml_node level : child.children()) {
            if (level.type() != pugi::node_element || !Is(level, "レベル")) continue;
            pugi::xml_attribute storey = level.attribute("階");
            if (!storey) continue;
            const int32_t i = integer(storey.value());
            // The storey number is itself the index into levels, so the order in the file does not
            // matter. Numbers without a slot are skipped, and unnamed slots keep their values.
            if (i < 0 || static_cast<size_t>(i) >= levels.size()) continue;
            const std::string text = NodeText(level);
            levels[static_cast<size_t>(i)] = static_cast<float>(core::ParseNumberOf(text));
            if (texts && static_cast<size_t>(i) < texts->size())
                (*texts)[static_cast<size_t>(i)] = text;
        }
    }
    return result;
}

void CEDXM::writeXMLWalls(const std::vector<CedxmWallRecord>& records, int count) {
    WriteRecords(impl_->sections, kWallRecords, records, count);
}

void CEDXM::writeXMLBraces(const std::vector<CedxmBraceRecord>& records, int count) {
    WriteRecords(impl_->sections, kBraceRecords, records, count);
}

void CEDXM::writeXMLBearingWalls(const std::vector<CedxmBearingWallRecord>& records, int count) {
    WriteRecords(impl_->sections, kBearingWallRecords, records, count);
}

void CEDXM::writeXMLColumns(const std::vector<CedxmColumnRecord>& records, int count) {
    WriteRecords(impl_->sections, kColumnRecords, records, count);
}

void CEDXM::writeXMLBeams(const std::vector<CedxmBeamRecord>& records, int count) {
    WriteRecords(impl_->sections, kBeamRecords, records, count);
}

// The result may exceed RecordLimit, while records holds no more than that many new entries.
int CEDXM::getColumns(const std::string& xPath, std::vector<CedxmColumnRecord>& records) const {
    return ReadRecords<CedxmColumnRecord>(
        impl_->doc, xPath, "柱材", records, RecordLimit,
        [](pugi::xml_node c, CedxmColumnRecord& r) {
            if (ReadMemberHead(c, r)) return;
            if (Is(c, "回転角度"))
                r.RotationAngle = NodeText(c);
            else if (Is(c, "上端"))
                ForNamedChildren(c, [&](const std::string& n, const std::string& t) {
                    // 上端 and 下端 both hold a child named Z, so the container decides whether it
                    // becomes TopZ or BottomZ.
                    if (n == "Z") r.TopZ = t;
                });
            else if (Is(c, "下端"))
                ForNamedChildren(c, [&](const std::string& n, const std::string& t) {
                    if (n == "Z") r.BottomZ = t;
                });
            else if (Is(c, "配置点"))
                ReadAttribute(c, "点", r.Position);
            else if (Is(c, "偏心")) {
                // Eccentricity and rotation are taken from the file, but kColumnRecords writes
                // them as empty elements, so they do not survive writing the records again.
                ReadAttribute(c, "X", r.EccentricityX);
                ReadAttribute(c, "Y", r.EccentricityY);
            }
        });
}

// Reads the same section as getColumns, picking elements by name, so each method returns a count
// of its own kind only.
int CEDXM::getBeams(const std::string& xPath, std::vector<CedxmBeamRecord>& records) const {
    return ReadRecords<CedxmBeamRecord>(impl_->doc, xPath, "横架材", records, RecordLimit,
                                        [](pugi::xml_node c, CedxmBeamRecord& r) {
                                            if (ReadMemberHead(c, r)) return;
                                            if (Is(c, "始端3D"))
                                                ReadAttribute(c, "点", r.StartPoint);
                                            else if (Is(c, "終端3D"))
                                                ReadAttribute(c, "点", r.EndPoint);
                                        });
}

int CEDXM::getWalls(const std::string& xPath, std::vector<CedxmWallRecord>& records) const {
    return ReadRecords<CedxmWallRecord>(
        impl_->doc, xPath, "壁", records, RecordLimit, [](pugi::xml_node c, CedxmWallRecord& r) {
            if (Is(c, "層"))
                r.Layer = NodeText(c);
            else if (Is(c, "ID"))
                r.Id = NodeText(c);
            else if (Is(c, "種類"))
                ForNamedChildren(c, [&](const std::string& n, const std::string& t) {
                    if (n == "コード") r.KindCode = t;
                });
            else if (Is(c, "壁区分"))
                ForNamedChildren(c, [&](const std::string& n, const std::string& t) {
                    if (n == "コード") r.WallClassCode = t;
                });
            else if (Is(c, "線分2D"))
                ReadAttribute(c, "始点終点", r.Segment);
        });
}

int CEDXM::getBraces(const std::string& xPath, std::vector<CedxmBraceRecord>& records) const {
    return ReadRecords<CedxmBraceRecord>(
        impl_->doc, xPath, "補助部材", records, RecordLimit,
        [](pugi::xml_node c, CedxmBraceRecord& r) {
            if (Is(c, "層"))
                r.Layer = NodeText(c);
            else if (Is(c, "ID"))
                r.Id = NodeText(c);
            else if (Is(c, "樹種"))
                r.Species = NodeText(c);
            else if (Is(c, "等級"))
                r.Grade = NodeText(c);
            else if (Is(c, "種類"))
                ForNamedChildren(c, [&](const std::string& n, const std::string& t) {
                    if (n == "コード")
                        r.KindCode = t;
                    else if (n == "名称")
                        r.KindName = t;
                });
            else if (Is(c, "寸法"))
                ForNamedChildren(c, [&](const std::string& n, const std::string& t) {
                    if (n == "寸法1")
                        r.Size1 = t;
                    else if (n == "寸法2")
                        r.Size2 = t;
                });
            else if (Is(c, "筋かい"))
                ForNamedChildren(c, [&](const std::string& n, const std::string& t) {
                    if (n == "筋かい上端点") r.BraceTopPoint = t;
                });
            else if (Is(c, "始点3D"))
                ReadAttribute(c, "点", r.StartPoint);
            else if (Is(c, "終点3D"))
                ReadAttribute(c, "点", r.EndPoint);
        });
}

int CEDXM::getBearingWalls(const std::string& xPath,
                           std::vector<CedxmBearingWallRecord>& records) const {
    return ReadRecords<CedxmBearingWallRecord>(impl_->doc, xPath, "耐力壁", records, RecordLimit,
                                               [](pugi::xml_node c, CedxmBearingWallRecord& r) {
                                                   if (Is(c, "層"))
                                                       r.Layer = NodeText(c);
                                                   else if (Is(c, "ID"))
                                                       r.Id = NodeText(c);
                                                   else if (Is(c, "種別"))
                                                       r.Kind = NodeText(c);
                                                   else if (Is(c, "壁倍率"))
                                                       r.WallMultiplier = NodeText(c);
                                                   else if (Is(c, "線分2D"))
                                                       ReadAttribute(c, "始点終点", r.Segment);
                                               });
}

// Drops beams whose ends lie more than 1000000 apart in x or y and moves the rest together at the
// front, in order. The vector keeps its size, so only the first records up to the returned count
// are meaningful afterwards.
int parseBeamPoints(std::vector<CedxmBeamRecord>& records, int count,
                    std::vector<CedxmBeamRecord>* dropped) {
    auto xy = [](const std::string& point, double& x, double& y) {
        std::vector<std::string> parts;
        std::string rest;
        // Points have up to three parts, but height plays no role here. An absent x or y counts as
        // 0.
        const int16_t n = core::SplitFieldsAll(point, parts, 3, rest, ',');
        x = n >= 1 ? core::ParseNumberOf(parts[0]) : 0.0;
        y = n >= 2 ? core::ParseNumberOf(parts[1]) : 0.0;
    };
    int kept = 0;
    // The size is checked as well because getBeams also counts elements beyond its limit, so count
    // can be larger than the vector.
    for (int i = 0; i < count && i < static_cast<int>(records.size()); ++i) {
        double x1, y1, x2, y2;
        xy(records[static_cast<size_t>(i)].StartPoint, x1, y1);
        xy(records[static_cast<size_t>(i)].EndPoint, x2, y2);
        // The limit itself is still accepted: x values 0 and 1000000 keep the beam, 0 and 1000001
        // drop it.
        if (std::fabs(x1 - x2) > 1000000.0 || std::fabs(y1 - y2) > 1000000.0) {
            if (dropped) dropped->push_back(records[static_cast<size_t>(i)]);
            continue;
        }
        // kept never runs ahead of i, so a record is not overwritten before it has been examined.
        // When the second of three is dropped, the third moves into slot 1 and the result is 2.
        if (kept != i) records[static_cast<size_t>(kept)] = records[static_cast<size_t>(i)];
        ++kept;
    }
    return kept;
}

}  // namespace exchange
