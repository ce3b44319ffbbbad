#include "personnel/FrmEmpList.h"

#include "personnel/FrmEmpImport.h"
#include "data/DataDm.h"
#include "storage/DbError.h"
#include "widgets/ShowMsg.h"
#include "masterdata/TreeFram.h"
#include "personnel/DlgAwardCx.h"
#include "personnel/DlgEmpCx.h"
#include "personnel/DlgHolidayCx.h"
#include "personnel/DlgKhCx.h"
#include "personnel/DlgPxCx.h"
#include "personnel/FrmAwardEdit.h"
#include "personnel/FrmDdEdit.h"
#include "personnel/FrmEmpEdit.h"
#include "personnel/FrmHolidayEdit.h"
#include "personnel/FrmKhEdit.h"
#include "personnel/FrmPxEdit.h"
#include "widgets/Caption.h"
#include "widgets/DBGrid.h"
#include "storage/RecordSet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

TFrmEmpList *FrmEmpList = nullptr;

namespace {

struct TRecordPage
{
    const char *caption;
    const char *table;
    const char *key;          // stored layout
    const char *emptyText;    // 修改 with no record
    const char *heading;      // default print heading
    const char *searchHead;   // search by name in the record-only view
    const char *noun;         // for the delete question
};

const TRecordPage kPages[5] = {
    {"奖惩记录", "AWardRec", "awardgl", "当前奖惩记录为空，不能修改！", "员工奖惩记录列表", "select * from AWardRec where f_dsr like '%", "奖惩记录"},
    {"请假记录", "Holiday", "holidaygl", "当前请假记录为空，不能修改！", "员工事假记录列表", "select * from Holiday where f_dsr like '%", "请假记录"},
    {"培训记录", "PxRec", "pxgl", "当前培训记录为空，不能修改！", "员工培训记录列表", "select * from PxRec where f_dsr like '%", "培训记录"},
    {"考核记录", "KhRec", "khgl", "当前考核记录为空，不能修改！", "员工考核记录列表", "select * from KhRec where f_dsr like '%", "考核记录"},
    {"调动记录", "DdRec", "ddgl", "当前调动记录为空，不能修改！", "员工调动记录列表", "select * from DdRec where f_dsr like '%", "调动记录"},
};

const char *const kEmployeePages[3] = {"基本资料", "个人资料", "备注信息"};
const char *const kEmployeeKeys[3] = {"empglyi", "empgler", "empglsan"};
const char *const kEmployeeHeadings[3] = {"员工基本资料列表", "员工私人信息列表", "员工备注信息列表"};

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The employee's name removed from a participant list of names separated by "," or "，";
// the others keep their order and separators.
QString withoutParticipant(const QString &list, const QString &name, bool *found)
{
    static const QRegularExpression sep(QStringLiteral("([,，])"));
    QStringList names;
    QStringList separators;
    qsizetype start = 0;
    QRegularExpressionMatchIterator it = sep.globalMatch(list);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        names << list.mid(start, m.capturedStart() - start);
        separators << m.captured(1);
        start = m.capturedEnd();
    }
    names << list.mid(start);
    *found = false;
    QString out;
    bool first = true;
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).trimmed() == name) {
            *found = true;
            continue;
        }
        if (!first)
            out += separators.value(i - 1, QStringLiteral(","));
        out += names.at(i);
        first = false;
    }
    return out;
}

} // namespace

TFrmEmpList::TFrmEmpList(QWidget *parent)
    : QWidget(parent)
{
    FrmEmpList = this;
    setObjectName(QStringLiteral("FrmEmpList"));
    setWindowTitle(QStringLiteral("员工档案"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/employees.png")));
    setAttribute(Qt::WA_DeleteOnClose);

    QryEmp = new TRecordSet(&dmData->adoCnn, this);
    QryRec = new TRecordSet(&dmData->adoCnn, this);
    QryEmp->SetFilter(TRecordSet::FieldEquals(QStringLiteral("F_Flag"), false));
    QryEmp->SetFiltered(true);

    // The strip above.
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("CoolBar1"));
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(4, 2, 4, 2);
    SpeedButton1 = new QToolButton(strip);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setIcon(QIcon(QStringLiteral(":/icons/16/department.png")));
    SpeedButton1->setText(QStringLiteral("部门"));
    SpeedButton1->setToolTip(QStringLiteral("显示或隐藏部门列表"));
    SpeedButton1->setAccessibleName(QStringLiteral("显示或隐藏部门列表"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *label = new QLabel(QStringLiteral("请输入员工姓名："), strip);
    Edit1 = new QLineEdit(strip);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(50);
    Edit1->setMinimumWidth(160);
    SetCaption(label, Edit1);
    BitBtn1 = new QPushButton(QIcon(QStringLiteral(":/icons/16/find.png")), QStringLiteral("搜索"), strip);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    CheckBox1 = new QCheckBox(QStringLiteral("包含离职"), strip);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    stripRow->addWidget(SpeedButton1);
    stripRow->addSpacing(8);
    stripRow->addWidget(label);
    stripRow->addWidget(Edit1);
    stripRow->addWidget(BitBtn1);
    stripRow->addSpacing(8);
    stripRow->addWidget(CheckBox1);
    stripRow->addStretch();

    // The grids.
    auto makeGrid = [this](const char *name) {
        auto *g = new TDBGridEh(this);
        g->setObjectName(QLatin1String(name));
        g->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: rgb(255,205,155); "
                                                            "border: 1px solid #c89a6a; padding: 2px; }"));
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        return g;
    };
    DBGridEh1 = makeGrid("DBGridEh1");
    DBGridEh2 = makeGrid("DBGridEh2");
    DBGridEh3 = makeGrid("DBGridEh3");
    DBGridEh4 = makeGrid("DBGridEh4");
    DBGridEh5 = makeGrid("DBGridEh5");
    DBGridEh6 = makeGrid("DBGridEh6");
    DBGridEh7 = makeGrid("DBGridEh7");
    DBGridEh8 = makeGrid("DBGridEh8");

    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    PageControl2->setDocumentMode(true);
    const QList<TDBGridEh *> employeeGrids = {DBGridEh1, DBGridEh2, DBGridEh3};
    for (int i = 0; i < 3; ++i) {
        PageControl2->addTab(employeeGrids.at(i), u(kEmployeePages[i]));
        employeeGrids.at(i)->SetDataSet(QryEmp);
        employeeGrids.at(i)->setAccessibleName(QStringLiteral("员工") + u(kEmployeePages[i]));
    }
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    const QList<TDBGridEh *> recordGrids = {DBGridEh4, DBGridEh5, DBGridEh6, DBGridEh7, DBGridEh8};
    for (int i = 0; i < 5; ++i) {
        PageControl1->addTab(recordGrids.at(i), u(kPages[i].caption));
        recordGrids.at(i)->SetDataSet(QryRec);
        recordGrids.at(i)->setAccessibleName(u(kPages[i].caption));
    }

    // Display rules of the employee rows.
    for (TDBGridEh *g : employeeGrids) {
        for (const char *f : {"F_BegDate", "F_EndDate", "F_Birthday", "F_zzdate", "F_byDate"})
            g->SetDisplayRule(QLatin1String(f), DisplayRules::DateByValue);
        g->SetDisplayRule(QStringLiteral("F_MarryIF"), DisplayRules::BoolWords(QStringLiteral("已婚"), QStringLiteral("未婚")));
        g->SetDisplayRule(QStringLiteral("F_IfChild"), DisplayRules::BoolWords(QStringLiteral("有"), QStringLiteral("无")));
        g->SetDisplayRule(QStringLiteral("F_Sex"), DisplayRules::BoolWords(QStringLiteral("男"), QStringLiteral("女")));
        g->SetRowColorRule([this](int row, QColor &text, QColor &background) {
            if (QryEmp->Value(row, QStringLiteral("F_Flag")).toBool()) {
                text = QColor(255, 0, 0);
                background = QColor(53, 181, 155);
            }
        });
        g->SetSortableTitles(true);
    }

    ftTree = new TFramTree(this);
    ftTree->setObjectName(QStringLiteral("ftTree"));
    ftTree->setMinimumWidth(160);

    m_employeePanel = new QWidget(this);
    auto *right = new QSplitter(Qt::Vertical, m_employeePanel);
    right->setObjectName(QStringLiteral("RightSplitter"));
    right->setChildrenCollapsible(false);
    right->addWidget(PageControl2);
    right->addWidget(PageControl1);
    right->setStretchFactor(0, 1);
    right->setStretchFactor(1, 0);
    auto *rightLayout = new QVBoxLayout(m_employeePanel);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(right);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->addWidget(ftTree);
    Splitter->addWidget(m_employeePanel);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({200, 800});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(Splitter, 1);

    // The pop-up menu of every grid.
    PopupMenu1 = new QMenu(this);
    mAdd = PopupMenu1->addAction(QIcon(QStringLiteral(":/icons/16/add.png")), QStringLiteral("新增"));
    mMod = PopupMenu1->addAction(QIcon(QStringLiteral(":/icons/16/edit.png")), QStringLiteral("修改"));
    mDel = PopupMenu1->addAction(QIcon(QStringLiteral(":/icons/16/delete.png")), QStringLiteral("删除"));
    PopupMenu1->addSeparator();
    N2 = PopupMenu1->addAction(QIcon(QStringLiteral(":/icons/16/columns.png")), QStringLiteral("选择显示列表"));
    PopupMenu1->addAction(QIcon(QStringLiteral(":/icons/16/employees.png")), QStringLiteral("导入员工名单…"), this, [this] {
        if (ShowEmpImport(this)) {
            LoadTree();
            reopenEmployees();
        }
    });
    mAdd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    mMod->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    mDel->setShortcut(QKeySequence(Qt::Key_Delete));
    for (QAction *a : {mAdd, mMod, mDel, N2}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    connect(mAdd, &QAction::triggered, this, &TFrmEmpList::mAddClick);
    connect(mMod, &QAction::triggered, this, &TFrmEmpList::mModClick);
    connect(mDel, &QAction::triggered, this, &TFrmEmpList::mDelClick);
    connect(N2, &QAction::triggered, this, &TFrmEmpList::N2Click);
    for (TDBGridEh *g : grids()) {
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint &pos) {
            m_lastFocusedGrid = g;
            g->setFocus();
            PopupMenu1->exec(g->viewport()->mapToGlobal(pos));
        });
        connect(g, &QAbstractItemView::doubleClicked, this, [this, g] {
            m_lastFocusedGrid = g;
            mModClick();
        });
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        for (TDBGridEh *g : grids())
            if (now && (now == g || g->isAncestorOf(now)))
                m_lastFocusedGrid = g;
    });

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ftTree->setVisible(!ftTree->isVisible()); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmEmpList::BitBtn1Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFrmEmpList::BitBtn1Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TFrmEmpList::CheckBox1Click);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFrmEmpList::PageControl1Change);
    connect(ftTree->tvTree, &QTreeWidget::itemDoubleClicked, this, &TFrmEmpList::ftTreetvTreeDblClick);
    connect(ftTree, &TFramTree::Collapsing, this, [](QTreeWidgetItem *, bool *allow) { *allow = false; });
}

TFrmEmpList::~TFrmEmpList()
{
    if (FrmEmpList == this)
        FrmEmpList = nullptr;
}

QList<TDBGridEh *> TFrmEmpList::grids() const
{
    return {DBGridEh1, DBGridEh2, DBGridEh3, DBGridEh4, DBGridEh5, DBGridEh6, DBGridEh7, DBGridEh8};
}

int TFrmEmpList::recordPageOf(const TDBGridEh *grid) const
{
    const QList<TDBGridEh *> all = grids();
    const int i = int(all.indexOf(const_cast<TDBGridEh *>(grid)));
    return i >= 3 ? i - 3 : -1;
}

void TFrmEmpList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmEmpList::closeEvent(QCloseEvent *event)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && !sub->property("closeFromWindowMenu").toBool()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TFrmEmpList::FormShow()
{
    const QList<TDBGridEh *> all = grids();
    for (int i = 0; i < 3; ++i)
        dmData->LoadGridLayout(all.at(i), QLatin1String(kEmployeeKeys[i]));
    for (int i = 0; i < 5; ++i)
        dmData->LoadGridLayout(all.at(i + 3), QLatin1String(kPages[i].key));
    for (int i = 0; i < 3; ++i)
        if (all.at(i)->ColumnCount() > 0)
            all.at(i)->SetSortMarker(0, TSortMarker::Ascending);
    SetViewMode(1);
    LoadTree();
}

void TFrmEmpList::LoadTree()
{
    ftTree->LoadTree(QStringLiteral("DepartMent"), QStringLiteral("部门分类"));
    ftTree->FullExpand();
}

void TFrmEmpList::SetViewMode(int mode)
{
    if (mode < 1 || mode > 7)
        return;
    m_viewMode = mode;
    const bool employees = mode <= 2;
    ftTree->setVisible(employees);
    PageControl2->setVisible(employees);
    PageControl1->setVisible(mode != 2);
    const QSignalBlocker block(PageControl1);
    if (employees) {
        for (int i = 0; i < 5; ++i)
            PageControl1->setTabVisible(i, true);
        PageControl1->setMaximumHeight(QWIDGETSIZE_MAX);
        if (auto *split = qobject_cast<QSplitter *>(PageControl2->parentWidget()))
            split->setSizes({split->height() - 148, 148});
        return;
    }
    const int page = mode - 3;
    for (int i = 0; i < 5; ++i)
        PageControl1->setTabVisible(i, i == page);
    PageControl1->setCurrentIndex(page);
    QryRec->SetMasterSource(nullptr, QString(), QString());
    dmData->OpenSql(QStringLiteral("select * from ") + QLatin1String(kPages[page].table) + QStringLiteral(" Order by F_Code"),
                    QryRec);
}

void TFrmEmpList::ftTreetvTreeDblClick()
{
    QTreeWidgetItem *node = ftTree->Selected();
    if (!node)
        return;
    const QString code = TFramTree::NodeCode(node);
    const QString name = TFramTree::NodeName(node).trimmed();
    QString sql;
    if (code == TFramTree::RootCode())
        sql = QStringLiteral("select * from Employee order by f_code ");
    else if (node->childCount() > 0)
        sql = QStringLiteral("select * from Employee where (f_bm in (select f_name from DepartMent where f_Parent =  ")
            + QuotedStr(code) + QStringLiteral("))Or(F_bm = ") + QuotedStr(name) + QStringLiteral(") order by f_code ");
    else
        sql = QStringLiteral("select * from Employee where f_bm = ") + QuotedStr(name) + QStringLiteral(" order by f_code ");
    dmData->OpenSql(sql, QryEmp);
    QryRec->Close();
    QryRec->SetMasterSource(QryEmp, QStringLiteral("F_Name"), QStringLiteral("F_Name"));
    openRecordPage();
}

void TFrmEmpList::openRecordPage()
{
    const int page = qBound(0, PageControl1->currentIndex(), 4);
    dmData->OpenSql(QStringLiteral("select * from ") + QLatin1String(kPages[page].table)
                        + QStringLiteral(" Where F_Dsr = :F_Name Order by F_Code"),
                    QryRec);
}

void TFrmEmpList::PageControl1Change()
{
    if (m_viewMode > 2)
        return;
    // A page statement needs the current employee: follow the employee rows again.
    if (!QryRec->MasterSource())
        QryRec->SetMasterSource(QryEmp, QStringLiteral("F_Name"), QStringLiteral("F_Name"));
    openRecordPage();
}

void TFrmEmpList::BitBtn1Click()
{
    const QString text = SqlText(Edit1->text());
    if (m_viewMode <= 2) {
        dmData->OpenSql(QStringLiteral("select * from Employee where f_name like '%") + text
                            + QStringLiteral("%' order by f_code "),
                        QryEmp);
        return;
    }
    dmData->OpenSql(QString::fromUtf8(kPages[m_viewMode - 3].searchHead) + text + QStringLiteral("%' Order by F_Code"),
                    QryRec);
}

void TFrmEmpList::CheckBox1Click()
{
    QryEmp->SetFiltered(!CheckBox1->isChecked());
}

TDBGridEh *TFrmEmpList::ActiveGrid() const
{
    if (auto *g = qobject_cast<TDBGridEh *>(m_lastFocusedGrid); g && g->isVisible())
        return g;
    if (m_viewMode <= 2)
        return qobject_cast<TDBGridEh *>(PageControl2->currentWidget());
    return qobject_cast<TDBGridEh *>(PageControl1->currentWidget());
}

TDBGridEh *TFrmEmpList::CurrentListGrid(QString *heading) const
{
    if (m_viewMode <= 2) {
        const int page = qBound(0, PageControl2->currentIndex(), 2);
        if (heading)
            *heading = u(kEmployeeHeadings[page]);
        return grids().at(page);
    }
    if (heading)
        *heading = u(kPages[m_viewMode - 3].heading);
    return grids().at(m_viewMode);
}

// The record form of a record page, created for one command.
static std::unique_ptr<TRecordFormDaily> recordForm(int page, QWidget *parent)
{
    switch (page) {
    case 0:
        return std::make_unique<TFrmAwardEdit>(parent);
    case 1:
        return std::make_unique<TFrmHolidayEdit>(parent);
    case 2:
        return std::make_unique<TFrmPxEdit>(parent);
    case 3:
        return std::make_unique<TFrmKhEdit>(parent);
    default:
        return std::make_unique<TFrmDdEdit>(parent);
    }
}

void TFrmEmpList::mAddClick()
{
    TDBGridEh *grid = ActiveGrid();
    const int page = recordPageOf(grid);
    if (page < 0) {
        TFrmEmpEdit form(this);
        form.SetListRows(QryEmp);
        form.EditRecord(TEditMode::Add);
        return;
    }
    std::unique_ptr<TRecordFormDaily> form = recordForm(page, this);
    form->SetListRows(QryRec);
    const bool employee = QryEmp->Active() && !QryEmp->IsEmpty();
    const QString code = form->EditRecord(TEditMode::Add, employee ? QryEmp->AsString(QStringLiteral("F_Bm")) : QString(),
                                          employee ? QryEmp->AsString(QStringLiteral("F_Name")) : QString());
    form.reset();
    // A transfer changes the employee's department, position and pay.
    if (page == 4 && !code.isEmpty())
        reopenEmployees();
}

void TFrmEmpList::mModClick()
{
    TDBGridEh *grid = ActiveGrid();
    const int page = recordPageOf(grid);
    if (page < 0) {
        if (!QryEmp->Active() || QryEmp->IsEmpty()) {
            ShowMsg(QStringLiteral("当前员工记录为空，不能修改！"), 0);
            return;
        }
        TFrmEmpEdit form(this);
        form.SetListRows(QryEmp);
        form.QryTable->Clone(*QryEmp);
        form.edtCode->setText(QryEmp->AsString(QStringLiteral("F_Code")));
        form.EditRecord(TEditMode::Modify);
        return;
    }
    if (!QryRec->Active() || QryRec->IsEmpty()) {
        ShowMsg(u(kPages[page].emptyText), 0);
        return;
    }
    std::unique_ptr<TRecordFormDaily> form = recordForm(page, this);
    form->SetListRows(QryRec);
    form->QryTable->Clone(*QryRec);
    form->edtCode->setText(QryRec->AsString(QStringLiteral("F_Code")));
    const QString code = form->EditRecord(TEditMode::Modify);
    form.reset();
    if (page == 4 && !code.isEmpty())
        reopenEmployees();
}

void TFrmEmpList::mDelClick()
{
    TDBGridEh *grid = ActiveGrid();
    const int page = recordPageOf(grid);
    if (page < 0)
        deleteEmployee();
    else
        deleteRecord(page);
}

void TFrmEmpList::deleteEmployee()
{
    if (!QryEmp->Active() || QryEmp->IsEmpty())
        return;
    const QString code = QryEmp->AsString(QStringLiteral("F_Code"));
    const QString name = QryEmp->AsString(QStringLiteral("F_Name"));
    if (ShowMsg(QStringLiteral("真的要删除当前员工") + name + QStringLiteral("及其日常记录吗？"), 1) != 1)
        return;
    try {
        TTransaction trans(dmData->adoCnn);
        auto run = [](const QString &sql) {
            dmData->QryPub->Close();
            dmData->QryPub->SetSQL(sql);
            dmData->QryPub->ExecSQL();
        };
        const QString who = QuotedStr(name);
        run(QStringLiteral("delete from employee where F_code = ") + QuotedStr(code) + QStringLiteral(" "));
        run(QStringLiteral("delete from AWardRec where F_Dsr = ") + who);
        run(QStringLiteral("delete from Holiday where F_Dsr = ") + who);
        // A training record of several participants stays for the others: only the name goes.
        {
            TRecordSet px(&dmData->adoCnn);
            px.SetSQL(QStringLiteral("select F_ID, F_Dsr from PxRec where F_Dsr like ") + QuotedStr(QStringLiteral("%") + name + QStringLiteral("%")));
            px.Open();
            TRecordSet change(&dmData->adoCnn);
            for (int r = 0; r < px.RecordCount(); ++r) {
                bool found = false;
                const QString rest = withoutParticipant(px.Value(r, 1).toString(), name, &found);
                if (!found)
                    continue;
                if (rest.trimmed().isEmpty()) {
                    change.SetSQL(QStringLiteral("delete from PxRec where F_ID = :ID"));
                } else {
                    change.SetSQL(QStringLiteral("update PxRec set F_Dsr = :Dsr where F_ID = :ID"));
                    change.SetParam(QStringLiteral("Dsr"), rest);
                }
                change.SetParam(QStringLiteral("ID"), px.Value(r, 0));
                change.ExecSQL();
            }
        }
        run(QStringLiteral("delete from KhRec where F_Dsr = ") + who);
        run(QStringLiteral("delete from DdRec where F_Dsr = ") + who);
        run(QStringLiteral("delete from salaryD where F_EmpCode = ") + who);
        run(QStringLiteral("delete from Compact where F_Dsr = ") + who);
        QryEmp->Requery();
        if (QryRec->Active())
            QryRec->Requery();
        trans.Commit();
    } catch (const TDbError &) {
        dmData->adoCnn.RollbackTrans();
        ShowMsg(QStringLiteral("操作失败，任务被取消！"), 3);
        try {
            QryEmp->Requery();
        } catch (const TDbError &) {
        }
    }
}

void TFrmEmpList::deleteRecord(int page)
{
    if (!QryRec->Active() || QryRec->IsEmpty())
        return;
    const QString who = QryRec->AsString(QStringLiteral("F_Dsr"));
    const QString code = QryRec->AsString(QStringLiteral("F_Code"));
    if (ShowMsg(QStringLiteral("真的要删除%1的%2（编号%3）吗？").arg(who, u(kPages[page].noun), code), 1) != 1)
        return;
    if (dmData->DeleteById(QLatin1String(kPages[page].table), QryRec->FieldValue(QStringLiteral("F_ID")))) {
        try {
            QryRec->Requery();
        } catch (const TDbError &) {
            ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
        }
    }
}

void TFrmEmpList::reopenEmployees()
{
    if (!QryEmp->Active())
        return;
    try {
        QryEmp->Requery();
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
}

void TFrmEmpList::N2Click()
{
    if (TDBGridEh *grid = ActiveGrid())
        dmData->ChooseGridEhColumns(grid);
}

void TFrmEmpList::QueryRecords()
{
    if (m_viewMode == 7)
        return;
    for (;;) {
        QString text;
        std::unique_ptr<TDlgCxBase> dialog;
        switch (m_viewMode) {
        case 1:
        case 2:
            dialog = std::make_unique<TDlgEmpCx>(this);
            break;
        case 3:
            dialog = std::make_unique<TDlgAwardCx>(this);
            break;
        case 4:
            dialog = std::make_unique<TDlgHolidayCx>(this);
            break;
        case 5:
            dialog = std::make_unique<TDlgPxCx>(this);
            break;
        default:
            dialog = std::make_unique<TDlgKhCx>(this);
            break;
        }
        dialog->BuildQuery(text);
        dialog.reset();
        if (text.trimmed().isEmpty())
            return;
        TRecordSet *rows = m_viewMode <= 2 ? QryEmp : QryRec;
        QString order = QStringLiteral("order by f_department");
        QString question = QStringLiteral("此记录不存在，需要查找其他记录吗？");
        if (m_viewMode <= 2) {
            order = QStringLiteral("Order by f_Code");
            question = QStringLiteral("此客户不存在，需要查找其他客户吗？");
        } else if (m_viewMode == 6) {
            order = QStringLiteral(" order by f_department ASC,f_code ASC");
        }
        if (!dmData->OpenSql(text + order, rows))
            return;
        if (!rows->IsEmpty())
            return;
        if (ShowMsg(question, 1) != 1)
            return;
    }
}

void TFrmEmpList::PrintList(const QString &title)
{
    QString heading;
    TDBGridEh *grid = CurrentListGrid(&heading);
    TRecordSet *rows = m_viewMode <= 2 ? QryEmp : QryRec;
    if (!rows->Active() || rows->IsEmpty()) {
        ShowMsg(QStringLiteral("请查询选择当前打印了记录!"), 0);
        return;
    }
    dmData->PrintGridEh(grid, rows, title.trimmed().isEmpty() ? heading : title);
}

void TFrmEmpList::ExportList()
{
    QString heading;
    TDBGridEh *grid = CurrentListGrid(&heading);
    dmData->ExportToExcel(grid, heading, true);
}
