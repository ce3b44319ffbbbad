// Two workstations change the same row: the second save finds the first one's change inside its
// transaction and asks the clerk, in every window that changes a stored row (contract, employee,
// daily record, department, code table, pay sheet and pay line). Nothing is overwritten without the clerk's
// word, a reload shows the other change, a deleted row keeps the clerk's input.
#include "FormFill.h"
#include "ModalHelper.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "contracts/FrmCompactEdit.h"
#include "data/DataDm.h"
#include "masterdata/CodeGrid.h"
#include "masterdata/FrmCodeGl.h"
#include "masterdata/FrmDeptGl.h"
#include "masterdata/TreeFram.h"
#include "payroll/FrmPayGl.h"
#include "personnel/FrmEmpEdit.h"
#include "personnel/FrmHolidayEdit.h"
#include "rules/Audit.h"
#include "storage/Clock.h"
#include "storage/Connection.h"
#include "storage/RecordSet.h"
#include "storage/Session.h"
#include "storage/Statement.h"
#include "widgets/DBGrid.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// The pinned clock's moment, which the other workstation's audit entry records and the question
// must repeat.
const QDateTime kTheirTime(QDate(2026, 12, 13), QTime(9, 30, 0));

// One window that changes a stored row, driven as a clerk would: open it on the row, type a
// value into the field of `column`, save.
struct TWindowDriver
{
    QString table;
    QString column;
    QString auditKey;      // how the trail names the row
    QString caption;       // the caption of the column's input
    std::function<void(const std::function<void()> &scenario)> run;   // opens the window, runs, closes
    std::function<void(const QString &)> type;
    std::function<void()> save;
    // The input as the window shows it after the question.
    std::function<QString()> shown;
    bool keepsInput = true;    // a grid cell's editor is gone once the cell is written
};

// The windows, each on the first row of its table in the demonstration data.
std::unique_ptr<TWindowDriver> driverFor(const QString &window)
{
    // Each branch fills the same fields; form is a shared cell that run sets while the window
    // exists and clears afterwards, so type, save and shown reach whichever window is open.
    auto d = std::make_unique<TWindowDriver>();
    if (window == QLatin1String("contract")) {
        d->table = QStringLiteral("Compact");
        d->column = QStringLiteral("F_Dsr");
        d->caption = QStringLiteral("当事人");
        d->auditKey = QStringLiteral("HT2007-0001");
        auto form = std::make_shared<TFrmCompactEdit *>(nullptr);
        d->run = [form](const std::function<void()> &scenario) {
            // The contract window runs modally: the scenario is queued to run inside its modal
            // loop, then the window is rejected if still open so that EditRecord returns.
            OnNextModal([form, scenario](QWidget *m) {
                *form = static_cast<TFrmCompactEdit *>(m);
                scenario();
                if ((*form)->isVisible())
                    (*form)->reject();
            });
            TFrmCompactEdit edit;
            edit.CompactCode = QStringLiteral("HT2007-0001");
            edit.EditRecord(TCompactMode::Change);
            *form = nullptr;
        };
        d->type = [form](const QString &text) { put(*form, "cbbDsr", text); };
        d->save = [form] { (*form)->btnAddClick(); };
        // After the window has closed, shown gives empty text.
        d->shown = [form] { return *form ? shown(*form, "cbbDsr") : QString(); };
    } else if (window == QLatin1String("employee")) {
        d->table = QStringLiteral("Employee");
        d->column = QStringLiteral("F_Zw");
        d->caption = QStringLiteral("职务");
        d->auditKey = QStringLiteral("E0001");
        auto form = std::make_shared<TFrmEmpEdit *>(nullptr);
        d->run = [form](const std::function<void()> &scenario) {
            // The edit window works on a list's rows: the list is opened, handed to the window and
            // cloned into its table before the code is set and editing starts.
            TRecordSet rows(&dmData->adoCnn);
            rows.SetSQL(QStringLiteral("select * from Employee order by f_code "));
            rows.Open();
            TFrmEmpEdit edit;
            edit.SetListRows(&rows);
            edit.QryTable->Clone(rows);
            edit.edtCode->setText(QStringLiteral("E0001"));
            edit.PrepareEdit(TEditMode::Modify);
            *form = &edit;
            scenario();
            *form = nullptr;
        };
        d->type = [form](const QString &text) { put(*form, "cbbZw", text); };
        d->save = [form] { (*form)->btnAddClick(); };
        d->shown = [form] { return shown(*form, "cbbZw"); };
    } else if (window == QLatin1String("leave record")) {
        d->table = QStringLiteral("Holiday");
        d->column = QStringLiteral("F_Topic");
        d->caption = QStringLiteral("请假类型");
        d->auditKey = QStringLiteral("0001");
        auto form = std::make_shared<TFrmHolidayEdit *>(nullptr);
        d->run = [form](const std::function<void()> &scenario) {
            TRecordSet rows(&dmData->adoCnn);
            rows.SetSQL(QStringLiteral("select * from Holiday order by F_Code"));
            rows.Open();
            TFrmHolidayEdit edit;
            edit.SetListRows(&rows);
            edit.QryTable->Clone(rows);
            edit.edtCode->setText(QStringLiteral("0001"));
            edit.PrepareEdit(TEditMode::Modify);
            *form = &edit;
            scenario();
            *form = nullptr;
        };
        d->type = [form](const QString &text) { put(*form, "cbbtopic", text); };
        d->save = [form] { (*form)->btnAddClick(); };
        d->shown = [form] { return shown(*form, "cbbtopic"); };
    } else if (window == QLatin1String("department")) {
        d->table = QStringLiteral("DepartMent");
        d->column = QStringLiteral("F_Dutyer");
        d->caption = QStringLiteral("负责人");
        d->auditKey = QStringLiteral("01");
        auto form = std::make_shared<TFrmDeptGl *>(nullptr);
        d->run = [form](const std::function<void()> &scenario) {
            TFrmDeptGl w;
            w.show();
            // QVERIFY returns from this lambda only, so a failed selection still marks the test
            // failed.
            QVERIFY(w.FramTree->SelectCode(QStringLiteral("01")));
            w.tbEditClick();
            *form = &w;
            scenario();
            *form = nullptr;
        };
        d->type = [form](const QString &text) { (*form)->edtDutyer->setText(text); };
        d->save = [form] { (*form)->tbSaveClick(); };
        d->shown = [form] { return (*form)->edtDutyer->text(); };
    } else if (window == QLatin1String("code table")) {
        d->table = QStringLiteral("khgrade");
        d->column = QStringLiteral("F_Name");
        d->caption = QStringLiteral("名称");
        d->auditKey = QStringLiteral("1");
        auto form = std::make_shared<TFrmCodeGl *>(nullptr);
        auto typed = std::make_shared<QString>();
        d->run = [form](const std::function<void()> &scenario) {
            TFrmCodeGl w;
            w.ShowGroupOf(16);
            w.OpenCodeTable(16);
            w.show();
            w.tbEdit->trigger();
            *form = &w;
            scenario();
            // The window's save also runs once the scenario is done.
            w.tbSaveClick();
            *form = nullptr;
        };
        // The grid writes a cell as its editor closes: typing is saving.
        d->type = [typed](const QString &text) { *typed = text; };
        d->save = [form, typed] {
            // Writing row 0, column 0 through the grid's model is what stores the cell;
            // processEvents lets queued handling of that write run before the question is checked.
            QAbstractItemModel *model = (*form)->DBGrid1->model();
            model->setData(model->index(0, 0), *typed, Qt::EditRole);
            QCoreApplication::processEvents();
        };
        d->shown = [form] {
            QCoreApplication::processEvents();
            // Reads the stored value from the window's table after pending events have run.
            return (*form)->QryTable->Value(0, QStringLiteral("F_Name")).toString();
        };
        d->keepsInput = false;
    } else {
        const bool line = window == QLatin1String("pay line");
        d->table = line ? QStringLiteral("SalaryD") : QStringLiteral("SalaryM");
        d->column = line ? QStringLiteral("F_Mem") : QStringLiteral("F_Fzr");
        d->caption = line ? QStringLiteral("备注") : QStringLiteral("负责人");
        d->auditKey = line ? QStringLiteral("1") : QString();   // the sheet's number: read when it runs
        auto form = std::make_shared<TFrmPayGl *>(nullptr);
        d->run = [form, line](const std::function<void()> &scenario) {
            TFrmPayGl w;
            w.show();
            w.QryMain->First();
            if (line) {
                // A pay line is edited with tbMod, the sheet with tbEdit; both start on the first
                // sheet.
                w.tbMod->trigger();
            } else {
                w.tbEdit->trigger();
            }
            *form = &w;
            scenario();
            *form = nullptr;
        };
        d->type = [form, line](const QString &text) {
            if (line)
                (*form)->Memo->setText(text);
            else
                (*form)->cbbFzr->setEditText(text);
        };
        d->save = [form] { (*form)->tbSaveClick(); };
        d->shown = [form, line] { return line ? (*form)->Memo->text() : (*form)->cbbFzr->currentText(); };
    }
    return d;
}

// The other workstation: its own connection and operator; it changes or deletes row F_ID 1.
void otherWorkstation(TTestDb &db, const TWindowDriver &d, bool remove)
{
    // A second connection to the same database acts as the other workstation, so its transaction
    // and commit are separate from the window's.
    TConnection theirs;
    theirs.SetSpec(db.Target());
    const QString me = CurrentOperatorCode, myName = CurrentOperatorName;
    // The global operator is swapped so the audit entry names the other workstation's operator,
    // and put back afterwards.
    CurrentOperatorCode = QStringLiteral("001");
    CurrentOperatorName = QStringLiteral("张晓梅");
    // The pay sheet is named by its F_Code, read from the database at this moment.
    const QString key = d.auditKey.isEmpty() ? db.Scalar(QStringLiteral("select F_Code from SalaryM where F_ID = 1")).toString()
                                             : d.auditKey;
    {
        TTransaction tr(theirs);
        if (remove)
            ExecBound(theirs, QStringLiteral("delete from %1 where F_ID = 1").arg(d.table));
        else
            ExecBound(theirs, QStringLiteral("update %1 set %2 = :v where F_ID = 1").arg(d.table, d.column),
                      {{QStringLiteral("v"), QStringLiteral("他们的")}});
        // The audit entry is written in the same transaction, so the window finds the change and
        // who made it together.
        RecordAudit(theirs, d.table, key, QString::fromUtf8(remove ? kAuditDelete : kAuditUpdate));
        tr.Commit();
    }
    theirs.Close();
    CurrentOperatorCode = me;
    CurrentOperatorName = myName;
}

} // namespace

class TestConcurrentEdits : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondSaveAsks_data();
    void secondSaveAsks();
    void heldRowIsReportedNotWaitedFor();

private:
    TTestDb *m_db = nullptr;
};

void TestConcurrentEdits::init()
{
    // Pinned before the database is built, so every audit time is known.
    PinClock(kTheirTime);
    m_db = new TTestDb(true);
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // The window's own operator, distinct from the one otherWorkstation uses.
    CurrentOperatorCode = QStringLiteral("000");
    CurrentOperatorName = QStringLiteral("系统管理员");
}

void TestConcurrentEdits::cleanup()
{
    delete m_db;
    m_db = nullptr;
    PinClock(QDateTime());
}

void TestConcurrentEdits::secondSaveAsks_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("other");    // what the other workstation did: "change" or "delete"
    QTest::addColumn<int>("answer");       // the clerk's answer to the question: 1 overwrite, 2 reload
    // Seven windows times three cases give 21 rows; the answer of the deletion rows is not used.
    for (const char *window : {"contract", "employee", "leave record", "department", "code table", "pay sheet", "pay line"}) {
        QTest::addRow("%s: overwrite", window) << QString::fromLatin1(window) << "change" << 1;
        QTest::addRow("%s: reload", window) << QString::fromLatin1(window) << "change" << 2;
        QTest::addRow("%s: deleted", window) << QString::fromLatin1(window) << "delete" << 0;
    }
}

void TestConcurrentEdits::secondSaveAsks()
{
    QFETCH(QString, window);
    QFETCH(QString, other);
    QFETCH(int, answer);
    const std::unique_ptr<TWindowDriver> d = driverFor(window);
    const QString stored = QStringLiteral("select %1 from %2 where F_ID = 1").arg(d->column, d->table);
    TMsgScript msgs;
    // Set inside the scenario, so the test fails if run never reached it.
    bool ran = false;
    d->run([&] {
        ran = true;
        d->type(QStringLiteral("我的"));
        // The other change lands after the clerk typed and before the save, the order in which the
        // save must notice it.
        otherWorkstation(*m_db, *d, other == QLatin1String("delete"));
        // Reload cases answer the question with Cancel; overwrite cases take the script's default
        // answer.
        if (answer == 2)
            msgs.AnswerCancel();
        d->save();
        // Exactly one question, naming the other operator and the pinned time.
        QCOMPARE(msgs.Count(), 1);
        const TMsgRequest asked = msgs.Last();
        QVERIFY2(asked.text.contains(QStringLiteral("张晓梅（001）")) && asked.text.contains(QStringLiteral("2026-12-13 09:30:00")),
                 qPrintable(asked.text));
        if (other == QLatin1String("delete")) {
            // Nothing to save into: said so, the input stays.
            QCOMPARE(asked.kind, 2);
            QVERIFY2(asked.text.contains(QStringLiteral("已删除")), qPrintable(asked.text));
            // Grid windows are left out here since their editor is gone once the cell was written.
            if (d->keepsInput)
                QCOMPARE(d->shown(), QStringLiteral("我的"));
            return;
        }
        QCOMPARE(asked.kind, 1);
        // The changed column is named as the window captions it.
        QVERIFY2(asked.text.contains(QStringLiteral("（%1）").arg(d->caption)), qPrintable(asked.text));
        if (answer == 1)
            return;
        // Read again: the other change is shown; saving after that asks nothing.
        QCOMPARE(d->shown(), QStringLiteral("他们的"));
        msgs.Clear();
        // After the reload a second save must pass without a question, as the row now matches what
        // was read.
        d->type(QStringLiteral("我的第二次"));
        d->save();
        QCOMPARE(msgs.Count(), 0);
    });
    QVERIFY(ran);
    QVERIFY(ModalActionsDone());
    // A deletion stays deleted; otherwise the stored value is the clerk's first input when
    // overwritten, or the second one after the reload.
    if (other == QLatin1String("delete"))
        QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from %1 where F_ID = 1").arg(d->table)).toInt(), 0);
    else
        QCOMPARE(m_db->Scalar(stored).toString(), answer == 1 ? QStringLiteral("我的") : QStringLiteral("我的第二次"));
}

// Another workstation is in the middle of writing the row (its transaction holds the lock): the
// save gives up after the lock wait and says so, the input stays, and a later save goes through.
void TestConcurrentEdits::heldRowIsReportedNotWaitedFor()
{
    const std::unique_ptr<TWindowDriver> d = driverFor(QStringLiteral("contract"));
    // The program waits ten seconds at most; the test shortens that.
    if (TTestDb::IsPostgres())
        QCOMPARE(ScalarBound(m_db->Dm().adoCnn, QStringLiteral("show lock_timeout")).toString(), QStringLiteral("10s"));
    // Both settings are in milliseconds, so the save gives up after 300 ms.
    ExecBound(m_db->Dm().adoCnn, TTestDb::IsPostgres() ? QStringLiteral("set lock_timeout = 300")
                                                      : QStringLiteral("pragma busy_timeout = 300"));
    QSqlDatabase other = m_db->Raw();
    TMsgScript msgs;
    d->run([&] {
        d->type(QStringLiteral("我的"));
        QVERIFY(other.transaction());
        QSqlQuery q(other);
        // The open transaction's update holds the lock that the window's save must wait on.
        QVERIFY(q.exec(QStringLiteral("update Compact set F_Mem = 'x' where F_ID = 1")));
        d->save();
        QCOMPARE(msgs.Count(), 1);
        // Kind 2 matches the deletion notice: a report, not a question.
        QCOMPARE(msgs.Last().kind, 2);
        QVERIFY2(msgs.Last().text.contains(QStringLiteral("另一个工作站")) && msgs.Last().text.contains(QStringLiteral("没有保存")),
                 qPrintable(msgs.Last().text));
        QCOMPARE(d->shown(), QStringLiteral("我的"));
        // Rolling back releases the lock; the retried save then writes without any message.
        QVERIFY(other.rollback());
        msgs.Clear();
        d->save();
        QCOMPARE(msgs.Count(), 0);
    });
    QVERIFY(ModalActionsDone());
    // The other connection's change was rolled back, so only the clerk's value is stored.
    QCOMPARE(m_db->Scalar(QStringLiteral("select F_Dsr from Compact where F_ID = 1")).toString(), QStringLiteral("我的"));
}

QTEST_MAIN(TestConcurrentEdits)
#include "tst_concurrentedits.moc"
