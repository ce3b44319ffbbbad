// The common message box: its four kinds, and the answers of OK, Cancel, Esc and the close box.
#include "ModalHelper.h"

#include "widgets/ShowMsg.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

// Data-driven test: kinds_data supplies one row per case, and kinds runs ShowMsg once for each
// row.
class TestShowMsg : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
};

// Each row gives the kind passed to ShowMsg, the title, icon and button texts the box must show,
// how the box is dismissed, and the value ShowMsg must return. On the question kind, OK expects 1
// and Cancel, Esc or the close box expect 2. A one-button box returns 1 even when left with Esc,
// as the "3 error" row shows. An unknown kind such as 7 expects an empty title and no icon.
void TestShowMsg::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("how");        // ok, cancel, esc, close
    QTest::addColumn<int>("answer");
    QTest::newRow("0 information") << 0 << "提示信息" << int(QMessageBox::Information) << QStringList{"确定"} << "ok" << 1;
    QTest::newRow("1 question, OK") << 1 << "询问信息" << int(QMessageBox::Question) << QStringList{"确定", "取消"} << "ok" << 1;
    QTest::newRow("1 question, Cancel") << 1 << "询问信息" << int(QMessageBox::Question) << QStringList{"确定", "取消"} << "cancel" << 2;
    QTest::newRow("1 question, Esc") << 1 << "询问信息" << int(QMessageBox::Question) << QStringList{"确定", "取消"} << "esc" << 2;
    QTest::newRow("1 question, close box") << 1 << "询问信息" << int(QMessageBox::Question) << QStringList{"确定", "取消"} << "close" << 2;
    QTest::newRow("2 warning") << 2 << "警示信息" << int(QMessageBox::Warning) << QStringList{"确定"} << "ok" << 1;
    QTest::newRow("3 error") << 3 << "错误信息" << int(QMessageBox::Critical) << QStringList{"确定"} << "esc" << 1;
    QTest::newRow("other kind") << 7 << "" << int(QMessageBox::NoIcon) << QStringList{"确定"} << "ok" << 1;
}

void TestShowMsg::kinds()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QFETCH(QString, how);
    QFETCH(int, answer);
    // The handler is registered before ShowMsg is called. The box is modal, so the call at the end
    // does not return until this handler has dismissed the box.
    OnNextModal([&](QWidget *m) {
        auto *box = qobject_cast<QMessageBox *>(m);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(box->text(), QStringLiteral("第一行\n第二行"));
        QStringList texts;
        for (QAbstractButton *b : box->buttons())
            texts << b->text();
        // Buttons are laid out in an order that depends on the platform style, so both lists are
        // sorted before they are compared.
        texts.sort();
        QStringList expected = buttons;
        expected.sort();
        QCOMPARE(texts, expected);
        // "close" falls through to the last branch, which closes the window the way the close box
        // does.
        if (how == QLatin1String("ok"))
            box->button(QMessageBox::Ok)->click();
        else if (how == QLatin1String("cancel"))
            box->button(QMessageBox::Cancel)->click();
        else if (how == QLatin1String("esc"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
    });
    QCOMPARE(ShowMsg(QStringLiteral("第一行\n第二行"), kind), answer);
    // A QVERIFY inside the handler only counts if the handler ran. This check covers a row whose
    // handler never ran but whose ShowMsg still returned the expected answer.
    QVERIFY(ModalActionsDone());
}

QTEST_MAIN(TestShowMsg)
#include "tst_showmsg.moc"
