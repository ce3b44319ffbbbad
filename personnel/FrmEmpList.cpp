/*
 * Shows the staff archive: a department tree on the left, three employee tabs over one employee
 * record set (QryEmp) and five daily-record tabs over a second record set (QryRec). In view mode
 * 1, QryRec follows the current employee by F_Name as its master source. In modes 3–7 it lists one
 * whole record table. Add, modify and delete work on the grid last focused or clicked, and only
 * when the operator holds that grid's permission code. The first show loads the grid layouts,
 * selects mode 1 and fills the tree. A double-click on a department then opens the employees, and
 * the records follow them.
 */
#include "personnel/FrmEmpList.h"

#include "personnel/FrmEmpImport.h"
#include "data/DataDm.h"
#include "rules/EmployeeRules.h"
#include "storage/ConfigIni.h"
#include "storage/DbError.h"
#include "storage/Session.h"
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
#include "widgets/FrmPrintTitle.h"
#include "widgets/QrCYBB.h"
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
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

// Set by the constructor and cleared by the destructor only while it still points at that window,
// so a newer window is never cleared by an older one.
TFrmEmpList *FrmEmpList = nullptr;

namespace {

// One daily-record tab; the index in kPages is also the tab index in PageControl1, the grid index
// in grids() minus 3 and the view mode minus 3.
struct TRecordPage
{
    const char *caption;
    const char *table;
    const char *key;          // stored layout
    const char *emptyText;    // 修改 with no record
    const char *heading;      // default print heading
    // Only the head of a statement, ending inside an open like pattern; BitBtn1Click appends the
    // escaped text and closes it with "%' Order by F_Code".
    const char *searchHead;   // search by name in the record-only view
    const char *noun;         // for the delete question
};

// Order is binding: row i is DBGridEh(4+i), permission code 303+i, view mode 3+i and recordForm
// case i (0 奖惩 … 4 调动).
const TRecordPage kPages[5] = {
    {"奖惩记录", "AWardRec", "awardgl", "当前奖惩记录为空，不能修改！", "员工奖惩记录列表", "select * from AWardRec where f_dsr like '%", "奖惩记录"},
    {"请假记录", "Holiday", "holidaygl", "当前请假记录为空，不能修改！", "员工事假记录列表", "select * from Holiday where f_dsr like '%", "请假记录"},
    {"培训记录", "PxRec", "pxgl", "当前培训记录为空，不能修改！", "员工培训记录列表", "select * from PxRec where f_dsr like '%", "培训记录"},
    {"考核记录", "KhRec", "khgl", "当前考核记录为空，不能修改！", "员工考核记录列表", "select * from KhRec where f_dsr like '%", "考核记录"},
    {"调动记录", "DdRec", "ddgl", "当前调动记录为空，不能修改！", "员工调动记录列表", "select * from DdRec where f_dsr like '%", "调动记录"},
};

// Index i pairs an employee tab's caption, its stored-layout key and its print heading with
// DBGridEh(1+i).
const char *const kEmployeePages[3] = {"基本资料", "个人资料", "备注信息"};
const char *const kEmployeeKeys[3] = {"empglyi", "empgler", "empglsan"};
const char *const kEmployeeHeadings[3] = {"员工基本资料列表", "员工私人信息列表", "员工备注信息列表"};

// The tables hold UTF-8 char literals, so every caption and message from them passes through here
// before it is shown.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The permission code of a record page's view (奖惩记录 303 … 调动记录 307).
QString recordLimit(int page)
{
    // The same code also gates adding, modifying and deleting on that page (see MayChange); page 2
    // (培训记录) gives "305".
    return QString::number(303 + page);
}

// The operator holds the permission (the system operator holds every one).
bool operatorMay(const QString &code)
{
    // Trimmed, so a padded "000 " also counts; this path never touches the database and works even
    // when dmData is null.
    if (CurrentOperatorCode.trimmed() == QLatin1String("000"))
        return true;
    try {
        // A missing data module or a database error counts as "not permitted", so the commands
        // turn off and nothing throws.
        return dmData && dmData->HasLimit(code);
    } catch (const TDbError &) {
        return false;
    }
}

} // namespace

TFrmEmpList::TFrmEmpList(QWidget *parent)
    : QWidget(parent)
{
    // Registers this window as the single global instance.
    FrmEmpList = this;
    setObjectName(QStringLiteral("FrmEmpList"));
    setWindowTitle(QStringLiteral("员工档案"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/employees.png")));
    setAttribute(Qt::WA_DeleteOnClose);

    // Both record sets use the shared connection and are children of the window, so they are
    // deleted with it.
    QryEmp = new TRecordSet(&dmData->adoCnn, this);
    QryRec = new TRecordSet(&dmData->adoCnn, this);
    // Rows whose F_Flag is true stay hidden until 包含离职 is ticked (CheckBox1Click turns the filter
    // off).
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
    // The three employee tabs show the same record set; they differ only in the column layout
    // FormShow loads for each.
    const QList<TDBGridEh *> employeeGrids = {DBGridEh1, DBGridEh2, DBGridEh3};
    for (int i = 0; i < 3; ++i) {
        PageControl2->addTab(employeeGrids.at(i), u(kEmployeePages[i]));
        employeeGrids.at(i)->SetDataSet(QryEmp);
        employeeGrids.at(i)->setAccessibleName(QStringLiteral("员工") + u(kEmployeePages[i]));
    }
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    // The five record grids share QryRec, so only the current tab's table is open;
    // PageControl1Change reopens QryRec when the tab changes.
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
        // Marks the rows with F_Flag true; they are visible only while the filter is off.
        g->SetRowColorRule([this](int row, QColor &text, QColor &background) {
            if (QryEmp->Value(row, QStringLiteral("F_Flag")).toBool()) {
                text = QColor(255, 0, 0);
                background = QColor(53, 181, 155);
            }
        });
        g->SetSortableTitles(true);
        g->SetFrozenColumns(2);   // 编号 and 姓名 stay in view
    }

    ftTree = new TFramTree(this);
    ftTree->setObjectName(QStringLiteral("ftTree"));
    ftTree->setMinimumWidth(160);

    // The vertical splitter puts employees on top (stretch 1) and records below (stretch 0), so
    // only the employee pane absorbs window resizes.
    m_employeePanel = new QWidget(this);
    auto *right = new QSplitter(Qt::Vertical, m_employeePanel);
    RightSplitter = right;
    right->setObjectName(QStringLiteral("RightSplitter"));
    // Neither pane can be dragged to zero height.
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

    // The status bar: rows listed, what limits them, hints.
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Panel 0 shows the row count, panel 1 what limits the list and panel 2 hints; only panel 2
    // stretches.
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusBar1->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    StatusPanels[0]->setMinimumWidth(110);
    StatusPanels[1]->setMinimumWidth(260);
    layout->addWidget(StatusBar1);

    // The pop-up menu of every grid.
    PopupMenu1 = new QMenu(this);
    mAdd = PopupMenu1->addAction(QIcon(QStringLiteral(":/icons/16/add.png")), QStringLiteral("新增"));
    mMod = PopupMenu1->addAction(QIcon(QStringLiteral(":/icons/16/edit.png")), QStringLiteral("修改"));
    mDel = PopupMenu1->addAction(QIcon(QStringLiteral(":/icons/16/delete.png")), QStringLiteral("删除"));
    PopupMenu1->addSeparator();
    N2 = PopupMenu1->addAction(QIcon(QStringLiteral(":/icons/16/columns.png")), QStringLiteral("选择显示列表"));
    // The tree is reloaded and the employees requeried only when the import reports written
    // employees; reopenEmployees does nothing while no list is open.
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
    // m_lastFocusedGrid is set before the menu opens because aboutToShow runs UpdateCommands, and
    // ActiveGrid picks the grid by this field. A double-click goes straight to mModClick, which
    // checks permission itself.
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
    // Fires on every focus change in the application; it only reacts when focus lands in one of
    // these grids.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        for (TDBGridEh *g : grids())
            if (now && (now == g || g->isAncestorOf(now))) {
                // Also after a change of operator: the permissions are read again.
                m_lastFocusedGrid = g;
                UpdateCommands();
            }
    });
    // Permissions are evaluated again each time the menu opens.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFrmEmpList::UpdateCommands);
    connect(QryRec, &TRecordSet::OpenFailed, this, [] { ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3); });
    connect(PageControl2, &QTabWidget::currentChanged, this, &TFrmEmpList::UpdateCommands);

    // The status bar follows opening, closing and row changes of both record sets, so a query
    // opened elsewhere still updates the count.
    for (TRecordSet *rows : {QryEmp, QryRec}) {
        connect(rows, &TRecordSet::AfterOpen, this, &TFrmEmpList::updateStatus);
        connect(rows, &TRecordSet::AfterClose, this, &TFrmEmpList::updateStatus);
        connect(rows, &TRecordSet::RowsChanged, this, &TFrmEmpList::updateStatus);
    }
    // A splitter drag by the user stores the record pane's height (see saveRecordPaneHeight).
    connect(right, &QSplitter::splitterMoved, this, &TFrmEmpList::saveRecordPaneHeight);
    // One click on a department says what a double click does.
    connect(ftTree->tvTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) {
        if (!node)
            return;
        const bool root = TFramTree::NodeCode(node) == TFramTree::RootCode();
        const QString name = TFramTree::NodeName(node).trimmed();
        StatusPanels[2]->setText(root ? QStringLiteral("双击“%1”列出全部员工").arg(name)
                                      : QStringLiteral("双击“%1”列出该部门的员工").arg(name));
    });

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ftTree->setVisible(!ftTree->isVisible()); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmEmpList::BitBtn1Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFrmEmpList::BitBtn1Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TFrmEmpList::CheckBox1Click);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFrmEmpList::PageControl1Change);
    connect(ftTree->tvTree, &QTreeWidget::itemDoubleClicked, this, &TFrmEmpList::ftTreetvTreeDblClick);
    // Refusing every collapse keeps the tree fully expanded as LoadTree leaves it.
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

// Grids 0–2 (employees) give -1, and grids 3–7 give pages 0–4. A null or foreign grid also gives
// -1, because indexOf returns -1. Example: DBGridEh6 is at index 5, which gives page 2 (培训记录).
int TFrmEmpList::recordPageOf(const TDBGridEh *grid) const
{
    const QList<TDBGridEh *> all = grids();
    const int i = int(all.indexOf(const_cast<TDBGridEh *>(grid)));
    return i >= 3 ? i - 3 : -1;
}

// FormShow runs on the first show only, not when the window is shown again.
void TFrmEmpList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Inside an MDI sub-window, closing is refused unless the sub-window carries the property
// closeFromWindowMenu set to true; without an MDI parent, closing is always accepted.
void TFrmEmpList::closeEvent(QCloseEvent *event)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && !sub->property("closeFromWindowMenu").toBool()) {
        event->ignore();
        return;
    }
    event->accept();
}

// Loads stored layouts in grids() order, marks the first employee column as sorted ascending,
// selects view mode 1 and then fills the tree.
void TFrmEmpList::FormShow()
{
    const QList<TDBGridEh *> all = grids();
    try {
        for (int i = 0; i < 3; ++i)
            dmData->LoadGridLayout(all.at(i), QLatin1String(kEmployeeKeys[i]));
        for (int i = 0; i < 5; ++i)
            dmData->LoadGridLayout(all.at(i + 3), QLatin1String(kPages[i].key));
    } catch (const TDbError &) {
        // The grids show every field under its own name.
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
    // Only grids that have columns get a marker; after a failed layout load a grid may have none.
    for (int i = 0; i < 3; ++i)
        if (all.at(i)->ColumnCount() > 0)
            all.at(i)->SetSortMarker(0, TSortMarker::Ascending);
    SetViewMode(1);
    LoadTree();
}

// The tree is expanded even after a failed load, so whatever nodes exist are shown open.
void TFrmEmpList::LoadTree()
{
    try {
        ftTree->LoadTree(QStringLiteral("DepartMent"), QStringLiteral("部门分类"));
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
    ftTree->FullExpand();
}

// Mode 1 shows employees with the record pane, mode 2 shows employees only, and modes 3–7 show
// only the record page mode-3. Other values are ignored. The last focused grid is forgotten, so
// ActiveGrid falls back to the current tab of the new layout.
void TFrmEmpList::SetViewMode(int mode)
{
    if (mode < 1 || mode > 7)
        return;
    m_viewMode = mode;
    const bool employees = mode <= 2;
    m_lastFocusedGrid = nullptr;
    ftTree->setVisible(employees);
    PageControl2->setVisible(employees);
    PageControl1->setVisible(mode != 2);
    // Blocks currentChanged while tabs are shown, hidden or selected; otherwise PageControl1Change
    // would reopen QryRec against the employee rows.
    const QSignalBlocker block(PageControl1);
    if (employees) {
        for (int i = 0; i < 5; ++i)
            PageControl1->setTabVisible(i, true);
        PageControl1->setMaximumHeight(QWIDGETSIZE_MAX);
        placeRecordPane();
        // Back from a record-only view the pane lists the current employee's records again.
        if (QryRec->MasterSource() != QryEmp)
            followEmployee();
        updateStatus();
        UpdateCommands();
        return;
    }
    // Example: mode 5 gives page 2, table PxRec and the scope "全部培训记录".
    const int page = mode - 3;
    for (int i = 0; i < 5; ++i)
        PageControl1->setTabVisible(i, i == page);
    PageControl1->setCurrentIndex(page);
    UpdateCommands();
    // Detaching the master source lets QryRec list the whole table instead of one employee's rows.
    QryRec->SetMasterSource(nullptr, QString(), QString());
    m_recordScope = QStringLiteral("全部") + u(kPages[page].caption);
    dmData->OpenSql(QStringLiteral("select * from ") + QLatin1String(kPages[page].table) + QStringLiteral(" Order by F_Code"),
                    QryRec);
    updateStatus();
}

// The record pane keeps its height; the employees take what the window gains or loses.
void TFrmEmpList::placeRecordPane()
{
    // Only mode 1 shows both panes, so there is nothing to place in the other modes.
    if (m_viewMode != 1)
        return;
    // m_arranging stays set while sizes are applied, so saveRecordPaneHeight does not store this
    // programmatic placement.
    m_arranging = true;
    const int pane = RecordPaneHeight();
    // Example: splitter height 600, pane 250 and handle 5 give the employees 345. The lower bound
    // of 1 keeps the top size positive in a very small window.
    RightSplitter->setSizes({std::max(RightSplitter->height() - pane - RightSplitter->handleWidth(), 1), pane});
    m_arranging = false;
}

void TFrmEmpList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeRecordPane();
}

// Rebinds QryRec to QryEmp by F_Name. The page is opened only when employees are open; otherwise
// QryRec stays closed until a list is opened.
void TFrmEmpList::followEmployee()
{
    QryRec->Close();
    QryRec->SetMasterSource(QryEmp, QStringLiteral("F_Name"), QStringLiteral("F_Name"));
    if (QryEmp->Active())
        openRecordPage();
}

// About eight rows of records under the tabs, unless the user has set the pane's height.
int TFrmEmpList::RecordPaneHeight() const
{
    // A missing config or a stored value that is not a positive number falls through to the
    // computed default.
    const int stored = ConfigIni ? ConfigIni->ReadString(QStringLiteral("config"), QStringLiteral("EmpListRecordPane")).toInt() : 0;
    if (stored > 0)
        return stored;
    // Example: a section of 30 gives 240; with a title of 25, tabs of 28, a scroll bar of 17,
    // frames of 2×1 and a margin of 4, the default is 316.
    const int rows = DBGridEh4->verticalHeader()->defaultSectionSize() * 8;
    const int title = DBGridEh4->horizontalHeader()->sizeHint().height();
    const int tabs = PageControl1->tabBar()->sizeHint().height();
    const int scroll = DBGridEh4->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return rows + title + tabs + scroll + 2 * DBGridEh4->frameWidth() + 4;
}

void TFrmEmpList::saveRecordPaneHeight()
{
    // The second splitter size is stored only in mode 1 while the record pane is visible.
    if (m_arranging || m_viewMode != 1 || !ConfigIni || !PageControl1->isVisible())
        return;
    ConfigIni->WriteString(QStringLiteral("config"), QStringLiteral("EmpListRecordPane"),
                           QString::number(RightSplitter->sizes().value(1)));
}

// Employee modes report QryEmp's count and m_listScope, where an empty scope means no list has
// been chosen yet. Record modes report QryRec's count and m_recordScope.
void TFrmEmpList::updateStatus()
{
    if (m_viewMode <= 2) {
        const int rows = QryEmp->Active() ? QryEmp->RecordCount() : 0;
        StatusPanels[0]->setText(QStringLiteral("记录数：") + QString::number(rows));
        if (m_listScope.isEmpty()) {
            StatusPanels[1]->setText(QStringLiteral("双击左边的部门列出员工"));
            return;
        }
        StatusPanels[1]->setText(m_listScope + QStringLiteral("；")
                                 + (CheckBox1->isChecked() ? QStringLiteral("包含离职") : QStringLiteral("不含离职")));
        return;
    }
    const int rows = QryRec->Active() ? QryRec->RecordCount() : 0;
    StatusPanels[0]->setText(QStringLiteral("记录数：") + QString::number(rows));
    StatusPanels[1]->setText(m_recordScope);
}

// The root lists everyone. A node with children lists employees of the departments whose f_Parent
// is the node's code, plus those in the node's own department by name. A leaf lists its own
// department by name.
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
    // m_listedDept becomes the department mAddClick proposes for a new employee; the root leaves
    // it empty.
    if (code == TFramTree::RootCode()) {
        m_listScope = QStringLiteral("全部部门");
        m_listedDept.clear();
    } else {
        m_listScope = QStringLiteral("部门：") + name + (node->childCount() > 0 ? QStringLiteral("及下级部门") : QString());
        m_listedDept = name;
    }
    StatusPanels[2]->clear();
    // Employees are opened first, so followEmployee can open the records of the current employee.
    dmData->OpenSql(sql, QryEmp);
    followEmployee();
    updateStatus();
}

// The index is clamped to 0–4. The :F_Name parameter takes its value from QryEmp through the
// master source set in followEmployee or PageControl1Change.
void TFrmEmpList::openRecordPage()
{
    const int page = qBound(0, PageControl1->currentIndex(), 4);
    dmData->OpenSql(QStringLiteral("select * from ") + QLatin1String(kPages[page].table)
                        + QStringLiteral(" Where F_Dsr = :F_Name Order by F_Code"),
                    QryRec);
}

// In record-only modes the page is opened by SetViewMode, so a tab change only refreshes the
// commands.
void TFrmEmpList::PageControl1Change()
{
    UpdateCommands();
    if (m_viewMode > 2)
        return;
    // A page statement needs the current employee: follow the employee rows again.
    if (!QryRec->MasterSource())
        QryRec->SetMasterSource(QryEmp, QStringLiteral("F_Name"), QStringLiteral("F_Name"));
    openRecordPage();
}

// The escaped text goes into the statement and the raw text into the status scope. Example: typing
// 王 gives "姓名包含“王”". The employee branch relies on AfterOpen for its status update.
void TFrmEmpList::BitBtn1Click()
{
    const QString text = SqlText(Edit1->text());
    const QString typed = Edit1->text();
    if (m_viewMode <= 2) {
        m_listScope = typed.isEmpty() ? QStringLiteral("全部员工") : QStringLiteral("姓名包含“%1”").arg(typed);
        m_listedDept.clear();
        dmData->OpenSql(QStringLiteral("select * from Employee where f_name like '%") + text
                            + QStringLiteral("%' order by f_code "),
                        QryEmp);
        return;
    }
    m_recordScope = typed.isEmpty() ? QStringLiteral("全部") + u(kPages[m_viewMode - 3].caption)
                                    : QStringLiteral("当事人包含“%1”").arg(typed);
    dmData->OpenSql(QString::fromUtf8(kPages[m_viewMode - 3].searchHead) + text + QStringLiteral("%' Order by F_Code"),
                    QryRec);
    updateStatus();
}

// Ticked shows departed rows by turning the F_Flag filter off; unticked hides them again.
void TFrmEmpList::CheckBox1Click()
{
    QryEmp->SetFiltered(!CheckBox1->isChecked());
    updateStatus();
}

// The last focused grid wins while it is still visible. Otherwise the current tab of the visible
// pane is used; in mode 1 that is the employee tab, not the record tab.
TDBGridEh *TFrmEmpList::ActiveGrid() const
{
    if (auto *g = qobject_cast<TDBGridEh *>(m_lastFocusedGrid); g && g->isVisible())
        return g;
    if (m_viewMode <= 2)
        return qobject_cast<TDBGridEh *>(PageControl2->currentWidget());
    return qobject_cast<TDBGridEh *>(PageControl1->currentWidget());
}

// In record modes the view mode indexes grids() directly: mode 3 gives grids()[3], DBGridEh4
// (奖惩记录), with that page's heading.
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

// Record grids need code 303+page. Employee grids, and a null grid, need either 301 or 302.
bool TFrmEmpList::MayChange(const TDBGridEh *grid) const
{
    const int page = recordPageOf(grid);
    if (page >= 0)
        return operatorMay(recordLimit(page));
    return operatorMay(QStringLiteral("301")) || operatorMay(QStringLiteral("302"));
}

// Shortcuts and double-clicks reach the commands whatever the action state, so each command checks
// the grid again here.
TDBGridEh *TFrmEmpList::permittedGrid()
{
    UpdateCommands();
    TDBGridEh *grid = ActiveGrid();
    return MayChange(grid) ? grid : nullptr;
}

void TFrmEmpList::UpdateCommands()
{
    const bool may = MayChange(ActiveGrid());
    for (QAction *a : {mAdd, mMod, mDel})
        a->setEnabled(may);
}

// The record form of a record page, created for one command.
static std::unique_ptr<TRecordFormDaily> recordForm(int page, QWidget *parent)
{
    // Cases follow kPages; any value outside 0–3 gives the transfer form.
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

// On an employee grid, a new employee starts in the listed department (empty after a search or the
// root list). On a record grid, the form gets the current employee's department and name, or empty
// strings when no employee row is current.
void TFrmEmpList::mAddClick()
{
    TDBGridEh *grid = permittedGrid();
    if (!grid)
        return;
    try {
        const int page = recordPageOf(grid);
        if (page < 0) {
            TFrmEmpEdit form(this);
            form.SetListRows(QryEmp);
            form.ProposeDepartment(m_listedDept);
            form.EditRecord(TEditMode::Add);
            return;
        }
        std::unique_ptr<TRecordFormDaily> form = recordForm(page, this);
        form->SetListRows(QryRec);
        const bool employee = QryEmp->Active() && !QryEmp->IsEmpty();
        const QString code = form->EditRecord(TEditMode::Add, employee ? QryEmp->AsString(QStringLiteral("F_Bm")) : QString(),
                                              employee ? QryEmp->AsString(QStringLiteral("F_Name")) : QString());
        // The form is released before the employee list is requeried; an empty returned code skips
        // the requery.
        form.reset();
        // A transfer changes the employee's department, position and pay.
        if (page == 4 && !code.isEmpty())
            reopenEmployees();
    } catch (const TDbError &) {
        // The database failed while a form was made or shown: the list stays as it is.
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
}

// Editing needs a current row. The form receives a clone of the list's record set and the row's
// F_Code, from which it edits that record.
void TFrmEmpList::mModClick()
{
    TDBGridEh *grid = permittedGrid();
    if (!grid)
        return;
    try {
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
    } catch (const TDbError &) {
        // The database failed while a form was made or shown: the list stays as it is.
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
}

// Dispatches by grid kind; a database error from either delete path is reported once here.
void TFrmEmpList::mDelClick()
{
    TDBGridEh *grid = permittedGrid();
    if (!grid)
        return;
    try {
        const int page = recordPageOf(grid);
        if (page < 0)
            deleteEmployee();
        else
            deleteRecord(page);
    } catch (const TDbError &) {
        // The database failed while a form was made or shown: the list stays as it is.
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
}

// The employee is identified by F_ID, but records belong to an employee by name. EmployeesNamed
// receives the name together with this id, and a blank name skips the lookup. With namesakes the
// question warns that the daily records will all be kept. The answer must be 1 (yes) to go on.
void TFrmEmpList::deleteEmployee()
{
    if (!QryEmp->Active() || QryEmp->IsEmpty())
        return;
    const int id = QryEmp->FieldValue(QStringLiteral("F_ID")).toInt();
    const QString name = QryEmp->AsString(QStringLiteral("F_Name"));
    TEmployeeDelete done;
    try {
        // Records name their employee: with a namesake nobody can tell whose they are.
        const int namesakes = name.trimmed().isEmpty() ? 0 : EmployeesNamed(dmData->adoCnn, name, id);
        const QString question = namesakes > 0
            ? QStringLiteral("另有%1名员工也叫“%2”，日常记录按姓名无法分辨属于谁，将全部保留。\n真的要删除当前员工%2吗？")
                  .arg(namesakes)
                  .arg(name)
            : QStringLiteral("真的要删除当前员工") + name + QStringLiteral("及其日常记录吗？");
        if (ShowMsg(question, 1) != 1)
            return;
        done = DeleteEmployee(dmData->adoCnn, id);
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("操作失败，任务被取消！"), 3);
        reopenEmployees();
        return;
    }
    // When DeleteEmployee reports the name as shared, the kept record counts are described; an
    // empty description says there was nothing to keep.
    if (done.nameShared) {
        const QString kept = DescribeCounts(done.records);
        ShowMsg(QStringLiteral("员工%1的档案已删除。因为还有其他员工叫“%1”，").arg(name)
                    + (kept.isEmpty() ? QStringLiteral("没有需要保留的日常记录。")
                                      : QStringLiteral("姓名为“%1”的日常记录（%2）无法分辨归属，已全部保留。").arg(name, kept)),
                0);
    }
    // The employee list is requeried, and the record list too while it is open, because the
    // records may have been deleted with the employee.
    reopenEmployees();
    if (QryRec->Active()) {
        try {
            QryRec->Requery();
        } catch (const TDbError &) {
            ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
        }
    }
}

// The question names the record's party, kind and code. The list is requeried only when DeleteById
// reports success.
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

// Does nothing while no employee list is open; a failed requery is reported and leaves the set as
// it is.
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

// Mode 7 (调动记录) has no query dialog. Each round builds a fresh dialog for the mode; an empty
// statement ends the loop. An empty result asks whether to search again, and only a yes starts a
// new round.
void TFrmEmpList::QueryRecords()
{
    if (m_viewMode == 7)
        return;
    try {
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
            // Employee modes order by f_Code, mode 6 by department then code, and the other record
            // modes by department.
            QString order = QStringLiteral("order by f_department");
            QString question = QStringLiteral("此记录不存在，需要查找其他记录吗？");
            if (m_viewMode <= 2) {
                order = QStringLiteral("Order by f_Code");
                question = QStringLiteral("此客户不存在，需要查找其他客户吗？");
            } else if (m_viewMode == 6) {
                order = QStringLiteral(" order by f_department ASC,f_code ASC");
            }
            if (m_viewMode <= 2) {
                m_listScope = QStringLiteral("查询结果");
                m_listedDept.clear();
            } else {
                m_recordScope = QStringLiteral("查询结果");
            }
            // The status is updated even when opening failed, so the scope already reads 查询结果.
            const bool opened = dmData->OpenSql(text + order, rows);
            updateStatus();
            if (!opened)
                return;
            if (!rows->IsEmpty())
                return;
            if (ShowMsg(question, 1) != 1)
                return;
        }
    } catch (const TDbError &) {
        // A dialog could not read its lists.
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
}

// The title-only overload asks about width; the overload with a fit uses the given fit without
// asking.
void TFrmEmpList::PrintList(const QString &title)
{
    PrintList(title, TListFit::AsIs, true);
}

void TFrmEmpList::PrintList(const QString &title, TListFit fit)
{
    PrintList(title, fit, false);
}

// Nothing prints without an open, non-empty list. A blank final heading falls back to the page's
// default heading.
void TFrmEmpList::PrintList(const QString &title, TListFit fit, bool askWhenWide)
{
    QString heading;
    TDBGridEh *grid = CurrentListGrid(&heading);
    TRecordSet *rows = m_viewMode <= 2 ? QryEmp : QryRec;
    if (!rows->Active() || rows->IsEmpty()) {
        ShowMsg(QStringLiteral("请查询选择当前打印了记录!"), 0);
        return;
    }
    QString printed = title;
    // Too wide for the page: the heading step says so and offers to fit the list.
    if (askWhenWide && TQrCYBB::TableRight(grid->Columns()) > TQrCYBB::kBandWidth) {
        TFrmPrintTitle dialog(this);
        dialog.SetListColumns(grid->Columns());
        const QString answer = AskPrintHeading(&dialog, QString());
        if (answer == QLatin1String("-1"))
            return;   // the user was asked here, not by a heading command: 取消 prints nothing
        if (!answer.trimmed().isEmpty())
            printed = answer;
        fit = dialog.Fit();
    }
    dmData->PrintGridEh(grid, rows, printed.trimmed().isEmpty() ? heading : printed, fit);
}

// Exports the grid of the current list under that page's default heading.
void TFrmEmpList::ExportList()
{
    QString heading;
    TDBGridEh *grid = CurrentListGrid(&heading);
    dmData->ExportToExcel(grid, heading, true);
}
