// Every text the window program shows goes through the catalogs: in the
// pseudo-language every text of the main window, the help window and every
// dialog of the gallery (titles, labels, buttons, boxes, list items, tabs,
// menus and their actions, tool tips, status and help bar texts, headers,
// placeholders, accessible names) is pseudo-translated, bar a short list of
// kinds that stay as the radio or the user has them; in German no text is
// the English of a catalog entry that has a German of its own.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <set>

#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/menus/help_contexts.h"
#include "ui/app/dialog_gallery.h"
#include "ui/app/main_frame.h"
#include "ui/app/qt_prompter.h"
#include "ui/editor/form_view.h"
#include "ui/help/help_window.h"
#include "ui/settings/param_dialog.h"
#include "ui_test_util.h"

using uitest::Scratch;

namespace {

QString LocaleDirOfBuild() {
    return QString::fromStdString(tq47::LocaleDir(QFileInfo(TQ47WIN_BIN).absolutePath().toStdString()));
}

// What may stay as it is in any language, word by word: the radio's and the
// user's own texts and the names of keys, programs and files.
struct Kept {
    const char* pattern;
    const char* why;
};
const Kept kKept[] = {
    {R"(^(TQ47Win|TQ47|TR-640|tq47win|tq47|tr640-sim)$)", "names of the programs and the radio"},
    {R"(^(Ctrl|Shift|Alt|Esc|Del|Ins|Tab|PgUp|PgDown|Home|End|F([1-9]|1[0-2])|CAP|NUM|SCRL)$)", "names of keys"},
    {R"(^[+-]?[0-9.]*(MHz|kHz|Hz|dB|W|ms|s)$)", "units after a number"},
    {R"(^(CTCSS|DCS|D\d{3}[NI]|COM\d*)$)", "tone codes and port names as the radio and the desktop say them"},
    {R"(^[0-9A-F]$|^[0-9a-fA-F]*[0-9][0-9a-fA-F]*h?$)", "addresses and bytes of the file data"},
    {R"([/*]|\.[a-z]{2,4}$)", "file and device names, file patterns"},
    {R"(^<none>$)", "the name of a document without a file, as the title and the report show it"},
    {R"(^<[A-Z]+>$|^\[ ?[A-Z]+ ?\]$)", "keys as the help bars name them"},
    {R"(^(VHF|UHF)$)", "the radio's bands"},
};

// Widgets that show the radio's, the document's or the desktop's own texts,
// by their place ("widget [kind]"), with why they stay as they are.
const Kept kKeptPlaces[] = {
    {R"(channelGrid \[header)",
     "the grid's short column codes as the radio names them (its longer names "
     "go through the catalog)"},
    {R"(pickerList \[cell|scan\d \[item)", "a cell's values as the grid shows them"},
    {R"(dialog_import_channels QTableWidget \[cell \d+,[234]\])", "CSV column keys, the file's text, the stored value"},
    {R"(dialog_compare_with_radio QTableWidget \[cell \d+,[12]\])", "the two documents' values"},
    {R"(dialog_compare_with_radio QTableWidget \[cell \d+,0\])",
     "the places' field names, keys of the memory map that settings, JSON and scripts use (the words "
     "around them, \"channel %1\", are translated)"},
    {R"(dialog_program_several_radios .*QListWidget \[cell)", "the desktop's device names and descriptions"},
};

template <std::size_t N>
bool At(const Kept (&places)[N], const QString& where) {
    for (const Kept& k : places) {
        if (QRegularExpression(k.pattern).match(where).hasMatch()) return true;
    }
    return false;
}

// A value list's words in capitals are the radio's own values as its
// display shows them ("OFF", "MOTOROLA 11", "DVS-35").
bool RadioValues(const QString& where, const QStringList& left) {
    static const QRegularExpression capitals(R"(^[A-Z0-9/&.+-]+$)");
    if (!where.contains("[item")) return false;
    return std::all_of(left.begin(), left.end(), [](const QString& w) { return capitals.match(w).hasMatch(); });
}

// The pieces of `text` the pseudo-language left in English: each word with
// a letter outside its brackets that is not of a kind kept as it is.
QStringList EnglishLeft(QString text) {
    text = text.section('\t', 0, 0);                                     // the key text of a menu item stays
    static const QRegularExpression panelKey(R"(\[&?[A-Z0-9]{1,2}\])");  // "[A] Key": a key on the radio
    text.remove(panelKey);
    static const QRegularExpression piece(R"(\[[^\[\]]*[^\[\]A-Z ]\])");
    for (QString before; before != text;) {
        before = text;
        text.remove(piece);
    }
    // A piece cut in two at a line break (a status tip and its tool tip).
    static const QRegularExpression cut(R"(^[^\[\]]*_\]|\[[^\[\]]*$)");
    text.remove(cut);
    static const QRegularExpression word(R"re([^\s,;:()"'=!?]+)re");
    static const QRegularExpression letter("[A-Za-z]");
    QStringList left;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        QString w = it.next().captured();
        while (w.endsWith('.') && !w.endsWith("...")) w.chop(1);
        // The pseudo-language's accents: a word of it.
        if (!w.contains(letter) || std::any_of(w.begin(), w.end(), [](QChar c) { return c.unicode() > 0x7F; })) {
            continue;
        }
        bool kept = false;
        for (const Kept& k : kKept) kept = kept || QRegularExpression(k.pattern).match(w).hasMatch();
        if (!kept) left << w;
    }
    return left;
}

// Where a widget stands in its window: its chain of names (or classes).
QString PathOf(const QObject* object, const QObject* root) {
    QStringList parts;
    for (const QObject* o = object; o && o != root; o = o->parent()) {
        parts.prepend(o->objectName().isEmpty() ? QString(o->metaObject()->className()) : o->objectName());
    }
    return parts.join('/');
}

// One text the window shows, with where it stands.
struct Shown {
    QString where;
    QString text;
};

// Every text `window` shows to the eye or to a screen reader. A text field's
// contents and the cells of the channel grid and the file data viewer are
// the document's and the user's, and a text browser's page is the help
// book's: those are left out.
void Collect(QWidget* window, const QString& name, std::vector<Shown>& out) {
    const auto add = [&](const QObject* at, const QString& kind, const QString& text) {
        if (!text.trimmed().isEmpty()) out.push_back({name + " " + PathOf(at, window) + " [" + kind + "]", text});
    };
    std::set<const QAction*> seen;
    std::function<void(const QObject*, QAction*)> action = [&](const QObject* at, QAction* a) {
        if (!seen.insert(a).second || a->isSeparator()) return;
        add(at, "action", a->text());
        if (a->toolTip() != QString(a->text()).remove('&').remove("...")) add(at, "action tip", a->toolTip());
        add(at, "action status tip", a->statusTip());
        if (QMenu* menu = a->menu()) {
            add(menu, "menu", menu->title());
            for (QAction* sub : menu->actions()) action(menu, sub);
        }
    };
    add(window, "title", window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (w != window && w->isWindow() && !qobject_cast<QMenu*>(w)) continue;  // another window's
        add(w, "tip", w->toolTip());
        add(w, "status tip", w->statusTip());
        add(w, "accessible name", w->accessibleName());
        add(w, "accessible description", w->accessibleDescription());
        for (QAction* a : w->actions()) action(w, a);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            QString text = label->text();
            if (Qt::mightBeRichText(text)) {
                QTextDocument doc;
                doc.setHtml(text);
                text = doc.toPlainText();
            }
            add(w, "label", text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            add(w, "button", button->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            add(w, "group", group->title());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // An editable combo's list offers what may be typed (the devices).
            if (!combo->isEditable()) {
                for (int i = 0; i < combo->count(); ++i) add(w, QString("item %1").arg(i), combo->itemText(i));
            }
            if (combo->lineEdit()) add(w, "placeholder", combo->lineEdit()->placeholderText());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(w, QString("tab %1").arg(i), tabs->tabText(i));
                add(w, QString("tab tip %1").arg(i), tabs->tabToolTip(i));
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            add(w, "placeholder", edit->placeholderText());
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            add(w, "placeholder", plain->placeholderText());
        } else if (auto* bar = qobject_cast<QStatusBar*>(w)) {
            add(w, "status message", bar->currentMessage());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !qobject_cast<QHeaderView*>(w)) {
            QAbstractItemModel* model = view->model();
            if (!model) continue;
            const bool data = view->objectName() == "channelGrid" || view->objectName() == "fileDataTable";
            auto* table = qobject_cast<QTableView*>(view);
            for (int c = 0; c < model->columnCount(); ++c) {
                if (!table || !table->horizontalHeader()->isHidden()) {
                    add(w, QString("header %1").arg(c), model->headerData(c, Qt::Horizontal).toString());
                }
            }
            if (data || !(qobject_cast<QTableWidget*>(w) || qobject_cast<QListWidget*>(w))) continue;
            for (int r = 0; r < model->rowCount(); ++r) {
                for (int c = 0; c < model->columnCount(); ++c) {
                    add(w, QString("cell %1,%2").arg(r).arg(c), model->index(r, c).data().toString());
                }
            }
        }
    }
}

// The texts of every window: the main window, the help window and every
// dialog of the gallery.
std::vector<Shown> EveryText(CTQ47App& app) {
    std::vector<Shown> texts;
    CMainFrame* frame = app.MainFrame();
    frame->show();
    QApplication::processEvents();
    Collect(frame, "main window", texts);
    HelpWindow* help = HelpWindow::ShowContext(tq47::help::kContents);
    Collect(help, "help window", texts);
    delete help;
    const bool built = VisitDialogs(app, [&](QDialog& dialog, const QString& name) {
        dialog.show();
        QApplication::processEvents();
        // The settings dialogs drawn from the core's tables are a work of
        // their own: their texts say so.
        const bool tables = qobject_cast<CParamDialog*>(&dialog) != nullptr;
        Collect(&dialog, tables ? name + " (table-drawn)" : name, texts);
        dialog.hide();
        return true;
    });
    if (!built) texts.push_back({"gallery", "a dialog could not be built"});
    return texts;
}

// Every offending text on a line of its own: a test message is cut short.
void Report(const QStringList& lines) {
    for (const QString& line : lines) std::fprintf(stderr, "  %s\n", qPrintable(line));
}

class LanguageScope {
public:
    explicit LanguageScope(const char* language) { ok = tq47::SetLanguage(language, LocaleDirOfBuild().toStdString()); }
    ~LanguageScope() { tq47::SetLanguage("", {}); }
    bool ok = false;
};

}  // namespace

class TranslationTest : public QObject {
    Q_OBJECT
private slots:
    void keptWordsAreFewAndPlain_data();
    void keptWordsAreFewAndPlain();
    void everyWindowTextIsPseudoTranslated();
    void messageBoxesAreTranslatedButtonsAndAll();
    void everyDialogHoldsItsLongerTexts();
    void noWindowTextIsTheEnglishOfAGermanEntry();
};

// The walk's own judgement: what counts as English left over.
void TranslationTest::keptWordsAreFewAndPlain_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("left");
    const QString cancel = QString::fromStdString(tq47::PseudoTranslate("Cancel"));
    QTest::newRow("pseudo") << cancel << QStringList{};
    QTest::newRow("english") << "Cancel" << QStringList{"Cancel"};
    QTest::newRow("menu key text") << cancel + "\tCtrl+O" << QStringList{};
    QTest::newRow("nested insert") << QString::fromStdString(tq47::PseudoTranslate("Plan: %1")).replace("%1", cancel)
                                   << QStringList{};
    QTest::newRow("insert left english")
        << QString::fromStdString(tq47::PseudoTranslate("%1 of")).replace("%1", "Group") << QStringList{};
    const QString tip = QString::fromStdString(tq47::PseudoTranslate("Save the document\nSave"));
    QTest::newRow("status tip cut from its tool tip") << tip.section('\n', 0, 0) << QStringList{};
    QTest::newRow("tool tip cut from its status tip") << tip.section('\n', 1) << QStringList{};
    QTest::newRow("radio tag in brackets") << "TAG [GROUP-01]" << QStringList{"TAG"};
    QTest::newRow("panel key in a pseudo text")
        << QString::fromStdString(tq47::PseudoTranslate("%1 Key")).replace("%1", "[&A]") << QStringList{};
    QTest::newRow("english after pseudo") << cancel + " Stored" << QStringList{"Stored"};
    QTest::newRow("device and code") << "COM1: /dev/ttyUSB0 D023N 154.00000 MHz" << QStringList{};
    QTest::newRow("address") << "1f7f0h" << QStringList{};
    QTest::newRow("word of hex letters") << "Bad face" << QStringList{"Bad", "face"};
}

void TranslationTest::keptWordsAreFewAndPlain() {
    QFETCH(QString, text);
    QFETCH(QStringList, left);
    QCOMPARE(EnglishLeft(text), left);
}

void TranslationTest::everyWindowTextIsPseudoTranslated() {
    Scratch s;
    LanguageScope pseudo("pseudo");
    QVERIFY(pseudo.ok);
    CTQ47App& app = s.Start({"--lang", "pseudo"});
    const std::vector<Shown> texts = EveryText(app);
    QStringList english;
    for (const Shown& t : texts) {
        const QStringList left = EnglishLeft(t.text);
        if (left.isEmpty() || At(kKeptPlaces, t.where) || RadioValues(t.where, left)) continue;
        english << t.where + ": \"" + t.text + "\" (" + left.join(' ') + ")";
    }
    QVERIFY2(texts.size() > 500, "the walk reads every window");
    Report(english);
    QVERIFY2(english.isEmpty(), qPrintable(QString("%1 texts in English (listed above)").arg(english.size())));
}

// In the pseudo-language (every text longer) no dialog is wider than a
// 1024-pixel screen and every heading of a table fits its column (the last
// stretches).
void TranslationTest::everyDialogHoldsItsLongerTexts() {
    Scratch s;
    LanguageScope pseudo("pseudo");
    QVERIFY(pseudo.ok);
    CTQ47App& app = s.Start({"--lang", "pseudo"});
    app.MainFrame()->show();
    QStringList wrong;
    const bool built = VisitDialogs(app, [&](QDialog& dialog, const QString& name) {
        dialog.show();
        QApplication::processEvents();
        if (dialog.width() > 1024) wrong << QString("%1 is %2 pixels wide").arg(name).arg(dialog.width());
        for (QTableWidget* table : dialog.findChildren<QTableWidget*>()) {
            QHeaderView* header = table->horizontalHeader();
            for (int c = 0; c + 1 < table->columnCount(); ++c) {
                const QString heading = table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : "";
                if (table->columnWidth(c) < header->fontMetrics().horizontalAdvance(heading) + 8) {
                    wrong << QString("%1: %2 is cut").arg(name, heading);
                }
            }
        }
        dialog.hide();
        return true;
    });
    QVERIFY(built);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
}

// A message box's buttons speak the language too.
void TranslationTest::messageBoxesAreTranslatedButtonsAndAll() {
    LanguageScope pseudo("pseudo");
    QVERIFY(pseudo.ok);
    QtPrompter prompter;
    std::vector<Shown> texts;
    uitest::OnModal<QMessageBox> answer([&](QMessageBox* box) {
        Collect(box, "message box", texts);
        box->reject();
    });
    prompter.Ask(tq47::kMsgFleetStopAndClose, {}, tq47::Buttons::kYesNoCancel);
    QVERIFY(answer.Seen());
    QStringList english;
    for (const Shown& t : texts) {
        if (!EnglishLeft(t.text).isEmpty()) english << t.where + ": " + t.text;
    }
    QVERIFY2(texts.size() >= 5, "the text, the title and three buttons");
    QVERIFY2(english.isEmpty(), qPrintable(english.join('\n')));
}

void TranslationTest::noWindowTextIsTheEnglishOfAGermanEntry() {
    QFile mo(LocaleDirOfBuild() + "/de/LC_MESSAGES/tq47.mo");
    QVERIFY(mo.open(QIODevice::ReadOnly));
    const QByteArray bytes = mo.readAll();
    const auto catalog =
        tq47::ParseMoCatalog(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    QVERIFY(catalog);
    // The English of entries with a German of their own; a text some other
    // entry keeps as it is (a column name) may stand as it is.
    std::set<QString> translated;
    std::set<QString> kept;
    for (const auto& [key, german] : *catalog) {
        const std::string english = key.substr(key.find('\x04') + 1);
        if (english.empty()) continue;
        (german != english ? translated : kept).insert(QString::fromStdString(english));
    }
    for (const QString& k : kept) translated.erase(k);
    Scratch s;
    LanguageScope german("de");
    QVERIFY(german.ok);
    CTQ47App& app = s.Start({"--lang", "de"});
    QStringList english;
    for (const Shown& t : EveryText(app)) {
        if (At(kKeptPlaces, t.where)) continue;
        if (translated.count(t.text) || translated.count(t.text.section('\t', 0, 0)))
            english << t.where + ": " + t.text;
    }
    Report(english);
    QVERIFY2(english.isEmpty(), qPrintable(QString("%1 texts in English (listed above)").arg(english.size())));
}

QTEST_MAIN(TranslationTest)
#include "tst_translation.moc"
