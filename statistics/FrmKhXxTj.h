#pragma once

#include "statistics/KhTjCriteria.h"
#include "widgets/ToolBarCarrier.h"

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;
class QSplitter;
class QToolBar;
class TDBGridEh;
class TDateCheckEdit;
class TKhTjChart;
class TQrKhTj;
class TRecordSet;

// "考核信息(统计)": selects assessment records by type and period, lists them beside a chart of
// the selection, and prints one of three statistics reports over the selection.
class TFrmKhXxTj : public QWidget, public TToolBarCarrier
{
    Q_OBJECT
public:
    explicit TFrmKhXxTj(QWidget *parent = nullptr);
    ~TFrmKhXxTj() override;

    QToolBar *CarriedToolBar() const override { return ToolBar1; }

    // The criteria as they stand in the controls.
    TKhTjCriteria Criteria() const;
    // The criteria of the rows the grid shows (those of the last 查询).
    const TKhTjCriteria &QueriedCriteria() const { return m_queried; }
    // 0 级别, 1 部门, 2 部门最佳.
    int AnalysisType() const;

    // The report of the chosen analysis type over the current selection, made and filled as
    // 打印 does (the caller owns it); null when there is nothing to print (the user was told).
    std::unique_ptr<TQrKhTj> MakeReport();

    QToolBar *ToolBar1 = nullptr;
    QAction *tbQuery, *tbFirst, *tbPrior, *tbNext, *tbLast, *tbPrint, *tbExport, *tbExit;
    QComboBox *cbbtype = nullptr;
    TDateCheckEdit *dtpFromDate = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *rbGrade, *rbDepartment, *rbBest;
    QSplitter *Splitter1 = nullptr;
    TDBGridEh *DBGridEh1 = nullptr;
    TKhTjChart *Chart1 = nullptr;
    TRecordSet *QryTable = nullptr;
    QLabel *StatusPanels[4] = {nullptr, nullptr, nullptr, nullptr};
    QMenu *PopupMenu1 = nullptr;
    QAction *N25, *N1;

public slots:
    void tbQueryClick();
    void tbFirstClick();
    void tbPriorClick();
    void tbNextClick();
    void tbLastClick();
    void tbPrintClick();
    void tbExportClick();
    void cbbtypeChange();
    void RadioGroup1Click();
    void N25Click();
    void N1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    bool runQuery();
    bool ensureCurrentSelection();
    void updateChart();

    bool m_shown = false;
    TKhTjCriteria m_queried;
    TKhCounts m_gradeCounts;       // the selection by grade: the listed grades, in their order
    TKhCounts m_departmentCounts;  // the selection by department: the departments, in their order
    int m_selectionTotal = 0;
};
