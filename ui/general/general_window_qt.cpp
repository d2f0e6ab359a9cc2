#include "ui/general/general_window_qt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/report_text.h"
#include "core/settings_store.h"
#include "ui/general/allowable_stress_qt.h"
#include "ui/general/window_support_qt.h"

namespace uigeneral {

namespace windowqt {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Headings of the placeholders of the pages this version does not edit yet.
QWidget* PlaceholderPage(const std::string& caption) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* text = new QLabel(Q("「" + caption + "」の頁はこのバージョンではまだ使用できません。"), page);
    text->setAlignment(Qt::AlignCenter);
    text->setObjectName(QStringLiteral("Placeholder"));
    layout->addWidget(text);
    return page;
}

}  // namespace windowqt

using windowqt::Q;

GeneralItemsWindow::GeneralItemsWindow(KeyHandler shortCutKey, QWidget* parent)
    : QWidget(parent, Qt::Window), shortCutKey_(std::move(shortCutKey)) {
    core::app().GeneralItemsWindowOpen = -1;
    setWindowTitle(QStringLiteral("一般事項の入力"));
    setObjectName(QStringLiteral("input0"));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    layout->addWidget(tabs_);
    BuildPages();
    // Placement from slot 1, 12600 x 8700 twips when none is saved.
    RestorePlacement(*this, 1, 12600, 8700);
    WatchKeys(this);
}

GeneralItemsWindow::~GeneralItemsWindow() {
    core::app().GeneralItemsWindowOpen = 0;
}

QWidget* GeneralItemsWindow::Control(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

void GeneralItemsWindow::BuildPages() {
    const auto& captions = TabCaptions();
    for (int page = 0; page < static_cast<int>(captions.size()); ++page) {
        const auto& caption = captions[static_cast<std::size_t>(page)];
        QWidget* content = nullptr;
        if (page == 0 || page == 5) {
            content = BuildRowPage(page);
        } else if (page == 6) {
            content = BuildFoundationPage();
        } else {
            content = windowqt::PlaceholderPage(caption);
        }
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setWidget(content);
        scroll->setObjectName(QStringLiteral("Picture1(%1)").arg(page));
        tabs_->addTab(scroll, Q(caption));
    }
}

QWidget* GeneralItemsWindow::BuildRowPage(int page) {
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    std::vector<ItemRow*> rows;
    for (ItemRow& r : form_.Rows())
        if (r.page == page) rows.push_back(&r);
    // Two columns of label and control when the page is long.
    const int perColumn = rows.size() > 14 ? static_cast<int>((rows.size() + 1) / 2) : static_cast<int>(rows.size());
    int n = 0;
    for (ItemRow* row : rows) {
        const int gridRow = n % perColumn;
        const int gridColumn = (n / perColumn) * 2;
        ++n;
        if (row->kind == ControlKind::MultiLineText) {
            // The materials text fills its page below its heading.
            auto* label = new QLabel(Q(row->label), content);
            auto* widget = new QPlainTextEdit(content);
            grid->addWidget(label, 0, 0);
            grid->addWidget(widget, 1, 0);
            labels_[row->control] = label;
            BindRow(*row, widget);
        } else {
            PlaceRow(*row, grid, gridRow, gridColumn);
        }
    }
    grid->setRowStretch(page == 5 ? 1 : perColumn, 1);
    return content;
}

QWidget* GeneralItemsWindow::BuildFoundationPage() {
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->addWidget(new QLabel(QStringLiteral("材種・許容応力度"), content), 0, 0);
    fxSetButton_ = new QPushButton(QStringLiteral("設定..."), content);
    fxSetButton_->setObjectName(QStringLiteral("FxSetButton"));
    controls_["FxSetButton"] = fxSetButton_;
    connect(fxSetButton_, &QPushButton::clicked, this, [this] { OpenAllowableStressDialog(); });
    grid->addWidget(fxSetButton_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("基礎"), content), 1, 0);
    // The left column holds the kind and the foundation rows, the right one the concrete and
    // the overturning frame, as on the form; the secondary design follows below.
    std::vector<ItemRow*> left, right, below;
    for (ItemRow& r : form_.Rows()) {
        if (r.page != 6) continue;
        if (r.code >= 7030 && r.code != 7081) {
            below.push_back(&r);
        } else if (r.code == 7023 || (r.code == 7022 && r.index <= 1) ||
                   (r.code == 7020 && r.index >= 7) || r.code == 7081) {
            right.push_back(&r);
        } else {
            left.push_back(&r);
        }
    }
    auto place = [&](ItemRow* row, int gridRow, int gridColumn) { PlaceRow(*row, grid, gridRow, gridColumn); };
    int r = 2;
    for (ItemRow* row : left) place(row, r++, 0);
    int rr = 2;
    for (ItemRow* row : right) place(row, rr++, 2);
    r = std::max(r, rr);
    concreteNote_ = new QLabel(QStringLiteral("（告示第593号四/一級・二級建築士）"), content);
    concreteNote_->setObjectName(QStringLiteral("Label2jiRC"));
    for (ItemRow* row : below) {
        place(row, r, 0);
        if (row->code == 7030) grid->addWidget(concreteNote_, r, 2, 1, 2);
        ++r;
    }
    grid->setRowStretch(r, 1);
    return content;
}

void GeneralItemsWindow::PlaceRow(ItemRow& row, QGridLayout* grid, int gridRow, int gridColumn) {
    QWidget* content = grid->parentWidget();
    QWidget* widget = nullptr;
    auto* label = new QLabel(Q(row.label), content);
    if (row.kind == ControlKind::Check) {
        widget = new QCheckBox(Q(row.label), content);
        label->setText({});
    } else if (row.kind == ControlKind::Text) {
        widget = new QLineEdit(content);
    } else {
        widget = new QComboBox(content);
    }
    grid->addWidget(label, gridRow, gridColumn);
    if (row.prefix.empty()) {
        grid->addWidget(widget, gridRow, gridColumn + 1);
    } else {
        auto* cell = new QHBoxLayout;
        auto* prefix = new QLabel(Q(row.prefix), content);
        cell->addWidget(prefix);
        cell->addWidget(widget, 1);
        grid->addLayout(cell, gridRow, gridColumn + 1);
        prefixes_[row.control] = prefix;
    }
    labels_[row.control] = label;
    BindRow(row, widget);
}

void GeneralItemsWindow::BindRow(ItemRow& row, QWidget* widget) {
    widget->setObjectName(Q(row.control));
    controls_[row.control] = widget;
    const int code = row.code;
    const int index = row.index;
    switch (row.kind) {
        case ControlKind::Text: {
            auto* edit = static_cast<QLineEdit*>(widget);
            if (row.maxLength > 0) edit->setMaxLength(row.maxLength);
            connect(edit, &QLineEdit::textChanged, this, [this, code, index](const QString& t) {
                form_.Type(code, index, t.toStdString());
                ApplyVisibility();
            });
            break;
        }
        case ControlKind::MultiLineText: {
            auto* edit = static_cast<QPlainTextEdit*>(widget);
            const int maxLength = row.maxLength;
            connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, code, index, maxLength] {
                // The box takes no character past its maximum length.
                if (KeepWithinLength(edit, maxLength)) return;
                form_.Type(code, index, ToDataText(edit->toPlainText()));
            });
            break;
        }
        case ControlKind::EditCombo:
        case ControlKind::ListCombo: {
            auto* combo = static_cast<QComboBox*>(widget);
            combo->setEditable(row.kind == ControlKind::EditCombo);
            for (const auto& choice : row.choices) combo->addItem(Q(choice));
            combo->setCurrentIndex(-1);
            if (row.kind == ControlKind::EditCombo) {
                if (row.maxLength > 0) combo->lineEdit()->setMaxLength(row.maxLength);
                connect(combo, &QComboBox::editTextChanged, this, [this, code, index](const QString& t) {
                    form_.Type(code, index, t.toStdString());
                    ApplyVisibility();
                });
            } else {
                connect(combo, &QComboBox::currentIndexChanged, this, [this, code, index](int i) {
                    form_.Choose(code, index, i);
                    ApplyVisibility();
                });
            }
            break;
        }
        case ControlKind::Check: {
            auto* box = static_cast<QCheckBox*>(widget);
            connect(box, &QCheckBox::toggled, this, [this, code, index](bool on) {
                form_.Tick(code, index, on);
                ApplyVisibility();
            });
            break;
        }
    }
}

void GeneralItemsWindow::Refill() {
    form_.Fill([this] { PushValues(); });
    ApplyVisibility();
}

void GeneralItemsWindow::PushValues() {
    // The widgets' change events run with the guard up: they store nothing.
    for (const ItemRow& row : form_.Rows()) {
        QWidget* widget = Control(row.control);
        if (widget == nullptr) continue;
        const ControlState& s = row.state;
        switch (row.kind) {
            case ControlKind::Text: {
                auto* edit = static_cast<QLineEdit*>(widget);
                if (edit->text() != Q(s.text)) edit->setText(Q(s.text));
                break;
            }
            case ControlKind::MultiLineText: {
                auto* edit = static_cast<QPlainTextEdit*>(widget);
                const QString text = FromDataText(s.text);
                if (edit->toPlainText() != text) edit->setPlainText(text);
                break;
            }
            case ControlKind::EditCombo: {
                auto* combo = static_cast<QComboBox*>(widget);
                if (combo->currentText() != Q(s.text)) combo->setEditText(Q(s.text));
                break;
            }
            case ControlKind::ListCombo:
                static_cast<QComboBox*>(widget)->setCurrentIndex(s.listIndex);
                break;
            case ControlKind::Check:
                static_cast<QCheckBox*>(widget)->setChecked(s.checked != 0);
                break;
        }
    }
}

void GeneralItemsWindow::ApplyVisibility() {
    for (const ItemRow& row : form_.Rows()) {
        const bool shown = row.state.visible && !row.hidden;
        if (QWidget* widget = Control(row.control)) widget->setVisible(shown);
        if (auto it = prefixes_.find(row.control); it != prefixes_.end()) it->second->setVisible(shown);
        if (auto it = labels_.find(row.control); it != labels_.end()) {
            it->second->setVisible(shown);
            if (row.kind != ControlKind::Check) it->second->setText(Q(row.label));
        }
    }
    if (concreteNote_) concreteNote_->setVisible(form_.ConcreteNoteVisible());
}

void GeneralItemsWindow::WatchKeys(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool GeneralItemsWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // The key map sees a key once, not again on its way up to the parents.
        if (!keys_.IsNew(watched, key)) return QWidget::eventFilter(watched, e);
        if (shortCutKey_ && shortCutKey_(key)) return true;
        // Ctrl+A (Ctrl alone) in the materials text selects the whole text and types nothing.
        if (watched == Control("Text60") && IsCtrlA(key)) {
            static_cast<QPlainTextEdit*>(watched)->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

bool GeneralItemsWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Refill();
    return QWidget::event(e);
}

void GeneralItemsWindow::zUnload() {
    SavePlacement(*this, 1);
}

void GeneralItemsWindow::closeEvent(QCloseEvent* e) {
    zUnload();
    core::app().GeneralItemsWindowOpen = 0;
    QWidget::closeEvent(e);
    emit closed();
}

void GeneralItemsWindow::OpenAllowableStressDialog() {
    AllowableStressDialog* dialog = nullptr;
    {
        const core::BusyScope busy;
        dialog = new AllowableStressDialog(this);
        core::WindowGeometry g;
        const double tpp = TwipsPerPixelOf(this);
        g.Width = static_cast<float>(dialog->width() * tpp);
        g.Height = static_cast<float>(dialog->height() * tpp);
        core::CenterForm(g);
        dialog->move(static_cast<int>(g.Left / tpp), static_cast<int>(g.Top / tpp));
    }
    dialog->exec();
    delete dialog;
}

}  // namespace uigeneral
