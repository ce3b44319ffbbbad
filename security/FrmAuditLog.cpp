/*
 * Shows the audit trail from the AuditLog table in a read-only grid, which can be filtered by
 * operator, table and a range of days. The constructor builds the widgets and binds the grid to
 * QryTable. On the first show, fillFilters fills both combos from the distinct values in AuditLog,
 * then btnQueryClick runs the first query. Each query rebuilds its SQL from only the filters in
 * use, binds their values as parameters and lists the newest entries first. Print and export work
 * from the grid and refuse when nothing is loaded, and Execute checks MayOpen before the window is
 * built.
 */
#include "security/FrmAuditLog.h"

#include "data/DataDm.h"
#include "security/Limits.h"
#include "storage/Clock.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"
#include "storage/Statement.h"
#include "widgets/Caption.h"
#include "widgets/DateCheckEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/EnterMovesOn.h"
#include "widgets/ShowMsg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// First item of both combos; btnQueryClick treats index 0 as "no filter", so this item must stay
// first and be added before any real value.
const QString kAll = QStringLiteral("（全部）");
const QString kHeading = QStringLiteral("操作日志列表");
}

bool TFrmAuditLog::MayOpen()
{
    // The operator code is trimmed before the comparison, so padding stored with the code still
    // matches the system operator, who needs no limit; every other operator needs limit "103".
    return CurrentOperatorCode.trimmed() == QLatin1String(kSystemOperator) || dmData->HasLimit(QStringLiteral("103"));
}

void TFrmAuditLog::Execute(QWidget *parent)
{
    if (!MayOpen()) {
        ShowMsg(QStringLiteral("只有系统管理员和拥有“权限管理”权限的操作员才能查看操作日志！"), 2);
        return;
    }
    // Lives on the stack: exec blocks until the window closes, and the window is destroyed when
    // Execute returns.
    TFrmAuditLog window(parent);
    window.exec();
}

// QryTable is parented to the dialog, so it is destroyed with it, and it uses the shared
// connection dmData->adoCnn.
TFrmAuditLog::TFrmAuditLog(QWidget *parent)
    : QDialog(parent), QryTable(new TRecordSet(&dmData->adoCnn, this))
{
    setObjectName(QStringLiteral("FrmAuditLog"));
    setWindowTitle(QStringLiteral("操作日志"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/find.png")));

    cbbOper = new QComboBox(this);
    cbbOper->setObjectName(QStringLiteral("cbbOper"));
    cbbOper->setMinimumWidth(160);
    cbbTable = new QComboBox(this);
    cbbTable->setObjectName(QStringLiteral("cbbTable"));
    cbbTable->setMinimumWidth(120);
    dtpBegDate = new TDateCheckEdit(this);
    dtpBegDate->setObjectName(QStringLiteral("dtpBegDate"));
    dtpEndDate = new TDateCheckEdit(this);
    dtpEndDate->setObjectName(QStringLiteral("dtpEndDate"));
    // Both edits start at today; whether a date takes part in the query depends on its check
    // state, which btnQueryClick reads.
    for (TDateCheckEdit *d : {dtpBegDate, dtpEndDate}) {
        d->SetDate(HrmToday());
        d->setMinimumWidth(140);
    }

    // Buttons are not auto-default, so Enter in the dialog does not press whichever button has
    // focus.
    auto button = [this](const char *name, const QString &caption, const QString &icon) {
        auto *b = new QPushButton(QIcon(QStringLiteral(":/icons/16/%1.png").arg(icon)), caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    btnQuery = button("btnQuery", QStringLiteral("查询"), QStringLiteral("query"));
    btnPrint = button("btnPrint", QStringLiteral("打印"), QStringLiteral("print"));
    btnExport = button("btnExport", QStringLiteral("导出"), QStringLiteral("export"));
    btnClose = button("btnClose", QStringLiteral("关闭"), QStringLiteral("close"));

    auto *filters = new QHBoxLayout;
    auto caption = [this, filters](const QString &text, QWidget *input) {
        auto *label = new QLabel(text, this);
        SetCaption(label, input);
        filters->addWidget(label);
        filters->addWidget(input);
        filters->addSpacing(8);
    };
    caption(QStringLiteral("操作员："), cbbOper);
    caption(QStringLiteral("数据表："), cbbTable);
    caption(QStringLiteral("日期从："), dtpBegDate);
    caption(QStringLiteral("到："), dtpEndDate);
    filters->addWidget(btnQuery);
    filters->addStretch();

    DBGridEh1 = new TDBGridEh(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(QStringLiteral("操作日志"));
    DBGridEh1->SetSortableTitles(true);
    auto column = [](const char *field, const QString &title, int width) {
        TGridColumn c;
        c.FieldName = QLatin1String(field);
        c.Title = title;
        c.Width = width;
        c.ReadOnly = true;
        return c;
    };
    DBGridEh1->SetColumns({column("F_Time", QStringLiteral("时间"), 140), column("F_OperCode", QStringLiteral("操作员编号"), 80),
                           column("F_OperName", QStringLiteral("操作员"), 90), column("F_Table", QStringLiteral("数据表"), 90),
                           column("F_Key", QStringLiteral("关键字"), 90), column("F_Action", QStringLiteral("操作"), 50),
                           column("F_Changes", QStringLiteral("变动内容"), 420)});
    // Valid date-times show to the second; anything the driver returns that is not a date-time is
    // shown as plain text.
    DBGridEh1->SetDisplayRule(QStringLiteral("F_Time"), [](const QVariant &v) {
        const QDateTime t = v.toDateTime();
        return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : v.toString();
    });
    // One line per change in the trail; one row per change set in the grid.
    DBGridEh1->SetDisplayRule(QStringLiteral("F_Changes"), [](const QVariant &v) {
        return v.toString().replace(QLatin1Char('\n'), QStringLiteral("；"));
    });
    // The grid shows whatever QryTable holds, so reopening QryTable in btnQueryClick is enough to
    // refresh the list.
    DBGridEh1->SetDataSet(QryTable);

    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setFrameShape(QFrame::Panel);
    lblCount->setFrameShadow(QFrame::Sunken);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblCount, 1);
    bottom->addWidget(btnPrint);
    bottom->addWidget(btnExport);
    bottom->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(bottom);
    resize(1000, 560);

    connect(btnQuery, &QPushButton::clicked, this, &TFrmAuditLog::btnQueryClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmAuditLog::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmAuditLog::btnExportClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
}

void TFrmAuditLog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown makes FormShow run only on the first show, so hiding and showing the window again
    // keeps the filters and the result.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmAuditLog::FormShow()
{
    fillFilters();
    btnQueryClick();
}

// Clears both combos and refills them, with kAll first; each real item carries its code or table
// name as item data, and the query reads that data rather than the text.
void TFrmAuditLog::fillFilters()
{
    cbbOper->clear();
    cbbTable->clear();
    cbbOper->addItem(kAll);
    cbbTable->addItem(kAll);
    try {
        TRecordSet q(&dmData->adoCnn);
        q.SetSQL(QStringLiteral("select distinct F_OperCode, F_OperName from AuditLog order by F_OperCode, F_OperName"));
        q.Open();
        QStringList seen;
        for (int r = 0; r < q.RecordCount(); ++r) {
            const QString code = q.Value(r, 0).toString();
            // "distinct" runs over code and name together, so a code logged under several names
            // gives several rows; only the first row per code (sorted by name) is kept. Example:
            // code 001 logged as Li and Wang gives one item, "001 Li".
            if (seen.contains(code))
                continue;
            seen << code;
            cbbOper->addItem((code + QLatin1Char(' ') + q.Value(r, 1).toString()).trimmed(), code);
        }
        q.SetSQL(QStringLiteral("select distinct F_Table from AuditLog order by F_Table"));
        q.Open();
        for (int r = 0; r < q.RecordCount(); ++r)
            cbbTable->addItem(q.Value(r, 0).toString(), q.Value(r, 0).toString());
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
}

void TFrmAuditLog::btnQueryClick()
{
    // Conditions and parameters are built side by side, so each condition in the SQL has exactly
    // one bound value and unused filters add nothing.
    QStringList where;
    TParams params;
    if (cbbOper->currentIndex() > 0) {
        where << QStringLiteral("F_OperCode = :OperCode");
        params.insert(QStringLiteral("OperCode"), cbbOper->currentData().toString());
    }
    if (cbbTable->currentIndex() > 0) {
        where << QStringLiteral("F_Table = :TableName");
        params.insert(QStringLiteral("TableName"), cbbTable->currentData().toString());
    }
    if (dtpBegDate->Checked()) {
        where << QStringLiteral("F_Time >= :BegTime");
        params.insert(QStringLiteral("BegTime"), QDateTime(dtpBegDate->Date(), QTime(0, 0)));
    }
    if (dtpEndDate->Checked()) {
        // The whole of the last day.
        where << QStringLiteral("F_Time < :EndTime");
        // The end bound is exclusive: for end day D the query takes times before 00:00 of D+1.
        params.insert(QStringLiteral("EndTime"), QDateTime(dtpEndDate->Date().addDays(1), QTime(0, 0)));
    }
    QString sql = QStringLiteral("select F_ID, F_Time, F_OperCode, F_OperName, F_Table, F_Key, F_Action, F_Changes from AuditLog");
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    // F_ID breaks ties between entries logged in the same second, so their order stays stable.
    sql += QStringLiteral(" order by F_Time desc, F_ID desc");
    QryTable->Close();
    // Parameters of the previous query are cleared, so a filter that is no longer in use leaves no
    // value behind.
    QryTable->ClearParams();
    QryTable->SetSQL(sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        QryTable->SetParam(it.key(), it.value());
    // When dmData->OpenSql reports a failure, the count reads 0 and the grid is left as OpenSql
    // left it.
    if (!dmData->OpenSql(QString(), QryTable)) {
        lblCount->setText(QStringLiteral("记录数：0"));
        return;
    }
    lblCount->setText(QStringLiteral("记录数：%1").arg(QryTable->RecordCount()));
}

void TFrmAuditLog::btnPrintClick()
{
    // Checks both states: a closed record set and an open but empty one each give the message
    // instead of an empty printout.
    if (!QryTable->Active() || QryTable->IsEmpty()) {
        ShowMsg(QStringLiteral("没有可以打印的记录！"), 0);
        return;
    }
    dmData->PrintGridEh(DBGridEh1, QryTable, kHeading);
}

void TFrmAuditLog::btnExportClick()
{
    if (!QryTable->Active() || QryTable->IsEmpty()) {
        ShowMsg(QStringLiteral("没有可以导出的记录！"), 0);
        return;
    }
    dmData->ExportToExcel(DBGridEh1, kHeading, true);
}
