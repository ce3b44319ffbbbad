/*
 * Finds the valid labour contracts that are about to end, or have ended without a renewal, and
 * shows them after a login in a non-modal notice. ShowContractNotice checks the operator's limits,
 * reads the window length from ContractNoticeDays and the rows from ExpiringContracts, and keeps
 * at most one notice alive through a guarded static pointer. The notice works out the date range
 * of its rows. Its optional button closes the notice and hands that range to the statistics window
 * that the caller's function opens.
 */
#include "contracts/FrmCompactNotice.h"

#include "contracts/FrmCompactCx.h"
#include "data/DataDm.h"
#include "storage/Clock.h"
#include "storage/ConfigIni.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"
#include "storage/Session.h"
#include "storage/SqlDialect.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const int kDefaultDays = 30;
const QString kSection = QStringLiteral("config");
const QString kKey = QStringLiteral("ContractNoticeDays");

// The guarded pointer turns null by itself once a notice has been deleted, so a closed notice is
// never freed twice.
QPointer<TFrmCompactNotice> &shownNotice()
{
    static QPointer<TFrmCompactNotice> notice;
    return notice;
}

// Builds the #yyyy-MM-dd# form of a date literal that the query text below uses.
QString hashDate(const QDate &date)
{
    return QLatin1Char('#') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('#');
}

} // namespace

int ContractNoticeDays()
{
    // Without a loaded Config.ini the default is returned and nothing is written.
    if (!ConfigIni)
        return kDefaultDays;
    const QString text = ConfigIni->ReadString(kSection, kKey).trimmed();
    // Only an absent or blank value writes the default back; a bad value is ignored, not
    // overwritten.
    if (text.isEmpty()) {
        ConfigIni->WriteString(kSection, kKey, QString::number(kDefaultDays));
        return kDefaultDays;
    }
    bool ok = false;
    const int days = text.toInt(&ok);
    // Anything that is not a whole number from 0 to 3650 gives 30, for example "abc" or "-5".
    return ok && days >= 0 && days <= 3650 ? days : kDefaultDays;
}

QList<TExpiringContract> ExpiringContracts(int days)
{
    const QDate today = HrmToday();
    // A row is listed when it has state 0 and an end date from the fixed lower date up to
    // today+days, and either it has not ended yet or no other row of the same trimmed party ends
    // later with state 0 or 2. A contract whose party is blank never counts as renewed, so once
    // ended it stays listed.
    const QString sql =
        QStringLiteral("select c.F_CompactCode, c.F_Dsr, c.F_Dept, c.F_EndDate from Compact c "
                       "where c.F_Flag = 0 and c.F_EndDate >= #1901-08-14# and c.F_EndDate <= %1 "
                       "and (c.F_EndDate >= %2 or not exists (select r.F_ID from Compact r "
                       "where r.F_ID <> c.F_ID and trim(coalesce(c.F_Dsr, '')) <> '' "
                       "and trim(coalesce(r.F_Dsr, '')) = trim(coalesce(c.F_Dsr, '')) "
                       "and r.F_EndDate > c.F_EndDate and r.F_Flag in (0, 2))) "
                       "order by c.F_EndDate, c.F_CompactCode")
            .arg(hashDate(today.addDays(days)), hashDate(today));
    TRecordSet rows(&dmData->adoCnn);
    rows.SetSQL(sql);
    rows.Open();
    QList<TExpiringContract> out;
    // The code is trimmed for display. The end date goes through DateText to ISO text, so an
    // unreadable value gives an invalid QDate.
    for (int r = 0; r < rows.RecordCount(); ++r)
        out.append({rows.Value(r, 0).toString().trimmed(), rows.Value(r, 1).toString(), rows.Value(r, 2).toString(),
                    QDate::fromString(DateText(rows.Value(r, 3)), Qt::ISODate)});
    return out;
}

TFrmCompactNotice::TFrmCompactNotice(const QList<TExpiringContract> &contracts, int days, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCompactNotice"));
    setWindowTitle(QStringLiteral("合同到期提醒"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/contractstats.png")));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    // The range runs from the earliest listed end date, or today when the list is empty, to
    // today+days, the same window the query used.
    m_to = HrmToday().addDays(days);
    m_from = contracts.isEmpty() ? HrmToday() : contracts.constFirst().endDate;
    for (const TExpiringContract &c : contracts)
        m_from = qMin(m_from, c.endDate);

    lblHint = new QLabel(QStringLiteral("以下 %1 份有效合同将在 %2 天内到期，或已到期尚未续签：").arg(contracts.size()).arg(days),
                         this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    grdContracts = new QTableWidget(int(contracts.size()), 4, this);
    grdContracts->setObjectName(QStringLiteral("grdContracts"));
    grdContracts->setAccessibleName(QStringLiteral("到期合同"));
    grdContracts->setHorizontalHeaderLabels(
        {QStringLiteral("合同编号"), QStringLiteral("当事人"), QStringLiteral("部门"), QStringLiteral("终止日期")});
    grdContracts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdContracts->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdContracts->verticalHeader()->hide();
    const QDate today = HrmToday();
    for (int r = 0; r < contracts.size(); ++r) {
        const TExpiringContract &c = contracts.at(r);
        const QStringList cells{c.code, c.party, c.dept, c.endDate.toString(QStringLiteral("yyyy-MM-dd"))};
        for (int col = 0; col < 4; ++col) {
            auto *item = new QTableWidgetItem(cells.at(col));
            // Rows that ended before today are drawn in red in every column.
            if (c.endDate < today)
                item->setForeground(QColor(200, 0, 0));   // ended
            grdContracts->setItem(r, col, item);
        }
    }
    grdContracts->setColumnWidth(0, 120);
    grdContracts->setColumnWidth(1, 90);
    grdContracts->setColumnWidth(2, 120);
    grdContracts->horizontalHeader()->setStretchLastSection(true);
    grdContracts->setMinimumSize(460, 220);

    btnShow = new QPushButton(QIcon(QStringLiteral(":/icons/16/contractstats.png")), QStringLiteral("查看到期统计"), this);
    btnShow->setObjectName(QStringLiteral("btnShow"));
    // Hidden until SetOpenStatistics supplies an opener; an empty function keeps it hidden.
    btnShow->setVisible(false);
    btnClose = new QPushButton(QIcon(QStringLiteral(":/icons/16/close.png")), QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnShow, &QPushButton::clicked, this, &TFrmCompactNotice::btnShowClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnShow);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHint);
    layout->addWidget(grdContracts, 1);
    layout->addLayout(buttons);
    resize(520, 320);
}

void TFrmCompactNotice::SetOpenStatistics(std::function<TFrmCompactCx *()> open)
{
    m_open = std::move(open);
    btnShow->setVisible(bool(m_open));
}

void TFrmCompactNotice::btnShowClick()
{
    if (!m_open)
        return;
    // close() schedules the dialog's deletion, so the range and opener are copied before it is
    // called.
    const QDate from = m_from, to = m_to;
    const auto open = m_open;
    // The opener may return null, and then no range is shown.
    close();
    if (TFrmCompactCx *window = open())
        window->ShowRange(from, to);
}

TFrmCompactNotice *ShowContractNotice(QWidget *parent, std::function<TFrmCompactCx *()> openStatistics)
{
    // Any notice still open is deleted before the checks, so a login that shows nothing also
    // removes the old one.
    if (QPointer<TFrmCompactNotice> &old = shownNotice())
        delete old.data();
    if (!dmData)
        return nullptr;
    QList<TExpiringContract> contracts;
    bool statistics = false;
    const int days = ContractNoticeDays();
    try {
        // Operator "000" is treated as holding limit 502.
        const bool system = CurrentOperatorCode.trimmed() == QLatin1String("000");
        statistics = system || dmData->HasLimit(QStringLiteral("502"));
        // Limit 502 also gives the statistics button; without it, limit 308 is needed to see the
        // notice at all.
        if (!statistics && !dmData->HasLimit(QStringLiteral("308")))
            return nullptr;
        contracts = ExpiringContracts(days);
    } catch (const TDbError &) {
        return nullptr;   // a notice only; the program goes on without it
    }
    // No expiring contracts means no notice, and the old one is already gone.
    if (contracts.isEmpty())
        return nullptr;
    auto *notice = new TFrmCompactNotice(contracts, days, parent);
    if (statistics)
        notice->SetOpenStatistics(std::move(openStatistics));
    // Remembered so the next call can replace it.
    shownNotice() = notice;
    notice->show();
    notice->raise();
    return notice;
}
