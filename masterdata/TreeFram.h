#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
class TRecordSet;

// A panel showing a hierarchical code table (F_Code, F_Name, F_Parent) as a tree. The root
// node is "000 " + a caption; every other node reads "code name". The frame only loads and
// draws the tree: what a click means is up to the window that holds it, which works on
// tvTree directly and uses the helpers below.
class TFramTree : public QWidget
{
    Q_OBJECT
public:
    explicit TFramTree(QWidget *parent = nullptr);

    // The root code; top-level rows have it as their F_Parent.
    static QString RootCode() { return QStringLiteral("000"); }

    // Clears the tree, adds the root "000 " + rootCaption and loads the rows under it.
    void LoadTree(const QString &table, const QString &rootCaption);
    // Adds one child per row whose F_Parent is parentCode, in ascending F_Code order (as
    // text), and loads each child's own children. A row that would repeat a code of its own
    // ancestry (a row that is its own parent, or any cycle) is skipped.
    void AddChildNodes(QTreeWidgetItem *node, const QString &parentCode, const QString &table);

    // A node's code (text before the first blank) and name (text after it).
    static QString NodeCode(const QTreeWidgetItem *node);
    static QString NodeName(const QTreeWidgetItem *node);
    // 0 for the root, 1 for a top-level row, 2 below it, and so on; -1 for no node.
    static int NodeLevel(const QTreeWidgetItem *node);

    QTreeWidgetItem *RootNode() const;
    QTreeWidgetItem *Selected() const;      // the current node, or null
    QString SelectedCode() const;           // empty without a current node
    QString SelectedName() const;
    int SelectedLevel() const;              // -1 without a current node
    // The first node (in tree order) whose code is the given one; null when there is none.
    QTreeWidgetItem *FindNode(const QString &code) const;
    // Makes the node with the code the current one; false when there is none.
    bool SelectCode(const QString &code);
    // Expands every node that has children. (The view's own expandAll() and collapseAll() do
    // not report the nodes they change, so their pictures would not follow.)
    void FullExpand();

    // The picture a node shows: 0 with children and collapsed, 1 with children and expanded,
    // 2 without children.
    enum { ImageClosed = 0, ImageOpen = 1, ImageLeaf = 2 };
    static int ImageIndexFor(const QTreeWidgetItem *node);
    // The picture the node shows now (kept up to date as nodes expand, collapse, gain or lose
    // children).
    static int ImageIndex(const QTreeWidgetItem *node);

    QTreeWidget *tvTree = nullptr;
    TRecordSet *QrySubNode = nullptr;

signals:
    // A node was collapsed (by the mouse, the keyboard or setExpanded): a handler that clears
    // *allowCollapse expands it again at once.
    void Collapsing(QTreeWidgetItem *node, bool *allowCollapse);

private:
    void refreshImage(QTreeWidgetItem *node);
    void refreshImages(QTreeWidgetItem *node);   // the node and everything below it
    void tvTreeCollapsed(QTreeWidgetItem *node);

    QIcon m_images[3];
};
