/*
 * Operator-management window: one tab lists the OperList rows and another the PartList rows. The
 * buttons open TFrmLimitGl to add or modify a row of the current tab, or delete the selected row.
 * m_page (1 operators, 2 roles) follows the tab. It decides which list selectedRow reads, which
 * editor mode opens and which list reloads. Each editor's Saved signal is connected to the
 * matching Load method, so the list refreshes after every save while the modal editor is still
 * open. The system operator's row can be neither edited nor deleted here, and 删除 is shown only
 * while the system operator is logged in.
 */
#include "security/FrmOperGl.h"

#include "data/DataDm.h"
#include "rules/OperatorRules.h"
#include "security/FrmLimitGl.h"
#include "security/Limits.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"
#include "widgets/EnterMovesOn.h"
#include "widgets/PinnedWindow.h"
#include "widgets/ShowMsg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Makes a flat, read-only list that selects one whole row at a time. The widths cover the leading
// columns and the last column stretches: the operator list gets four widths for five columns, so
// 用户描述 takes the rest.
QTreeWidget *newList(QWidget *parent, const char *name, const QStringList &titles, const QList<int> &widths)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setColumnCount(int(titles.size()));
    list->setHeaderLabels(titles);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    list->setIconSize(QSize(16, 16));
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths.at(i));
    // The inactive highlight colours are copied from the active ones.
    list->header()->setStretchLastSection(true);
    // The selection stays visible while another control has the focus.
    QPalette p = list->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    list->setPalette(p);
    return list;
}

} // namespace

TFrmOperGl::TFrmOperGl(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmOperGl"));
    setWindowTitle(QStringLiteral("操作员管理"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/permissions.png")));
    const QIcon person(QStringLiteral(":/icons/16/login.png"));
    // Index 0 is the normal person icon, index 1 its greyed 16-pixel form; rows whose F_Flag is
    // true get index 1.
    m_images[0] = person;
    m_images[1] = QIcon(person.pixmap(16, QIcon::Disabled));

    lvOperList = newList(this, "lvOperList",
                         {QStringLiteral("序"), QStringLiteral("编号"), QStringLiteral("用户名称"), QStringLiteral("角色"),
                          QStringLiteral("用户描述")},
                         {60, 80, 120, 80});
    lvOperList->setAccessibleName(QStringLiteral("用户列表"));
    lvPartList = newList(this, "lvPartList",
                         {QStringLiteral("序"), QStringLiteral("编号"), QStringLiteral("角色名称"), QStringLiteral("角色描述")},
                         {60, 80, 140});
    lvPartList->setAccessibleName(QStringLiteral("角色列表"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(lvOperList, QStringLiteral("用户列表"));
    PageControl1->addTab(lvPartList, QStringLiteral("角色列表"));

    auto button = [this](const char *name, const QString &caption, const QString &icon) {
        auto *b = new QPushButton(QIcon(QStringLiteral(":/icons/16/%1.png").arg(icon)), caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    BitBtn1 = button("BitBtn1", QStringLiteral("新增"), QStringLiteral("add"));
    BitBtn2 = button("BitBtn2", QStringLiteral("修改"), QStringLiteral("edit"));
    BitBtn3 = button("BitBtn3", QStringLiteral("删除"), QStringLiteral("delete"));
    BitBtn4 = button("BitBtn4", QStringLiteral("关闭"), QStringLiteral("close"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    resize(560, 400);

    // The tab index counts from 0 and m_page from 1: tab 0 gives 1 (operators), tab 1 gives 2
    // (roles).
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) { m_page = index + 1; });
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmOperGl::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmOperGl::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmOperGl::BitBtn3Click);
    // 关闭 only closes the window; saves and deletes have already gone to the database.
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::accept);
    connect(lvOperList, &QTreeWidget::itemDoubleClicked, this, &TFrmOperGl::lvDblClick);
    connect(lvPartList, &QTreeWidget::itemDoubleClicked, this, &TFrmOperGl::lvDblClick);
    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
    TPinnedWindow::Pin(this);
}

// The lists load on the first show only; later shows keep what is displayed.
void TFrmOperGl::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmOperGl::FormShow()
{
    LoadOperatorList();
    LoadRoleList();
    // Setting index 0 while it is already current emits no currentChanged, so m_page is set
    // directly as well.
    PageControl1->setCurrentIndex(0);
    m_page = 1;
    // The logged-in code is compared untrimmed, so only exactly "000" shows 删除.
    BitBtn3->setVisible(CurrentOperatorCode == QLatin1String(kSystemOperator));
    // Centres the window on the primary screen's free area; without a screen it stays where it is.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The list is cleared first, so a failed query leaves it empty. The left join keeps operators
// whose role code names no PartList row. The 角色 column shows the role code, not the joined name.
void TFrmOperGl::LoadOperatorList()
{
    lvOperList->clear();
    TRecordSet *q = dmData->QryPub;
    if (!dmData->OpenSql(QStringLiteral("Select O.*,P.F_Name As P_Name from OperList As O Left Join PartList As P On "
                                        "O.F_PartCode = P.F_Code Order By O.F_Code"),
                         q))
        return;
    // Column 0 is a running number from 1, not a database value; all rows are added to the list in
    // one call.
    QList<QTreeWidgetItem *> rows;
    for (int r = 0; r < q->RecordCount(); ++r) {
        auto *item = new QTreeWidgetItem({QString::number(r + 1), q->Value(r, QStringLiteral("F_Code")).toString(),
                                          q->Value(r, QStringLiteral("F_Name")).toString(),
                                          q->Value(r, QStringLiteral("F_PartCode")).toString(),
                                          q->Value(r, QStringLiteral("F_Mem")).toString()});
        item->setIcon(0, m_images[q->Value(r, QStringLiteral("F_Flag")).toBool() ? 1 : 0]);
        rows << item;
    }
    lvOperList->addTopLevelItems(rows);
}

void TFrmOperGl::LoadRoleList()
{
    lvPartList->clear();
    // Both loads reuse dmData->QryPub, so its rows are those of whichever load ran last.
    TRecordSet *q = dmData->QryPub;
    if (!dmData->OpenSql(QStringLiteral("Select * from PartList Order By F_Code"), q))
        return;
    QList<QTreeWidgetItem *> rows;
    for (int r = 0; r < q->RecordCount(); ++r) {
        auto *item = new QTreeWidgetItem({QString::number(r + 1), q->Value(r, QStringLiteral("F_Code")).toString(),
                                          q->Value(r, QStringLiteral("F_Name")).toString(),
                                          q->Value(r, QStringLiteral("F_Mem")).toString()});
        item->setIcon(0, m_images[q->Value(r, QStringLiteral("F_Flag")).toBool() ? 1 : 0]);
        rows << item;
    }
    lvPartList->addTopLevelItems(rows);
}

// Reads the list of the current page; with single selection there is at most one item, and nullptr
// means nothing is selected.
QTreeWidgetItem *TFrmOperGl::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = (m_page == 1 ? lvOperList : lvPartList)->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

void TFrmOperGl::BitBtn1Click()
{
    // The editor lives only for this call: EditOperator and EditRole return when it closes, and
    // the Saved connection is destroyed with it.
    TFrmLimitGl editor(this);
    if (m_page == 1) {
        connect(&editor, &TFrmLimitGl::Saved, this, &TFrmOperGl::LoadOperatorList);
        // An empty code with modify false opens a blank entry.
        editor.EditOperator(QString(), false);
    } else {
        connect(&editor, &TFrmLimitGl::Saved, this, &TFrmOperGl::LoadRoleList);
        editor.EditRole(QString(), false);
    }
}

void TFrmOperGl::modifyRow(QTreeWidgetItem *item)
{
    TFrmLimitGl editor(this);
    if (m_page == 1) {
        // The code from column 1 is trimmed before both the system-operator check and the editor
        // call.
        const QString code = item->text(1).trimmed();
        if (code == QLatin1String(kSystemOperator)) {
            ShowMsg(QStringLiteral("此用户为系统专用用户，不能被编辑！"), 2);
            return;
        }
        connect(&editor, &TFrmLimitGl::Saved, this, &TFrmOperGl::LoadOperatorList);
        editor.EditOperator(code, true);
    } else {
        connect(&editor, &TFrmLimitGl::Saved, this, &TFrmOperGl::LoadRoleList);
        // The role code goes to the editor as shown, without trimming.
        editor.EditRole(item->text(1), true);
    }
}

void TFrmOperGl::BitBtn2Click()
{
    QTreeWidgetItem *item = selectedRow();
    if (!item) {
        ShowMsg(QStringLiteral("请选择要修改的行！"), 3);
        return;
    }
    modifyRow(item);
}

void TFrmOperGl::lvDblClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // A double-click sets the page from the list the item belongs to, so the right editor opens
    // whatever m_page said before.
    m_page = item->treeWidget() == lvOperList ? 1 : 2;
    modifyRow(item);
}

// Deletes the selected operator or role after a confirmation. The deletion goes ahead only when
// ShowMsg returns 1.
void TFrmOperGl::BitBtn3Click()
{
    // With nothing selected the button does nothing and shows no message.
    QTreeWidgetItem *item = selectedRow();
    if (!item)
        return;
    const QString code = item->text(1);
    try {
        if (m_page == 1) {
            // Without the system operator nobody could log in to grant permissions again.
            if (code.trimmed() == QLatin1String(kSystemOperator)) {
                ShowMsg(QStringLiteral("此用户为系统专用用户，不能被删除！"), 2);
                return;
            }
            if (ShowMsg(QStringLiteral("真的要删除当前用户") + item->text(2) + QStringLiteral("吗？"), 1) != 1)
                return;
            DeleteOperator(dmData->adoCnn, code);
        } else {
            QString question = QStringLiteral("真的要删除当前角色") + item->text(2) + QStringLiteral("吗？");
            // Operators still holding the role are counted before asking, so the question can warn
            // that they keep the role code without any permission.
            const int holders = OperatorsHoldingRole(dmData->adoCnn, code);
            if (holders > 0)
                question += QStringLiteral("\n仍有 %1 个操作员使用此角色，删除后他们仍保留角色编号“%2”，但没有任何权限。")
                                .arg(holders)
                                .arg(code);
            if (ShowMsg(question, 1) != 1)
                return;
            DeleteRole(dmData->adoCnn, code);
        }
    } catch (const TDbError &) {
        ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
    }
    // The current list is reloaded in every case that reaches here, including after a failed
    // delete.
    if (m_page == 1)
        LoadOperatorList();
    else
        LoadRoleList();
}
