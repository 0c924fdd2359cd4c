// The help book in the program's resources: every topic opens at its place.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QtTest>

#include "core/base/translation.h"
#include "core/menus/help_contexts.h"
#include "ui/help/help_window.h"

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void everyTopicOpensAtItsAnchor();
    void contentsContextsOpenTheContents();
    void everyTopicOpensAtItsAnchorInEachLanguage_data();
    void everyTopicOpensAtItsAnchorInEachLanguage();
};

namespace {

// The block of the shown document that carries the anchor `name`.
QTextBlock AnchorBlock(const QTextDocument* document, const QString& name) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(name)) return block;
        }
    }
    return {};
}

// The view shows `block` at its top edge, or, when the page cannot scroll
// that far, the view is at the page's end with the block wholly in it.
bool ShownAtTop(const QTextBrowser* browser, const QTextBlock& block) {
    const QRectF r = browser->document()->documentLayout()->blockBoundingRect(block);
    const QScrollBar* bar = browser->verticalScrollBar();
    const qreal top = bar->value();
    if (bar->value() < bar->maximum()) return r.top() <= top + 1 && r.bottom() > top;
    return r.top() >= top && r.bottom() <= top + browser->viewport()->height();
}

// Clicks the first link to `href` on the page shown, as a reader would.
bool ClickLink(QTextBrowser* browser, const QString& href) {
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorHref() != href) continue;
            QTextCursor cursor(browser->document());
            cursor.setPosition(it.fragment().position() + 1);
            browser->setTextCursor(cursor);
            browser->ensureCursorVisible();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(cursor).center());
            return true;
        }
    }
    return false;
}

}  // namespace

// Each topic of the help table: the page it names holds a heading with the
// topic's title and anchor, and the window shows that page scrolled to it.
void HelpTest::everyTopicOpensAtItsAnchor() {
    bool someScrolled = false;
    for (const auto& topic : tq47::HelpTopics()) {
        const QString anchor = QString("h%1").arg(topic.context);
        const QString title = QString::fromUtf8(topic.title);
        QFile page(QString(":/help/") + topic.page);
        QVERIFY2(page.open(QIODevice::ReadOnly), topic.page);
        // (A window text in a heading is marked <span class="ui">.)
        const QString source = QString::fromUtf8(page.readAll()).remove("<span class=\"ui\">").remove("</span>");
        QVERIFY2(source.contains(QString("<a name=\"%1\"></a>%2</h").arg(anchor, title.toHtmlEscaped())), topic.title);

        HelpWindow* window = HelpWindow::ShowContext(topic.context);
        QTextBrowser* browser = window->Browser();
        QCOMPARE(browser->source(), QUrl(QString("qrc:/help/%1#%2").arg(topic.page, anchor)));
        const QTextBlock heading = AnchorBlock(browser->document(), anchor);
        QVERIFY2(heading.isValid(), topic.title);
        QCOMPARE(heading.text(), title);
        QTRY_VERIFY2(ShownAtTop(browser, heading), topic.title);
        if (browser->verticalScrollBar()->value() > 0) someScrolled = true;
    }
    QVERIFY(someScrolled);
    // A topic far down its page is scrolled into view, and one at the top
    // of the same page scrolls back.
    HelpWindow* window = HelpWindow::ShowContext(326);
    QScrollBar* bar = window->Browser()->verticalScrollBar();
    QTRY_VERIFY(bar->value() > 0);
    const int far = bar->value();
    HelpWindow::ShowContext(300);
    QTRY_VERIFY(bar->value() < far);
    delete window;
}

void HelpTest::contentsContextsOpenTheContents() {
    for (int context : {0x5E81B, 0x5E81C, 0x5E81D, 0x5E81E, 0x1E143, 0x18049}) {
        QCOMPARE(HelpWindow::ShowContext(context)->CurrentLocation(), "index.html");
    }
    QVERIFY(HelpWindow::Instance()->Browser()->toPlainText().contains("Contents"));
    delete HelpWindow::Instance();
}

void HelpTest::everyTopicOpensAtItsAnchorInEachLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("folder");  // the pages it shows
    QTest::newRow("German") << "de"
                            << "de/";
    QTest::newRow("Spanish") << "es"
                             << "es/";
    QTest::newRow("pseudo") << QString::fromUtf8(tq47::kPseudoLanguage) << "";
    QTest::newRow("English") << ""
                             << "";
}

// With a language chosen the window shows that language's page of each
// topic, scrolled to the topic's anchor, and its own texts in the language;
// the pseudo-language, which has no pages, shows the English.
void HelpTest::everyTopicOpensAtItsAnchorInEachLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, folder);
    const std::string localeDir = tq47::LocaleDir(QFileInfo(TQ47WIN_BIN).absolutePath().toStdString());
    QVERIFY(tq47::SetLanguage(language.toStdString(), localeDir));
    struct Reset {
        ~Reset() {
            delete HelpWindow::Instance();
            tq47::SetLanguage("", "");
        }
    } reset;
    for (const auto& topic : tq47::HelpTopics()) {
        const QString anchor = QString("h%1").arg(topic.context);
        HelpWindow* window = HelpWindow::ShowContext(topic.context);
        QTextBrowser* browser = window->Browser();
        QCOMPARE(browser->source(), QUrl(QString("qrc:/help/%1%2#%3").arg(folder, topic.page, anchor)));
        QCOMPARE(window->CurrentLocation(), QString("%1#%2").arg(topic.page, anchor));
        // The page shown is the language's file, not the English one.
        QFile page(QString(":/help/%1%2").arg(folder, topic.page));
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        QTextDocument expected;
        expected.setHtml(QString::fromUtf8(page.readAll()));
        QCOMPARE(browser->toPlainText(), expected.toPlainText());
        if (!folder.isEmpty()) {
            QFile english(QString(":/help/%1").arg(topic.page));
            QVERIFY(english.open(QIODevice::ReadOnly));
            QTextDocument englishText;
            englishText.setHtml(QString::fromUtf8(english.readAll()));
            QVERIFY2(browser->toPlainText() != englishText.toPlainText(), topic.page);
        }
        const QTextBlock heading = AnchorBlock(browser->document(), anchor);
        QVERIFY2(heading.isValid(), topic.title);
        QVERIFY2(!heading.text().trimmed().isEmpty(), topic.title);
        QTRY_VERIFY2(ShownAtTop(browser, heading), topic.title);
        if (folder.isEmpty()) QCOMPARE(heading.text(), QString::fromUtf8(topic.title));
    }
    // A link clicked on a page stays within the language's pages.
    HelpWindow* window = HelpWindow::ShowContext(tq47::help::kContents);
    QTextBrowser* browser = window->Browser();
    QVERIFY(ClickLink(browser, "grid.html"));
    QTRY_COMPARE(browser->source(), QUrl(QString("qrc:/help/%1grid.html").arg(folder)));
    QCOMPARE(window->CurrentLocation(), "grid.html");

    // The window's own texts, in a window made in this language, are the
    // catalog's (the English where the catalog has none). The made-up
    // language's texts are checked with every window's.
    delete window;
    if (language == QString::fromUtf8(tq47::kPseudoLanguage)) return;
    window = HelpWindow::ShowContext(tq47::help::kContents);
    QCOMPARE(window->windowTitle(), QString::fromStdString(tq47::Tr("TQ47Win Help")));
    QStringList buttons;
    for (QAction* action : window->findChild<QToolBar*>()->actions()) buttons << action->text();
    QStringList expectedButtons;
    for (const char* text : {"&Contents", "&Back", "&Forward"})
        expectedButtons << QString::fromStdString(tq47::Tr(text));
    QCOMPARE(buttons, expectedButtons);
}

QTEST_MAIN(HelpTest)
#include "tst_help.moc"
