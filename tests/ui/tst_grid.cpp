// The channel grid in the main window: its model under the model tester,
// cell texts and row colours, header rows, hidden columns, F2, the cursor.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QTableView>
#include <QtTest>
#include <functional>

#include "core/app/form_layout.h"
#include "core/base/translation.h"
#include "core/document/demo_document.h"
#include "core/editor/cell_text.h"
#include "core/image/tones.h"
#include "core/menus/commands.h"
#include "ui/app/main_frame.h"
#include "ui/base/qt_colours.h"
#include "ui/editor/channel_grid_model.h"
#include "ui/editor/channel_grid_view.h"
#include "ui/editor/form_view.h"
#include "ui_test_util.h"

using uitest::Scratch;

namespace {

// The application with the demo document in the grid, its model watched.
struct DemoGrid {
    // Members are built in declaration order, so scratch must come before app, and app before view
    // and model, which read from it.
    Scratch scratch;
    CTQ47App& app = scratch.Start();
    RID47Evuv* view = app.MainFrame()->View();
    ChannelGridModel* model = view->Model();
    // The tester watches the model from before the constructor body runs, so the Rebuild of the
    // demo document is checked too; its failures become QtTest failures.
    QAbstractItemModelTester tester{model, QAbstractItemModelTester::FailureReportingMode::QtTest};

    // The mem-initializer replaces the default scratch.Start() above, so Start runs once, with
    // args; the demo data is then written and Rebuild makes the view show it.
    explicit DemoGrid(const QStringList& args = {}) : app(scratch.Start(args)) {
        tq47::MakeDemoDocument(Data());
        view->Rebuild();
    }
    tq47::RadioData& Data() { return app.Doc().Data(); }
    QTableView* Grid() const { return view->Grid(); }
    // Reads the display text of the cell, so row and column are grid positions, not channel
    // indices.
    QString Text(int row, int column) const { return model->index(row, column).data().toString(); }
    QColor Colour(int row, int column) const {
        return model->index(row, column).data(Qt::ForegroundRole).value<QColor>();
    }
    // Only the groups with these counts, every channel programmed.
    void Groups(std::initializer_list<int> counts) {
        // Clears the count of every group, then fills groups from 0 upward with the given counts,
        // each cut to a byte.
        auto& t = Data().channels;
        for (auto& g : t.groups) g.count = 0;
        int g = 0;
        for (int count : counts) t.groups[g++].count = static_cast<std::uint8_t>(count);
        // Group 0 is selected and the view rebuilt, since the counts were written straight into
        // the data without the model knowing.
        tq47::SelectGroup(Data(), 0);
        view->Rebuild();
    }
};

}  // namespace

// QtTest runs each private slot as a test, and each test builds its own DemoGrid; a slot ending in
// _data supplies the rows of the slot with the same name.
class GridTest : public QObject {
    Q_OBJECT
private slots:
    void rowsShowTheCurrentGroup();
    void cellTextsComeFromTheChannel_data();
    void cellTextsComeFromTheChannel();
    void notProgrammedRowIsInTheInactiveColour();
    void headerRowsFollowTheOptionUnit();
    void f2StepsToTheNextGroupWithChannels();
    void columnsFollowTheItemFlags();
    void cursorMakesItsChannelCurrent();
    void noTextIsClipped_data();
    void noTextIsClipped();
    void formFollowsTheLanguage();
};

void GridTest::rowsShowTheCurrentGroup() {
    DemoGrid g;
    // The demo's first group has 12 channels; the grid has 25 columns, and column 0 holds the
    // channel number right-aligned in three places.
    QCOMPARE(g.model->rowCount(), 12);
    QCOMPARE(g.model->columnCount(), 25);
    QCOMPARE(g.Text(0, 0), "  1");
    QCOMPARE(g.Text(0, tq47::kColTag), "FIRE-01 ");
    QCOMPARE(g.Grid()->currentIndex(), g.model->index(0, 0));
    QCOMPARE(g.view->GroupLine(), " Group   1  TAG [FIRE    ]  (  12  Channels )");
    QCOMPARE(g.view->LeftLine(), "160  Channels Left ");

    // Groups 0 and 1 now hold 1 and 199 channels, 200 in all, and the left line below expects none
    // left.
    g.Groups({1, 199});
    QCOMPARE(g.model->rowCount(), 1);
    QCOMPARE(g.Text(0, 0), "  1");
    QCOMPARE(g.view->GroupLine(), " Group   1  TAG [FIRE    ]  (   1  Channels )");
    QCOMPARE(g.view->LeftLine(), "  0  Channels Left ");
}

using Edit = std::function<void(tq47::RadioData&, tq47::ChannelEntry&)>;
// Lets QTest::addColumn and QFETCH carry the std::function as a row value.
Q_DECLARE_METATYPE(Edit)

void GridTest::cellTextsComeFromTheChannel_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    using tq47::ChannelEntry;
    using tq47::RadioData;
    // Bit 0x20 of attr[0] decides column 5: set gives the dashed text, clear gives the frequency.
    QTest::newRow("TX off") << Edit([](RadioData&, ChannelEntry& c) { c.attr[0] |= 0x20; }) << 5 << "---.-----";
    QTest::newRow("TX on") << Edit([](RadioData&, ChannelEntry& c) { c.attr[0] &= ~0x20; }) << 5 << "154.13000";
    // With toneKind 0, columns 6 to 8 show dashes even though attr[4] and attr[5] hold non-zero
    // values.
    const auto noTone = [](RadioData&, ChannelEntry& c) {
        c.toneKind = 0;
        c.attr[4] = 7;
        c.attr[5] = 9;
    };
    QTest::newRow("tone kind 0, type") << Edit(noTone) << 6 << "-----";
    QTest::newRow("tone kind 0, decode") << Edit(noTone) << 7 << "-----";
    QTest::newRow("tone kind 0, encode") << Edit(noTone) << 8 << "-----";
    // 0x08 alone gives zero with a space in the sign place; 0x0B gives -3.
    QTest::newRow("squelch 0 with the sign")
        << Edit([](RadioData&, ChannelEntry& c) { c.extra[1] = 0x08; }) << 15 << " 0";
    QTest::newRow("squelch -3") << Edit([](RadioData&, ChannelEntry& c) { c.extra[1] = 0x0B; }) << 15 << "-3";
    // Each edit sets the option unit type and writes 10 into the low nibble of attr[3], keeping
    // its high nibble, so only the type decides what column 19 shows.
    const auto code10 = [](int type) {
        return Edit([type](RadioData& d, ChannelEntry& c) {
            d.option.type = static_cast<std::uint8_t>(type);
            c.attr[3] = (c.attr[3] & 0xF0) | 10;
        });
    };
    QTest::newRow("code 10, no option unit") << code10(tq47::kOptionNone) << 19 << "0";
    QTest::newRow("code 10, SCM-150") << code10(tq47::kOptionScm150) << 19 << "10";
    // With no option unit, setting bit 0x02 of image[0x1B] turns the same code into "-".
    QTest::newRow("code 10, no DTMF receiver") << Edit([](RadioData& d, ChannelEntry& c) {
        d.option.type = tq47::kOptionNone;
        d.image[0x1B] |= 0x02;
        c.attr[3] = (c.attr[3] & 0xF0) | 10;
    }) << 19 << "-";
}

void GridTest::cellTextsComeFromTheChannel() {
    QFETCH(Edit, edit);
    QFETCH(int, column);
    QFETCH(QString, text);
    DemoGrid g;
    // Every edit targets channel 0, the first row of the selected group 1.
    edit(g.Data(), g.Data().channels.channels[0]);
    // The edits bypass the model, so the view must be rebuilt before its text is read.
    g.view->Rebuild();
    QCOMPARE(g.Text(0, column), text);
}

void GridTest::notProgrammedRowIsInTheInactiveColour() {
    DemoGrid g;
    // Group 3 of the demo ends in two channels that are not programmed.
    g.view->NextGroup();
    // Two steps reach group index 2, whose 10 rows are checked below.
    g.view->NextGroup();
    QCOMPARE(g.Data().cursor.group, 2);
    QCOMPARE(g.model->rowCount(), 10);
    const QPalette palette = g.Grid()->palette();
    const QColor active = palette.color(QPalette::Text);
    // The palette's placeholder text, made legible on the base.
    const QColor inactive = ToQColor(tq47::DimmedText(ToRgb(palette.color(QPalette::PlaceholderText)), ToRgb(active),
                                                      ToRgb(palette.color(QPalette::Base))));
    QVERIFY(active != inactive);
    // 4.5 is the WCAG AA contrast ratio for normal text.
    QVERIFY(tq47::ContrastRatio(ToRgb(inactive), ToRgb(palette.color(QPalette::Base))) >= 4.5);
    for (int c = 0; c < 25; ++c) {
        QCOMPARE(g.Colour(7, c), active);
        QCOMPARE(g.Colour(8, c), inactive);
        QCOMPARE(g.Colour(9, c), inactive);
        // Groups 1 and 2 hold 12 and 8 channels, so row 9 of group 3 is channel index 12 + 8 + 9 =
        // 29; a row that is not programmed still shows its channel's texts.
        QCOMPARE(g.Text(9, c), QString::fromStdString(tq47::CellText(g.Data(), 29, c)));
    }
    QCOMPARE(g.Text(9, tq47::kColTag), "PUBWO-10");
}

void GridTest::headerRowsFollowTheOptionUnit() {
    DemoGrid g;
    GridHeaderView* header = static_cast<ChannelGridView*>(g.Grid())->Header();
    // The header holds two rows of text, one over the other.
    QCOMPARE(header->height(), 2 * header->RowHeight());
    // clang-format off
    const struct {
        int type;
        const char* text;
    } cases[] = {{0, "Page"}, {1, "2Ton"}, {2, "SIG"}, {3, "SIG"}, {4, "SIG"}, {5, "Page"}};
    // clang-format on
    for (const auto& c : cases) {
        g.Data().option.type = static_cast<std::uint8_t>(c.type);
        g.view->Rebuild();
        QCOMPARE(g.model->headerData(19, Qt::Horizontal).toString(), c.text);
    }
    // Each header row has its own role: the top row reads "Frequency" over column 4, the bottom
    // row "Transmit" over column 5.
    QCOMPARE(g.model->headerData(4, Qt::Horizontal, ChannelGridModel::kHeaderRow0Role).toString(), "Frequency");
    QCOMPARE(g.model->headerData(5, Qt::Horizontal, ChannelGridModel::kHeaderRow1Role).toString(), "Transmit");
}

void GridTest::f2StepsToTheNextGroupWithChannels() {
    DemoGrid g;
    // Group 2 is empty, so F2 from group 1 skips it, and from group 3 it wraps back to group 1.
    g.Groups({4, 0, 6});
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(g.Grid(), Qt::Key_F2);
        // The first 11 characters are " Group   3 ", so a row count of 6 gives " Group   3 6".
        seen << g.view->GroupLine().mid(0, 11) + QString::number(g.model->rowCount());
    }
    QCOMPARE(seen, (QStringList{" Group   3 6", " Group   1 4", " Group   3 6"}));
    // Group 1 holds channel indices 0 to 3, so group 3 starts at index 4, shown as "  5".
    QCOMPARE(g.Text(0, 0), "  5");
    QCOMPARE(g.Data().cursor.channel, 4);
    QCOMPARE(g.Grid()->currentIndex(), g.model->index(0, 0));
}

void GridTest::columnsFollowTheItemFlags() {
    DemoGrid g;
    // Defaults: every column but Clock Shift and LCHK; DUTY by its rule.
    QStringList hidden;
    for (int c = 0; c < 25; ++c) {
        if (g.Grid()->isColumnHidden(c)) hidden << QString::number(c);
    }
    // By default the last five columns, 20 to 24, are hidden.
    QCOMPARE(hidden, (QStringList{"20", "21", "22", "23", "24"}));

    // Flags are indexed by menu item, not by column: item 3 covers columns 4 and 5, item 15 column
    // 24, item 4 columns 6 to 8.
    auto& flags = g.app.Settings().columnFlags;
    flags[3] = 0;   // Frequency
    flags[15] = 1;  // LCHK
    // The flags were written directly, so the view must be rebuilt to apply them.
    g.view->Rebuild();
    QVERIFY(g.Grid()->isColumnHidden(4) && g.Grid()->isColumnHidden(5));
    QVERIFY(!g.Grid()->isColumnHidden(24));

    // The menu toggles at once and keeps the cursor.
    g.Grid()->setCurrentIndex(g.model->index(3, 2));
    // The action turns item 3 back on without a Rebuild call, gives the shown columns the view's
    // own width, and keeps the cursor at (3, 2).
    g.app.MainFrame()->Action(tq47::cmd::kItemFirst + 3)->trigger();
    QVERIFY(!g.Grid()->isColumnHidden(4) && !g.Grid()->isColumnHidden(5));
    QCOMPARE(g.Grid()->columnWidth(4), static_cast<ChannelGridView*>(g.Grid())->ColumnWidth(4));
    QCOMPARE(g.model->headerData(4, Qt::Horizontal, ChannelGridModel::kHeaderRow0Role).toString(), "Frequency");
    g.app.MainFrame()->Action(tq47::cmd::kItemFirst + 4)->trigger();
    QVERIFY(g.Grid()->isColumnHidden(6) && g.Grid()->isColumnHidden(7) && g.Grid()->isColumnHidden(8));
    // A second trigger of item 4 shows columns 6 to 8 again, under their "Sub Audio" header.
    g.app.MainFrame()->Action(tq47::cmd::kItemFirst + 4)->trigger();
    QCOMPARE(g.model->headerData(7, Qt::Horizontal, ChannelGridModel::kHeaderRow0Role).toString(), "Sub Audio");
    QCOMPARE(g.Grid()->currentIndex(), g.model->index(3, 2));
    QCOMPARE(flags[3], 1);
}

void GridTest::cursorMakesItsChannelCurrent() {
    DemoGrid g;
    // Channels 13 to 20 are indices 12 to 19, so two steps down from row 0 reach index 14, shown
    // as " 15".
    g.view->NextGroup();  // "EMS": channels 13-20
    g.Grid()->setFocus();
    QTest::keyClick(g.Grid(), Qt::Key_Down);
    QTest::keyClick(g.Grid(), Qt::Key_Down);
    QCOMPARE(g.Data().cursor.channel, 14);
    QCOMPARE(g.Text(g.Grid()->currentIndex().row(), 0), " 15");
    // F1 asks for the topic of the current column.
    g.Grid()->setCurrentIndex(g.model->index(2, 4));
    // The help topic follows the cursor's column: 304 for column 4, 319 for column 19.
    QCOMPARE(g.view->HelpContext(), 304);
    g.Grid()->setCurrentIndex(g.model->index(2, 19));
    QCOMPARE(g.view->HelpContext(), 319);
    g.Data().option.type = tq47::kOption2Tone;
    // Without a Rebuild, the help context already reflects the new option type, so it reads the
    // data at call time.
    QCOMPARE(g.view->HelpContext(), 320);
}

// In English and in the pseudo-language, whose texts are longer.
void GridTest::noTextIsClipped_data() {
    QTest::addColumn<QString>("language");
    // An empty language name means English.
    QTest::newRow("English") << QString();
    QTest::newRow("pseudo") << QString::fromStdString(std::string(tq47::kPseudoLanguage));
}

void GridTest::noTextIsClipped() {
    QFETCH(QString, language);
    // The language is global state, so the guard restores English on every exit, including a
    // failed check.
    const auto english = qScopeGuard([] { tq47::SetLanguage("", ""); });
    DemoGrid g(language.isEmpty() ? QStringList() : QStringList{"--lang", language});
    // The name the program took from --lang must equal the row's; it is empty for English.
    QCOMPARE(QString::fromStdString(tq47::CurrentLanguage()), language);
    g.app.MainFrame()->resize(1400, 700);
    auto& flags = g.app.Settings().columnFlags;
    // Every item flag is set, so every column is measured.
    flags.fill(1);
    g.view->Rebuild();
    QTableView* grid = g.Grid();
    const QFontMetrics cells(grid->font());
    // Five groups are checked in turn, stepping with NextGroup after each one.
    for (int group = 0; group < 5; ++group) {
        for (int r = 0; r < g.model->rowCount(); ++r) {
            for (int c = 0; c < 25; ++c) {
                if (grid->isColumnHidden(c)) continue;
                const QString text = g.Text(r, c);
                // The text must be strictly narrower than its column.
                QVERIFY2(cells.horizontalAdvance(text) < grid->columnWidth(c), qPrintable(text));
            }
        }
        g.view->NextGroup();
    }
    // A merged header text has the width of its columns together, with the
    // style's margins at both ends.
    GridHeaderView* header = static_cast<ChannelGridView*>(grid)->Header();
    const QFontMetrics headers(header->font());
    // The style's header margin counts once at each end of a span.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int row = 0; row < 2; ++row) {
        for (const auto& span : g.view->GridState().Spans(row)) {
            int width = 0;
            for (int c = span.first; c <= span.last; ++c) {
                if (!header->isSectionHidden(c)) width += header->sectionSize(c);
            }
            // A span whose columns are all hidden has no width and is not checked.
            if (width == 0) continue;  // hidden
            QVERIFY2(headers.horizontalAdvance(QString::fromStdString(span.text)) + margins <= width,
                     span.text.c_str());
        }
    }
    // The row holds its text.
    QVERIFY(grid->rowHeight(0) >= cells.height());
}

// The header panel's labels and the lines above the grid in the language in
// use, each whole; the values and the group's tag as the radio has them.
void GridTest::formFollowsTheLanguage() {
    const auto english = qScopeGuard([] { tq47::SetLanguage("", ""); });
    DemoGrid g({"--lang", QString::fromStdString(std::string(tq47::kPseudoLanguage))});
    g.app.MainFrame()->resize(1400, 700);
    QStringList labels;
    // Labels are collected whether shown or not, but width is checked only for visible labels with
    // text, trimmed.
    for (const QLabel* label : g.view->findChildren<QLabel*>()) {
        labels << label->text();
        if (label->isVisible() && !label->text().isEmpty()) {
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text().trimmed()) <= label->contentsRect().width(),
                     qPrintable(label->text()));
        }
    }
    // Each header-panel label must appear in its pseudo-translated form.
    for (const char* label : tq47::kHeaderLabels) {
        QVERIFY2(labels.contains(QString::fromStdString(tq47::PseudoTranslate(label))), label);
    }
    // The group line starts with the pseudo-language's bracket, while the tag keeps the radio's
    // own text.
    QVERIFY2(g.view->GroupLine().startsWith('[') && g.view->GroupLine().contains("[FIRE    ]"),
             qPrintable(g.view->GroupLine()));
    // The channel count stays, but the English words are translated.
    QVERIFY2(g.view->LeftLine().contains("160") && !g.view->LeftLine().contains("Channels Left"),
             qPrintable(g.view->LeftLine()));
    // The header values show the radio's own data, untranslated.
    QCOMPARE(g.view->HeaderValue(2), "TR-640");
}

// Creates the application QtTest needs and runs every private slot of GridTest.
QTEST_MAIN(GridTest)
#include "tst_grid.moc"
