#pragma once
// What the window tests of the zooming result windows share: the program started on the
// two-storey sample, a calculation run from the calculate menu to the end of its report, the
// data file's text as a save writes it, mouse events with both buttons, and pixel counts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "app/main_form_qt.h"
#include "app/program_state.h"
#include "shell/tests/qt_test_app.h"
#include "app/tests/sample_program.h"
#include "datafile/datafile_state.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "platform/ui.h"
#include "report/report_run.h"

namespace apptest {

// Pixels of one colour in an image.
inline int CountColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

// A mouse event sent straight to a widget, at a point of its own.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class DrawingWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { QtApp(); }
    // `name`: the folder the sample is copied to.
    void Start(const std::string& name) {
        app::ResetProgramState();
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        started_ = StartOnSample(name, dir_);
        ASSERT_NE(started_, nullptr);
    }
    void TearDown() override {
        started_.reset();
        app::ResetProgramState();
        if (previousUi_) platform::SetUi(std::move(previousUi_));
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    app::MainForm& Form() { return *started_->program.form; }
    static std::string Saved() {
        return datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    }
    // Calculate-menu item `index`, then the run to the end of its report.
    void Run(int index) {
        report::reportRun().ResultTextNew = 0;
        Form().RunCommand({"CalcItem", index});
        ASSERT_TRUE(WaitFor([] { return report::reportRun().ResultTextNew == -1; }, 600000));
        QTest::qWait(20);
    }
    // A key as the user types it: to the control of `window` that has the focus.
    static void Key(QWidget* window, Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr && focus->window() == window ? focus : window, key);
    }

    std::unique_ptr<platform::Ui> previousUi_;
    std::unique_ptr<app::StartOutcome> started_;
    std::filesystem::path dir_;
};

}  // namespace apptest
