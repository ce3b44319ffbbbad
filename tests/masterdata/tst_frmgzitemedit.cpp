// Pay items: two groups of five, edited on the screen and saved or dropped together.
#include "MsgScript.h"
#include "TestDb.h"

#include "masterdata/FrmGzItemEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

// Each test makes its own database and form. GzXm holds ten items: IDs 1 to 5 in the rbInc group
// and 6 to 10 in the rbDec group.
class TestFrmGzItemEdit : public QObject
{
    Q_OBJECT
private slots:
    void browseAndGroups();
    void editSaveInOneBatch();
    void cancelAndSwitchDiscard();
    void typedAmount();
};

// Returns the text of column c for every row of the model, in row order.
static QStringList column(QStandardItemModel *m, int c)
{
    QStringList texts;
    for (int r = 0; r < m->rowCount(); ++r)
        texts << m->item(r, c)->text();
    return texts;
}

void TestFrmGzItemEdit::browseAndGroups()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFrmGzItemEdit form;
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("工资项目"));
    // The form opens on the first group, items 1 to 5, read from GzXm.
    QCOMPARE(column(form.Model, 0), (QStringList{"1", "2", "3", "4", "5"}));
    QCOMPARE(form.Model->item(0, 1)->text(), db.Scalar("select F_Name from GzXm where F_ID = 1").toString());
    // While browsing, only 修改 (btnEdit) is enabled.
    QVERIFY(form.btnEdit->isEnabled() && !form.btnSave->isEnabled() && !form.btnCancel->isEnabled());
    QVERIFY(!(form.Model->item(0, 1)->flags() & Qt::ItemIsEditable));
    // Switching to rbDec shows items 6 to 10 in the same columns. Column 3 is the amount.
    QTest::mouseClick(form.rbDec, Qt::LeftButton);
    QCOMPARE(column(form.Model, 0), (QStringList{"6", "7", "8", "9", "10"}));
    QCOMPARE(form.Model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("金额"));
}

void TestFrmGzItemEdit::editSaveInOneBatch()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    TFrmGzItemEdit form;
    form.show();
    // Saving without a change writes nothing and returns to browsing.
    QTest::mouseClick(form.btnEdit, Qt::LeftButton);
    QVERIFY(form.Editing());
    QVERIFY(form.btnSave->isEnabled() && !form.btnEdit->isEnabled());
    QVERIFY(form.btnSaveClick());
    QVERIFY(!form.Editing());

    QTest::mouseClick(form.btnEdit, Qt::LeftButton);
    // The item number stays read-only.
    QVERIFY(!(form.Model->item(1, 0)->flags() & Qt::ItemIsEditable));
    form.Model->item(1, 1)->setText(QStringLiteral("O'Neil 津贴"));
    // Column 2 is a check box that is stored in F_Flag, so unchecking it must store false.
    form.Model->item(1, 2)->setCheckState(Qt::Unchecked);
    // Compared after scaling by 10000 and rounding, to avoid an exact float compare: 123.4567
    // gives 1234567.
    form.Model->item(1, 3)->setText(QStringLiteral("123.4567"));
    // A negative amount is accepted and stored as -5.
    form.Model->item(3, 3)->setText(QStringLiteral("-5"));
    // Nothing is written before 保存.
    QVERIFY(db.Scalar("select F_Name from GzXm where F_ID = 2").toString() != QStringLiteral("O'Neil 津贴"));
    QVERIFY(form.btnSaveClick());
    QCOMPARE(msgs.Count(), 0);
    QCOMPARE(db.Scalar("select F_Name from GzXm where F_ID = 2").toString(), QStringLiteral("O'Neil 津贴"));
    QCOMPARE(db.Scalar("select F_Flag from GzXm where F_ID = 2").toBool(), false);
    QCOMPARE(qRound64(db.Scalar("select F_Price from GzXm where F_ID = 2").toDouble() * 10000), Q_INT64_C(1234567));
    QCOMPARE(db.Scalar("select F_Price from GzXm where F_ID = 4").toDouble(), -5.0);
    // The save updates the existing rows. The table still holds ten.
    QCOMPARE(db.Scalar("select count(*) from GzXm").toInt(), 10);
    QVERIFY(!form.Editing());
    QCOMPARE(form.Model->item(1, 3)->text(), QStringLiteral("123.4567"));
}

void TestFrmGzItemEdit::cancelAndSwitchDiscard()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFrmGzItemEdit form;
    form.show();
    const QString before = db.Scalar("select F_Name from GzXm where F_ID = 1").toString();
    QTest::mouseClick(form.btnEdit, Qt::LeftButton);
    form.Model->item(0, 1)->setText(QStringLiteral("改了"));
    // Cancel brings back the stored name in the model, and the database is untouched.
    QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    QVERIFY(!form.Editing());
    QCOMPARE(form.Model->item(0, 1)->text(), before);
    QCOMPARE(db.Scalar("select F_Name from GzXm where F_ID = 1").toString(), before);

    // Switching groups while editing drops the edits but keeps editing.
    QTest::mouseClick(form.btnEdit, Qt::LeftButton);
    form.Model->item(0, 1)->setText(QStringLiteral("改了"));
    // Switching groups while editing discards the unsaved edits but stays in editing mode.
    // Switching back shows the stored name again.
    QTest::mouseClick(form.rbDec, Qt::LeftButton);
    QVERIFY(form.Editing());
    QVERIFY(form.btnSave->isEnabled() && form.btnCancel->isEnabled());
    QTest::mouseClick(form.rbInc, Qt::LeftButton);
    QCOMPARE(form.Model->item(0, 1)->text(), before);
    // Nothing changed remains after the switch, so this save leaves F_ID 1 as it was.
    QVERIFY(form.btnSaveClick());
    QCOMPARE(db.Scalar("select F_Name from GzXm where F_ID = 1").toString(), before);
}

void TestFrmGzItemEdit::typedAmount()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFrmGzItemEdit form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.btnEdit, Qt::LeftButton);
    const QModelIndex price = form.Model->index(0, 3);
    form.DBGridEh1->setCurrentIndex(price);
    // Opens the cell editor on the amount. The editor is looked for as the focused widget first,
    // then as a child line edit of the grid.
    form.DBGridEh1->edit(price);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor)
        editor = form.DBGridEh1->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    // The editor rejects 'a', and every digit past the fourth decimal. "12a.3456789" leaves
    // "12.3456", which is stored as 123456 after scaling by 10000.
    QTest::keyClicks(editor, QStringLiteral("12a.3456789"));   // letters refused, four decimals at most
    QCOMPARE(editor->text(), QStringLiteral("12.3456"));
    QVERIFY(form.btnSaveClick());
    QCOMPARE(qRound64(db.Scalar("select F_Price from GzXm where F_ID = 1").toDouble() * 10000), Q_INT64_C(123456));
}

QTEST_MAIN(TestFrmGzItemEdit)
#include "tst_frmgzitemedit.moc"
