#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class TFrmCompactCx;

// A contract the notice lists.
struct TExpiringContract
{
    QString code;
    QString party;
    QString dept;
    QDate endDate;
};

// The days ahead the notice looks: "ContractNoticeDays" of section "config" in Config.ini, 30
// when it is absent (then written there) or not a number of days.
int ContractNoticeDays();

// The contracts in state 有效 whose end date lies from today up to `days` days ahead, and those
// that have ended without a later contract of the same party that is valid or waiting; by end
// date. Contracts without an end date are not listed. Throws TDbError.
QList<TExpiringContract> ExpiringContracts(int days);

// The notice shown after a login: the expiring contracts, and a button that opens the expiry
// statistics on their range. Not modal; it frees itself when closed.
class TFrmCompactNotice : public QDialog
{
    Q_OBJECT
public:
    TFrmCompactNotice(const QList<TExpiringContract> &contracts, int days, QWidget *parent = nullptr);

    // Opens the statistics window (set by the main window; the button is hidden without it).
    void SetOpenStatistics(std::function<TFrmCompactCx *()> open);

    QDate FromDate() const { return m_from; }
    QDate ToDate() const { return m_to; }

    QLabel *lblHint = nullptr;
    QTableWidget *grdContracts = nullptr;
    QPushButton *btnShow = nullptr;    // 查看到期统计
    QPushButton *btnClose = nullptr;   // 关闭

public slots:
    void btnShowClick();

private:
    std::function<TFrmCompactCx *()> m_open;
    QDate m_from;
    QDate m_to;
};

// After a successful login: when the operator may see contracts (the system operator, or a
// role with 合同管理 or 合同分析报表) and some are expiring, shows the notice over the parent,
// in place of one shown before. The button is offered only to those who may open the
// statistics. Returns the notice, or null when none is shown.
TFrmCompactNotice *ShowContractNotice(QWidget *parent, std::function<TFrmCompactCx *()> openStatistics);
