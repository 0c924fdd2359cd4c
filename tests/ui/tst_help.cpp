// The help book in the program's resources: every topic opens at its place.
#include <QScrollBar>
#include <QTextBrowser>
#include <QtTest>

#include "core/app/help_contexts.h"
#include "ui/help/help_window.h"

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void everyTopicOpensAtItsAnchor();
    void contentsContextsOpenTheContents();
};

void HelpTest::everyTopicOpensAtItsAnchor() {
    for (const auto& topic : tq47::HelpTopics()) {
        HelpWindow* window = HelpWindow::ShowContext(topic.context);
        const QString location = QString::fromStdString(tq47::HelpLocation(topic.context));
        QCOMPARE(window->CurrentLocation(), location);
        const QString html = window->Browser()->document()->toHtml();
        QVERIFY2(html.contains(QString("name=\"h%1\"").arg(topic.context)), topic.title);
    }
    // A topic far down its page is scrolled into view.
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
