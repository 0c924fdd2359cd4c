// The window on light, dark and high-contrast desktops (Fusion with each
// palette): every text of the grid's states (programmed, not programmed,
// selected, the header with a column hidden), the form's values, a parameter
// dialog's fields in display and editing state and the access gauge reads at
// 4.5:1 or better. The colours are those the model, the delegate and the
// widgets paint with, and the painted pixels agree with them.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QtTest>

#include "core/base/contrast.h"
#include "core/base/string_table.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_table.h"
#include "core/document/demo_document.h"
#include "core/document/radio_data.h"
#include "core/editor/cell_text.h"
#include "core/menus/commands.h"
#include "ui/app/main_frame.h"
#include "ui/app/qt_prompter.h"
#include "ui/base/qt_colours.h"
#include "ui/editor/channel_grid_model.h"
#include "ui/editor/channel_grid_view.h"
#include "ui/editor/form_view.h"
#include "ui/link/access_gauge.h"
#include "ui/settings/field_edit.h"
#include "ui/settings/param_dialog.h"
#include "ui/settings/parameter_dialogs.h"
#include "ui_test_util.h"

using uitest::Scratch;

namespace {

constexpr double kMinimum = tq47::kMinimumTextContrast;

double Ratio(const QColor& text, const QColor& background) {
    return tq47::ContrastRatio(ToRgb(text), ToRgb(background));
}

QString Describe(const QColor& text, const QColor& background) {
    return QString("%1 on %2: %3:1").arg(text.name(), background.name()).arg(Ratio(text, background), 0, 'f', 2);
}

QPalette HighContrastPalette() {
    QPalette p;
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::AlternateBase, Qt::black);
    p.setColor(QPalette::ToolTipBase, Qt::black);
    p.setColor(QPalette::ToolTipText, Qt::yellow);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::PlaceholderText, QColor(0x3f, 0xf2, 0x3f));
    return p;
}

// The colour most pixels of `rect` have: what the text is painted on.
QColor Background(const QImage& image, const QRect& rect) {
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) ++counts[image.pixel(x, y)];
    }
    auto most = counts.cbegin();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most.value()) most = it;
    }
    return QColor::fromRgb(most.key());
}

// The painted text's contrast: that of the pixel of `rect` farthest from
// the background (antialiasing only ever lowers it).
double PaintedContrast(const QImage& image, const QRect& rect, const QColor& background) {
    double best = 1;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            best = std::max(best, Ratio(QColor::fromRgb(image.pixel(x, y)), background));
    }
    return best;
}

// Every enabled control of `root` that shows a text, in the roles it is
// painted in.
void CheckControls(QWidget* root) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || !w->isEnabled()) continue;
        QPalette::ColorRole text = w->foregroundRole();
        QPalette::ColorRole background = w->backgroundRole();
        bool shows = false;
        if (auto* label = qobject_cast<QLabel*>(w)) shows = !label->text().trimmed().isEmpty();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) shows = !edit->text().trimmed().isEmpty();
        if (auto* combo = qobject_cast<QComboBox*>(w)) shows = !combo->currentText().trimmed().isEmpty();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) shows = !button->text().trimmed().isEmpty();
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            text = QPalette::WindowText;  // the style paints their labels on the window
            background = QPalette::Window;
        }
        if (!shows) continue;
        const QColor fg = w->palette().color(QPalette::Active, text);
        const QColor bg = w->palette().color(QPalette::Active, background);
        QVERIFY2(Ratio(fg, bg) >= kMinimum,
                 qPrintable(w->metaObject()->className() + QString(" ") + w->objectName() + ": " + Describe(fg, bg)));
    }
}

// A field as painted: on its base, its text readable.
void CheckPaintedField(CFieldEdit* field) {
    const QImage image = field->grab().toImage();
    const QRect inner = image.rect().adjusted(3, 3, -3, -3);
    const QColor background = Background(image, inner);
    QCOMPARE(background, field->palette().color(QPalette::Active, QPalette::Base));
    const QColor text = field->palette().color(QPalette::Active, QPalette::Text);
    QVERIFY2(Ratio(text, background) >= kMinimum, qPrintable(Describe(text, background)));
    QVERIFY2(PaintedContrast(image, inner, background) >= kMinimum, qPrintable(field->text()));
}

}  // namespace

class ContrastTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void gridStatesRead_data();
    void gridStatesRead();
    void dialogsRead_data() { gridStatesRead_data(); }
    void dialogsRead();
};

void ContrastTest::initTestCase() { QApplication::setStyle(QStyleFactory::create("Fusion")); }

void ContrastTest::cleanup() { QApplication::setPalette(QApplication::style()->standardPalette()); }

void ContrastTest::gridStatesRead_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << QApplication::style()->standardPalette();
    QTest::newRow("dark") << DarkPalette();
    QTest::newRow("high contrast") << HighContrastPalette();
}

void ContrastTest::gridStatesRead() {
    QFETCH(QPalette, palette);
    Scratch scratch;
    CTQ47App& app = scratch.Start();
    CMainFrame* frame = app.MainFrame();
    RID47Evuv* view = frame->View();
    tq47::MakeDemoDocument(app.Doc().Data());
    view->Rebuild();
    // Group 3 of the demo ends in two channels that are not programmed.
    view->NextGroup();
    view->NextGroup();
    frame->resize(1400, 700);
    frame->show();
    QApplication::setActiveWindow(frame);
    // The desktop's palette changes while the window is open.
    QApplication::setPalette(palette);
    // A column hidden: the header's merged cells reach over what shows.
    frame->Action(tq47::cmd::kItemFirst + 4)->trigger();
    auto* grid = static_cast<ChannelGridView*>(view->Grid());
    QVERIFY(grid->isColumnHidden(6));
    ChannelGridModel* model = view->Model();
    const int programmed = 7;
    const int notProgrammed = 8;
    QVERIFY(tq47::RowColourOf(app.Doc().Data().channels.channels[model->ChannelOfRow(notProgrammed)]) ==
            tq47::RowColour::kInactiveCaptionText);

    // The colours the delegate paints with, window active and not.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        QStyleOptionViewItem option;
        option.palette = grid->palette();
        option.state = QStyle::State_Enabled | (group == QPalette::Active ? QStyle::State_Active : QStyle::State_None);
        for (int c = 0; c < tq47::kGridColumnCount; ++c) {
            if (grid->isColumnHidden(c)) continue;
            for (const int row : {programmed, notProgrammed}) {
                for (const bool selected : {false, true}) {
                    option.state.setFlag(QStyle::State_Selected, selected);
                    const auto [text, background] = GridCellDelegate::CellColours(option, model->index(row, c));
                    QVERIFY2(Ratio(text, background) >= kMinimum,
                             qPrintable(QString("row %1 column %2 selected %3: ").arg(row).arg(c).arg(selected) +
                                        Describe(text, background)));
                }
            }
        }
        const auto [header, button] = HeaderColours(grid->Header()->palette(), group);
        QVERIFY2(Ratio(header, button) >= kMinimum, qPrintable(Describe(header, button)));
    }
    // Not programmed stays told apart.
    QVERIFY(model->index(programmed, 1).data(Qt::ForegroundRole) !=
            model->index(notProgrammed, 1).data(Qt::ForegroundRole));

    // The pixels: a cell of each state, then the header.
    const QModelIndex current = model->index(0, 0);
    grid->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    grid->selectionModel()->select(QItemSelection(model->index(1, 2), model->index(1, 4)),
                                   QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();
    const QImage cells = grid->viewport()->grab().toImage();
    QStyleOptionViewItem option;
    option.palette = grid->palette();
    option.state = QStyle::State_Enabled | (grid->isActiveWindow() ? QStyle::State_Active : QStyle::State_None);
    const struct {
        int row, column;
        bool selected;
    } painted[] = {{programmed, tq47::kColReceive, false},
                   {notProgrammed, tq47::kColReceive, false},
                   {notProgrammed, tq47::kColTag, false},
                   {1, 3, true}};
    for (const auto& p : painted) {
        const QModelIndex index = model->index(p.row, p.column);
        QVERIFY(!model->data(index).toString().isEmpty());
        option.state.setFlag(QStyle::State_Selected, p.selected);
        const auto [text, background] = GridCellDelegate::CellColours(option, index);
        const QRect rect = grid->visualRect(index);
        const QColor paintedBackground = Background(cells, rect);
        QCOMPARE(paintedBackground, background);
        // Inside the grid lines.
        const double contrast = PaintedContrast(cells, rect.adjusted(1, 1, -2, -2), paintedBackground);
        QVERIFY2(contrast >= kMinimum,
                 qPrintable(QString("row %1 column %2: %3:1 painted, meant ").arg(p.row).arg(p.column).arg(contrast) +
                            Describe(text, background)));
    }
    // The header rows inside the borders of their cells: the texts of the
    // spans next to the hidden columns among them.
    GridHeaderView* header = grid->Header();
    const QImage headers = header->viewport()->grab().toImage();
    for (int row = 0; row < tq47::kHeaderRows; ++row) {
        const int top = row * header->RowHeight() + 3;
        const QColor background =
            Background(headers, QRect(0, top, header->length(), header->RowHeight() - 6).intersected(headers.rect()));
        double contrast = 1;
        for (int c = 0; c < tq47::kGridColumnCount; ++c) {
            if (grid->isColumnHidden(c)) continue;
            const QRect inner(header->sectionViewportPosition(c) + 3, top, header->sectionSize(c) - 6,
                              header->RowHeight() - 6);
            contrast = std::max(contrast, PaintedContrast(headers, inner.intersected(headers.rect()), background));
        }
        QVERIFY2(contrast >= kMinimum, qPrintable(QString("header row %1: %2:1").arg(row).arg(contrast)));
    }

    // The form's values and labels above the grid.
    CheckControls(view);
}

void ContrastTest::dialogsRead() {
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    Scratch scratch;
    CTQ47App& app = scratch.Start();
    tq47::RadioData data = app.Doc().Data();
    tq47::MakeDemoDocument(data);
    tq47::StoreAllToImage(data);

    // A parameter dialog: its fields in display state, then one editing.
    const auto model = tq47::MakeDialogModel(tq47::kDlgMiscellaneous);
    model->Open(data);
    QtPrompter prompter;
    const auto dialog = MakeParamDialog(*model, data, prompter);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    QApplication::processEvents();
    CheckControls(dialog.get());
    CFieldEdit* field = nullptr;
    for (CFieldEdit* f : dialog->findChildren<CFieldEdit*>()) {
        if (f->isVisible() && f->isEnabled() && !f->text().trimmed().isEmpty()) {
            field = f;
            break;
        }
    }
    QVERIFY(field);
    QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base), palette.color(QPalette::Window));
    CheckPaintedField(field);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(field->Editing());
    field->deselect();
    QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base), palette.color(QPalette::ToolTipBase));
    CheckControls(dialog.get());
    CheckPaintedField(field);
    // The desktop's palette changes while the field is being edited.
    const QPalette other = palette.color(QPalette::Base).lightness() > 128 ? DarkPalette() : HighContrastPalette();
    QApplication::setPalette(other);
    QApplication::processEvents();
    QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base), other.color(QPalette::ToolTipBase));
    CheckPaintedField(field);
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base), other.color(QPalette::Window));
    dialog->close();
    QApplication::setPalette(palette);

    // The access gauge in the middle of a transfer.
    CAccessGaugeDlg gauge(app.MainFrame());
    gauge.OnPrompt(tq47::kMsgPleaseWait);
    gauge.OnRange(100);
    gauge.OnPos(40);
    gauge.show();
    QApplication::setActiveWindow(&gauge);
    QApplication::processEvents();
    CheckControls(&gauge);
    const QImage image = gauge.PromptLabel()->grab().toImage();
    const QColor background = Background(image, image.rect());
    QCOMPARE(background, palette.color(QPalette::Window));
    QVERIFY(PaintedContrast(image, image.rect(), background) >= kMinimum);
    gauge.OnDone();
}

QTEST_MAIN(ContrastTest)
#include "tst_contrast.moc"
