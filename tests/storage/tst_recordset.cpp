// The record set on the engine under test: typed values, moves, locate, client-side sort and
// filter, clones, master-detail and requery.
#include "TestDb.h"

#include "data/DataDm.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"

#include <QSignalSpy>
#include <QTest>

// Each test runs against a fresh database from init that holds seven employees, so the row indexes
// and codes in the checks refer to that seed.
class TestRecordSet : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void valuesAndFieldNames();
    void movesNotify();
    void locate_data();
    void locate();
    void sort_data();
    void sort();
    void sortErrorsAndReset();
    void filterToggleKeepsCurrent();
    void filterWithSort();
    void requeryKeepsRecordAndView();
    void clone();
    void masterDetail();
    void masterWithoutRows();
    void manyRowsReadBack();
    void valuesNotOfTheColumnsKind();

private:
    // Lists F_Code in the order the set shows its rows, after any sort and filter, which makes a
    // whole view easy to compare.
    QStringList codes(const TRecordSet &rs) const;
    void openEmployees(TRecordSet &rs);
    // Made anew in init and dropped in cleanup, so no test sees rows that another one added or
    // deleted.
    std::unique_ptr<TTestDb> m_db;
};

namespace {

// Ordered by code, so without a sort row r holds code 00(r+1).
const char kEmployees[] = "select * from Employee order by F_Code";

} // namespace

void TestRecordSet::init()
{
    m_db = std::make_unique<TTestDb>();
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // Names in several scripts: code point order puts 张 (5F20) before 李 (674E), the full-width
    // Ａ (FF21) before 𠀀 (20000, a surrogate pair in UTF-16).
    const char *rows[] = {
        "('001', '张三', '技术部', false, 9, 3000.5, '1900-08-14')",
        "('002', '李四', '财务部', true, 10, 2500, '2023-05-01')",
        "('003', 'Zoe', '技术部', false, 2, 4100.25, '2024-01-31')",
        "('004', 'adam', '销售部', true, NULL, -50, '2022-12-31')",
        "('005', NULL, '销售部', false, 0, 100, '1900-08-14')",
        "('006', '𠀀', '技术部', false, 10, 10000, '2024-01-31 10:30:00')",
        "('007', 'Ａ', '财务部', true, 1, 999.99, '1900-08-14')",
    };
    // Row 3 holds a null F_GL and row 4 a null F_Name; rows 0, 4 and 6 share a date, so date sorts
    // meet ties.
    for (const char *row : rows)
        QVERIFY(m_db->Exec(QStringLiteral("insert into Employee (F_Code, F_Name, F_Bm, F_Flag, F_GL, F_JbGz, "
                                          "F_EndDate) values ")
                           + QString::fromUtf8(row)));
}

void TestRecordSet::cleanup()
{
    m_db.reset();
}

QStringList TestRecordSet::codes(const TRecordSet &rs) const
{
    QStringList list;
    const int col = rs.FieldIndex(QStringLiteral("F_Code"));
    for (int r = 0; r < rs.RecordCount(); ++r)
        list << rs.Value(r, col).toString();
    return list;
}

void TestRecordSet::openEmployees(TRecordSet &rs)
{
    rs.SetSQL(QString::fromLatin1(kEmployees));
    rs.Open();
}

void TestRecordSet::valuesAndFieldNames()
{
    // The set reads through the connection of the test's data module.
    TRecordSet rs(&m_db->Dm().adoCnn);
    openEmployees(rs);
    QCOMPARE(rs.RecordCount(), 7);
    QCOMPARE(rs.RecNo(), 0);
    // The engines spell the names differently; every spelling finds the field.
    for (const char *name : {"F_Name", "f_name", "F_NAME"})
        QCOMPARE(rs.FieldValue(QString::fromLatin1(name)).toString(), QStringLiteral("张三"));
    QCOMPARE(rs.FieldIndex(QStringLiteral("F_BM")), rs.FieldIndex(QStringLiteral("f_bm")));
    QCOMPARE(rs.FieldIndex(QStringLiteral("NoSuchField")), -1);
    QVERIFY(!rs.FieldValue(QStringLiteral("NoSuchField")).isValid());

    // Values come back typed by column: integers as Int, flags as Bool, and a date without a time
    // as a QDateTime at midnight.
    QCOMPARE(rs.FieldValue(QStringLiteral("F_GL")).typeId(), int(QMetaType::Int));
    QCOMPARE(rs.FieldValue(QStringLiteral("F_Flag")).typeId(), int(QMetaType::Bool));
    QCOMPARE(rs.FieldValue(QStringLiteral("F_JbGz")).toDouble(), 3000.5);
    QCOMPARE(rs.FieldValue(QStringLiteral("F_EndDate")).toDateTime(), QDateTime(QDate(1900, 8, 14), QTime(0, 0)));
    QCOMPARE(rs.Value(5, rs.FieldIndex(QStringLiteral("F_EndDate"))).toDateTime(),
             QDateTime(QDate(2024, 1, 31), QTime(10, 30)));
    // A character outside the BMP reads back whole.
    QCOMPARE(rs.Value(5, rs.FieldIndex(QStringLiteral("F_Name"))).toString(), QStringLiteral("𠀀"));
    // Nulls are null, not empty text or zero.
    QVERIFY(rs.Value(4, rs.FieldIndex(QStringLiteral("F_Name"))).isNull());
    QVERIFY(rs.Value(3, QStringLiteral("F_GL")).isNull());
    // F_Photo was never written, so every row reads null there.
    QVERIFY(rs.Value(0, QStringLiteral("F_Photo")).isNull());
    // Out of range reads nothing.
    QVERIFY(!rs.Value(7, 0).isValid());
    QVERIFY(!rs.Value(-1, 0).isValid());

    const int photoPath = rs.FieldIndex(QStringLiteral("F_PhotoPath"));
    QVERIFY(rs.IsMemo(photoPath));
    // Only the long-text column counts as memo; a sized text column does not.
    QVERIFY(!rs.IsMemo(rs.FieldIndex(QStringLiteral("F_Mem"))));   // text(255)
    QVERIFY(!rs.IsMemo(rs.FieldIndex(QStringLiteral("F_Name"))));
    // The rows read take memory that the store reports once the set is open.
    QVERIFY(rs.Store()->MemoryUsage() > 0);
}

void TestRecordSet::movesNotify()
{
    TRecordSet rs(&m_db->Dm().adoCnn);
    QSignalSpy opened(&rs, &TRecordSet::AfterOpen);
    QSignalSpy scrolled(&rs, &TRecordSet::AfterScroll);
    QSignalSpy closed(&rs, &TRecordSet::AfterClose);
    openEmployees(rs);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(scrolled.count(), 1);   // onto the first row

    rs.Next();
    rs.Next();
    QCOMPARE(rs.RecNo(), 2);
    // One AfterScroll on open plus one for each Next gives 3.
    QCOMPARE(scrolled.count(), 3);
    rs.Last();
    QCOMPARE(rs.RecNo(), 6);
    QVERIFY(!rs.Eof());
    rs.Next();   // past the end: no move
    QVERIFY(rs.Eof());
    QCOMPARE(rs.RecNo(), 6);
    // Last moved from 2 to 6 for the fourth signal; the Next past the end sets Eof but emits
    // nothing.
    QCOMPARE(scrolled.count(), 4);
    rs.First();
    // Prior on the first row sets Bof without moving.
    rs.Prior();
    QVERIFY(rs.Bof());
    QCOMPARE(rs.RecNo(), 0);
    // Out-of-range positions are refused with false; valid ones return true.
    QVERIFY(!rs.SetRecNo(7));
    QVERIFY(rs.SetRecNo(3));
    QCOMPARE(rs.AsString(QStringLiteral("F_Code")), QStringLiteral("004"));

    // Walking the rows the usual way visits every row once.
    int visited = 0;
    // Eof turns true only after a Next that cannot move, so the last row is still counted.
    for (rs.First(); !rs.Eof(); rs.Next())
        ++visited;
    QCOMPARE(visited, 7);

    rs.Close();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(rs.RecordCount(), 0);
    QCOMPARE(rs.RecNo(), -1);
    // A second Close on a closed set emits no AfterClose.
    rs.Close();
    QCOMPARE(closed.count(), 1);
}

// Text matches exactly and by case. A text "2" finds F_GL 2, while the number 5 does not find
// "005". With several matches the first row wins: F_GL 10 (rows 1 and 5) and a true flag (rows 1,
// 3 and 6) both give row 1.
void TestRecordSet::locate_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("row");
    QTest::newRow("text") << "F_Name" << QVariant(QStringLiteral("李四")) << 1;
    QTest::newRow("field name in other case") << "f_name" << QVariant(QStringLiteral("Zoe")) << 2;
    QTest::newRow("text is exact") << "F_Name" << QVariant(QStringLiteral("zoe")) << -1;
    QTest::newRow("number") << "F_GL" << QVariant(10) << 1;
    QTest::newRow("number as text") << "F_GL" << QVariant(QStringLiteral("2")) << 2;
    QTest::newRow("text column given a number") << "F_Code" << QVariant(5) << -1;
    QTest::newRow("date as text") << "F_EndDate" << QVariant(QStringLiteral("2022-12-31")) << 3;
    QTest::newRow("date as QDate") << "F_EndDate" << QVariant(QDate(2023, 5, 1)) << 1;
    QTest::newRow("boolean") << "F_Flag" << QVariant(true) << 1;
    QTest::newRow("money") << "F_JbGz" << QVariant(999.99) << 6;
    QTest::newRow("missing") << "F_Name" << QVariant(QStringLiteral("王五")) << -1;
    QTest::newRow("no such field") << "F_Nothing" << QVariant(1) << -1;
}

void TestRecordSet::locate()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(int, row);
    TRecordSet rs(&m_db->Dm().adoCnn);
    openEmployees(rs);
    // Row 4 is never an expected hit, so a failed Locate shows as the position staying there.
    rs.SetRecNo(4);
    QCOMPARE(rs.RowOf(field, value), row);
    QCOMPARE(rs.RecNo(), 4);   // RowOf does not move
    QCOMPARE(rs.Locate(field, value), row >= 0);
    QCOMPARE(rs.RecNo(), row >= 0 ? row : 4);
}

// Text compares by code point, so upper case comes before lower (Zoe before adam) and CJK comes
// after Latin. In UTF-16 units 𠀀 starts with 0xD840, below Ａ at 0xFF21, so comparing units would
// put 006 before 007 instead.
void TestRecordSet::sort_data()
{
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("text by code point, null first")
        << "F_Name ASC" << QStringList{"005", "003", "004", "001", "002", "007", "006"};
    QTest::newRow("direction left out is ascending")
        << "f_name" << QStringList{"005", "003", "004", "001", "002", "007", "006"};
    QTest::newRow("text descending, null last")
        << "F_Name DESC" << QStringList{"006", "007", "002", "001", "004", "003", "005"};
    // Nulls sort first when ascending; 002 and 006 both hold 10 and stay in statement order, so
    // the sort is stable.
    QTest::newRow("numbers by value, ties keep their order")
        << "F_GL ASC" << QStringList{"004", "005", "007", "003", "001", "002", "006"};
    // Descending on F_GL puts the null of 004 last; F_Code DESC breaks the tie at 10 as 006, then
    // 002.
    QTest::newRow("two keys") << "F_GL DESC, F_Code DESC" << QStringList{"006", "002", "001", "003", "007", "005", "004"};
    // The same day 2024-01-31 at 10:30 ranks above midnight, so 006 leads 003; the three
    // 1900-08-14 rows fall back to code order.
    QTest::newRow("dates with time of day")
        << "F_EndDate DESC, F_Code ASC" << QStringList{"006", "003", "002", "004", "001", "005", "007"};
    // false comes before true, and a key without a direction is ascending.
    QTest::newRow("booleans") << "F_Flag" << QStringList{"001", "003", "005", "006", "002", "004", "007"};
    QTest::newRow("money, negative first")
        << "F_JbGz asc" << QStringList{"004", "005", "007", "002", "001", "003", "006"};
    // Blanks around names and commas, and square brackets around a field, are ignored; F_Bm DESC
    // orders 销售部, 财务部, 技术部 by code point.
    QTest::newRow("blanks and brackets") << "  [F_Bm]  DESC ,F_Code  "
                                         << QStringList{"004", "005", "002", "007", "001", "003", "006"};
}

void TestRecordSet::sort()
{
    QFETCH(QString, sort);
    QFETCH(QStringList, codes);
    TRecordSet rs(&m_db->Dm().adoCnn);
    openEmployees(rs);
    // Row 2 is made current so the checks below can see it survive the reorder.
    rs.SetRecNo(2);   // 003
    QSignalSpy changed(&rs, &TRecordSet::RowsChanged);
    rs.SetSort(sort);
    // One RowsChanged per SetSort, whatever the number of keys.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(this->codes(rs), codes);
    QCOMPARE(rs.FieldValue(QStringLiteral("F_Code")).toString(), QStringLiteral("003"));   // still current
    // The current record's new position is wherever 003 landed in the sorted list.
    QCOMPARE(rs.RecNo(), int(codes.indexOf(QStringLiteral("003"))));
    // Navigation and Locate follow the sorted order.
    rs.First();
    QCOMPARE(rs.FieldValue(QStringLiteral("F_Code")).toString(), codes.first());
    QVERIFY(rs.Locate(QStringLiteral("F_Code"), QStringLiteral("001")));
    QCOMPARE(rs.RecNo(), int(codes.indexOf(QStringLiteral("001"))));
    // The sort lasts when the statement is opened again.
    rs.Open();
    QCOMPARE(this->codes(rs), codes);
}

void TestRecordSet::sortErrorsAndReset()
{
    TRecordSet rs(&m_db->Dm().adoCnn);
    openEmployees(rs);
    rs.SetSort(QStringLiteral("F_Name DESC"));
    const QStringList sorted = codes(rs);
    // An unknown field or a direction such as UPWARDS throws TDbError.
    QVERIFY_THROWS_EXCEPTION(TDbError, rs.SetSort(QStringLiteral("F_Nothing")));
    QVERIFY_THROWS_EXCEPTION(TDbError, rs.SetSort(QStringLiteral("F_Name UPWARDS")));
    QCOMPARE(codes(rs), sorted);   // a refused sort changes nothing
    QCOMPARE(rs.Sort(), QStringLiteral("F_Name DESC"));
    // An empty sort returns the rows to the statement's own order.
    rs.SetSort(QString());
    QCOMPARE(codes(rs), (QStringList{"001", "002", "003", "004", "005", "006", "007"}));

    // A sort set on a closed set is applied on open; its fields missing from another statement
    // are passed over.
    TRecordSet other(&m_db->Dm().adoCnn);
    // F_GL is not in this select, so only F_Code ascending applies, reversing the statement's DESC
    // order.
    other.SetSort(QStringLiteral("F_GL DESC, F_Code"));
    other.SetSQL(QStringLiteral("select F_Code, F_Name from Employee order by F_Code DESC"));
    other.Open();
    QCOMPARE(codes(other), (QStringList{"001", "002", "003", "004", "005", "006", "007"}));
}

void TestRecordSet::filterToggleKeepsCurrent()
{
    TRecordSet rs(&m_db->Dm().adoCnn);
    rs.SetFilter(TRecordSet::FieldEquals(QStringLiteral("F_Flag"), false));
    rs.SetFiltered(true);
    openEmployees(rs);   // filter set before open applies on open
    QCOMPARE(codes(rs), (QStringList{"001", "003", "005", "006"}));
    QVERIFY(rs.Locate(QStringLiteral("F_Code"), QStringLiteral("005")));
    QCOMPARE(rs.RecNo(), 2);

    QSignalSpy changed(&rs, &TRecordSet::RowsChanged);
    QSignalSpy scrolled(&rs, &TRecordSet::AfterScroll);
    rs.SetFiltered(false);   // 005 stays current
    QCOMPARE(rs.RecordCount(), 7);
    // Unfiltered, 005 sits at its full position 4, and exactly one RowsChanged and one AfterScroll
    // follow.
    QCOMPARE(rs.RecNo(), 4);
    QCOMPARE(rs.FieldValue(QStringLiteral("F_Code")).toString(), QStringLiteral("005"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(scrolled.count(), 1);

    QVERIFY(rs.Locate(QStringLiteral("F_Code"), QStringLiteral("004")));
    rs.SetFiltered(true);   // 004 is hidden: the first visible row becomes current
    QCOMPARE(rs.RecNo(), 0);
    QCOMPARE(rs.FieldValue(QStringLiteral("F_Code")).toString(), QStringLiteral("001"));
    QCOMPARE(rs.Value(1, QStringLiteral("F_Code")).toString(), QStringLiteral("003"));
    // StoreRow maps a shown row to its row in the store: shown row 1 is 003, the store's third
    // row.
    QCOMPARE(rs.StoreRow(1), 2);
    QVERIFY(!rs.Locate(QStringLiteral("F_Code"), QStringLiteral("004")));   // hidden rows are not found
    // With four rows shown, 4 is past the end.
    QVERIFY(!rs.SetRecNo(4));

    // Another predicate while filtering is on applies at once.
    rs.SetFilter(TRecordSet::FieldEquals(QStringLiteral("F_Bm"), QStringLiteral("技术部")));
    QCOMPARE(codes(rs), (QStringList{"001", "003", "006"}));
    // A predicate receives the store and a store row index, not a shown position.
    rs.SetFilter([](const TRowStore &store, int row) { return store.IsNull(row, store.FieldIndex(QStringLiteral("F_Name"))); });
    QCOMPARE(codes(rs), (QStringList{"005"}));
    rs.SetFilter(TRecordSet::FieldEquals(QStringLiteral("F_Name"), QStringLiteral("nobody")));
    QCOMPARE(rs.RecordCount(), 0);
    QCOMPARE(rs.RecNo(), -1);
    QVERIFY(rs.Eof() && rs.Bof());
    QVERIFY(!rs.FieldValue(QStringLiteral("F_Code")).isValid());
}

void TestRecordSet::filterWithSort()
{
    TRecordSet rs(&m_db->Dm().adoCnn);
    openEmployees(rs);
    rs.SetSort(QStringLiteral("F_JbGz DESC"));
    rs.SetFilter(TRecordSet::FieldEquals(QStringLiteral("F_Flag"), false));
    rs.SetFiltered(true);
    // Sort and filter combine: the false-flag rows come by descending pay, 10000, 4100.25, 3000.5,
    // 100.
    QCOMPARE(codes(rs), (QStringList{"006", "003", "001", "005"}));
    rs.SetSort(QStringLiteral("F_Name"));
    QCOMPARE(codes(rs), (QStringList{"005", "003", "001", "006"}));
    // Changing the sort keeps the filter, and turning the filter off keeps the sort.
    rs.SetFiltered(false);
    QCOMPARE(codes(rs), (QStringList{"005", "003", "004", "001", "002", "007", "006"}));
}

void TestRecordSet::requeryKeepsRecordAndView()
{
    TRecordSet rs(&m_db->Dm().adoCnn);
    openEmployees(rs);
    rs.SetSort(QStringLiteral("F_Code DESC"));
    rs.SetFilter(TRecordSet::FieldEquals(QStringLiteral("F_Flag"), false));
    rs.SetFiltered(true);
    QVERIFY(rs.Locate(QStringLiteral("F_Code"), QStringLiteral("003")));
    // Under F_Code DESC and the false-flag filter the view is 006, 005, 003, 001.
    QCOMPARE(rs.RecNo(), 2);

    // New rows before the current record: it stays current by its key.
    QVERIFY(m_db->Exec("insert into Employee (F_Code, F_Name, F_Flag) values ('0035', 'new', false)"));
    // 0036 has a true flag, so the filter hides it; as text, 0035 sorts between 005 and 003.
    QVERIFY(m_db->Exec("insert into Employee (F_Code, F_Name, F_Flag) values ('0036', 'left', true)"));
    QSignalSpy opened(&rs, &TRecordSet::AfterOpen);
    rs.Requery();
    // Requery reports itself with a single AfterOpen.
    QCOMPARE(opened.count(), 1);
    QCOMPARE(codes(rs), (QStringList{"006", "005", "0035", "003", "001"}));
    QCOMPARE(rs.FieldValue(QStringLiteral("F_Code")).toString(), QStringLiteral("003"));
    QCOMPARE(rs.RecNo(), 3);

    // The current record deleted: the same position.
    QVERIFY(m_db->Exec("delete from Employee where F_Code = '003'"));
    rs.Requery();
    QCOMPARE(codes(rs), (QStringList{"006", "005", "0035", "001"}));
    // 001 slides into position 3 once 003 is gone.
    QCOMPARE(rs.RecNo(), 3);
    QVERIFY(m_db->Exec("delete from Employee where F_Code in ('001', '0035')"));
    rs.Requery();
    QCOMPARE(rs.RecNo(), 1);   // the last row, as the position is gone

    // Without a key field the position is kept.
    TRecordSet names(&m_db->Dm().adoCnn);
    names.SetSQL(QStringLiteral("select F_Name from Employee order by F_Code"));
    names.Open();
    names.SetRecNo(2);
    names.Requery();
    QCOMPARE(names.RecNo(), 2);

    // A failing statement throws.
    rs.SetSQL(QStringLiteral("select * from NoSuchTable"));
    QVERIFY_THROWS_EXCEPTION(TDbError, rs.Requery());
}

void TestRecordSet::clone()
{
    TRecordSet rs(&m_db->Dm().adoCnn);
    openEmployees(rs);
    rs.SetSort(QStringLiteral("F_Name"));
    rs.SetFilter(TRecordSet::FieldEquals(QStringLiteral("F_Flag"), false));
    rs.SetFiltered(true);
    QVERIFY(rs.Locate(QStringLiteral("F_Code"), QStringLiteral("001")));
    // Under the name sort and the false-flag filter the view is 005, 003, 001, 006, so recNo is 2.
    const int recNo = rs.RecNo();

    TRecordSet copy;
    QSignalSpy opened(&copy, &TRecordSet::AfterOpen);
    copy.Clone(rs);
    // Clone opens the copy at once, with one AfterOpen.
    QCOMPARE(opened.count(), 1);
    QVERIFY(copy.Active());
    QVERIFY(copy.Store() == rs.Store());   // the same rows, not read again
    QCOMPARE(codes(copy), codes(rs));
    QCOMPARE(copy.RecNo(), recNo);
    QCOMPARE(copy.FieldValue(QStringLiteral("F_Code")).toString(), QStringLiteral("001"));

    // Own cursor: moving either leaves the other where it is.
    QSignalSpy sourceScrolled(&rs, &TRecordSet::AfterScroll);
    copy.First();
    QCOMPARE(rs.RecNo(), recNo);
    // The copy's moves emit nothing on the source.
    QCOMPARE(sourceScrolled.count(), 0);
    rs.Last();
    QCOMPARE(copy.RecNo(), 0);

    // Own view: the clone's filter and sort change alone.
    copy.SetFiltered(false);
    QCOMPARE(copy.RecordCount(), 7);
    QCOMPARE(rs.RecordCount(), 4);

    // The source closing or reading again leaves the clone's rows alone.
    QVERIFY(m_db->Exec("delete from Employee"));
    rs.Requery();
    QCOMPARE(rs.RecordCount(), 0);
    QCOMPARE(copy.RecordCount(), 7);
    rs.Close();
    // The clone keeps its name sort, so row 0 is still 005, whose name is null.
    QCOMPARE(copy.Value(0, QStringLiteral("F_Code")).toString(), QStringLiteral("005"));
    // The clone reads its statement again by itself.
    copy.Requery();
    QCOMPARE(copy.RecordCount(), 0);

    // A closed source gives a closed clone.
    TRecordSet closedCopy;
    closedCopy.Clone(rs);
    QVERIFY(!closedCopy.Active());
    // The statement is copied even when there are no rows to share.
    QCOMPARE(closedCopy.SQL(), rs.SQL());
}

void TestRecordSet::masterDetail()
{
    // A01 and A03 belong to 张三, A02 to 李四 and A04 to adam; Zoe has none.
    const char *awards[] = {"('A01', '张三')", "('A02', '李四')", "('A03', '张三')", "('A04', 'adam')"};
    for (const char *a : awards)
        QVERIFY(m_db->Exec(QStringLiteral("insert into AWardRec (F_Code, F_Dsr) values ") + QString::fromUtf8(a)));
    TRecordSet master(&m_db->Dm().adoCnn);
    openEmployees(master);
    TRecordSet detail(&m_db->Dm().adoCnn);
    detail.SetSQL(QStringLiteral("select * from AWardRec Where F_Dsr = :F_Name Order by F_Code"));
    // Field and parameter names match whatever their case and with or without a leading colon, as
    // the later calls with F_Name show.
    detail.SetMasterSource(&master, QStringLiteral("f_name"), QStringLiteral(":f_name"));
    QVERIFY(!detail.Active());   // linking does not open
    detail.Open();               // the parameter comes from the master
    QCOMPARE(codes(detail), (QStringList{"A01", "A03"}));

    QSignalSpy reopened(&detail, &TRecordSet::AfterOpen);
    master.Next();   // 李四
    QCOMPARE(codes(detail), (QStringList{"A02"}));
    // The parameter holds the master's current value after each move.
    QCOMPARE(detail.Param(QStringLiteral("F_Name")).toString(), QStringLiteral("李四"));
    master.Next();   // Zoe
    QCOMPARE(detail.RecordCount(), 0);
    QVERIFY(detail.Active());
    master.SetRecNo(1);
    master.SetRecNo(1);   // every move reopens
    // Four reopens: two Next calls and two SetRecNo(1), the second even though the row did not
    // change.
    QCOMPARE(reopened.count(), 4);
    // A master sort moves the master too.
    master.SetSort(QStringLiteral("F_Name DESC"));
    // The sort keeps 李四 current at a new position, and the detail follows it.
    QCOMPARE(master.FieldValue(QStringLiteral("F_Name")).toString(), QStringLiteral("李四"));
    QCOMPARE(codes(detail), (QStringList{"A02"}));
    QVERIFY(master.Locate(QStringLiteral("F_Name"), QStringLiteral("adam")));
    QCOMPARE(codes(detail), (QStringList{"A04"}));

    // Closing the master empties the detail.
    master.Close();
    master.SetSort(QString());
    QVERIFY(detail.Active());
    QCOMPARE(detail.RecordCount(), 0);
    QVERIFY(detail.FieldIndex(QStringLiteral("F_Dsr")) >= 0);   // fields are known

    // A closed detail stays closed when the master moves.
    master.Open();
    detail.Close();
    master.Next();
    QVERIFY(!detail.Active());

    // Unlinked, it keeps its own parameter value.
    detail.SetMasterSource(nullptr, QString(), QString());
    detail.SetParam(QStringLiteral("F_Name"), QStringLiteral("张三"));
    detail.Open();
    master.First();
    master.Next();
    // The master moved to 李四, yet the detail still shows the awards of 张三.
    QCOMPARE(codes(detail), (QStringList{"A01", "A03"}));

    // Linking an open detail reopens it on the master's current row.
    detail.SetMasterSource(&master, QStringLiteral("F_Name"), QStringLiteral("F_Name"));
    // The master stands on 李四 after First and Next, so linking shows A02.
    QCOMPARE(codes(detail), (QStringList{"A02"}));
}

void TestRecordSet::masterWithoutRows()
{
    TRecordSet master(&m_db->Dm().adoCnn);
    master.SetSQL(QStringLiteral("select * from Employee where F_Code = 'none'"));
    master.Open();
    QVERIFY(master.IsEmpty());
    // A detail whose statement would find rows even for a null parameter is empty too.
    TRecordSet detail(&m_db->Dm().adoCnn);
    detail.SetSQL(QStringLiteral("select * from Employee where F_Name = :F_Name or 1 = 1"));
    detail.SetMasterSource(&master, QStringLiteral("F_Name"), QStringLiteral("F_Name"));
    detail.Open();
    QVERIFY(detail.Active());
    QCOMPARE(detail.RecordCount(), 0);
    QCOMPARE(detail.RecNo(), -1);
    master.SetSQL(QString::fromLatin1(kEmployees));
    master.Open();
    // Reopening the master with rows fills the detail, where or 1 = 1 admits all seven.
    QCOMPARE(detail.RecordCount(), 7);
}

void TestRecordSet::manyRowsReadBack()
{
    // Enough rows that a column of unique texts stops being looked up in its dictionary while
    // repeated texts stay shared; every value must still come back as written.
    QVERIFY(m_db->Exec("delete from Employee"));
    // Codes run from E100001 to E103000, every 11th name is null (272 of them), and F_Bm takes
    // only seven values.
    QVERIFY(m_db->Exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                       "insert into Employee (F_Code, F_Name, F_Bm, F_GL) "
                       "select 'E' || (100000 + i), case when i % 11 = 0 then null else 'N' || i end, "
                       "'部门' || (i % 7), i from n"));
    TRecordSet rs(&m_db->Dm().adoCnn);
    rs.SetSQL(QStringLiteral("select F_Code, F_Name, F_Bm, F_GL from Employee order by F_GL"));
    rs.Open();
    QCOMPARE(rs.RecordCount(), 3000);
    // Ordered by F_GL, so row r holds i = r + 1.
    for (int r = 0; r < 3000; ++r) {
        const int i = r + 1;
        QCOMPARE(rs.Value(r, 0).toString(), QStringLiteral("E%1").arg(100000 + i));
        if (i % 11 == 0)
            QVERIFY(rs.Value(r, 1).isNull());
        else
            QCOMPARE(rs.Value(r, 1).toString(), QStringLiteral("N%1").arg(i));
        QCOMPARE(rs.Value(r, 2).toString(), QStringLiteral("部门%1").arg(i % 7));
        QCOMPARE(rs.Value(r, 3).toInt(), i);
    }
    // 部门6 leads by code point; inside a department names sort as text, and nulls go last when
    // descending, so the final row has a null name in 部门0.
    rs.SetSort(QStringLiteral("F_Bm DESC, F_Name DESC"));
    QCOMPARE(rs.Value(0, 2).toString(), QStringLiteral("部门6"));
    QCOMPARE(rs.Value(0, 1).toString(), QStringLiteral("N993"));   // text order: "N993" > "N2995"
    QCOMPARE(rs.Value(2999, 2).toString(), QStringLiteral("部门0"));
    QVERIFY(rs.Value(2999, 1).isNull());
}

void TestRecordSet::valuesNotOfTheColumnsKind()
{
    // The check needs an engine that keeps values of another kind than the column's.
    if (TTestDb::IsPostgres())
        QSKIP("PostgreSQL keeps every value in its column's type");
    // SQLite keeps what it is given: text in a number column, a number in a date column.
    QVERIFY(m_db->Exec("insert into Employee (F_Code, F_GL, F_BegDate, F_Flag) values ('008', 'n/a', 45000, 'yes')"));
    TRecordSet rs(&m_db->Dm().adoCnn);
    rs.SetSQL(QStringLiteral("select F_Code, F_GL, F_BegDate, F_Flag from Employee order by F_Code"));
    rs.Open();
    QCOMPARE(rs.RecordCount(), 8);
    QCOMPARE(rs.Value(7, 1).toString(), QStringLiteral("n/a"));
    QCOMPARE(rs.Value(0, 1).toInt(), 9);   // the other rows keep their numbers
    QCOMPARE(rs.Value(1, 1).toInt(), 10);
    QCOMPARE(rs.Value(7, 2).toLongLong(), 45000);
    // The text yes in a flag column reads as true.
    QCOMPARE(rs.Value(7, 3).toBool(), true);
    rs.SetSort(QStringLiteral("F_GL DESC"));
    QCOMPARE(rs.Value(0, 0).toString(), QStringLiteral("008"));   // text after numbers
}

QTEST_MAIN(TestRecordSet)
#include "tst_recordset.moc"
