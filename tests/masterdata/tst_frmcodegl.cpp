// The code tables: pages by group, editing held until saved, the in-use check before a delete.
#include "MsgScript.h"
#include "TestDb.h"

#include "widgets/PreviewHandler.h"
#include "masterdata/CodeGrid.h"
#include "masterdata/FrmCodeGl.h"
#include "widgets/DBGrid.h"
#include "storage/RecordSet.h"

#include <QAction>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

// Every test builds its own TTestDb and form, so no database changes carry over between tests.
class TestFrmCodeGl : public QObject
{
    Q_OBJECT
private slots:
    void groups_data();
    void groups();
    void newThenSaveOrCancel();
    void modifyInPlace();
    void deleteChecksUse();
    void printsTheList();

private:
    // Returns every row's F_Name in record order. The tests use it to check that a name is present
    // or absent after a save or delete.
    static QStringList names(TRecordSet *rs);
};

QStringList TestFrmCodeGl::names(TRecordSet *rs)
{
    QStringList n;
    for (int r = 0; r < rs->RecordCount(); ++r)
        n << rs->Value(r, QStringLiteral("F_Name")).toString();
    return n;
}

// number is the code table number passed to the form. pages lists, in tab order, the tab texts
// that must be visible for that table's group.
void TestFrmCodeGl::groups_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("pages");
    QTest::newRow("档案信息资料") << 2 << QStringList{"学历", "职务", "外语种类", "技术职称", "学历类别", "人事编制"};
    QTest::newRow("奖惩信息资料") << 10 << QStringList{"奖惩类型", "奖惩主题"};
    QTest::newRow("事假信息资料") << 12 << QStringList{"事假类型"};
    QTest::newRow("培训信息资料") << 13 << QStringList{"培训类型", "培训成绩"};
    QTest::newRow("考核信息资料") << 15 << QStringList{"考核类型", "考核成绩"};
    QTest::newRow("political status group") << 7 << QStringList{"户口性质", "政治面貌", "民族", "本人身份"};
}

void TestFrmCodeGl::groups()
{
    QFETCH(int, number);
    QFETCH(QStringList, pages);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFrmCodeGl form;
    // All the tests call ShowGroupOf before OpenCodeTable: the first chooses which tabs are
    // visible, and the second loads one table.
    form.ShowGroupOf(number);
    form.OpenCodeTable(number);
    QStringList visible;
    // count() includes hidden tabs, so only the visible ones are collected, in their tab order.
    for (int i = 0; i < form.PageControl1->count(); ++i)
        if (form.PageControl1->isTabVisible(i))
            visible << form.PageControl1->tabText(i);
    QCOMPARE(visible, pages);
    // The tab index counts across all tables, not just the visible ones. For example, table 2
    // expects index 1 and table 13 expects index 12.
    QCOMPARE(form.PageControl1->currentIndex(), number - 1);
    QCOMPARE(form.DBGrid1->Column(0).Title, TFrmCodeGl::Table(number).caption);
    // The form's row count must equal a direct SQL count of the table that TFrmCodeGl::Table names
    // for this number.
    QCOMPARE(form.QryTable->RecordCount(),
             db.Scalar(QStringLiteral("select count(*) from %1").arg(TFrmCodeGl::Table(number).table)).toInt());
}

void TestFrmCodeGl::newThenSaveOrCancel()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    TFrmCodeGl form;
    form.ShowGroupOf(12);
    form.OpenCodeTable(12);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Taken from the database rather than the form, so it is unaffected by any pending row.
    const int before = db.Scalar("select count(*) from sjLx").toInt();
    // 新增 then 取消: nothing changes.
    form.tbNew->trigger();
    // While a new row is pending, it counts in QryTable and the tabs are disabled, so the table
    // cannot be switched in mid-edit.
    QVERIFY(form.Editing());
    QVERIFY(!form.PageControl1->isEnabled());
    QCOMPARE(form.QryTable->RecordCount(), before + 1);
    form.tbCancel->trigger();
    QVERIFY(!form.Editing());
    QCOMPARE(form.QryTable->RecordCount(), before);
    // Cancel removes the pending row from the form, and nothing reaches sjLx.
    QCOMPARE(db.Scalar("select count(*) from sjLx").toInt(), before);
    // 新增, a typed name, 保存: one row more.
    form.tbNew->trigger();
    // The grid's cell editor is expected to hold focus right after 新增. The failure message names
    // the class of whatever widget has focus instead.
    auto *editor = qobject_cast<QLineEdit *>(form.DBGrid1->focusWidget());
    QVERIFY2(editor, form.DBGrid1->focusWidget() ? form.DBGrid1->focusWidget()->metaObject()->className() : "none");
    // The apostrophe tests quoting on save. The check query below has to write it doubled, as SQL
    // requires.
    editor->setText(QStringLiteral("O'Neil 假"));
    QVERIFY(form.tbSaveClick());
    QCOMPARE(db.Scalar("select count(*) from sjLx").toInt(), before + 1);
    QCOMPARE(db.Scalar("select count(*) from sjLx where F_Name = 'O''Neil 假'").toInt(), 1);
    QVERIFY(names(form.QryTable).contains(QStringLiteral("O'Neil 假")));
    // TMsgScript recorded no message during the whole cancel and save sequence.
    QCOMPARE(msgs.Count(), 0);
}

void TestFrmCodeGl::modifyInPlace()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFrmCodeGl form;
    form.ShowGroupOf(15);
    // Group 15 shows two pages. Table 16 is the one whose rows the queries below read from
    // khgrade.
    form.OpenCodeTable(16);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Cells are read-only while browsing and become editable only after tbEdit.
    QVERIFY(!(form.DBGrid1->model()->flags(form.DBGrid1->model()->index(0, 0)) & Qt::ItemIsEditable));
    form.tbEdit->trigger();
    QVERIFY(form.DBGrid1->model()->flags(form.DBGrid1->model()->index(0, 0)) & Qt::ItemIsEditable);
    const QString first = form.QryTable->Value(0, QStringLiteral("F_Name")).toString();
    QVERIFY(form.DBGrid1->model()->setData(form.DBGrid1->model()->index(0, 0), QStringLiteral("卓越"), Qt::EditRole));
    QVERIFY(form.DBGrid1->model()->setData(form.DBGrid1->model()->index(1, 0), QStringLiteral("很好"), Qt::EditRole));
    // Lets pending events run, so both edits are in place before Cancel is triggered.
    QCoreApplication::processEvents();
    // Cancel drops both edits.
    form.tbCancel->trigger();
    // Cancel restores the first row's old name in the form, and neither edit reaches khgrade.
    QCOMPARE(form.QryTable->Value(0, QStringLiteral("F_Name")).toString(), first);
    QCOMPARE(db.Scalar("select count(*) from khgrade where F_Name = '卓越'").toInt(), 0);
    // Save keeps them.
    form.tbEdit->trigger();
    QVERIFY(form.DBGrid1->model()->setData(form.DBGrid1->model()->index(0, 0), QStringLiteral("卓越"), Qt::EditRole));
    // This time the edit is saved, so the new name must appear both in QryTable and in khgrade.
    QVERIFY(form.tbSaveClick());
    QCOMPARE(form.QryTable->Value(0, QStringLiteral("F_Name")).toString(), QStringLiteral("卓越"));
    QCOMPARE(db.Scalar("select count(*) from khgrade where F_Name = '卓越'").toInt(), 1);
}

void TestFrmCodeGl::deleteChecksUse()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    TFrmCodeGl form;
    form.ShowGroupOf(10);
    form.OpenCodeTable(10);
    form.show();
    // The first row's name is written into AWardRec.F_AwardLx, which makes that type count as in
    // use.
    const QString used = form.QryTable->Value(0, QStringLiteral("F_Name")).toString();
    QVERIFY(db.Exec("insert into AWardRec (F_Code, F_AwardLx) values ('0001', '" + used + "')"));
    // Moves back to the used row so that tbDel targets it. The refusal comes without any
    // confirmation question.
    form.QryTable->First();
    form.tbDel->trigger();
    QCOMPARE(msgs.Last().text, QStringLiteral("此类型已经被使用，不能删除当前类型！"));
    // A free one: asked, then deleted; Cancel keeps it.
    form.QryTable->SetRecNo(1);
    const QString freeName = form.QryTable->AsString(QStringLiteral("F_Name"));
    // The next question is answered with Cancel, so the record must still be listed afterwards.
    msgs.AnswerCancel();
    form.tbDel->trigger();
    QCOMPARE(msgs.Last().text, QStringLiteral("真的要删除") + freeName + QStringLiteral("吗？"));
    QVERIFY(names(form.QryTable).contains(freeName));
    // The record is selected again before the second delete attempt, which is answered with OK.
    form.QryTable->SetRecNo(1);
    msgs.AnswerOk();
    form.tbDel->trigger();
    QVERIFY(!names(form.QryTable).contains(freeName));
    QCOMPARE(db.Scalar("select count(*) from AWardLx where F_Name = '" + freeName + "'").toInt(), 0);
    // An empty table asks nothing.
    QVERIFY(db.Exec("delete from topic"));
    form.OpenCodeTable(11);
    msgs.Clear();
    form.tbDel->trigger();
    QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("此表是空表，不需要删除！")});
    // Modify on an empty table is refused.
    form.tbEdit->trigger();
    QCOMPARE(msgs.Last().text, QStringLiteral("此表为空，没有记录需要修改！"));
    QVERIFY(!form.Editing());
}

void TestFrmCodeGl::printsTheList()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFrmCodeGl form;
    form.ShowGroupOf(8);
    form.OpenCodeTable(8);
    int previews = 0;
    // SetPreviewHandler returns the handler it replaces. The old handler is put back before the
    // compare, so a failing count does not leave the counter installed.
    auto previous = SetPreviewHandler([&](TReport &, QPrinter &) { ++previews; });
    form.tbPrint->trigger();
    SetPreviewHandler(previous);
    QCOMPARE(previews, 1);
}

QTEST_MAIN(TestFrmCodeGl)
#include "tst_frmcodegl.moc"
