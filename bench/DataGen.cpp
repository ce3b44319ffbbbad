/*
 * Generates a reproducible employee table of a chosen size for the benchmarks and serves one
 * cached, connected database per size. MakeEmployeeDatabase creates the database file, then fills
 * Employee through one prepared statement in a single transaction, drawing every value from a
 * xorshift generator seeded by the row count. BenchDatabase and BenchDatabaseFile build a database
 * for a size on first request, keep it in a static map, and on every call point the globals
 * ConfigIni and dmData at it. ReleaseBenchDatabases clears those globals and destroys every cached
 * database.
 */
#include "DataGen.h"

#include "storage/IdCard.h"

#include "storage/ConfigIni.h"
#include "data/DataDm.h"
#include "storage/DatabaseCreator.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// A small deterministic generator (xorshift), so that the same count gives the same rows.
class TRandom
{
public:
    // A zero state would stay zero forever under xorshift, so zero is replaced by a fixed non-zero
    // seed.
    explicit TRandom(quint64 seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    quint64 Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    // n must be positive; the value is Next() modulo n, in 0..n-1.
    int Below(int n) { return int(Next() % quint64(n)); }
    // True for draws 0..percent-1, e.g. Chance(55) holds for 55 of the 100 possible draws.
    bool Chance(int percent) { return Below(100) < percent; }
    // The array size is taken from the type, so every entry is reachable and the index never
    // passes the end.
    template <size_t N> const char *Pick(const char *const (&list)[N]) { return list[Below(int(N))]; }

private:
    quint64 m_state;
};

// Repeated entries weight the draw: in kPositions "职员" fills 3 of 15 slots, so about one row in
// five gets it; the empty strings in the later lists leave those fields blank as often.
const char *const kDepartments[] = {
    "总经理办公室", "人力资源部", "财务部", "审计部", "行政部", "技术部", "研发一部", "研发二部", "测试部",
    "质量部", "生产部", "一车间", "二车间", "三车间", "采购部", "仓储部", "物流部", "销售部", "华东销售部",
    "华南销售部", "华北销售部", "市场部", "客服部", "法务部", "信息中心"};
const char *const kPositions[] = {"总经理", "副总经理", "经理", "副经理", "主管", "职员", "职员", "职员",
                                  "工程师", "技术员", "操作工", "操作工", "销售代表", "会计", "出纳"};
const char *const kStaffing[] = {"正式员工", "正式员工", "正式员工", "合同工", "临时工", "劳务派遣", "实习生"};
const char *const kEducation[] = {"博士", "硕士", "本科", "本科", "本科", "大专", "大专", "中专", "高中", "初中"};
const char *const kEduKind[] = {"全日制", "全日制", "全日制", "在职教育", "成人教育", "自学考试", "函授"};
const char *const kForeign[] = {"英语", "英语", "英语", "日语", "德语", "法语", "俄语", "无"};
const char *const kColleges[] = {
    "北京大学", "清华大学", "复旦大学", "浙江大学", "南京大学", "武汉大学", "中山大学", "四川大学", "山东大学",
    "吉林大学", "厦门大学", "同济大学", "东南大学", "天津大学", "重庆大学", "湖南大学", "西安交通大学",
    "华中科技大学", "哈尔滨工业大学", "北京理工大学", "上海交通大学", "南开大学", "兰州大学", "郑州大学",
    "苏州大学", "江南大学", "本市职业技术学院", "省广播电视大学", "市第一中学", "市第三中学"};
const char *const kMajors[] = {"计算机科学与技术", "软件工程", "电子信息工程", "机械设计制造及其自动化",
                               "会计学", "财务管理", "市场营销", "工商管理", "人力资源管理", "汉语言文学",
                               "英语", "法学", "国际经济与贸易", "电气工程及其自动化", "土木工程",
                               "化学工程与工艺", "物流管理", "数学与应用数学", "物理学", "无"};
const char *const kGrades[] = {"高级工程师", "工程师", "工程师", "助理工程师", "技术员", "高级会计师", "会计师",
                               "经济师", "无", "无", "无"};
const char *const kFolks[] = {"汉族", "汉族", "汉族", "汉族", "汉族", "汉族", "汉族", "汉族", "汉族", "回族",
                              "满族", "壮族", "蒙古族", "朝鲜族", "土家族", "苗族", "维吾尔族"};
const char *const kPolitics[] = {"群众", "群众", "群众", "中共党员", "中共党员", "共青团员", "民主党派"};
const char *const kDegrees[] = {"干部", "工人", "工人", "职员", "职员", "技术人员"};
const char *const kProvinces[] = {"江苏省南京市", "江苏省苏州市", "浙江省杭州市", "浙江省宁波市", "上海市",
                                  "北京市", "山东省济南市", "山东省青岛市", "安徽省合肥市", "河南省郑州市",
                                  "湖北省武汉市", "湖南省长沙市", "广东省广州市", "广东省深圳市", "四川省成都市",
                                  "陕西省西安市", "辽宁省沈阳市", "福建省福州市", "江西省南昌市", "河北省石家庄市"};
const char *const kStreets[] = {"中山路", "人民路", "解放路", "建设路", "和平路", "长江路", "黄河路", "新华路",
                                "北京路", "南京路", "胜利路", "文化路", "青年路", "友谊路", "幸福路", "光明路"};
const char *const kContext[] = {"城镇户口", "城镇户口", "农业户口", "非农业户口"};
const char *const kCertificates[] = {"", "", "", "会计从业资格证", "注册会计师", "计算机二级", "英语六级",
                                     "驾驶证", "电工证", "人力资源管理师"};
const char *const kCharacters[] = {"", "", "开朗", "稳重", "细心", "外向", "内向", "认真负责", "乐于助人"};
const char *const kSpecialities[] = {"", "", "", "书法", "篮球", "摄影", "写作", "编程", "唱歌", "围棋"};
const char *const kMottos[] = {"", "", "", "天道酬勤", "知足常乐", "学无止境", "脚踏实地", "精益求精"};
const char *const kSkills[] = {"", "", "", "熟悉办公软件", "会开叉车", "懂财务软件", "熟练使用CAD"};
const char *const kMemos[] = {"", "", "", "", "借调人员", "返聘人员", "兼职", "试用期延长"};
const char *const kCalls[] = {"", "", "先生", "女士"};
const char *const kHjxz[] = {"本地户籍", "本地户籍", "外地户籍", "外地户籍", "外籍"};
const char *const kSurnames[] = {
    "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林",
    "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹", "彭", "曾", "肖", "田", "董", "袁", "潘", "于",
    "蒋", "蔡", "余", "杜", "叶", "程", "苏", "魏", "吕", "丁", "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭", "陆",
    "汪", "范", "金", "石", "廖", "贾", "夏", "韦", "付", "方", "白", "邹", "孟", "熊", "秦", "邱", "江", "尹", "薛",
    "闫", "段", "雷", "侯", "龙", "史", "陶", "黎", "贺", "顾", "毛", "郝", "龚", "邵", "万", "钱", "严", "欧阳", "司马"};
const char *const kGiven[] = {
    "伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛", "明", "超", "秀",
    "霞", "平", "刚", "桂", "英", "华", "玉", "兰", "萍", "红", "鹏", "辉", "建", "国", "志", "文", "斌", "宇",
    "浩", "凯", "健", "俊", "帆", "帅", "旭", "宁", "龙", "林", "欢", "阳", "佳", "慧", "莉", "倩", "婷", "雪",
    "琳", "晨", "晶", "梅", "燕", "丹", "玲", "颖", "琴", "云", "峰", "波", "飞", "鑫", "昊", "博", "然", "思",
    "嘉", "怡", "雨", "欣", "梓", "睿", "子", "轩", "晓", "海", "春", "秋", "冬", "亮", "成", "东", "南", "永"};

// Formats as yyyy-mm-dd with zero padding; four-digit years fit the 16-byte buffer.
std::string dateText(const QDate &d)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return buf;
}

// Written in place of a date that a row does not have: the confirmation date of non-permanent rows
// and the end date of current employees.
const char kEmptyDate[] = "1900-08-14";

// Stores the reason only when a target is given and returns false, so a caller can end with return
// fail(...).
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

// The file must be made by CreateDatabaseFile first: it is opened read-write without the create
// flag.
bool MakeEmployeeDatabase(const QString &dir, int employees, QString *error)
{
    if (!CreateDatabaseFile(dir, false, error))
        return false;
    const QByteArray path = QDir(dir).absoluteFilePath(QLatin1String(kDatabaseFileName)).toUtf8();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed; closing a
        // null handle does nothing.
        sqlite3_close(db);
        return fail(error, QStringLiteral("cannot open ") + QString::fromUtf8(path));
    }
    auto execSql = [db](const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    // Synchronous writes off, an in-memory journal and one enclosing transaction make the bulk
    // insert fast; their results are not checked.
    execSql("PRAGMA synchronous = OFF");
    execSql("PRAGMA journal_mode = MEMORY");
    execSql("BEGIN");

    // The loop binds these 43 columns strictly in this order; each binder advances the position,
    // so a column added here needs a bind at the same place below.
    static const char *const insertSql =
        "INSERT INTO Employee (F_Code, F_Name, F_Bm, F_Sex, F_Zw, F_RsBz, F_educate, F_xltype, F_foreign, "
        "F_college, F_zy, F_byDate, F_GL, F_Grade, F_BegDate, F_zzdate, F_EndDate, F_ZyZs, F_Flag, F_PhotoPath, "
        "F_Birthday, F_sfz, F_Folk, F_ZzMm, F_Degree, F_Address, F_Native, F_Context, F_Phone, F_HandPhone, "
        "F_PostCode, F_Character, F_MarryIF, F_IfChild, F_Child, F_JbGz, F_Relation, F_ZhPj, F_Speciality, F_Mem, "
        "F_Photo, F_Call, F_Hjxz) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
        "?,?,?,?,?)";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, insertSql, -1, &st, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return fail(error, why);
    }

    // The seed depends only on the count, so the same count always yields identical rows and
    // different counts yield different data.
    TRandom rnd(quint64(employees) * 2654435761u + 17);
    // A fixed reference date keeps the generated dates independent of the day the benchmark runs.
    const QDate today(2025, 6, 30);
    bool ok = true;
    // Stops after the first row whose insert fails.
    for (int i = 1; i <= employees && ok; ++i) {
        int p = 0;
        // p is the 1-based parameter position; text copies its argument (SQLITE_TRANSIENT) because
        // it is often a temporary, while ctext uses SQLITE_STATIC for literals and table entries
        // that outlive the step.
        auto text = [&](const std::string &s) { sqlite3_bind_text(st, ++p, s.data(), int(s.size()), SQLITE_TRANSIENT); };
        auto ctext = [&](const char *s) { sqlite3_bind_text(st, ++p, s, -1, SQLITE_STATIC); };
        auto integer = [&](qint64 v) { sqlite3_bind_int64(st, ++p, v); };

        const bool male = rnd.Chance(55);
        // Birthdays fall within 45 × 365 days from the start of 1960.
        const QDate birthday = QDate(1960, 1, 1).addDays(rnd.Below(365 * 45));
        const QDate graduated = birthday.addYears(18 + rnd.Below(8)).addDays(rnd.Below(200));
        QDate begin = graduated.addDays(30 + rnd.Below(3000));
        // A start date after the reference date is redrawn within the 400 days before it.
        if (begin > today)
            begin = today.addDays(-rnd.Below(400));
        const bool departed = rnd.Chance(10);
        // Only departed rows, about 10 in 100, get an end date, 200 to 3199 days after the start.
        const QDate end = departed ? begin.addDays(200 + rnd.Below(3000)) : QDate();
        const bool permanent = rnd.Chance(85);
        char buf[64];

        // The row number zero-padded to six digits, e.g. row 42 gives "000042", so codes are
        // unique.
        std::snprintf(buf, sizeof buf, "%06d", i);
        text(buf);                                                                   // F_Code
        std::string name = rnd.Pick(kSurnames);
        name += rnd.Pick(kGiven);
        if (rnd.Chance(70))
            name += rnd.Pick(kGiven);
        text(name);                                                                  // F_Name
        // Departments advance by 7 per row plus 0..2, modulo the 25 entries: row 4 gives index
        // 28..30 mod 25, i.e. 3..5.
        ctext(kDepartments[(i * 7 + rnd.Below(3)) % int(std::size(kDepartments))]); // F_Bm
        integer(male ? 1 : 0);                                                       // F_Sex
        ctext(rnd.Pick(kPositions));
        ctext(rnd.Pick(kStaffing));
        ctext(rnd.Pick(kEducation));
        ctext(rnd.Pick(kEduKind));
        ctext(rnd.Pick(kForeign));
        ctext(rnd.Pick(kColleges));
        ctext(rnd.Pick(kMajors));
        text(dateText(graduated));                                                   // F_byDate
        // Whole years from the start year to the end year, or to the reference year for current
        // staff, e.g. 2010 to 2018 gives 8; never below 0.
        integer(qMax(0, (departed ? end : today).year() - begin.year()));            // F_GL
        ctext(rnd.Pick(kGrades));
        text(dateText(begin));                                                       // F_BegDate
        // Permanent rows, about 85 in 100, are confirmed three months after their start.
        if (permanent)
            text(dateText(begin.addMonths(3)));                                      // F_zzdate
        else
            ctext(kEmptyDate);
        if (departed)
            text(dateText(end));                                                     // F_EndDate
        else
            ctext(kEmptyDate);
        ctext(rnd.Pick(kCertificates));
        integer(departed ? 1 : 0);                                                   // F_Flag
        ctext("");                                                                   // F_PhotoPath
        text(dateText(birthday));                                                    // F_Birthday
        // 17 digits: a six-digit region 320100..320999, the eight-digit birthday and a three-digit
        // sequence; the character CardOldToNew gives for them is appended.
        std::snprintf(buf, sizeof buf, "%06d%04d%02d%02d%03d", 320100 + rnd.Below(900), birthday.year(),
                      birthday.month(), birthday.day(), rnd.Below(1000));
        rnd.Below(10);   // the draw the check character once took: the rows after it stay the same
        {
            const QString first17 = QString::fromLatin1(buf);
            text((first17 + CardOldToNew(first17)).toStdString());                   // F_sfz
        }
        ctext(rnd.Pick(kFolks));
        ctext(rnd.Pick(kPolitics));
        ctext(rnd.Pick(kDegrees));
        const char *province = rnd.Pick(kProvinces);
        ctext(province);                                                             // F_Address (native place)
        std::string home = rnd.Pick(kProvinces);
        home += rnd.Pick(kStreets);
        // House number 1..300 and a room 101 + floor × 100 + 0..5, e.g. floor 3 and 2 give 403.
        std::snprintf(buf, sizeof buf, "%d号%d室", 1 + rnd.Below(300), 101 + rnd.Below(20) * 100 + rnd.Below(6));
        home += buf;
        text(home);                                                                  // F_Native (home address)
        ctext(rnd.Pick(kContext));
        // The number is drawn even when the row gets an empty phone, about 40 in 100 rows.
        std::snprintf(buf, sizeof buf, "025-%08d", rnd.Below(100000000));
        text(rnd.Chance(60) ? std::string(buf) : std::string());                     // F_Phone
        // "1", one digit 3..9 and nine digits: eleven characters.
        std::snprintf(buf, sizeof buf, "1%d%09d", 3 + rnd.Below(7), rnd.Below(1000000000));
        text(buf);                                                                   // F_HandPhone
        // Post codes 210000 to 218900 in steps of 100.
        std::snprintf(buf, sizeof buf, "%06d", 210000 + rnd.Below(90) * 100);
        text(buf);                                                                   // F_PostCode
        ctext(rnd.Pick(kCharacters));
        // Born before 1995 means married 85 in 100 times, otherwise 30; only married rows can have
        // a child.
        const bool married = birthday.year() < 1995 ? rnd.Chance(85) : rnd.Chance(30);
        const bool child = married && rnd.Chance(75);
        integer(married ? 1 : 0);                                                    // F_MarryIF
        integer(child ? 1 : 0);                                                      // F_IfChild
        ctext(child ? (rnd.Chance(70) ? "一子" : "一女") : "");                      // F_Child
        // Cents 300000..1799999 divided by 100 give a salary of 3000.00 to 17999.99.
        sqlite3_bind_double(st, ++p, double(300000 + rnd.Below(1500000)) / 100.0);   // F_JbGz
        ctext(rnd.Pick(kMottos));
        ctext(rnd.Pick(kSkills));
        ctext(rnd.Pick(kSpecialities));
        ctext(rnd.Pick(kMemos));
        sqlite3_bind_null(st, ++p);                                                  // F_Photo
        ctext(rnd.Pick(kCalls));
        ctext(rnd.Pick(kHjxz));

        // Reset lets the prepared statement run again; the next row binds every parameter anew.
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    // The message is read while the handle is still open, since sqlite3_close frees it.
    const QString why = ok ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    // COMMIT runs only when every row went in; otherwise closing the connection drops the open
    // transaction and nothing is kept.
    ok = ok && execSql("COMMIT");
    sqlite3_close(db);
    return ok || fail(error, why);
}

namespace {

// Members are destroyed in reverse order, so the connection and the ini file go before the
// temporary directory, which is removed with its files.
struct TBenchDb
{
    QTemporaryDir dir;
    std::unique_ptr<TIniFile> ini;
    std::unique_ptr<TdmData> dm;
};

// A function-local static keyed by row count, built on first use.
std::map<int, std::unique_ptr<TBenchDb>> &benchDatabases()
{
    static std::map<int, std::unique_ptr<TBenchDb>> dbs;
    return dbs;
}

// A size not yet in the map is built on first request; any failure ends the process with code 2,
// since no benchmark can run without it. Every call, even a cache hit, repoints the globals, so
// code under test uses the database of the size asked for last.
TBenchDb &benchDb(int employees)
{
    auto &slot = benchDatabases()[employees];
    if (!slot) {
        slot = std::make_unique<TBenchDb>();
        QString error;
        if (!slot->dir.isValid() || !MakeEmployeeDatabase(slot->dir.path(), employees, &error)) {
            std::fprintf(stderr, "cannot make the benchmark database: %s\n", qPrintable(error));
            std::exit(2);
        }
        slot->ini = std::make_unique<TIniFile>(slot->dir.filePath(QStringLiteral("Config.ini")));
        slot->dm = std::make_unique<TdmData>();
        if (!slot->dm->Connect(TConnSpec::SqliteFile(slot->dir.filePath(QLatin1String(kDatabaseFileName))), &error)) {
            std::fprintf(stderr, "cannot open the benchmark database: %s\n", qPrintable(error));
            std::exit(2);
        }
    }
    ConfigIni = slot->ini.get();
    dmData = slot->dm.get();
    return *slot;
}

} // namespace

TdmData &BenchDatabase(int employees)
{
    return *benchDb(employees).dm;
}

QString BenchDatabaseFile(int employees)
{
    return benchDb(employees).dir.filePath(QLatin1String(kDatabaseFileName));
}

// The globals are cleared before the map so they do not point into destroyed objects; dmData only
// when databases exist.
void ReleaseBenchDatabases()
{
    if (dmData && !benchDatabases().empty())
        dmData = nullptr;
    ConfigIni = nullptr;
    benchDatabases().clear();
}
