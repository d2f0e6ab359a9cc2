#pragma once
// The entry dialogs of the member-check registration window and the dialog that copies the
// design results into the member data, without Qt. Each holds the state of its controls; the
// Qt bindings mirror it.
#include <array>
#include <cstdint>
#include <string>

#include "ui/members/member_check.h"

namespace ui::members {

// "算定を行う柱の追加": where the selected columns lie; register or remove them.
class ColumnEntryDialog {
  public:
    explicit ColumnEntryDialog(MemberCheckView& view) : view_(view) {}
    // Every showing: the level and the one column's grid position or the number selected.
    // With nothing selected an internal-error box (1420) and the second label is kept.
    void Activate();
    void Add() { view_.RegAdd(); }  // "追加", then hidden
    void Del() { view_.RegDel(); }  // "削除", then hidden
    std::array<std::string, 2> Info;

  private:
    MemberCheckView& view_;
};

// "算定を行う梁の追加": the CheckBeamList entries of the selected design beams.
class BeamEntryDialog {
  public:
    explicit BeamEntryDialog(MemberCheckView& view) : view_(view) {}

    // Tick boxes: 0 off, 1 on, 2 mixed (greyed).
    struct Controls {
        std::array<std::string, 2> Info;
        std::array<std::string, 3> Section{"A", "A", "A"};  // width, depth (cm), timber kind
        std::array<std::string, 2> Hanger{"A", "A"};        // start, end hardware
        std::string UniformLoad = "0";                      // N/m
        std::string PointLoad = "0";                        // N
        std::string NotchHeight = "0.0";                    // cm
        std::string NetArea = "0.0";                        // cm2
        // Grey (mixed) look of the four texts above, in that order.
        std::array<bool, 4> Grey{};
        int16_t Detailed = 1;
        int16_t Output = 1;
        int16_t Notch = 0;
        int16_t MidSide = 1;  // 1 compression, 2 tension, 3 none, 0 no option chosen
        int16_t EndSide = 1;
        // Enabled states.
        bool PointLoadEnabled = false;
        bool NotchEnabled = false;
        bool SidesEnabled = false;  // both frames and their six options
        bool HeightEnabled = false;
        bool NetAreaEnabled = false;
    };
    Controls C;

    // Every showing: loads the selection, then clears the edited flags.
    void Activate() {
        Load();
        edited_.fill(false);
    }
    void Load();
    void UpdateNotchControls();
    // Field k (4-9, 12-14) changed by the user.
    void MarkEdited(int k);
    // Validates and writes; false with Message set when something is missing, or with
    // "入力値が不正です。" and RefusedText naming the text (0 the uniform load, 1 the point
    // load, 2 the notch height, 3 the net area) that is no number.
    bool Save();
    int RefusedText = -1;
    // "追加": true when written (results invalidated, the dialog hides).
    bool Add();
    void Del() { view_.RegDel(); }
    std::string Message;

  private:
    MemberCheckView& view_;
    std::array<bool, 15> known_{};
    std::array<bool, 15> edited_{};
    int unregistered_ = 0;
    bool loading_ = false;
};

// "算定結果のコピー": the designed sections into the beams, the chosen tie-down hardware into
// the columns.
struct CopyResultsDialog {
    bool CopyBeams = true;
    bool CreateOnWalls = false;
    bool CopyHardware = true;
    bool CreateOnWallsEnabled() const { return CopyBeams; }
    void Ok() const;
};

}  // namespace ui::members
