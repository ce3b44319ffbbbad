// The department tree frame: what it loads from a code table, in which order, the pictures of
// its nodes and what it offers the windows that hold it.
#include "TestDb.h"

#include "data/DataDm.h"
#include "masterdata/TreeFram.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// The tree as text: one node a line, indented by two blanks a level.
QString Dump(const QTreeWidget *tree)
{
    QStringList lines;
    // QTreeWidgetItemIterator needs a non-const tree, and the walk is depth-first in display
    // order. Example: the root at level 0 gives "000 部门分类", and a child at level 1 gives "  01
    // 办公室".
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        lines << QString(2 * TFramTree::NodeLevel(*it), QLatin1Char(' ')) + (*it)->text(0);
    return lines.join(QLatin1Char('\n'));
}

QImage Picture(const QIcon &icon, QIcon::Mode mode = QIcon::Normal)
{
    // Renders the icon at 16×16 in the given mode and converts it to ARGB32. This gives the same
    // size and format as Resource, so two pictures compare equal only pixel for pixel.
    return icon.pixmap(QSize(16, 16), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage Resource(const char *name)
{
    // Loads a 16-pixel picture from the application's Qt resources under :/icons/16/, converted
    // like Picture so the two can be compared.
    return QPixmap(QStringLiteral(":/icons/16/%1.png").arg(QLatin1String(name))).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Each test builds its own TFramTree and loads it from DepartMent, which init empties first. Only
// the rows a test adds are in the tree, apart from demonstrationTree, which replaces the database.
class TestTreeFram : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void load_data();
    void load();
    void demonstrationTree();
    void imagesFollowState();
    void hostsForbidCollapsing();
    void hostHelpers();
    void viewSettings();

private:
    void AddRows(const QStringList &rows);
    TTestDb *m_db = nullptr;
};

void TestTreeFram::init()
{
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // Empties the table so each case starts with no department rows.
    QVERIFY(m_db->Exec("delete from DepartMent"));
}

void TestTreeFram::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

// Rows as "code|name|parent".
void TestTreeFram::AddRows(const QStringList &rows)
{
    for (const QString &row : rows) {
        const QStringList f = row.split(QLatin1Char('|'));
        QCOMPARE(f.size(), 3);
        QSqlQuery q(m_db->Raw());
        QVERIFY(q.prepare("insert into DepartMent (F_Code, F_Name, F_Parent) values (?, ?, ?)"));
        for (const QString &v : f)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
}

void TestTreeFram::load_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("tree");

    // The root is always present. Its code is 000 and its label is the second argument of
    // LoadTree, even when no row hangs from it.
    QTest::newRow("no top-level row: the root alone")
        << QStringList{"0101|孤儿组|01"} << "000 部门分类";
    // Siblings sort by comparing codes as text, not as numbers: "1" < "10" < "2" < "B" < "a", with
    // capitals before lower case. Under 10, "1001" comes before "101" for the same reason.
    QTest::newRow("siblings by code as text")
        << QStringList{"2|乙|000", "a|小写|000", "10|甲|000", "B|大写|000", "1|丙|000", "1001|丁|10", "101|戊|10"}
        << "000 部门分类\n  1 丙\n  10 甲\n    1001 丁\n    101 戊\n  2 乙\n  B 大写\n  a 小写";
    // 0901 has no parent row 09, so it is dropped. Its child 090101 is dropped with it, since
    // nothing reaches it from 000.
    QTest::newRow("rows under a missing parent are left out")
        << QStringList{"01|办公室|000", "0101|秘书组|01", "0901|无主组|09", "090101|无主小组|0901"}
        << "000 部门分类\n  01 办公室\n    0101 秘书组";
    // A row claiming code 000 adds no node. Of the two rows coded 05, only the one whose parent is
    // the root appears. 0501 appears once, under that node.
    QTest::newRow("a row that is its own parent")
        << QStringList{"000|自己|000", "05|销售部|000", "05|又一个销售部|05", "0501|华北|05"}
        << "000 部门分类\n  05 销售部\n    0501 华北";
    // 10 is reached from the root and then again as 20's child. The second appearance is left out,
    // so the tree stops at 20 instead of looping.
    QTest::newRow("two rows in a cycle under the root")
        << QStringList{"10|甲|000", "20|乙|10", "10|甲又|20"}
        << "000 部门分类\n  10 甲\n    20 乙";
    // 30 and 40 are each other's parent and neither leads back to 000, so neither appears.
    QTest::newRow("a cycle no row leads to")
        << QStringList{"01|办公室|000", "30|丙|40", "40|丁|30"} << "000 部门分类\n  01 办公室";
    // Labels are the code, one blank, then the name. Blanks inside a name are kept as they are,
    // and the apostrophe in the codes survives loading.
    QTest::newRow("names with blanks, codes with an apostrophe")
        << QStringList{"07|生产 一部|000", "O'1|仓储 物流 组|07", "O'11|叉车 班|O'1"}
        << "000 部门分类\n  07 生产 一部\n    O'1 仓储 物流 组\n      O'11 叉车 班";
}

void TestTreeFram::load()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, tree);
    AddRows(rows);
    TFramTree frame;
    frame.LoadTree(QStringLiteral("DepartMent"), QStringLiteral("部门分类"));
    QCOMPARE(Dump(frame.tvTree), tree);
    // Every case yields exactly one top-level item, the root.
    QCOMPARE(frame.tvTree->topLevelItemCount(), 1);
    // A second load starts again from nothing.
    frame.LoadTree(QStringLiteral("DepartMent"), QStringLiteral("部门分类"));
    // The second load gives the same dump, so earlier nodes are cleared first and not added twice.
    QCOMPARE(Dump(frame.tvTree), tree);
}

void TestTreeFram::demonstrationTree()
{
    delete m_db;
    // The database is rebuilt with the true flag. The counts below expect its departments: eight
    // under the root, seventeen below those, and no third level.
    m_db = new TTestDb(true);
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    TFramTree frame;
    frame.LoadTree(QStringLiteral("DepartMent"), QStringLiteral("部门分类"));
    QTreeWidgetItem *root = frame.RootNode();
    QVERIFY(root);
    QCOMPARE(root->text(0), QStringLiteral("000 部门分类"));
    QCOMPARE(root->childCount(), 8);
    int subs = 0;
    QStringList top;
    for (int i = 0; i < root->childCount(); ++i) {
        top << TFramTree::NodeCode(root->child(i));
        subs += root->child(i)->childCount();
        // No second-level department has children of its own.
        for (int j = 0; j < root->child(i)->childCount(); ++j)
            QCOMPARE(root->child(i)->child(j)->childCount(), 0);
    }
    QCOMPARE(subs, 17);
    // The top-level codes, read in order, confirm the sort by code.
    QCOMPARE(top, (QStringList{"01", "02", "03", "04", "05", "06", "07", "08"}));
    QTreeWidgetItem *hr = frame.FindNode(QStringLiteral("02"));
    QVERIFY(hr);
    QCOMPARE(hr->text(0), QStringLiteral("02 人力资源部"));
    QCOMPARE(hr->child(0)->text(0), QStringLiteral("0201 招聘培训组"));
    QCOMPARE(hr->child(1)->text(0), QStringLiteral("0202 薪酬绩效组"));
}

void TestTreeFram::imagesFollowState()
{
    AddRows({"01|办公室|000", "0101|秘书组|01", "02|财务部|000"});
    TFramTree frame;
    frame.LoadTree(QStringLiteral("DepartMent"), QStringLiteral("部门分类"));
    QTreeWidgetItem *root = frame.RootNode();
    QTreeWidgetItem *office = frame.FindNode(QStringLiteral("01"));
    QTreeWidgetItem *secretaries = frame.FindNode(QStringLiteral("0101"));
    QTreeWidgetItem *finance = frame.FindNode(QStringLiteral("02"));
    QVERIFY(root && office && secretaries && finance);

    // Loaded: everything collapsed.
    QCOMPARE(TFramTree::ImageIndex(root), 0);
    QCOMPARE(TFramTree::ImageIndex(office), 0);
    QCOMPARE(TFramTree::ImageIndex(secretaries), 2);
    QCOMPARE(TFramTree::ImageIndex(finance), 2);
    QCOMPARE(Picture(office->icon(0)), Resource("tree-closed"));
    QCOMPARE(Picture(secretaries->icon(0)), Resource("tree-leaf"));

    // FullExpand opens every node with children, so root and office turn to 1 while the leaves
    // stay at 2.
    frame.FullExpand();
    QCOMPARE(TFramTree::ImageIndex(root), 1);
    QCOMPARE(TFramTree::ImageIndex(office), 1);
    QCOMPARE(Picture(office->icon(0)), Resource("tree-open"));
    // Selected, a node keeps its picture.
    QCOMPARE(Picture(office->icon(0), QIcon::Selected), Resource("tree-open"));
    QCOMPARE(TFramTree::ImageIndex(secretaries), 2);

    // Collapsing from code also updates the picture index.
    office->setExpanded(false);
    QCOMPARE(TFramTree::ImageIndex(office), 0);

    // The host adds a node under a leaf and deletes the only child of another node.
    auto *added = new QTreeWidgetItem(finance, QStringList(QStringLiteral("0201 出纳组")));
    QCOMPARE(TFramTree::ImageIndex(added), 2);
    QCOMPARE(TFramTree::ImageIndex(finance), 0);
    finance->setExpanded(true);
    QCOMPARE(TFramTree::ImageIndex(finance), 1);
    // Deleting the only child turns office back into a leaf, both in index and in picture.
    delete secretaries;
    QCOMPARE(TFramTree::ImageIndex(office), 2);
    QCOMPARE(Picture(office->icon(0)), Resource("tree-leaf"));
    // Removing a child with takeChild updates the parent's index just as deleting it does.
    delete finance->takeChild(0);
    QCOMPARE(TFramTree::ImageIndex(finance), 2);
    // A whole branch put in at once gets its pictures too.
    auto *branch = new QTreeWidgetItem(QStringList(QStringLiteral("03 市场部")));
    new QTreeWidgetItem(branch, QStringList(QStringLiteral("0301 推广组")));
    root->addChild(branch);
    QCOMPARE(TFramTree::ImageIndex(branch), 0);
    QCOMPARE(TFramTree::ImageIndex(branch->child(0)), 2);
}

void TestTreeFram::hostsForbidCollapsing()
{
    AddRows({"01|办公室|000", "0101|秘书组|01"});
    TFramTree frame;
    frame.resize(300, 300);
    frame.show();
    // The frame must be shown and exposed before key clicks reach the tree.
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.LoadTree(QStringLiteral("DepartMent"), QStringLiteral("部门分类"));
    frame.FullExpand();
    QTreeWidgetItem *office = frame.FindNode(QStringLiteral("01"));
    QVERIFY(office && office->isExpanded());

    // Without a handler the keyboard collapses the node.
    frame.tvTree->setFocus();
    frame.tvTree->setCurrentItem(office);
    QTest::keyClick(frame.tvTree, Qt::Key_Left);
    QVERIFY(!office->isExpanded());
    QCOMPARE(TFramTree::ImageIndex(office), 0);
    // Expands everything again, so the handler connected below starts from an open office node.
    frame.FullExpand();

    QStringList asked;
    // The handler records each node it is asked about and refuses the collapse through the allow
    // flag.
    connect(&frame, &TFramTree::Collapsing, &frame, [&asked](QTreeWidgetItem *node, bool *allow) {
        asked << TFramTree::NodeCode(node);
        *allow = false;
    });
    // Key_Left asks about 01. FullExpand asks nothing. setExpanded(false) on 01 and on the root
    // asks again. So the handler is asked for both keyboard and programmatic collapses, and is
    // never asked when a node expands.
    QTest::keyClick(frame.tvTree, Qt::Key_Left);
    frame.FullExpand();
    office->setExpanded(false);
    frame.RootNode()->setExpanded(false);
    QCOMPARE(asked, (QStringList{"01", "01", "000"}));
    // A refused collapse leaves the node open, and its picture index stays at 1.
    QVERIFY(office->isExpanded());
    QVERIFY(frame.RootNode()->isExpanded());
    QCOMPARE(TFramTree::ImageIndex(office), 1);
    QCOMPARE(TFramTree::ImageIndex(frame.RootNode()), 1);
}

void TestTreeFram::hostHelpers()
{
    AddRows({"01|总经理 办公室|000", "0101|秘书组|01", "010101|文书 小组|0101"});
    TFramTree frame;
    // Before any load there is no selection: an empty code and level -1.
    QCOMPARE(frame.SelectedCode(), QString());
    QCOMPARE(frame.SelectedLevel(), -1);
    frame.LoadTree(QStringLiteral("DepartMent"), QStringLiteral("部门分类"));

    QVERIFY(frame.SelectCode(QStringLiteral("01")));
    QCOMPARE(frame.SelectedCode(), QStringLiteral("01"));
    QCOMPARE(frame.SelectedName(), QStringLiteral("总经理 办公室"));
    // Levels count from the root at 0, so 01 is 1 and 010101 is 3.
    QCOMPARE(frame.SelectedLevel(), 1);
    QVERIFY(frame.SelectCode(QStringLiteral("010101")));
    QCOMPARE(frame.SelectedName(), QStringLiteral("文书 小组"));
    QCOMPARE(frame.SelectedLevel(), 3);
    QVERIFY(frame.SelectCode(QStringLiteral("000")));
    QCOMPARE(frame.Selected(), frame.RootNode());
    // The root's name is the caption passed to LoadTree.
    QCOMPARE(frame.SelectedName(), QStringLiteral("部门分类"));
    QCOMPARE(frame.SelectedLevel(), 0);
    // Codes must match exactly: "0" does not match 000 and "01010" matches nothing. A failed
    // SelectCode leaves the earlier selection, 000, in place.
    QVERIFY(!frame.SelectCode(QStringLiteral("0")));
    QCOMPARE(frame.FindNode(QStringLiteral("01010")), nullptr);
    QCOMPARE(frame.SelectedCode(), QStringLiteral("000"));

    // Renamed by the host, a node answers with its new name.
    frame.FindNode(QStringLiteral("0101"))->setText(0, QStringLiteral("0101 秘书 组"));
    QVERIFY(frame.SelectCode(QStringLiteral("0101")));
    QCOMPARE(frame.SelectedName(), QStringLiteral("秘书 组"));
    // A null node gives an empty name and level -1 instead of failing.
    QCOMPARE(TFramTree::NodeName(nullptr), QString());
    QCOMPARE(TFramTree::NodeLevel(nullptr), -1);
}

void TestTreeFram::viewSettings()
{
    AddRows({"01|办公室|000"});
    TFramTree frame;
    frame.resize(300, 300);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.LoadTree(QStringLiteral("DepartMent"), QStringLiteral("部门分类"));
    // The tree's indentation is fixed at 19 pixels.
    QCOMPARE(frame.tvTree->indentation(), 19);

    // Labels cannot be edited, not even when asked to.
    QTreeWidgetItem *office = frame.FindNode(QStringLiteral("01"));
    // Both ordinary nodes and the root lack the editable flag.
    QVERIFY(!(office->flags() & Qt::ItemIsEditable));
    QVERIFY(!(frame.RootNode()->flags() & Qt::ItemIsEditable));
    frame.tvTree->setCurrentItem(office);
    QTest::keyClick(frame.tvTree, Qt::Key_F2);
    QTest::mouseDClick(frame.tvTree->viewport(), Qt::LeftButton, {},
                       frame.tvTree->visualItemRect(frame.RootNode()).center());
    // Neither F2 on 01 nor a double-click on the root opens an in-place editor, so no QLineEdit
    // child exists and the label is unchanged.
    QVERIFY(frame.tvTree->findChildren<QLineEdit *>().isEmpty());
    QCOMPARE(office->text(0), QStringLiteral("01 办公室"));

    // The selection looks the same with and without the focus.
    const QPalette pal = frame.tvTree->palette();
    // The inactive highlight colours are set equal to the active ones.
    QCOMPARE(pal.color(QPalette::Inactive, QPalette::Highlight), pal.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(pal.color(QPalette::Inactive, QPalette::HighlightedText),
             pal.color(QPalette::Active, QPalette::HighlightedText));
}

QTEST_MAIN(TestTreeFram)
#include "tst_treefram.moc"
