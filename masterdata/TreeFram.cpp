/*
 * Wraps a one-column tree of codes and names loaded from a table. LoadTree builds a root node, and
 * AddChildNodes loads each level by F_Parent, depth first; every node's text is its code, a blank
 * and its name. NodeCode and NodeName split that text again, and the lookup helpers walk the tree
 * by it. Each node shows a closed, open or leaf picture, kept under kImageRole and refreshed on
 * expand, on collapse and whenever the model inserts or removes rows. Collapsing lets a receiver
 * veto a collapse by clearing the flag it is given.
 */
#include "masterdata/TreeFram.h"

#include "data/DataDm.h"
#include "storage/RecordSet.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QSet>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {
// The picture a node shows now (0, 1 or 2), kept beside its text.
constexpr int kImageRole = Qt::UserRole + 1;

QIcon stateIcon(const QString &name)
{
    // The selected node shows the same picture as when it is not selected.
    const QPixmap pixmap(QStringLiteral(":/icons/16/%1.png").arg(name));
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    icon.addPixmap(pixmap, QIcon::Active);
    return icon;
}
} // namespace

TFramTree::TFramTree(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FramTree"));
    m_images[ImageClosed] = stateIcon(QStringLiteral("tree-closed"));
    m_images[ImageOpen] = stateIcon(QStringLiteral("tree-open"));
    m_images[ImageLeaf] = stateIcon(QStringLiteral("tree-leaf"));

    tvTree = new QTreeWidget(this);
    tvTree->setObjectName(QStringLiteral("tvTree"));
    tvTree->setColumnCount(1);
    tvTree->header()->hide();
    tvTree->setIndentation(19);
    tvTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvTree->setSelectionMode(QAbstractItemView::SingleSelection);
    tvTree->setIconSize(QSize(16, 16));
    tvTree->setAccessibleName(QStringLiteral("部门分类"));
    // The selection stays as visible when the tree loses the focus.
    QPalette pal = tvTree->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    tvTree->setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvTree);

    // Without the data module the query has no connection; LoadTree sets one before each load.
    QrySubNode = new TRecordSet(dmData ? &dmData->adoCnn : nullptr, this);
    QrySubNode->setObjectName(QStringLiteral("QrySubNode"));

    connect(tvTree, &QTreeWidget::itemExpanded, this, &TFramTree::refreshImage);
    connect(tvTree, &QTreeWidget::itemCollapsed, this, &TFramTree::tvTreeCollapsed);
    // Nodes the host adds or deletes change their parent's picture.
    QAbstractItemModel *model = tvTree->model();
    // New nodes get pictures for their whole subtree, and their parent, which now has children, is
    // refreshed too. For top-level inserts the owner is the invisible root, which gets no picture.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        QTreeWidgetItem *owner = parent.isValid() ? tvTree->itemFromIndex(parent) : tvTree->invisibleRootItem();
        if (!owner)
            return;
        for (int i = first; i <= last && i < owner->childCount(); ++i)
            refreshImages(owner->child(i));
        if (parent.isValid())
            refreshImage(owner);
    });
    // A parent that lost its last child turns into a leaf.
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent) {
        if (QTreeWidgetItem *owner = parent.isValid() ? tvTree->itemFromIndex(parent) : nullptr)
            refreshImage(owner);
    });
}

void TFramTree::LoadTree(const QString &table, const QString &rootCaption)
{
    if (dmData)
        QrySubNode->SetConnection(&dmData->adoCnn);
    // Clearing first means each load replaces the whole tree.
    tvTree->clear();
    // The root's text starts with RootCode(), so NodeCode of the root gives RootCode(); its
    // children are the rows whose F_Parent equals it.
    auto *root = new QTreeWidgetItem(tvTree, QStringList(RootCode() + QLatin1Char(' ') + rootCaption));
    AddChildNodes(root, RootCode(), table);
}

void TFramTree::AddChildNodes(QTreeWidgetItem *node, const QString &parentCode, const QString &table)
{
    QStringList codes;
    QStringList names;
    QrySubNode->Close();
    // The table name is pasted into the statement, and only the parent code is a parameter; rows
    // come back in F_Code order.
    QrySubNode->SetSQL(QStringLiteral("Select F_ID,F_Code,F_Name,F_Parent From ") + table
                       + QStringLiteral(" Where F_Parent = :Parent Order By F_Code"));
    QrySubNode->SetParam(QStringLiteral("Parent"), parentCode);
    QrySubNode->Open();
    if (QrySubNode->IsEmpty())
        return;
    // The whole result is read first: the recursion below reopens the same query.
    QrySubNode->First();
    while (!QrySubNode->Eof()) {
        codes << QrySubNode->AsString(QStringLiteral("F_Code"));
        names << QrySubNode->AsString(QStringLiteral("F_Name"));
        QrySubNode->Next();
    }
    QrySubNode->Close();

    // Codes on the way up from this node: a row repeating one of them would load for ever.
    QSet<QString> ancestry{parentCode};
    for (const QTreeWidgetItem *up = node; up; up = up->parent())
        ancestry.insert(NodeCode(up));

    // Each child is added and fully loaded before its next sibling.
    for (qsizetype i = 0; i < codes.size(); ++i) {
        // A child whose code is already on the path up is skipped together with its subtree.
        if (ancestry.contains(codes.at(i)))
            continue;
        auto *child = new QTreeWidgetItem(node, QStringList(codes.at(i) + QLatin1Char(' ') + names.at(i)));
        AddChildNodes(child, codes.at(i), table);
    }
}

QString TFramTree::NodeCode(const QTreeWidgetItem *node)
{
    if (!node)
        return {};
    const QString text = node->text(0);
    // The code is the text before the first blank, so "12 a b" gives "12"; text without a blank is
    // all code.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

QString TFramTree::NodeName(const QTreeWidgetItem *node)
{
    if (!node)
        return {};
    const QString text = node->text(0);
    // "12 a b" gives the name "a b"; without a blank the name is empty.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : text.mid(blank + 1);
}

int TFramTree::NodeLevel(const QTreeWidgetItem *node)
{
    if (!node)
        return -1;
    // The root is level 0 and its children are level 1; a null node gives -1.
    int level = 0;
    for (const QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        ++level;
    return level;
}

QTreeWidgetItem *TFramTree::RootNode() const
{
    return tvTree->topLevelItemCount() > 0 ? tvTree->topLevelItem(0) : nullptr;
}

QTreeWidgetItem *TFramTree::Selected() const
{
    return tvTree->currentItem();
}

QString TFramTree::SelectedCode() const
{
    return NodeCode(Selected());
}

QString TFramTree::SelectedName() const
{
    return NodeName(Selected());
}

int TFramTree::SelectedLevel() const
{
    return NodeLevel(Selected());
}

QTreeWidgetItem *TFramTree::FindNode(const QString &code) const
{
    // A pre-order walk: the first node with the code wins, and null comes back when there is none.
    for (QTreeWidgetItemIterator it(tvTree); *it; ++it) {
        if (NodeCode(*it) == code)
            return *it;
    }
    return nullptr;
}

bool TFramTree::SelectCode(const QString &code)
{
    QTreeWidgetItem *node = FindNode(code);
    // An unknown code leaves the current node as it was.
    if (!node)
        return false;
    tvTree->setCurrentItem(node);
    tvTree->scrollToItem(node);
    return true;
}

void TFramTree::FullExpand()
{
    for (QTreeWidgetItemIterator it(tvTree); *it; ++it) {
        // Each expansion fires itemExpanded, which refreshes that node's picture.
        if ((*it)->childCount() > 0)
            (*it)->setExpanded(true);
    }
}

int TFramTree::ImageIndexFor(const QTreeWidgetItem *node)
{
    // A node with no children is a leaf even when it is marked expanded.
    if (!node || node->childCount() == 0)
        return ImageLeaf;
    return node->isExpanded() ? ImageOpen : ImageClosed;
}

int TFramTree::ImageIndex(const QTreeWidgetItem *node)
{
    if (!node)
        return -1;
    const QVariant v = node->data(0, kImageRole);
    // Returns -1 when no picture was ever set, so the first refreshImage always sets one.
    return v.isValid() ? v.toInt() : -1;
}

void TFramTree::refreshImage(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const int index = ImageIndexFor(node);
    // The icon is set only when the picture changes.
    if (ImageIndex(node) == index)
        return;
    node->setData(0, kImageRole, index);
    node->setIcon(0, m_images[index]);
}

void TFramTree::refreshImages(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Children are refreshed before the node itself.
    for (int i = 0; i < node->childCount(); ++i)
        refreshImages(node->child(i));
    refreshImage(node);
}

void TFramTree::tvTreeCollapsed(QTreeWidgetItem *node)
{
    refreshImage(node);
    // The closed picture is already shown when the receivers are asked.
    bool allow = true;
    emit Collapsing(node, &allow);
    // A veto reopens the node, and itemExpanded then puts the open picture back.
    if (!allow)
        node->setExpanded(true);
}
