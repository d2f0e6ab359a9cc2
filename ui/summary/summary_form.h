#pragma once
// The summary-sheet window "概要書の入力" without its widgets. Every control that edits a
// summary item is one entry of a table keyed by item code and index (codes 30000..30260; the
// index is the control's place in its array). An entry knows how to show its item and how to
// store what the control holds; the window binding only moves texts and ticks between the
// entries and its widgets.
//
// Filling runs under core::app().SummaryFormLoading, so the stores that the filled controls
// set off do nothing. Every store that passes the guard ends in one InvalidateResults(0), also
// after an error box.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace uisummary {

enum class SummaryKind { Text, MultiLineText, EditCombo, Option, Check };

struct SummaryControl {
    int code = 0;
    int index = 0;
    int page = 0;  // page container 0..6
    SummaryKind kind = SummaryKind::Text;
    std::string control;               // the control's name, as the binding and the tests find it
    std::string label;                 // caption of an option or check box, the label beside a box
    std::string frame;                 // the frame an option or check box sits in ("Frame1")
    std::vector<std::string> choices;  // an editable combo's own list
    int maxLength = 0;                 // characters; 0 none
    bool hidden = false;               // a control the page never shows
    std::function<void(SummaryControl&)> show;
    std::function<void(const SummaryControl&)> store;
    // What the control holds.
    std::string text;
    int checked = 0;     // options and check boxes: 1 on, 0 off
    bool wrong = false;  // the text is no number: not stored, kept through a refill
};

// A frame of options or check boxes.
struct SummaryFrame {
    std::string name;
    std::string caption;  // may be empty
    int page = 0;
};

// Error number of a code whose index is out of range (2000..2018); 0 for an unknown code.
int SummaryIndexError(int code);

// The tab captions 1..7, the page headings and the frames.
const std::array<std::string, 7>& SummaryTabCaptions();
// (page, control name, text) of the heading labels KHlbl0(0..8), in page order.
struct SummaryHeading {
    int page;
    std::string control;
    std::string text;
};
const std::vector<SummaryHeading>& SummaryHeadings();
const std::vector<SummaryFrame>& SummaryFrames();
// The heads of the material table, gzLabel(0..6).
const std::array<std::string, 7>& MaterialHeads();

// Every control in the window's tab order (frames and page containers by their names).
const std::vector<std::string>& SummaryTabOrder();

// The sample buttons: control index, caption, file name and the text they replace (0 the
// structural features, 1 the calculation policy).
struct SampleButtonEntry {
    int index;
    std::string caption;
    std::string file;
    int target;
};
const std::vector<SampleButtonEntry>& SampleButtons();

// What a sample button leaves while its viewer is shown.
struct SampleTextState {
    std::string buffer;   // the sample, every line followed by CR LF
    std::string caption;  // the pressed button's caption
    int target = -1;      // 0..2 the summary text it replaces; -1 after a cancel
    // The viewer's buttons.
    void Confirm();
    void Cancel() { target = -1; }
};

class SummaryForm {
  public:
    SummaryForm();

    std::vector<SummaryControl>& Controls() { return controls_; }
    const std::vector<SummaryControl>& Controls() const { return controls_; }
    SummaryControl* Find(int code, int index);
    SummaryControl* FindControl(const std::string& control);
    SummaryControl& At(int code, int index);

    // Fills every control from the summary data under the guard. `view` runs before the
    // guard is lifted: the binding sets its widgets there, so their change events store nothing.
    void Fill(const std::function<void()>& view = {});

    // The user's edits: the control changes, then StoreSummaryItem(code, index).
    void Type(int code, int index, const std::string& text);
    // The option (code, index) becomes the selected one of its frame.
    void Choose(int code, int index);
    void Tick(int code, int index, bool ticked);

    // Writes what the control (code, index) holds into the summary data.
    void StoreSummaryItem(int code, int index);

    // An editable combo got the focus or an Up/Down key: its text goes to the top of its own
    // list unless the list has it already (trimmed, any case). True when it was added.
    bool AddTextToList(int code, int index);

    // A sample button: reads the sample, shows it through `showViewer` (modal; it confirms or
    // cancels the state) and, when confirmed, types the sample into the target text. A missing
    // or unreadable file is told in a box and nothing changes. `programFolder` ends in "/".
    void SampleButton(int buttonIndex, const std::string& programFolder,
                      const std::function<void(SampleTextState&)>& showViewer);
    const SampleTextState& SampleState() const { return sample_; }

  private:
    std::vector<SummaryControl> controls_;
    SampleTextState sample_;
};

// Twips geometry of the window's pages.
struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
};
// The rectangle the three free texts share on a page of the given size: h the heading
// label's height, b the sample button's height. No side below 0.
TwipsRect FreeTextRect(double headingHeight, double buttonHeight, double pageWidth,
                       double pageHeight);
// The material table's column pitch (at least 1000 twips) for a page of the given inner width;
// column k starts at 500 + k x pitch and is pitch - 20 wide.
double MaterialColumnPitch(double pageInnerWidth);
// Left edge and width (twips) of each of the table's six columns, 20 twips apart, the first at
// 500: the narrowest pitch's width or the width its widest text needs (`needed`), whichever is
// larger, and an even share of what the page has left. Without long texts these are the
// pitch's columns.
struct MaterialColumn {
    double left = 0, width = 0;
};
std::array<MaterialColumn, 6> MaterialColumns(double pageInnerWidth,
                                              const std::array<double, 6>& needed);

}  // namespace uisummary
