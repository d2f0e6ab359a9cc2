/*
 * Keeps the summary sheet as a table of controls that knows nothing of widgets. The constructor
 * builds the table, and its entries carry closures that read and write core::general(). Fill runs
 * the show closures with the loading flag up; Type, Choose and Tick change an entry first and then
 * pass through StoreSummaryItem, which stores it and invalidates the results. A confirmed sample
 * text takes the same way as typed text. The remaining functions give the window its fixed names
 * and captions and the twips geometry of its pages.
 */
#include "ui/summary/summary_form.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/typed_numbers.h"
#include "core/text.h"
#include "ui/summary/sample_text.h"

namespace uisummary {

namespace summaryform {

using G = core::GeneralItems;

SummaryControl Make(int code, int index, int page, SummaryKind kind, std::string control,
                    std::string label) {
    SummaryControl c;
    c.code = code;
    c.index = index;
    c.page = page;
    c.kind = kind;
    c.control = std::move(control);
    c.label = std::move(label);
    return c;
}

std::string Indexed(const char* name, int index) {
    return std::string(name) + "(" + std::to_string(index) + ")";
}

// One option of a group stored as its own index. `keepOutside`: a stored value the group has
// no option for leaves the options as they are (else none is selected); the value stays.
void AddOptions(std::vector<SummaryControl>& out, int code, int page, const char* name,
                const char* frame, int first, const std::vector<std::string>& captions,
                int16_t G::*item, bool keepOutside = false) {
    // The range follows from the captions: first 0 with five captions accepts the values 0 to 4,
    // first 1 with three captions 1 to 3.
    int lowest = first, highest = first + static_cast<int>(captions.size()) - 1;
    for (std::size_t k = 0; k < captions.size(); ++k) {
        const int index = first + static_cast<int>(k);
        SummaryControl c =
            Make(code, index, page, SummaryKind::Option, Indexed(name, index), captions[k]);
        c.frame = frame;
        // The closure captures values and a member pointer, not the entry or the data, so it stays
        // valid when the entry is moved and reads the current data at each call.
        c.show = [item, index, lowest, highest, keepOutside](SummaryControl& s) {
            const int16_t value = core::general().*item;
            // A stored 7 in a group of 0 to 4 leaves the ticks untouched here; without keepOutside
            // no index equals 7 and the whole group ends up unticked.
            if (keepOutside && (value < lowest || value > highest)) return;
            s.checked = value == index ? 1 : 0;
        };
        // Storing writes the option's own index without looking at `checked`, so it may run only
        // for the option that was just selected.
        c.store = [item, index](const SummaryControl&) {
            core::general().*item = static_cast<int16_t>(index);
        };
        out.push_back(std::move(c));
    }
}

// Adds a pair of options on page 6: index 1 says there is no such item, index 2 that there is one.
// `entry` is the place in SummaryPresenceOptions; a value there other than 1 or 2 ticks neither.
void AddPresence(std::vector<SummaryControl>& out, int code, const char* name, const char* frame,
                 std::size_t entry) {
    const std::vector<std::string> captions = {"該当項目は、ありません。",
                                               "該当項目が、あります。"};
    for (int index = 1; index <= 2; ++index) {
        SummaryControl c = Make(code, index, 6, SummaryKind::Option, Indexed(name, index),
                                captions[static_cast<std::size_t>(index - 1)]);
        c.frame = frame;
        c.show = [entry, index](SummaryControl& s) {
            s.checked = core::general().SummaryPresenceOptions[entry] == index ? 1 : 0;
        };
        c.store = [entry, index](const SummaryControl&) {
            core::general().SummaryPresenceOptions[entry] = static_cast<int16_t>(index);
        };
        out.push_back(std::move(c));
    }
}

// Gives the address of the text inside the live data, so writing through it changes the project at
// once. Any index outside 0 to 2, such as the -1 of a cancelled sample, gives null.
std::string* SummaryText(int index) {
    auto& g = core::general();
    switch (index) {
        case 0:
            return &g.StructuralFeaturesText;
        case 1:
            return &g.CalculationPolicyText;
        case 2:
            return &g.FoundationText;
        default:
            return nullptr;
    }
}

// A cell of row `row` (1..15) of the material table, column `column` (0..5).
SummaryControl Cell(int row, std::size_t column, SummaryKind kind, const char* name) {
    // The codes rise by 10 per column, and the window finds a column's entries again as 30200 + 10
    // * column. Only six columns exist here; the seventh head belongs to the tick boxes, which
    // have code 30260.
    static const int kCodes[] = {30200, 30210, 30220, 30230, 30240, 30250};
    SummaryControl c =
        Make(kCodes[column], row, 4, kind, Indexed(name, row), MaterialHeads()[column]);
    const auto r = static_cast<std::size_t>(row);
    c.show = [r, column](SummaryControl& s) {
        s.text = core::TrimRight(core::general().MaterialTable[r][column]);
    };
    c.store = [r, column](const SummaryControl& s) {
        core::general().MaterialTable[r][column] = core::StripLineBreaks(core::Trim(s.text));
    };
    return c;
}

}  // namespace summaryform

// A plain table, because 30045 breaks the even steps of the codes: 30040 gives 2004, 30045 gives
// 2005 and 30050 gives 2006. The 0 for an unknown code makes StoreSummaryItem fall back to 2100.
int SummaryIndexError(int code) {
    switch (code) {
        case 30000:
            return 2000;
        case 30010:
            return 2001;
        case 30020:
            return 2002;
        case 30030:
            return 2003;
        case 30040:
            return 2004;
        case 30045:
            return 2005;
        case 30050:
            return 2006;
        case 30060:
            return 2007;
        case 30070:
            return 2008;
        case 30080:
            return 2009;
        case 30090:
            return 2010;
        case 30100:
            return 2011;
        case 30200:
            return 2012;
        case 30210:
            return 2013;
        case 30220:
            return 2014;
        case 30230:
            return 2015;
        case 30240:
            return 2016;
        case 30250:
            return 2017;
        case 30260:
            return 2018;
        default:
            return 0;
    }
}

// The position is the page number: the window gives caption k to page k, so the two orders must
// stay the same.
const std::array<std::string, 7>& SummaryTabCaptions() {
    static const std::array<std::string, 7> captions = {
        "　規模　", "　特徴　", "計算方針", "構造計算", "　材料　", "　基礎　", " その他 "};
    return captions;
}

const std::vector<SummaryHeading>& SummaryHeadings() {
    static const std::vector<SummaryHeading> headings = {
        {0, "KHlbl0(5)", "§１［５．規模］"},
        {1, "KHlbl0(0)", "§１［６．構造上の特徴］"},
        {2, "KHlbl0(1)", "§１［７．構造計算方針］"},
        {3, "KHlbl0(2)", "§１［８．適応する構造計算］"},
        {4, "KHlbl0(4)", "§１［１０．使用する部材と材料］"},
        {5, "KHlbl0(3)", "§１［１２．基礎・地盤説明書]"},
        {6, "KHlbl0(6)", "§１［１６．特別な調査又は研究の結果等説明書］"},
        {6, "KHlbl0(7)", "§２［７．その他の荷重・外力］"},
        {6, "KHlbl0(8)", "§５［基礎ぐい等の検討］"},
    };
    return headings;
}

// The window picks the entries 5 to 9 of this list by position for its last page, so a new frame
// may not be put in before them without changing that page too.
const std::vector<SummaryFrame>& SummaryFrames() {
    static const std::vector<SummaryFrame> frames = {
        {"Frame1", "コンクリート", 0},
        {"Frame2", "鉄筋", 0},
        {"Frame3", "適応する構造計算の種類", 3},
        {"Frame3a", "告示第５９３号 鉄骨造における適用関係", 3},
        {"Frame4", "告示第５９３号 混構造", 3},
        {"Frame5", "", 6},
        {"Frame6", "土圧に対する考慮", 6},
        {"Frame7", "水圧に対する考慮", 6},
        {"Frame8", "その他考慮すべき荷重・外力に対する考慮", 6},
        {"Frame9", "", 6},
    };
    return frames;
}

const std::array<std::string, 7>& MaterialHeads() {
    static const std::array<std::string, 7> heads = {"材料",     "規格", "等級", "樹種",
                                                     "使用部位", "備考", "有効"};
    return heads;
}

// Built once, on the first call. The window looks up each name among its registered widgets, so
// the index ranges must match those the form gives its controls: gOption1 and gOption2a count from
// 0, the other option groups from 1. Hidden boxes are listed as well.
const std::vector<std::string>& SummaryTabOrder() {
    static const std::vector<std::string> order = [] {
        using summaryform::Indexed;
        std::vector<std::string> o = {"TabStrip1"};
        auto range = [&o](const char* name, int first, int last) {
            for (int i = first; i <= last; ++i) o.push_back(Indexed(name, i));
        };
        range("gText4", 0, 4);
        o.push_back("Frame1");
        range("gOption1", 0, 4);
        o.push_back("Frame2");
        range("gCheck1", 0, 2);
        o.insert(o.end(), {"Command1(0)", "Command1(1)", "TextM0(0)", "Command1(10)",
                           "Command1(11)", "TextM0(1)", "Frame3"});
        range("gOption2", 1, 3);
        o.push_back("Frame3a");
        range("gOption2a", 0, 2);
        o.push_back("Frame4");
        range("gOption3", 1, 3);
        // The focus runs across one row, tick box first, before it goes down to the next; fifteen
        // rows of seven names make 105 entries.
        for (int row = 1; row <= 15; ++row)
            for (const char* name :
                 {"gCheck2", "gzCombo1", "gzCombo2", "gzText1", "gzText2", "gzText3", "gzText4"})
                o.push_back(Indexed(name, row));
        o.push_back("TextM0(2)");
        const char* const groups[] = {"gOption4", "gOption5", "gOption6", "gOption7", "gOption8"};
        for (int k = 0; k < 5; ++k) {
            // The five groups belong to Frame5 to Frame9 in this order, the same pairing the
            // constructor makes.
            o.push_back("Frame" + std::to_string(5 + k));
            range(groups[k], 1, 2);
        }
        return o;
    }();
    return order;
}

// Indexes 0 and 1 are the buttons of the first free text, 10 and 11 those of the second; the gap
// between them means an index is no position in this list.
const std::vector<SampleButtonEntry>& SampleButtons() {
    static const std::vector<SampleButtonEntry> buttons = {
        {0, "木３用サンプル", "06木3用.txt", 0},
        {1, "混構造用サンプル", "06混構造用.txt", 0},
        {10, "木３用サンプル", "07木3用.txt", 1},
        {11, "混構造用サンプル", "07混構造用.txt", 1},
    };
    return buttons;
}

// Writes the text straight into the data, without touching the control or the results.
// SampleButton does both afterwards by typing the same buffer. With target -1 nothing is written.
void SampleTextState::Confirm() {
    if (std::string* text = summaryform::SummaryText(target)) *text = buffer;
}

// The order of the entries is also the order in which the window lays out the boxes of a page and
// the options of a frame. Each closure captures its index by value, so entries can move while the
// vector grows.
SummaryForm::SummaryForm() {
    using namespace summaryform;
    auto& out = controls_;
    // In the order of the fill: areas, storeys, concrete, bars, texts, calculation kind,
    // notifications, the material rows, the presence choices.
    const char* const areaLabels[] = {"延べ面積(m2)", "建築面積(m2)"};
    for (int i = 0; i < 2; ++i) {
        SummaryControl c =
            Make(30000, i, 0, SummaryKind::Text, Indexed("gText4", i), areaLabels[i]);
        c.maxLength = 10;
        const auto k = static_cast<std::size_t>(i);
        c.show = [k](SummaryControl& s) {
            s.text = core::FormatUpToDecimalsTrim(core::general().SummaryAreas[k], 4);
        };
        c.store = [k](const SummaryControl& s) {
            core::general().SummaryAreas[k] = core::SingleOfBox(s.text);
        };
        out.push_back(std::move(c));
    }
    const char* const storeyLabels[] = {"地上階数", "地下階数", "塔屋階数"};
    // Code 30000 is shared by areas and storeys: indexes 0 and 1 are the areas, 2 to 4 the
    // storeys, so index 3 reads SummaryStoreys[1].
    for (int i = 2; i <= 4; ++i) {
        SummaryControl c =
            Make(30000, i, 0, SummaryKind::Text, Indexed("gText4", i), storeyLabels[i - 2]);
        c.maxLength = 10;
        c.hidden = i != 3;  // only the storeys below ground are entered here
        const auto k = static_cast<std::size_t>(i - 2);
        c.show = [k](SummaryControl& s) {
            s.text = core::FormatInteger(core::general().SummaryStoreys[k]);
        };
        c.store = [k](const SummaryControl& s) {
            core::general().SummaryStoreys[k] = core::ShortOfBox(s.text, 1, core::kShortRange);
        };
        out.push_back(std::move(c));
    }
    // The tick set after this call finds the first grade at size() - 5, so the offset must follow
    // the number of captions. It lasts through a fill as long as the stored grade lies outside 0
    // to 4, because these options keep their ticks then.
    AddOptions(out, 30010, 0, "gOption1", "Frame1", 0,
               {"Fc = 18", "Fc = 21", "Fc = 24", "Fc = 27", "Fc = 30"}, &G::ConcreteGrade, true);
    // A window that never showed a grade of its own has the first one selected.
    out[out.size() - 5].checked = 1;
    const char* const bars[] = {"SR235", "SD295", "SD345"};
    for (int i = 0; i < 3; ++i) {
        SummaryControl c = Make(30020, i, 0, SummaryKind::Check, Indexed("gCheck1", i), bars[i]);
        c.frame = "Frame2";
        const auto k = static_cast<std::size_t>(i);
        c.show = [k](SummaryControl& s) {
            s.checked = core::general().RebarKindsUsed[k] != 0 ? 1 : 0;
        };
        c.store = [k](const SummaryControl& s) {
            core::general().RebarKindsUsed[k] = static_cast<int16_t>(s.checked ? 1 : 0);
        };
        out.push_back(std::move(c));
    }
    const int textPages[] = {1, 2, 5};
    // Both closures dereference SummaryText(i) without a test, so i must stay within the indexes
    // that function knows.
    for (int i = 0; i < 3; ++i) {
        SummaryControl c =
            Make(30030, i, textPages[i], SummaryKind::MultiLineText, Indexed("TextM0", i), "");
        c.maxLength = 32000;
        c.show = [i](SummaryControl& s) { s.text = *SummaryText(i); };
        c.store = [i](const SummaryControl& s) { *SummaryText(i) = s.text; };
        out.push_back(std::move(c));
    }
    AddOptions(out, 30040, 3, "gOption2", "Frame3", 1,
               {"保有水平耐力計算", "許容応力度等計算",
                "令第８２条各号及び令第８２条の４に定めるところによる構造計算"},
               &G::CalculationKind);
    AddOptions(out, 30045, 3, "gOption2a", "Frame3a", 0, {"該当しない", "第１号イ", "第１号ロ"},
               &G::SteelNotification593);
    AddOptions(out, 30050, 3, "gOption3", "Frame4", 1,
               {"該当しない。", "適合している。", "適合していない。"}, &G::MixedNotification593);
    // Rows count from 1, and the row number serves unchanged as index into the tables, whose row 0
    // is not used here. The choices are given per row, since each combo has a list of its own that
    // can grow.
    for (int row = 1; row <= 15; ++row) {
        SummaryControl material = Cell(row, 0, SummaryKind::EditCombo, "gzCombo1");
        material.choices = {"構造用集成材", "構造用積層材", "構造用製材",
                            "構造用合板",   "構造用パネル", "石膏ボード"};
        out.push_back(std::move(material));
        SummaryControl standard = Cell(row, 1, SummaryKind::EditCombo, "gzCombo2");
        standard.choices = {"構造用集成材のJAS", "針葉樹の構造用集成材のJAS", "合板のJAS"};
        out.push_back(std::move(standard));
        out.push_back(Cell(row, 2, SummaryKind::Text, "gzText1"));
        out.push_back(Cell(row, 3, SummaryKind::Text, "gzText2"));
        out.push_back(Cell(row, 4, SummaryKind::Text, "gzText3"));
        out.push_back(Cell(row, 5, SummaryKind::Text, "gzText4"));
        SummaryControl used = Make(30260, row, 4, SummaryKind::Check, Indexed("gCheck2", row), "");
        const auto r = static_cast<std::size_t>(row);
        // Any flag but 0 shows ticked; the fill leaves the value as it is.
        used.show = [r](SummaryControl& s) {
            s.checked = core::general().MaterialTableUsed[r] != 0 ? 1 : 0;
        };
        used.store = [r](const SummaryControl& s) {
            core::general().MaterialTableUsed[r] = static_cast<int16_t>(s.checked ? 1 : 0);
        };
        out.push_back(std::move(used));
    }
    AddPresence(out, 30060, "gOption4", "Frame5", 0);
    AddPresence(out, 30070, "gOption5", "Frame6", 1);
    AddPresence(out, 30080, "gOption6", "Frame7", 2);
    AddPresence(out, 30090, "gOption7", "Frame8", 3);
    AddPresence(out, 30100, "gOption8", "Frame9", 4);
}

// The pointer leads into controls_ and holds only until that vector grows or shrinks. Null when no
// entry has this code and index.
SummaryControl* SummaryForm::Find(int code, int index) {
    for (SummaryControl& c : controls_)
        if (c.code == code && c.index == index) return &c;
    return nullptr;
}

SummaryControl* SummaryForm::FindControl(const std::string& control) {
    for (SummaryControl& c : controls_)
        if (c.control == control) return &c;
    return nullptr;
}

// For callers that know the entry exists: a wrong pair throws instead of giving null.
SummaryControl& SummaryForm::At(int code, int index) {
    SummaryControl* c = Find(code, index);
    if (c == nullptr)
        throw std::out_of_range("no control for item " + std::to_string(code) + " index " +
                                std::to_string(index));
    return *c;
}

// The flag is set to 0 at the end rather than back to its former value, so a Fill started from
// inside `view` would lift the guard too early for the outer one.
void SummaryForm::Fill(const std::function<void()>& view) {
    auto& a = core::app();
    a.SummaryFormLoading = -1;
    try {
        // A box holding a text that was not stored keeps it until the user mends it.
        for (SummaryControl& c : controls_)
            if (c.show && !c.wrong) c.show(c);
        if (view) view();
    } catch (...) {
        // Without this an exception would leave the flag up, and later edits would no longer be
        // stored.
        a.SummaryFormLoading = 0;
        throw;
    }
    a.SummaryFormLoading = 0;
}

// The entry takes the text even while the guard is up; only the storing is held back. A pair
// without an entry still goes on to StoreSummaryItem, which reports it.
void SummaryForm::Type(int code, int index, const std::string& text) {
    if (SummaryControl* c = Find(code, index)) c->text = text;
    StoreSummaryItem(code, index);
}

void SummaryForm::Choose(int code, int index) {
    if (SummaryControl* chosen = Find(code, index)) {
        // The group is told by frame, not by code, so two option groups must not share a frame.
        // Choosing index 2 in "Frame3" unticks all options there and then ticks that one.
        for (SummaryControl& c : controls_)
            if (c.kind == SummaryKind::Option && c.frame == chosen->frame) c.checked = 0;
        chosen->checked = 1;
    }
    StoreSummaryItem(code, index);
}

void SummaryForm::Tick(int code, int index, bool ticked) {
    if (SummaryControl* c = Find(code, index)) c->checked = ticked ? 1 : 0;
    StoreSummaryItem(code, index);
}

void SummaryForm::StoreSummaryItem(int code, int index) {
    if (core::app().SummaryFormLoading == -1) return;
    if (SummaryControl* c = Find(code, index)) {
        // StoreBox tells by its result whether the text could be stored. Success also clears an
        // earlier `wrong`, so Fill shows the item again from then on.
        if (c->store) c->wrong = !core::StoreBox([c] { c->store(*c); });
        if (c->wrong) return;  // nothing was stored: the project is as it was
    } else {
        // A known code with a bad index gives its own number, so 30200 with index 99 reports 2012;
        // an unknown code reports 2100.
        const int number = SummaryIndexError(code);
        core::ShowFatalError(static_cast<int16_t>(number != 0 ? number : 2100));
    }
    core::InvalidateResults(0);
}

bool SummaryForm::AddTextToList(int code, int index) {
    SummaryControl* c = Find(code, index);
    if (c == nullptr || c->kind != SummaryKind::EditCombo) return false;
    // The list's size before and after shows whether the text was added.
    const std::size_t before = c->choices.size();
    core::AddComboItemIfNew(c->text, c->choices, 0);
    return c->choices.size() != before;
}

void SummaryForm::SampleButton(int buttonIndex, const std::string& programFolder,
                               const std::function<void(SampleTextState&)>& showViewer) {
    const SampleButtonEntry* entry = nullptr;
    for (const SampleButtonEntry& b : SampleButtons())
        if (b.index == buttonIndex) entry = &b;
    if (entry == nullptr) return;
    sample_.target = entry->target;
    sample_.caption = entry->caption;
    sample_.buffer.clear();
    // The state is prepared before the file is read. If reading fails, no viewer opens and the
    // target text is not typed.
    const std::optional<std::string> text = ReadSampleText(programFolder, entry->file);
    if (!text) {
        sample_.caption.clear();
        return;
    }
    sample_.buffer = *text;
    if (showViewer) showViewer(sample_);
    // The viewer reports a cancel by a target of -1. An empty showViewer leaves the target as it
    // was, so the sample is typed as if confirmed. Button 10 has target 1 and thus fills item
    // 30030 index 1.
    if (sample_.target >= 0) Type(30030, sample_.target, sample_.buffer);
    sample_.buffer.clear();
    sample_.caption.clear();
}

// With h 300, b 400 and a page of 9000 x 6000 the result is left 600, top 1150, width 7800 and
// height 4400: margins of 2h at the sides and 1.5h at the foot. A fraction of a twip in h is cut
// off first.
TwipsRect FreeTextRect(double headingHeight, double buttonHeight, double pageWidth,
                       double pageHeight) {
    const double h = static_cast<double>(static_cast<long long>(headingHeight));
    const double b = buttonHeight;
    auto atLeastZero = [](double v) { return v < 0 ? 0.0 : v; };
    TwipsRect r;
    r.left = atLeastZero(2 * h);
    r.top = atLeastZero(2.5 * h + b);
    r.width = atLeastZero(pageWidth - 4 * h);
    r.height = atLeastZero(pageHeight - 4 * h - b);
    return r;
}

// A width of 12500 gives (12500 - 500) / 6 = 2000; below 6500 the pitch stays at 1000.
double MaterialColumnPitch(double pageInnerWidth) {
    const double pitch = (pageInnerWidth - 500) / 6;
    return pitch < 1000 ? 1000 : pitch;
}

std::array<MaterialColumn, 6> MaterialColumns(double pageInnerWidth,
                                              const std::array<double, 6>& needed) {
    // Each column at least the narrowest pitch's width and as wide as its texts; what the page
    // has beyond that is shared out evenly, so that an empty table spreads over the page as
    // the pitch says.
    std::array<MaterialColumn, 6> columns;
    double used = 500;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        // MaterialColumnPitch(0) yields the smallest pitch, 1000, so a column starts from at least
        // 980. For a page of 12500 and no long texts, 6500 are used, each column gets 1000 more,
        // and the lefts are 500, 2500, 4500 and so on.
        columns[k].width = std::max(MaterialColumnPitch(0) - 20, needed[k]);
        used += columns[k].width + 20;
    }
    // On a page too narrow for its texts nothing is shared out; the columns keep their widths and
    // run past the right edge.
    const double extra =
        std::max(0.0, (pageInnerWidth - used) / static_cast<double>(columns.size()));
    double left = 500;
    for (MaterialColumn& c : columns) {
        c.left = left;
        c.width += extra;
        left += c.width + 20;
    }
    return columns;
}

}  // namespace uisummary
