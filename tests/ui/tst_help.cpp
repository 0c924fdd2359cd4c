// The help book in the program's resources: every topic opens at its place.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include "core/menus/help_contexts.h"
#include "ui/help/help_window.h"

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void everyTopicOpensAtItsAnchor();
    void contentsContextsOpenTheContents();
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
        const QString source = QString::fromUtf8(page.readAll());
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

QTEST_MAIN(HelpTest)
#include "tst_help.moc"
