// A pinned window keeps its place and size and has no caption-bar buttons.
#include "widgets/PinnedWindow.h"

#include <QDialog>
#include <QTest>

class TestPinnedWindow : public QObject
{
    Q_OBJECT
private slots:
    void staysInPlace();
};

void TestPinnedWindow::staysInPlace()
{
    QDialog dialog;
    dialog.resize(300, 200);
    TPinnedWindow::Pin(&dialog);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(20);
    const QPoint place = dialog.pos();
    dialog.move(place + QPoint(50, 40));
    QTest::qWait(20);
    QCOMPARE(dialog.pos(), place);
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    // Its own buttons or Esc still close it.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(TestPinnedWindow)
#include "tst_pinnedwindow.moc"
