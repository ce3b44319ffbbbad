// The contract form: adding and changing contracts, the number checks, exact money, the
// navigator, the audit trail and saves that fail part way.
#include "FaultSeam.h"
#include "FormFill.h"
#include "ModalHelper.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "contracts/FrmCompactEdit.h"
#include "contracts/FrmCompactGl.h"
#include "data/DataDm.h"
#include "rules/ContractRules.h"
#include "storage/Clock.h"
#include "storage/DbError.h"
#include "storage/Money.h"
#include "storage/RecordSet.h"
#include "storage/Session.h"
#include "storage/Statement.h"
#include "widgets/DBGrid.h"
#include "widgets/DateCheckEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

namespace {

// A contract row written straight into the database.
bool addContract(TTestDb &db, const QString &code, const QString &party, const QString &extra = {})
{
    // The code and party go inside quotes exactly as given, so every caller here passes values
    // without apostrophes. The other columns are fixed, and later checks rely on them: a normal
    // pay of 4500.5 shows as "4500.50" and flag 0 shows as 有效. Because of the short-circuit &&,
    // the extra statement runs only when it is non-empty and only after the insert has succeeded.
    return db.Exec(QStringLiteral("insert into Compact (F_CompactCode, F_Dsr, F_Fzr, F_Dept, F_CompactType, F_BegDate, "
                                  "F_EndDate, F_EffectDate, F_TryOutDate, F_NomalPay, F_tryOutPay, F_Flag, F_Date, F_Mem) "
                                  "values ('%1', '%2', '李四', '办公室', '固定期限', '2024-01-01', '2026-12-31', 3, 2, "
                                  "4500.5, 3000, 0, '2024-01-02', '备注')")
                       .arg(code, party))
        && (extra.isEmpty() || db.Exec(extra));
}

// The condition is appended to the query as raw SQL, so callers write any quoting themselves, as
// in "F_Dsr = '王五'".
QString storedCode(TTestDb &db, const QString &where)
{
    return db.Scalar(QStringLiteral("select F_CompactCode from Compact where ") + where).toString();
}

} // namespace

// Each test function gets a fresh database from init() and gives it up in cleanup(). Most tests
// drive the form through OnNextModal: the callback runs once the form goes modal inside
// EditRecord, and ModalActionsDone() afterwards proves that it really ran.
class TestFrmCompactEdit : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void addSavesClearsAndRefreshesList();
    void numberChecks_data();
    void numberChecks();
    void changeShowsChosenContractAndWalks();
    void emptyDatesAndNoState();
    void moneyIsExact();
    void departmentRefillsParties();
    void auditTrail();
    void otherWorkstationsSaveIsWaitedFor();
    void saveFailingAtEveryStatement_data();
    void saveFailingAtEveryStatement();
    void captionsAndKeys();

private:
    TTestDb *m_db = nullptr;
};

// Qt Test calls this before every test function. Pinning the clock makes each cleared or empty
// date picker hold 2025-03-10, which several checks compare against. The operator code set here is
// the one the audit trail records.
void TestFrmCompactEdit::init()
{
    PinClock(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    CurrentOperatorCode = QStringLiteral("000");
    CurrentOperatorName = QStringLiteral("系统管理员");
}

// A null QDateTime releases the pinned clock, so one test's time does not leak into the next.
void TestFrmCompactEdit::cleanup()
{
    delete m_db;
    m_db = nullptr;
    PinClock(QDateTime());
}

// Add mode shows no navigator and puts focus on the number. Several inputs carry leading and
// trailing blanks, which proves the save trims them: " 王五 " is found later as '王五' and "  HT-002 "
// as HT-002. Choosing 等待 stores flag 2. After a save in add mode the form stays open, so the test
// leaves it with btnExit.
void TestFrmCompactEdit::addSavesClearsAndRefreshesList()
{
    QVERIFY(addContract(*m_db, "HT-001", "张三"));
    TFrmCompactGl list;
    list.show();
    QCOMPARE(list.QryTable->RecordCount(), 1);
    TMsgScript msgs;
    // Starting from a non-empty value proves that EditRecord really returned an empty string
    // rather than leaving the variable untouched.
    QString result = QStringLiteral("x");
    OnNextModal([&](QWidget *m) {
        auto *form = static_cast<TFrmCompactEdit *>(m);
        QCOMPARE(form->windowTitle(), QStringLiteral("员工合同管理 - 记录添加"));
        QVERIFY(form->dbnLl->isHidden());
        QTRY_COMPARE(QApplication::focusWidget(), form->edtCode);
        put(form, "edtCode", "  HT-002 ");
        put(form, "cbbDeptment", "销售部");
        put(form, "cbbDsr", " 王五 ");
        put(form, "cbbCompacttype", "无固定期限");
        put(form, "cbbFzr", "赵六");
        put(form, "dtpBegDate", "2025-01-01");
        put(form, "dtpEndDate", "2027-12-31");
        put(form, "ceNomalPay", "5200.75");
        put(form, "ceTryOutPay", "4000.1");
        put(form, "cbbFlag", "等待");
        put(form, "rceNomalDate", "3");
        put(form, "rceTryOutDate", "6");
        put(form, "dtpDate", "2025-03-09");
        put(form, "mem2", "第一行\n第二行");
        QTest::mouseClick(form->btnAdd, Qt::LeftButton);
        // Cleared for the next one; the registration date keeps its tick.
        QCOMPARE(shown(form, "edtCode"), QString());
        QCOMPARE(shown(form, "cbbDsr"), QString());
        // An index of -1 means no state is chosen. That is the cleared condition, not the first
        // entry.
        QCOMPARE(form->cbbFlag->currentIndex(), -1);
        QVERIFY(!form->dtpBegDate->Checked());
        // Clearing unticks the date but leaves the picker on the pinned day.
        QCOMPARE(form->dtpBegDate->Date(), QDate(2025, 3, 10));
        QVERIFY(!form->dtpEndDate->Checked());
        QVERIFY(form->dtpDate->Checked());
        QCOMPARE(shown(form, "ceNomalPay"), QStringLiteral("0.00"));
        QCOMPARE(shown(form, "rceNomalDate"), QStringLiteral("0"));
        QTest::mouseClick(form->btnExit, Qt::LeftButton);
    });
    {
        // The form lives in its own block, so it is destroyed before the list's refreshed row
        // count is checked.
        TFrmCompactEdit form(&list);
        result = form.EditRecord(TCompactMode::Add);
    }
    QVERIFY(ModalActionsDone());
    QCOMPARE(result, QString());   // closed with 关闭
    QCOMPARE(msgs.Count(), 0);
    // One row came from addContract and one from the form, giving 2.
    QCOMPARE(m_db->Scalar("select count(*) from Compact").toInt(), 2);
    QCOMPARE(storedCode(*m_db, "F_Dsr = '王五'"), QStringLiteral("HT-002"));
    QCOMPARE(m_db->Scalar("select F_Flag from Compact where F_CompactCode = 'HT-002'").toInt(), 2);
    QCOMPARE(storedText(m_db->Scalar("select F_EndDate from Compact where F_CompactCode = 'HT-002'"), 'd'),
             QStringLiteral("2027-12-31"));
    QCOMPARE(storedText(m_db->Scalar("select F_Date from Compact where F_CompactCode = 'HT-002'"), 'd'),
             QStringLiteral("2025-03-09"));
    QCOMPARE(m_db->Scalar("select F_TryOutDate from Compact where F_CompactCode = 'HT-002'").toInt(), 6);
    QCOMPARE(m_db->Scalar("select F_Mem from Compact where F_CompactCode = 'HT-002'").toString(),
             QStringLiteral("第一行\n第二行"));
    // The list read its rows again.
    QCOMPARE(list.QryTable->RecordCount(), 2);
}

// In these cases both the typed number and the stored numbers are compared after trimming. For
// example, the stored " HT-003 " blocks both "HT-003" and " HT-003". The apostrophe case proves
// the number is quoted correctly both in the duplicate check and in the insert.
void TestFrmCompactEdit::numberChecks_data()
{
    QTest::addColumn<bool>("change");       // change mode on HT-002, else add
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");   // empty: saved
    QTest::newRow("add new") << false << "HT-009" << "";
    QTest::newRow("add taken") << false << "HT-001" << "合同编号重复，请重新输入！";
    QTest::newRow("add taken but for blanks") << false << "  HT-001  " << "合同编号重复，请重新输入！";
    QTest::newRow("add taken by a number stored with blanks") << false << "HT-003" << "合同编号重复，请重新输入！";
    QTest::newRow("add empty") << false << "   " << "合同编号不能为空，请输入！";
    QTest::newRow("change keeps its number") << true << "HT-002" << "";
    QTest::newRow("change to a free number") << true << "HT-100" << "";
    QTest::newRow("change to another's number") << true << "HT-001" << "合同编号重复，请重新输入！";
    QTest::newRow("change to another's number with blanks") << true << " HT-003" << "合同编号重复，请重新输入！";
    QTest::newRow("change empty") << true << "" << "合同编号不能为空，请输入！";
    QTest::newRow("apostrophe") << false << "HT'7" << "";
}

// Three rows exist, and one of them is stored with blanks. When a check fails, the message is of
// kind 0, the typed text is kept and focus goes back to the number. A save in add mode leaves the
// form open, while a save in change mode closes it; the isVisible guard rejects only a form that
// is still shown.
void TestFrmCompactEdit::numberChecks()
{
    QFETCH(bool, change);
    QFETCH(QString, number);
    QFETCH(QString, message);
    QVERIFY(addContract(*m_db, "HT-001", "张三"));
    QVERIFY(addContract(*m_db, "HT-002", "李四"));
    QVERIFY(addContract(*m_db, " HT-003 ", "王五"));
    const int before = m_db->Scalar("select count(*) from Compact").toInt();
    TMsgScript msgs;
    QString result = QStringLiteral("x");
    OnNextModal([&](QWidget *m) {
        auto *form = static_cast<TFrmCompactEdit *>(m);
        put(form, "edtCode", number);
        QTest::mouseClick(form->btnAdd, Qt::LeftButton);
        if (!message.isEmpty()) {
            QCOMPARE(msgs.Last().text, message);
            QCOMPARE(msgs.Last().kind, 0);
            QCOMPARE(shown(form, "edtCode"), number);   // input kept
            QTRY_COMPARE(QApplication::focusWidget(), form->edtCode);
        }
        if (form->isVisible())
            form->reject();
    });
    TFrmCompactEdit form;
    // CompactCode names the contract that change mode loads. In add mode it is set too, which
    // shows that add mode does not use it.
    form.CompactCode = QStringLiteral("HT-002");
    result = form.EditRecord(change ? TCompactMode::Change : TCompactMode::Add);
    QVERIFY(ModalActionsDone());
    const int after = m_db->Scalar("select count(*) from Compact").toInt();
    if (!message.isEmpty()) {
        QCOMPARE(after, before);
        // After a refused change, HT-002 still carries its old number, so nothing was written.
        QCOMPARE(storedCode(*m_db, "F_Dsr = '李四'"), QStringLiteral("HT-002"));
        QCOMPARE(result, QString());
        return;
    }
    QCOMPARE(msgs.Count(), 0);
    QCOMPARE(after, change ? before : before + 1);
    // The expected number is trimmed and its apostrophes are doubled for the literal, so "HT'7"
    // becomes 'HT''7'. Exactly one row with that number must exist.
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from Compact where F_CompactCode = '%1'")
                              .arg(QString(number.trimmed()).replace("'", "''")))
                 .toInt(),
             1);
    // EditRecord returns the saved, trimmed number in change mode and an empty string in add mode.
    QCOMPARE(result, change ? number.trimmed() : QString());
}

// The rows are inserted as C, A, B, yet the navigator walks in code order. From B, Next gives C,
// where Next and Last are disabled, and First gives A. Walking also updates CompactCode. 重填 throws
// away the edit and reloads A. A save in change mode closes the form and returns the code it
// saved.
void TestFrmCompactEdit::changeShowsChosenContractAndWalks()
{
    QVERIFY(addContract(*m_db, "C", "丙"));
    QVERIFY(addContract(*m_db, "A", "甲"));
    QVERIFY(addContract(*m_db, "B", "乙"));
    TFrmCompactGl list;
    list.show();
    TMsgScript msgs;
    OnNextModal([&](QWidget *m) {
        auto *form = static_cast<TFrmCompactEdit *>(m);
        QCOMPARE(form->windowTitle(), QStringLiteral("员工合同管理 - 记录修改"));
        QVERIFY(!form->dbnLl->isHidden());
        QCOMPARE(shown(form, "edtCode"), QStringLiteral("B"));
        QCOMPARE(shown(form, "cbbDsr"), QStringLiteral("乙"));
        QCOMPARE(shown(form, "ceNomalPay"), QStringLiteral("4500.50"));
        QCOMPARE(shown(form, "dtpBegDate"), QStringLiteral("2024-01-01"));
        QCOMPARE(form->cbbFlag->currentText(), QStringLiteral("有效"));
        QVERIFY(form->btnPrior->isEnabled() && form->btnNext->isEnabled());
        QTest::mouseClick(form->btnNext, Qt::LeftButton);
        QCOMPARE(shown(form, "edtCode"), QStringLiteral("C"));
        QCOMPARE(form->CompactCode, QStringLiteral("C"));
        QVERIFY(!form->btnNext->isEnabled() && !form->btnLast->isEnabled());
        QTest::mouseClick(form->btnFirst, Qt::LeftButton);
        QCOMPARE(shown(form, "edtCode"), QStringLiteral("A"));
        // 重填 loads the current contract again.
        put(form, "cbbDsr", "改过");
        QTest::mouseClick(form->btnClear, Qt::LeftButton);
        QCOMPARE(shown(form, "cbbDsr"), QStringLiteral("甲"));
        put(form, "cbbDsr", "甲二");
        QTest::mouseClick(form->btnAdd, Qt::LeftButton);
    });
    QString result;
    {
        TFrmCompactEdit form(&list);
        form.CompactCode = QStringLiteral("B");
        result = form.EditRecord(TCompactMode::Change);
    }
    QVERIFY(ModalActionsDone());
    QCOMPARE(msgs.Count(), 0);
    QCOMPARE(result, QStringLiteral("A"));
    // Only A's party changed, and no row was added.
    QCOMPARE(m_db->Scalar("select F_Dsr from Compact where F_CompactCode = 'A'").toString(), QStringLiteral("甲二"));
    QCOMPARE(m_db->Scalar("select count(*) from Compact").toInt(), 3);
    // The list stands on the saved contract.
    QCOMPARE(list.QryTable->FieldValue("F_CompactCode").toString(), QStringLiteral("A"));
}

// dtpDate is cleared with an empty string, and the begin and end dates are never ticked, so all
// three are unticked. Each unticked date is stored as 1900-08-14, and an unchosen state is stored
// as -1. When the row is opened again in change mode, those dates show empty text while the
// pickers hold the pinned day, and the state stays unchosen.
void TestFrmCompactEdit::emptyDatesAndNoState()
{
    TMsgScript msgs;
    OnNextModal([&](QWidget *m) {
        auto *form = static_cast<TFrmCompactEdit *>(m);
        put(form, "edtCode", "HT-空");
        put(form, "dtpDate", "");
        QTest::mouseClick(form->btnAdd, Qt::LeftButton);
        form->reject();
    });
    {
        TFrmCompactEdit form;
        form.EditRecord(TCompactMode::Add);
    }
    QVERIFY(ModalActionsDone());
    for (const char *column : {"F_BegDate", "F_EndDate", "F_Date"})
        QCOMPARE(storedText(m_db->Scalar(QStringLiteral("select %1 from Compact").arg(column)), 'd'),
                 QStringLiteral("1900-08-14"));
    QCOMPARE(m_db->Scalar("select F_Flag from Compact").toInt(), -1);
    OnNextModal([&](QWidget *m) {
        auto *form = static_cast<TFrmCompactEdit *>(m);
        QCOMPARE(shown(form, "dtpBegDate"), QString());
        QCOMPARE(form->dtpBegDate->Date(), QDate(2025, 3, 10));
        QCOMPARE(shown(form, "dtpEndDate"), QString());
        QCOMPARE(shown(form, "dtpDate"), QString());
        QCOMPARE(form->cbbFlag->currentIndex(), -1);
        form->reject();
    });
    TFrmCompactEdit form;
    form.CompactCode = QStringLiteral("HT-空");
    // A rejected form returns an empty string even in change mode.
    QCOMPARE(form.EditRecord(TCompactMode::Change), QString());
    QVERIFY(ModalActionsDone());
}

// Two contracts are saved from one opening of the form, because add mode clears it and stays open.
// 12345678901.23 carries thirteen significant digits and 0.07 has no exact binary form, so both
// test whether pay survives to the cent.
void TestFrmCompactEdit::moneyIsExact()
{
    TFrmCompactGl list;
    list.show();
    TMsgScript msgs;
    OnNextModal([&](QWidget *m) {
        auto *form = static_cast<TFrmCompactEdit *>(m);
        put(form, "edtCode", "M-1");
        put(form, "ceNomalPay", "12345678901.23");
        put(form, "ceTryOutPay", "0.07");
        QTest::mouseClick(form->btnAdd, Qt::LeftButton);
        put(form, "edtCode", "M-2");
        put(form, "ceNomalPay", "0.3");
        put(form, "ceTryOutPay", "1234.56");
        QTest::mouseClick(form->btnAdd, Qt::LeftButton);
        form->reject();
    });
    {
        TFrmCompactEdit form(&list);
        form.EditRecord(TCompactMode::Add);
    }
    QVERIFY(ModalActionsDone());
    QCOMPARE(msgs.Count(), 0);
    // Reading stored values as whole cents keeps each comparison free of floating-point rounding.
    auto cents = [&](const char *sql) { return TMoney::FromVariant(m_db->Scalar(QString::fromUtf8(sql))).Cents(); };
    QCOMPARE(cents("select F_NomalPay from Compact where F_CompactCode = 'M-1'"), Q_INT64_C(1234567890123));
    QCOMPARE(cents("select F_tryOutPay from Compact where F_CompactCode = 'M-1'"), Q_INT64_C(7));
    // M-1 adds 1234567890123 + 7 cents and M-2 adds 30 + 123456, so the sums in SQL must lose no
    // cents either.
    QCOMPARE(cents("select sum(F_NomalPay) + sum(F_tryOutPay) from Compact"), Q_INT64_C(1234567890123 + 7 + 30 + 123456));
    // Shown exactly in the list and in the form.
    const int pay = list.DBGridEh1->ColumnIndex("F_NomalPay");
    const int tryOut = list.DBGridEh1->ColumnIndex("F_tryOutPay");
    // Sorting by code puts M-1 in row 0 and M-2 in row 1. The grid shows two decimals, so 0.3 is
    // shown as "0.30".
    list.QryTable->SetSort("F_CompactCode");
    QCOMPARE(list.DBGridEh1->CellText(0, pay), QStringLiteral("12345678901.23"));
    QCOMPARE(list.DBGridEh1->CellText(0, tryOut), QStringLiteral("0.07"));
    QCOMPARE(list.DBGridEh1->CellText(1, pay), QStringLiteral("0.30"));
    OnNextModal([&](QWidget *m) {
        auto *form = static_cast<TFrmCompactEdit *>(m);
        QCOMPARE(shown(form, "ceNomalPay"), QStringLiteral("12345678901.23"));
        QCOMPARE(shown(form, "ceTryOutPay"), QStringLiteral("0.07"));
        form->reject();
    });
    TFrmCompactEdit form;
    form.CompactCode = QStringLiteral("M-1");
    form.EditRecord(TCompactMode::Change);
    QVERIFY(ModalActionsDone());
}

// Only 销售一组 is offered, because its parent is 001; the two departments whose parent is 000 are
// left out. The party list starts with all three employees.
void TestFrmCompactEdit::departmentRefillsParties()
{
    QVERIFY(m_db->Exec("insert into DepartMent (F_Code, F_Name, F_Parent) values ('001', '销售部', '000'), "
                       "('002', 'O''Neil部', '000'), ('00101', '销售一组', '001')"));
    QVERIFY(m_db->Exec("insert into Employee (F_Code, F_Name, F_Bm, F_Flag) values ('01', '张三', '销售部', false), "
                       "('02', '李四', '销售部', false), ('03', '王五', 'O''Neil部', false)"));
    TMsgScript msgs;
    TFrmCompactEdit form;
    // Departments below the top level and all employees.
    QStringList depts;
    for (int i = 0; i < form.cbbDeptment->count(); ++i)
        depts << form.cbbDeptment->itemText(i);
    QCOMPARE(depts, QStringList{"销售一组"});
    QCOMPARE(form.cbbDsr->count(), 3);
    // Typed, not set: only an edit refills the parties.
    form.cbbDeptment->setEditText(QStringLiteral("销售部"));
    QCOMPARE(form.cbbDsr->count(), 3);
    form.cbbDeptment->lineEdit()->clear();
    form.cbbDeptment->lineEdit()->insert(QStringLiteral("销售部"));
    QCOMPARE(form.cbbDsr->count(), 2);
    // Only the party list is filtered by department; cbbFzr keeps all three employees.
    QCOMPARE(form.cbbFzr->count(), 3);
    form.cbbDeptment->lineEdit()->clear();
    // A department name with an apostrophe must still select its one employee, which proves the
    // name is quoted in the filter.
    form.cbbDeptment->lineEdit()->insert(QStringLiteral("O'Neil部"));
    QCOMPARE(form.cbbDsr->count(), 1);
    QCOMPARE(form.cbbDsr->itemText(0), QStringLiteral("王五"));
    QCOMPARE(msgs.Count(), 0);
}

// SaveContract and DeleteContract are called directly, without the form. A save without an id adds
// a row and returns its id, and a save with that id changes the row. DeleteContract returns the
// count of deleted rows. Each of the three calls writes one audit row under operator 001, keyed by
// the trimmed code A-1.
void TestFrmCompactEdit::auditTrail()
{
    CurrentOperatorCode = QStringLiteral("001");
    TContractValues v;
    v.code = QStringLiteral(" A-1 ");
    v.party = QStringLiteral("张三");
    v.begDate = v.endDate = v.date = QStringLiteral("1900-08-14");
    // FromCents(450050) is 4500.50, and FromCents(460000) below is 4600.00.
    v.nomalPay = TMoney::FromCents(450050);
    const TContractSave added = SaveContract(m_db->Dm().adoCnn, v);
    QVERIFY(!added.duplicate);
    QVERIFY(added.id > 0);
    v.nomalPay = TMoney::FromCents(460000);
    QVERIFY(!SaveContract(m_db->Dm().adoCnn, v, added.id).duplicate);
    QCOMPARE(DeleteContract(m_db->Dm().adoCnn, added.id), 1);
    const QSqlDatabase raw = m_db->Raw();
    QSqlQuery q(raw);
    QVERIFY(q.exec("select F_Action, F_Key, F_OperCode, F_Table, F_Changes from AuditLog order by F_ID"));
    QStringList actions;
    QString updateChanges;
    while (q.next()) {
        actions << q.value(0).toString() + "/" + q.value(1).toString() + "/" + q.value(2).toString() + "/"
                + q.value(3).toString();
        if (q.value(0).toString() == "修改")
            updateChanges = q.value(4).toString();
    }
    QCOMPARE(actions, (QStringList{"新增/A-1/001/Compact", "修改/A-1/001/Compact", "删除/A-1/001/Compact"}));
    // The change entry holds the old and new pay. Since the party was not altered, its column is
    // absent, so only changed columns are recorded.
    QVERIFY2(updateChanges.contains("4500.5") && updateChanges.contains("4600"), qPrintable(updateChanges));
    QVERIFY2(!updateChanges.contains("f_dsr"), qPrintable(updateChanges));
    // A contract gone meanwhile is not recreated by a change.
    QVERIFY_THROWS_EXCEPTION(TDbError, SaveContract(m_db->Dm().adoCnn, v, added.id));
    QCOMPARE(m_db->Scalar("select count(*) from Compact").toInt(), 0);
}

// The raw connection opens a transaction and inserts W-1 without committing. On PostgreSQL, a
// lock_timeout of 300 ms makes the blocked save fail quickly instead of waiting.
void TestFrmCompactEdit::otherWorkstationsSaveIsWaitedFor()
{
    // Another workstation is saving contract W-1 and has not committed yet.
    QSqlDatabase other = m_db->Raw();
    QVERIFY(other.transaction());
    QSqlQuery q(other);
    QVERIFY(q.exec("insert into Compact (F_CompactCode, F_Dsr) values ('W-1', '甲')"));
    TConnection &cnn = m_db->Dm().adoCnn;
    if (TTestDb::IsPostgres())
        ExecBound(cnn, QStringLiteral("set lock_timeout = 300"));
    TContractValues v;
    v.code = QStringLiteral("W-1");
    v.begDate = v.endDate = v.date = QStringLiteral("1900-08-14");
    // This save cannot check the number before the other one ends: it fails instead of
    // storing a second W-1.
    QVERIFY_THROWS_EXCEPTION(TDbError, SaveContract(cnn, v));
    QVERIFY(other.commit());
    QVERIFY(SaveContract(cnn, v).duplicate);
    QCOMPARE(m_db->Scalar("select count(*) from Compact where F_CompactCode = 'W-1'").toInt(), 1);
}

void TestFrmCompactEdit::saveFailingAtEveryStatement_data()
{
    QTest::addColumn<bool>("change");
    QTest::newRow("add") << false;
    QTest::newRow("change") << true;
}

// The three lambdas are the save to run, the check after each injected fault and the input to set
// before each attempt. The check expects the kind-3 failure message with F-2 still typed. It
// clears the messages so each fault is judged on its own message. Any check that does not hold
// lands in run.failures.
void TestFrmCompactEdit::saveFailingAtEveryStatement()
{
    QFETCH(bool, change);
    QVERIFY(addContract(*m_db, "F-1", "张三"));
    TMsgScript msgs;
    TFaultRun run;
    OnNextModal([&](QWidget *m) {
        auto *form = static_cast<TFrmCompactEdit *>(m);
        run = RunUnderEveryFault(
            m_db->Dm().adoCnn, m_db->Raw(), [&] { form->btnAddClick(); },
            [&] {
                const bool told = msgs.Last().text == QStringLiteral("保存失败，请检测数据库连接！") && msgs.Last().kind == 3
                                  && shown(form, "edtCode") == QStringLiteral("F-2");
                msgs.Clear();
                return told;
            },
            [&] {
                put(form, "edtCode", "F-2");
                put(form, "ceNomalPay", "88.80");
            });
        if (form->isVisible())
            form->reject();
    });
    TFrmCompactEdit form;
    form.CompactCode = QStringLiteral("F-1");
    form.EditRecord(change ? TCompactMode::Change : TCompactMode::Add);
    QVERIFY(ModalActionsDone());
    QVERIFY2(run.failures.isEmpty(), qPrintable(run.failures.join('\n')));
    // The save issues at least four statements, and each one has a fault injected.
    QVERIFY(run.statements >= 4);
    // However many attempts failed, in the end exactly one F-2 exists. In change mode it is F-1
    // renamed. There is one audit row, since addContract writes none.
    QCOMPARE(m_db->Scalar("select count(*) from Compact where F_CompactCode = 'F-2'").toInt(), 1);
    QCOMPARE(m_db->Scalar("select count(*) from AuditLog").toInt(), 1);
}

// Every input must be some label's buddy. Enter moves focus through the fields in page order, and
// for a date picker focus lands on its tick box.
void TestFrmCompactEdit::captionsAndKeys()
{
    TMsgScript msgs;
    OnNextModal([&](QWidget *m) {
        auto *form = static_cast<TFrmCompactEdit *>(m);
        // Every input has its caption as buddy.
        QList<QWidget *> inputs = {form->cbbDeptment, form->cbbDsr, form->cbbCompacttype, form->cbbFzr, form->dtpBegDate,
                                form->dtpEndDate, form->ceNomalPay, form->ceTryOutPay, form->cbbFlag,
                                form->rceNomalDate, form->rceTryOutDate, form->dtpDate, form->mem2, form->edtCode};
        for (QLabel *label : form->findChildren<QLabel *>())
            inputs.removeAll(label->buddy());
        QVERIFY(inputs.isEmpty());
        // Enter walks from the number through the fields in the order of the page.
        QTRY_COMPARE(QApplication::focusWidget(), form->edtCode);
        const QList<QWidget *> order = {form->cbbDeptment, form->cbbDsr, form->cbbCompacttype, form->cbbFzr,
                                     form->dtpBegDate->CheckBox(), form->dtpEndDate->CheckBox(), form->ceNomalPay,
                                     form->ceTryOutPay, form->cbbFlag, form->rceNomalDate, form->rceTryOutDate,
                                     form->dtpDate->CheckBox(), form->mem2};
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // In the memo Enter is a line break.
        QTest::keyClick(form->mem2, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->mem2);
        QCOMPARE(form->mem2->toPlainText(), QStringLiteral("\n"));
        QVERIFY(form->size().width() > 500);
        // The form opens at its minimum size, which is wider than 500.
        QCOMPARE(form->size(), form->minimumSize());
        form->reject();
    });
    TFrmCompactEdit form;
    form.EditRecord(TCompactMode::Add);
    QVERIFY(ModalActionsDone());
    QCOMPARE(msgs.Count(), 0);
}

// QTEST_MAIN creates the QApplication and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFrmCompactEdit)
#include "tst_frmcompactedit.moc"
