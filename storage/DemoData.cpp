/*
 * Makes the demonstration data set for a fresh database. AddDemoData checks that the record tables
 * are empty and reads the code tables, pay items and division codes before any write. TDemoBuilder
 * then fills its lists in the fixed step order of Build, and WriteAll inserts them table by table
 * through TInserter. The steps depend on each other: departments exist before employees name their
 * heads, join dates are final before NumberEmployees assigns codes, and the pay sheet comes last
 * because it reads the leave days of the holidays and the annual scores of the assessments. All
 * random choices come from one generator with a fixed seed, so the same date and code tables
 * always give the same data.
 */
#include "storage/DemoData.h"

#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>

// The demonstration company: 启衡 has its offices in Haidian and its factory in Yizhuang,
// Beijing. Everything is generated in memory first (departments, employees, their transfers,
// records, contracts and the pay sheet) and then written in one transaction. Money is kept in
// whole cents (qint64) from the first amount to the last total; it is bound as text with two
// decimals.

namespace {

using TCents = qint64;

// DayText writes this text in place of every invalid date, so no date column receives NULL.
const QString kEmptyDate = QStringLiteral("1900-08-14");

// Reads a null-terminated UTF-16 literal, the form of every Chinese text table in this file.
QString S(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// "a|b|c" -> {"a", "b", "c"}
QStringList Split(const char16_t *text)
{
    // SkipEmptyParts drops empty pieces, so Split(u"") gives an empty list and a trailing '|' adds
    // nothing.
    return S(text).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString DayText(const QDate &day)
{
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : kEmptyDate;
}

QString MomentText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString MoneyText(TCents cents)
{
    // The sign is handled separately because % of a negative value is negative in C++. Examples:
    // -1234 cents gives -12.34, and 5 cents gives 0.05.
    const TCents whole = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QStringLiteral(""))
        .arg(whole / 100)
        .arg(int(whole % 100), 2, 10, QLatin1Char('0'));
}

// a / b rounded half up, for a >= 0 and b > 0.
TCents RoundDiv(TCents a, TCents b)
{
    // Adding half the divisor before truncating rounds halves up: 7/2 gives 4 (3.5 rounded up),
    // and 5/4 gives 1 (1.25 rounded down).
    return (a + b / 2) / b;
}

TCents Yuan(int yuan)
{
    return TCents(yuan) * 100;
}

// Full years from `from` to `to`.
int YearsBetween(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid() || to < from)
        return 0;
    // A year is taken off while the anniversary is still ahead in the final year: from a birthday
    // to the day before its 34th anniversary gives 33.
    int years = to.year() - from.year();
    if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day()))
        --years;
    return years;
}

QDate FirstOfMonth(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

QDate LastOfMonth(const QDate &day)
{
    return QDate(day.year(), day.month(), day.daysInMonth());
}

int WorkdaysBetween(const QDate &from, const QDate &to)
{
    int n = 0;
    // Counts Monday to Friday, both ends included. Public holidays are not known, and a from later
    // than to gives 0.
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        if (d.dayOfWeek() <= 5)
            ++n;
    }
    return n;
}

// ------------------------------------------------------------------------- random choices

class TDice
{
public:
    // The builder passes a constant seed, so every run draws the same sequence.
    explicit TDice(quint32 seed) : m_gen(seed) {}

    // lo..hi inclusive
    int Between(int lo, int hi) { return hi <= lo ? lo : lo + int(m_gen.bounded(quint32(hi - lo + 1))); }
    // Between(0, 99) has 100 equally likely values, so percent 0 is never true and 100 is always
    // true.
    bool Chance(int percent) { return Between(0, 99) < percent; }
    // The list must not be empty: Between(0, -1) returns 0, and at(0) is read.
    template <typename T>
    const T &Pick(const QList<T> &list) { return list.at(Between(0, int(list.size()) - 1)); }
    QDate DayIn(const QDate &from, const QDate &to)
    {
        // Both ends can be drawn; an empty or reversed range returns from.
        return to <= from ? from : from.addDays(Between(0, int(from.daysTo(to))));
    }
    QString Digits(int count)
    {
        QString s;
        // Each character is an independent decimal digit, so leading zeros are possible.
        for (int i = 0; i < count; ++i)
            s += QChar(u'0' + Between(0, 9));
        return s;
    }

private:
    QRandomGenerator m_gen;
};

struct TWeight
{
    const char16_t *key;
    int weight;
};

// An entry weighs as the first key it contains, `other` when it contains none.
QString PickWeighted(TDice &dice, const QStringList &entries, std::initializer_list<TWeight> weights, int other)
{
    // Keys are tried in the order given, and the first key an entry contains sets its weight, so a
    // longer key must come before a shorter key it contains. In PickEducation, 中等专科 with weight 0
    // is listed before 专科, so secondary schools keep 0 and do not take the weight of 专科.
    QList<int> w;
    int total = 0;
    for (const QString &e : entries) {
        int x = other;
        for (const TWeight &k : weights) {
            if (e.contains(QStringView(k.key))) {
                x = k.weight;
                break;
            }
        }
        w << x;
        total += x;
    }
    // When every weight is 0 (no entry holds a weighted key and other is 0), the choice falls back
    // to an even pick.
    if (total <= 0)
        return dice.Pick(entries);
    // r is spread over the summed weights: with weights 25 and 75, an r below 25 picks the first
    // entry and any other r the second. An entry of weight 0 is never picked while the total is
    // positive.
    int r = dice.Between(0, total - 1);
    for (int i = 0; i < entries.size(); ++i) {
        if (r < w.at(i))
            return entries.at(i);
        r -= w.at(i);
    }
    return entries.last();
}

bool ContainsAny(const QString &text, const QStringList &words)
{
    // A plain substring test; an empty word list gives false.
    for (const QString &w : words) {
        if (text.contains(w))
            return true;
    }
    return false;
}

// Entries equal to one of the candidates; when there is none, entries containing a candidate
// (and none of `avoid`), in the candidates' order.
QStringList FindAll(const QStringList &entries, const QStringList &candidates, const QStringList &avoid = {})
{
    // The first pass keeps exact entries in candidate order. For the GM, FindAll(zw, 总经理|总裁|经理,
    // avoid 副) returns 总经理 when the table holds it exactly. Only when no candidate is exact does
    // the second pass take entries containing one, skipping those that contain 副 and any
    // duplicates.
    QStringList found;
    for (const QString &c : candidates) {
        if (entries.contains(c))
            found << c;
    }
    if (!found.isEmpty())
        return found;
    for (const QString &c : candidates) {
        for (const QString &e : entries) {
            if (e.contains(c) && !ContainsAny(e, avoid) && !found.contains(e))
                found << e;
        }
    }
    return found;
}

// ------------------------------------------------------------------------------ code tables

struct TCodes
{
    // One list per code table: the table's own names or, when there are none, the built-in
    // fallback, so every list has entries.
    QStringList education, zw, foreigns, grade, context, zzmm, folk, degree, rsbz, xltype, awardLx, topic,
        sjLx, pxtype, pxgrade, khtype, khgrade;
};

// Names keep F_ID order, and blank or repeated names are skipped.
QStringList ReadNames(QSqlDatabase &db, const QString &table, const char16_t *fallback)
{
    QStringList names;
    QSqlQuery q(db);
    // The table name goes into the statement as given. A failing query leaves the list empty, so
    // the fallback is used.
    if (q.exec(QStringLiteral("select F_Name from %1 order by F_ID").arg(table))) {
        while (q.next()) {
            const QString name = q.value(0).toString();
            if (!name.trimmed().isEmpty() && !names.contains(name))
                names << name;
        }
    }
    return names.isEmpty() ? Split(fallback) : names;
}

// Runs before the transaction starts, so a missing code table costs only that table's fallback
// list and cannot spoil the writes.
TCodes ReadCodes(QSqlDatabase &db)
{
    TCodes c;
    c.education = ReadNames(db, QStringLiteral("education"),
                            u"博士研究生|硕士研究生|大学本科|大学专科|中等专科|职业高中|技工学校|普通高中|初中");
    c.zw = ReadNames(db, QStringLiteral("zw"),
                     u"总经理|副总经理|部门经理|部门副经理|主管|组长|工程师|会计|出纳|文员|销售代表|技术员|操作工|司机|保安|保洁员");
    c.foreigns = ReadNames(db, QStringLiteral("Foreigns"), u"英语|日语|俄语|德语|法语|韩语|无");
    c.grade = ReadNames(db, QStringLiteral("Grade"),
                        u"高级工程师|工程师|助理工程师|高级会计师|会计师|助理会计师|高级经济师|经济师|助理经济师|高级技师|技师|高级工|中级工|初级工|无");
    c.context = ReadNames(db, QStringLiteral("Context"), u"非农业户口|农业户口|城镇居民户口|居住证");
    c.zzmm = ReadNames(db, QStringLiteral("ZzMm"), u"中共党员|中共预备党员|共青团员|民盟盟员|九三学社社员|无党派人士|群众");
    c.folk = ReadNames(db, QStringLiteral("Folk"), u"汉族|蒙古族|回族|藏族|维吾尔族|苗族|彝族|壮族|朝鲜族|满族|土家族");
    c.degree = ReadNames(db, QStringLiteral("DeGree"), u"干部|工人|职员|专业技术人员|管理人员|农民工|学生|其他");
    c.rsbz = ReadNames(db, QStringLiteral("rsbz"), u"正式员工|合同制|劳务派遣|临时工|实习生|返聘|试用期");
    c.xltype = ReadNames(db, QStringLiteral("xltype"), u"全日制普通高等教育|成人高等教育|高等教育自学考试|网络教育|其他");
    c.awardLx = ReadNames(db, QStringLiteral("AWardLx"), u"嘉奖|记功|通报表扬|奖金|警告|记过|罚款");
    c.topic = ReadNames(db, QStringLiteral("topic"), u"工作业绩|技术革新|安全生产|考勤纪律|服务质量|违反制度");
    c.sjLx = ReadNames(db, QStringLiteral("sjLx"), u"事假|病假|婚假|产假|陪产假|丧假|年休假|探亲假|调休");
    c.pxtype = ReadNames(db, QStringLiteral("pxtype"), u"岗前培训|在岗培训|安全培训|技能培训|管理培训|外派培训|继续教育");
    c.pxgrade = ReadNames(db, QStringLiteral("pxgrade"), u"优秀|良好|合格|不合格");
    c.khtype = ReadNames(db, QStringLiteral("khtype"), u"月度考核|季度考核|年度考核|试用期考核");
    c.khgrade = ReadNames(db, QStringLiteral("khgrade"), u"优秀|良好|称职|基本称职|不称职");
    return c;
}

// The entry of a grade scale (assessment or training results) for a score in tenths of a point:
// bands 90, 80, 70, 60 and below 60, recognised by their words; a scale without those words is
// taken as ordered from best to worst.
QString GradeFor(const QStringList &scale, int score10)
{
    // score10 is in tenths of a point: 845 (84.5) falls in band 1, and 599 falls in band 4.
    const int band = score10 >= 900 ? 0 : score10 >= 800 ? 1 : score10 >= 700 ? 2 : score10 >= 600 ? 3 : 4;
    QList<QString> byBand(5);
    for (const QString &e : scale) {
        int b = -1;
        // The order of the tests matters: 不合格 lands in band 4 and 基本称职 in band 3 before the 合格 and
        // 称职 tests could place them in band 2.
        if (e.contains(u'不') || e.contains(u'差'))
            b = 4;
        else if (e.contains(QStringLiteral("基本")))
            b = 3;
        else if (e.contains(u'优'))
            b = 0;
        else if (e.contains(u'良'))
            b = 1;
        else if (e.contains(QStringLiteral("合格")) || e.contains(QStringLiteral("称职")) || e.contains(u'中'))
            b = 2;
        // The first entry found for a band keeps that band.
        if (b >= 0 && byBand[b].isNull())
            byBand[b] = e;
    }
    // nearest band, the kinder one first
    for (int d = 0; d < 5; ++d) {
        // With the training scale 优秀|良好|合格|不合格, which has no band-3 entry, a score of 65 tries d =
        // 1 and takes band 2 (合格) before band 4.
        for (int b : {band - d, band + d}) {
            if (b >= 0 && b < 5 && !byBand.at(b).isNull())
                return byBand.at(b);
        }
    }
    // Reached only when no entry carries a known word. Band 3 on a four-entry scale gives index
    // min(3, 12 / 5) = 2.
    return scale.at(std::min(int(scale.size()) - 1, band * int(scale.size()) / 5));
}

// ------------------------------------------------------------------------------- the company

enum class TKind { Office, Hr, Finance, Market, Sales, Tech, Production, Admin };
// The role decides the pay range, the birth years, who becomes head of a department and who signs
// a person's records.
enum class TRole { Gm, DeputyGm, Manager, DeputyManager, Supervisor, Staff };

struct TDeptSpec
{
    const char16_t *code;
    const char16_t *name;
    TKind kind;
    bool deputy;              // a deputy manager at the top level
    const char16_t *headZw;   // position of the head of a sub-department
    int staff;                // employees besides the head(s)
    const char16_t *staffZw;  // positions of the staff, the usual one first
    const char16_t *mem;
};

// Order matters: a two-character code is a top department, and a four-character code is a group
// under the top department named by its first two characters, which must come earlier. Index 0
// must stay the general office because Gm() reads it, and MakeEmployees walks this array in step
// with m_depts. The head rules and staff counts give 30 leaders and 270 staff, 300 people in all.
const TDeptSpec kDepartments[] = {
    {u"01", u"总经理办公室", TKind::Office, false, u"", 5, u"秘书|文员|司机",
     u"负责公司日常运营的统筹协调、文件流转、会议组织和对外接待。"},
    {u"02", u"人力资源部", TKind::Hr, false, u"", 0, u"", u"负责人员招聘、培训、薪酬绩效、劳动关系和员工档案管理。"},
    {u"0201", u"招聘培训组", TKind::Hr, false, u"组长", 5, u"人事专员|专员|文员",
     u"负责招聘计划、面试组织、新员工入职和员工培训。"},
    {u"0202", u"薪酬绩效组", TKind::Hr, false, u"主管", 4, u"人事专员|专员|文员",
     u"负责工资核算、社会保险、绩效考核和劳动合同管理。"},
    {u"03", u"财务部", TKind::Finance, false, u"", 0, u"", u"负责会计核算、资金管理、预算编制和税务申报。"},
    {u"0301", u"会计核算组", TKind::Finance, false, u"主管", 5, u"会计", u"负责凭证审核、成本核算和财务报表编制。"},
    {u"0302", u"资金管理组", TKind::Finance, false, u"主管", 3, u"出纳|会计", u"负责资金收付、银行对账和工资发放。"},
    {u"04", u"市场部", TKind::Market, false, u"", 0, u"", u"负责市场调研、产品推广和品牌建设。"},
    {u"0401", u"市场推广组", TKind::Market, false, u"组长", 10, u"市场专员|专员|文员",
     u"负责展会、线上推广和渠道活动的策划与执行。"},
    {u"0402", u"品牌策划组", TKind::Market, false, u"组长", 7, u"策划|专员|文员", u"负责品牌形象、宣传资料和新媒体运营。"},
    {u"05", u"销售部", TKind::Sales, true, u"", 0, u"", u"负责全国市场的产品销售、回款和客户关系维护。"},
    {u"0501", u"华北大区", TKind::Sales, false, u"主管", 17, u"销售代表", u"负责北京、天津、河北、山西和内蒙古的销售。"},
    {u"0502", u"华东大区", TKind::Sales, false, u"主管", 16, u"销售代表", u"负责上海、江苏、浙江、安徽和山东的销售。"},
    {u"0503", u"华南大区", TKind::Sales, false, u"主管", 14, u"销售代表", u"负责广东、福建、广西和海南的销售。"},
    {u"0504", u"客户服务组", TKind::Sales, false, u"组长", 9, u"客服专员|客服|文员", u"负责售后咨询、投诉处理和客户回访。"},
    {u"06", u"技术部", TKind::Tech, true, u"", 0, u"", u"负责产品研发、技术支持和质量测试。"},
    {u"0601", u"研发一组", TKind::Tech, false, u"组长", 22, u"工程师|技术员", u"负责控制系统软件的设计与开发。"},
    {u"0602", u"研发二组", TKind::Tech, false, u"组长", 20, u"工程师|技术员", u"负责管理平台和移动端应用的开发。"},
    {u"0603", u"测试组", TKind::Tech, false, u"组长", 12, u"测试工程师|工程师|技术员", u"负责产品测试、缺陷跟踪和发布验收。"},
    {u"07", u"生产部", TKind::Production, true, u"", 0, u"", u"负责生产计划、制造、质量检验和仓储物流。"},
    {u"0701", u"一车间", TKind::Production, false, u"主管", 44, u"操作工|技术员", u"负责控制柜的装配与调试。"},
    {u"0702", u"二车间", TKind::Production, false, u"主管", 41, u"操作工|技术员", u"负责传感器和线束的加工生产。"},
    {u"0703", u"质检组", TKind::Production, false, u"组长", 12, u"质检员|技术员", u"负责来料、过程和成品的质量检验。"},
    {u"0704", u"仓储物流组", TKind::Production, false, u"组长", 11, u"仓管员|操作工|司机", u"负责原材料和成品的仓储、发运。"},
    {u"08", u"行政部", TKind::Admin, false, u"", 13, u"文员|司机|保安|保洁员", u"负责办公后勤、车辆、安保、保洁和固定资产管理。"},
};

struct TDept
{
    // parentCode is 000 for a top department and the parent's code for a group.
    QString code, name, parentCode;
    int parent = -1;  // index of the parent, -1 at the top
    TKind kind = TKind::Office;
    // Set on a parent when one of its groups is appended. Departments without it are the leaves
    // that receive trainings and transfers.
    bool hasChildren = false;
    QString phone, dutyer, address, mem;
};

struct THometown
{
    // code is the six-character division placed at the start of each ID number and checked against
    // EmpCard. weight is relative, and the built-in weights add up to 100.
    const char16_t *code;
    const char16_t *place;
    const char16_t *city;
    int weight;
};

// The builder's constructor filters this table down to the codes found in EmpCard.
const THometown kHometowns[] = {
    {u"110105", u"北京市朝阳区", u"北京市", 14},       {u"110108", u"北京市海淀区", u"北京市", 14},
    {u"110102", u"北京市西城区", u"北京市", 8},        {u"120101", u"天津市和平区", u"天津市", 5},
    {u"130102", u"河北省石家庄市长安区", u"石家庄市", 9}, {u"140105", u"山西省太原市小店区", u"太原市", 4},
    {u"210102", u"辽宁省沈阳市和平区", u"沈阳市", 3},   {u"230103", u"黑龙江省哈尔滨市南岗区", u"哈尔滨市", 3},
    {u"310104", u"上海市徐汇区", u"上海市", 3},         {u"320102", u"江苏省南京市玄武区", u"南京市", 3},
    {u"330106", u"浙江省杭州市西湖区", u"杭州市", 3},   {u"340104", u"安徽省合肥市蜀山区", u"合肥市", 3},
    {u"350102", u"福建省福州市鼓楼区", u"福州市", 2},   {u"370102", u"山东省济南市历下区", u"济南市", 5},
    {u"410105", u"河南省郑州市金水区", u"郑州市", 5},   {u"420106", u"湖北省武汉市武昌区", u"武汉市", 3},
    {u"430104", u"湖南省长沙市岳麓区", u"长沙市", 3},   {u"440106", u"广东省广州市天河区", u"广州市", 2},
    {u"500103", u"重庆市渝中区", u"重庆市", 2},         {u"510107", u"四川省成都市武侯区", u"成都市", 3},
    {u"610113", u"陕西省西安市雁塔区", u"西安市", 3},
};

struct TDistrict
{
    const char16_t *name;
    const char16_t *streets;
    const char16_t *postcodes;  // one per street
};

// FillPerson picks indexes 6 and 7 (大兴区 and 通州区) for most factory staff, so these two districts
// must stay at those places. Every district has as many postcodes as streets.
const TDistrict kDistricts[] = {
    {u"海淀区", u"学院路|中关村南大街|万寿路|清河中街|西三旗建材城西路|北洼路",
     u"100083|100081|100036|100085|100096|100097"},
    {u"朝阳区", u"望京西路|朝阳北路|安立路|劲松路|东三环北路", u"100102|100025|100101|100021|100027"},
    {u"丰台区", u"丰台北路|马家堡东路|方庄芳古路|科学城海鹰路", u"100073|100068|100078|100070"},
    {u"西城区", u"西直门外大街|广安门内大街|德胜门外大街", u"100044|100053|100088"},
    {u"东城区", u"东直门南大街|和平里东街|崇文门外大街", u"100007|100013|100062"},
    {u"昌平区", u"回龙观西大街|天通苑北街|北七家镇宏福路", u"102208|102218|102209"},
    {u"大兴区", u"亦庄荣华中路|黄村兴华大街|旧宫东路|亦庄天华街", u"100176|102600|100076|100176"},
    {u"通州区", u"新华西街|梨园云景东路|九棵树东路", u"101100|101149|101149"},
};

// No employee joins before this day.
const QDate kFounded(2001, 3, 1);

struct TEmployee
{
    QString code, name;
    TRole role = TRole::Staff;
    int dept = -1;  // current department
    bool male = true;
    QString zw;
    TCents pay = 0;
    QDate birthday, byDate, begDate, zzDate, endDate;  // invalid: none
    bool left = false;
    int ability = 80;  // usual assessment score
    QString rsbz, educate, xltype, foreign, college, zy, grade, zyzs, sfz, folk, zzmm, degree, address, native,
        context, phone, handPhone, postCode, character, child, relation, zhpj, speciality, mem;
    // Years of work, counted in MakeNewHiresAndDepartures from the earlier of graduation and
    // joining up to the last day.
    int gl = 0;
    bool married = false, ifChild = false;
    // transfer
    bool moved = false;
    // Transfer state: the old fields hold the values before movedAt; the current fields hold the
    // values from that day on.
    int oldDept = -1;
    QString oldZw;
    TCents oldPay = 0;
    QDateTime movedAt;

    // A leaver's records end on the leaving day; everyone else's records run to today.
    QDate LastDay(const QDate &today) const { return left ? endDate : today; }
    // A day before the transfer date sees the old department; the transfer day itself already sees
    // the new one.
    int DeptAt(const QDate &day) const { return moved && day < movedAt.date() ? oldDept : dept; }
    QString ZwAt(const QDate &day) const { return moved && day < movedAt.date() ? oldZw : zw; }
    TCents PayAt(const QDate &day) const { return moved && day < movedAt.date() ? oldPay : pay; }
};

// ---------------------------------------------------------------------------------- records

struct TAward
{
    QDate date;
    // The texts written to AWardRec; fzr also fills the F_zrr column.
    QString dept, dsr, zw, lx, fzr, reason, thing, result, mem, topic;
};

struct THoliday
{
    QDate date;
    QString dept, dsr, topic, fzr;
    QDate beg, end;
    QString reason;
    // Written as the holiday's F_Flag.
    bool closed = false;
    QString mem;
};

struct TTraining
{
    QDate date;
    QString name, type, dept, dsr, fzr;
    QDate beg, end;
    QString time, address, achieve;
    // The fee in yuan as a double, not in cents.
    double price = 0;
    // A single participant who did not attend; written as F_Flag.
    bool absent = false;
    QString mem, qxr;
};

struct TAssessment
{
    QDate date;
    QString type, dept, dsr, zw, fzr, grade, mem;
    // fs is the score and price the adjusted score, both in points with one decimal.
    double fs = 0, price = 0;
    QDate beg, end;
};

struct TTransfer
{
    // when is the moment of the transfer; registered is a later time on the same day.
    QDateTime when, registered;
    QString dsr, fzr, oldDept, oldZw, dept, zw, reason, mem;
    TCents oldPay = 0, pay = 0;
};

struct TContract
{
    QString code, dsr, fzr, dept, type;
    QDate beg, end;
    // years is 0 for an open-ended contract; trial is the probation in months.
    int years = 0, trial = 0;
    TCents pay = 0, trialPay = 0;
    // 0 marks a running contract, 1 a contract ended by leaving, and 2 a renewal that starts after
    // the current contract.
    int flag = 0;
    QDate date;
    QString mem;
};

struct TPayItem
{
    QString name;
    bool inUse = true;
    // A fixed amount in cents, paid for items whose name matches no known kind.
    TCents price = 0;
};

struct TPayLine
{
    QString bm, name, mem;
    TCents jbgz = 0;
    // inc and dec run parallel to the first five and the last five pay items.
    TCents inc[5] = {0, 0, 0, 0, 0};
    TCents dec[5] = {0, 0, 0, 0, 0};
    TCents yf = 0, sf = 0;
};

// Numbers of 100, 50, 10, 5, 1 yuan, 5 and 1 jiao, 5 and 1 fen pieces paying `amount` in cash.
void AddCashBreakdown(TCents amount, int counts[9])
{
    // Worked example, 287.65: 2 hundreds; 8 tens become one 50 and 3 tens; 7 ones become one 5 and
    // 2 ones; 6 jiao become one 5-jiao and 1 jiao; 5 fen become one 5-fen piece. With no 20 or 2
    // pieces, no amount needs more than one 50, 5, 5-jiao or 5-fen piece. counts needs nine slots
    // and is added to, not reset.
    if (amount <= 0)
        return;
    TCents w = amount / 100;
    TCents c = amount % 100;
    const TCents hundreds = w / 100;
    w -= 100 * hundreds;
    TCents tens = w / 10;
    w -= 10 * tens;
    TCents fifties = 0;
    if (tens >= 5) {
        fifties = 1;
        tens -= 5;
    }
    TCents ones = w, fives = 0;
    if (ones >= 5) {
        fives = 1;
        ones -= 5;
    }
    TCents dimes = c / 10;
    c -= 10 * dimes;
    TCents halves = 0;
    if (dimes >= 5) {
        halves = 1;
        dimes -= 5;
    }
    TCents cents = c, fiveCents = 0;
    if (cents >= 5) {
        fiveCents = 1;
        cents -= 5;
    }
    const TCents add[9] = {hundreds, fifties, tens, fives, ones, halves, dimes, fiveCents, cents};
    for (int i = 0; i < 9; ++i)
        counts[i] += int(add[i]);
}

// ------------------------------------------------------------------------------ the builder

class TDemoBuilder
{
public:
    TDemoBuilder(const QDate &today, const TCodes &codes, const QList<TPayItem> &payItems,
                 const QSet<QString> &knownDivisions)
        : m_today(today), m_codes(codes), m_payItems(payItems), m_dice(20261212)
    {
        for (const THometown &h : kHometowns) {
            // An empty set means no filter; otherwise only divisions present in EmpCard are used.
            // m_hometowns points into the static table, so the pointers stay valid.
            if (knownDivisions.isEmpty() || knownDivisions.contains(S(h.code)))
                m_hometowns << &h;
        }
        // When EmpCard knows none of the built-in divisions, all of them are used anyway.
        if (m_hometowns.isEmpty()) {
            for (const THometown &h : kHometowns)
                m_hometowns << &h;
        }
    }

    void Build()
    {
        // Whatever the day of the month, the sheet covers the whole previous calendar month;
        // m_payTo is the day before the first of this month.
        m_payFrom = FirstOfMonth(m_today).addMonths(-1);  // the pay sheet is for the previous month
        m_payTo = FirstOfMonth(m_today).addDays(-1);
        // The order is required: employees need departments, NumberEmployees needs final join
        // dates, and the pay sheet needs the leave days of MakeHolidays and the annual scores of
        // MakeAssessments.
        MakeDepartments();
        MakeEmployees();
        MakeNewHiresAndDepartures();
        MakeTransfers();
        NumberEmployees();
        MakeAwards();
        MakeHolidays();
        MakeTrainings();
        MakeAssessments();
        MakeContracts();
        MakePaySheet();
    }

    // Public so that WriteAll can read the results after Build.
    QDate m_today;
    TCodes m_codes;
    QList<TPayItem> m_payItems;
    TDice m_dice;
    QList<const THometown *> m_hometowns;

    QList<TDept> m_depts;
    QList<TEmployee> m_emps;
    // Name to index in m_emps. Names are unique, and the map is rebuilt after NumberEmployees
    // reorders the list.
    QHash<QString, int> m_empByName;
    QList<TAward> m_awards;
    QList<THoliday> m_holidays;
    QList<TTraining> m_trainings;
    QList<TAssessment> m_assessments;
    QList<TTransfer> m_transfers;
    QList<TContract> m_contracts;
    QList<TPayLine> m_payLines;
    QDate m_payFrom, m_payTo;
    // The head of the finance department, who signs the pay sheet.
    QString m_sheetFzr;

private:
    // Keep generated names, ID numbers and mobile numbers unique.
    QSet<QString> m_usedNames, m_usedIds, m_usedMobiles;
    QHash<QString, int> m_annualScore;  // name -> last year's final score (tenths)
    // Workdays of leave inside the pay period, per name: unpaid for 事假 and paid for every other
    // kind of leave.
    QHash<QString, int> m_paidLeaveDays, m_unpaidLeaveDays;

    // ---------------------------------------------------------------- helpers on the tree

    int DeptIndex(const QString &code) const
    {
        // A linear search by code that returns -1 when no department has the code; callers that
        // pass 02 or 03 rely on those codes being present.
        for (int i = 0; i < m_depts.size(); ++i) {
            if (m_depts.at(i).code == code)
                return i;
        }
        return -1;
    }

    // There are only two levels, so a group's parent is its top department.
    int TopOf(int dept) const { return m_depts.at(dept).parent >= 0 ? m_depts.at(dept).parent : dept; }

    // m_depts[0] is the general office, whose head is the GM set by AddEmployee.
    QString Gm() const { return m_depts.at(0).dutyer; }

    QString HeadOfTop(int dept) const { return m_depts.at(TopOf(dept)).dutyer; }

    // The superior who signs an employee's records in department `dept`.
    QString Superior(const TEmployee &e, int dept) const
    {
        // The chain of signers: the GM's records go to the board, deputy GMs and managers go to
        // the GM, a group head goes to the head of the top department, a deputy manager goes to
        // the department head, and staff go to their own head. For example, a 0601 engineer is
        // signed by the 0601 head, and that head by the 06 manager.
        if (e.role == TRole::Gm)
            return QStringLiteral("董事会");
        if (e.role == TRole::DeputyGm || e.role == TRole::Manager)
            return Gm();
        const TDept &d = m_depts.at(dept);
        if (e.name == d.dutyer)
            return d.parent >= 0 ? m_depts.at(d.parent).dutyer : Gm();
        if (e.role == TRole::DeputyManager)
            return d.dutyer;
        // A department without a head falls back to its top department's head.
        return d.dutyer.isEmpty() ? HeadOfTop(dept) : d.dutyer;
    }

    QString HrHead() const { return m_depts.at(DeptIndex(QStringLiteral("02"))).dutyer; }

    QList<int> Leaves() const
    {
        QList<int> out;
        for (int i = 0; i < m_depts.size(); ++i) {
            if (!m_depts.at(i).hasChildren)
                out << i;
        }
        return out;
    }

    // ------------------------------------------------------------------ departments

    void MakeDepartments()
    {
        int hqFloor = 2, room = 1, hqLine = 3100, factoryLine = 2100;
        for (const TDeptSpec &info : kDepartments) {
            TDept d;
            d.code = S(info.code);
            d.name = S(info.name);
            d.kind = info.kind;
            d.mem = S(info.mem);
            if (d.code.size() == 2) {
                d.parentCode = QStringLiteral("000");
                room = 1;
            } else {
                d.parentCode = d.code.left(2);
                // The parent must already be in m_depts, which the order of kDepartments provides.
                d.parent = DeptIndex(d.parentCode);
                m_depts[d.parent].hasChildren = true;
            }
            const bool factory = info.kind == TKind::Production;
            if (d.parent < 0) {
                // a switchboard line per department, its groups on the following extensions
                if (factory) {
                    d.address = QStringLiteral("北京市大兴区亦庄经济技术开发区科创十四街99号办公楼2层");
                    factoryLine += 20;
                    d.phone = QStringLiteral("010-6785%1").arg(factoryLine);
                } else {
                    d.address = QStringLiteral("北京市海淀区丰秀中路3号院5号楼%1层").arg(hqFloor++);
                    hqLine += 20;
                    d.phone = QStringLiteral("010-6297%1").arg(hqLine);
                }
            } else {
                const TDept &p = m_depts.at(d.parent);
                if (factory) {
                    static const QStringList places = Split(u"1号厂房|2号厂房|质检楼1层|成品仓库");
                    d.address = QStringLiteral("北京市大兴区亦庄经济技术开发区科创十四街99号")
                        + places.at(std::min(room - 1, int(places.size()) - 1));
                    d.phone = QStringLiteral("010-6785%1").arg(factoryLine + room);
                } else {
                    d.address = p.address + QStringLiteral("%1室").arg((hqFloor - 1) * 100 + room);
                    d.phone = QStringLiteral("010-6297%1").arg(hqLine + room);
                }
                ++room;
            }
            m_depts << d;
        }
    }

    // -------------------------------------------------------------------- employees

    QString MakeName(bool male)
    {
        static const QString surnames =
            S(u"王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤");
        static const QString maleLast = S(u"伟强磊军勇杰涛斌超明刚平辉鹏华飞鑫波宇浩凯健俊帆旭宁龙林阳峰东海洋成亮晨博斌昊哲睿轩然振宏");
        static const QString femaleLast = S(u"芳娜敏静丽艳娟霞秀英玲燕婷雪琳颖倩慧佳欣洁璐晶莉红梅兰萍丹月悦蕾薇琪怡妍雯岚瑶");
        static const QString maleFirst = S(u"建志国文海永立俊晓宏振家浩子明天宇嘉博泽思一德世庆");
        static const QString femaleFirst = S(u"晓雪丽秀春海佳思欣梦雨美静婉若诗紫可嘉晨慧玉");
        for (;;) {
            // The surname comes from the first 10 characters 55% of the time, from the next 20
            // characters 25% of the time, and otherwise from the rest.
            const int roll = m_dice.Between(0, 99);
            const int idx = roll < 55 ? m_dice.Between(0, 9) : roll < 80 ? m_dice.Between(10, 29)
                                                                        : m_dice.Between(30, int(surnames.size()) - 1);
            const QChar surname = surnames.at(idx);
            const QString &lastChars = male ? maleLast : femaleLast;
            const QString &firstChars = male ? maleFirst : femaleFirst;
            QString given;
            // 30% of given names have one character. A two-character name is redrawn when both of
            // its characters are the same.
            if (m_dice.Chance(30)) {
                given = lastChars.at(m_dice.Between(0, int(lastChars.size()) - 1));
            } else {
                given = QString(firstChars.at(m_dice.Between(0, int(firstChars.size()) - 1)))
                    + lastChars.at(m_dice.Between(0, int(lastChars.size()) - 1));
                if (given.at(0) == given.at(1))
                    continue;
            }
            // A name whose given part repeats the surname character, or a name already used, is
            // drawn again; the loop ends only on a new name.
            if (given.contains(surname))
                continue;
            const QString name = surname + given;
            if (m_usedNames.contains(name))
                continue;
            m_usedNames.insert(name);
            return name;
        }
    }

    const THometown &PickHometown()
    {
        int total = 0;
        for (const THometown *h : m_hometowns)
            total += h->weight;
        // A weighted draw over the filtered list, as in PickWeighted; when all divisions are in
        // use, the weights act as percentages.
        int r = m_dice.Between(0, total - 1);
        for (const THometown *h : m_hometowns) {
            if (r < h->weight)
                return *h;
            r -= h->weight;
        }
        return *m_hometowns.last();
    }

    QString MakeIdNumber(const QString &division, const QDate &birthday, bool male)
    {
        static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
        static const char checks[] = "10X98765432";
        for (;;) {
            // Serials run from 0 to 999: odd for men and even for women.
            const int serial = m_dice.Between(0, 499) * 2 + (male ? 1 : 0);
            const QString body = division + birthday.toString(QStringLiteral("yyyyMMdd"))
                + QStringLiteral("%1").arg(serial, 3, 10, QLatin1Char('0'));
            // The eighteenth character is a check character: the 17 digits are multiplied by
            // weights, and the sum modulo 11 indexes checks. A number already used is drawn again.
            int sum = 0;
            for (int i = 0; i < 17; ++i)
                sum += (body.at(i).unicode() - u'0') * weights[i];
            const QString id = body + QLatin1Char(checks[sum % 11]);
            if (!m_usedIds.contains(id)) {
                m_usedIds.insert(id);
                return id;
            }
        }
    }

    QString MakeMobile()
    {
        static const int prefixes[] = {130, 131, 132, 133, 135, 136, 137, 138, 139, 150, 151, 152, 153,
                                       155, 156, 157, 158, 159, 180, 181, 182, 183, 185, 186, 187, 188, 189};
        for (;;) {
            // A three-digit prefix plus eight random digits gives 11 digits; a repeated number is
            // drawn again.
            const QString m = QString::number(prefixes[m_dice.Between(0, int(std::size(prefixes)) - 1)])
                + m_dice.Digits(8);
            if (!m_usedMobiles.contains(m)) {
                m_usedMobiles.insert(m);
                return m;
            }
        }
    }

    // Years from birth to graduation for an education entry.
    static int GraduationAge(const QString &education)
    {
        // The first key the entry contains decides, so longer keys come first: 中等专科 gives 19
        // before 专科 could give 21, 职业高中 gives 18 before 高中, and 博士研究生 gives 28 before 研究生. Unknown
        // text counts as 22.
        static const QList<QPair<QString, int>> ages = {
            {QStringLiteral("博士"), 28},     {QStringLiteral("硕士"), 25},     {QStringLiteral("研究生"), 25},
            {QStringLiteral("本科"), 22},     {QStringLiteral("中等专科"), 19}, {QStringLiteral("中专"), 19},
            {QStringLiteral("专科"), 21},     {QStringLiteral("大专"), 21},     {QStringLiteral("职业高中"), 18},
            {QStringLiteral("职高"), 18},     {QStringLiteral("技工"), 19},     {QStringLiteral("高中"), 18},
            {QStringLiteral("初中"), 15},     {QStringLiteral("小学"), 12},
        };
        for (const auto &a : ages) {
            if (education.contains(a.first))
                return a.second;
        }
        return 22;
    }

    static bool HigherEducation(const QString &education)
    {
        // Means 专科 and above, but entries that mention 其他 are excluded. Unknown texts default to
        // 22 and so count as higher education.
        return GraduationAge(education) >= 21 && !education.contains(QStringLiteral("其他"));
    }

    QString PickEducation(TRole role, TKind kind, const QString &zw)
    {
        const QStringList &e = m_codes.education;
        // Leaders and technical staff: mostly 本科 and 硕士, while secondary schooling weighs 0.
        if (role != TRole::Staff || kind == TKind::Tech)
            return PickWeighted(m_dice, e, {{u"博士", 3}, {u"硕士", 25}, {u"本科", 55}, {u"中等专科", 0}, {u"专科", 12}, {u"大专", 12}}, 0);
        // Drivers, guards and cleaners. Here and below, 中等专科 and 职业高中 come before the shorter keys
        // they contain, so they keep their own weights.
        if (zw.contains(QStringLiteral("司机")) || zw.contains(QStringLiteral("保安")) || zw.contains(QStringLiteral("保洁")))
            return PickWeighted(m_dice, e,
                                {{u"职业高中", 10}, {u"普通高中", 30}, {u"高中", 30}, {u"初中", 25}, {u"中等专科", 15}, {u"技工", 10}, {u"专科", 10}}, 0);
        // Production staff other than technicians.
        if (kind == TKind::Production && !zw.contains(QStringLiteral("技术")))
            return PickWeighted(m_dice, e,
                                {{u"本科", 5}, {u"中等专科", 25}, {u"专科", 25}, {u"大专", 25}, {u"职业高中", 15}, {u"技工", 20}, {u"高中", 15}, {u"初中", 5}}, 0);
        return PickWeighted(m_dice, e, {{u"博士", 0}, {u"硕士", 8}, {u"本科", 50}, {u"中等专科", 5}, {u"专科", 30}, {u"大专", 30}, {u"高中", 3}}, 0);
    }

    QString PickZw(TRole role, const TDeptSpec &info)
    {
        const QStringList &zw = m_codes.zw;
        // Words that mark a leadership post; staff get such a post only when the table holds
        // nothing else.
        const QStringList leaderWords = Split(u"经理|总|主管|组长|主任|部长|董事|厂长|班长");
        QStringList found;
        // Each role has its own candidate list. For example, a 0601 staff member with 工程师|技术员 gets
        // 工程师 70% of the time when both are in the table, and 技术员 otherwise.
        switch (role) {
        case TRole::Gm:
            found = FindAll(zw, Split(u"总经理|总裁|经理"), Split(u"副"));
            break;
        case TRole::DeputyGm:
            found = FindAll(zw, Split(u"副总经理|副总裁|副总|副经理"));
            break;
        case TRole::Manager:
            found = FindAll(zw, Split(u"部门经理|经理|部长|主任|主管"), Split(u"总|副|客户|项目"));
            break;
        case TRole::DeputyManager:
            found = FindAll(zw, info.kind == TKind::Tech ? Split(u"总监|部门副经理|副经理|副部长|主管")
                                                         : Split(u"部门副经理|副经理|副部长|主管"));
            break;
        case TRole::Supervisor:
            found = FindAll(zw, QStringList{S(info.headZw), QStringLiteral("主管"), QStringLiteral("组长")});
            break;
        case TRole::Staff: {
            found = FindAll(zw, Split(info.staffZw), leaderWords);
            if (found.size() > 1)
                return m_dice.Chance(70) ? found.first() : found.at(m_dice.Between(1, int(found.size()) - 1));
            break;
        }
        }
        if (!found.isEmpty())
            return found.first();
        // When no candidate is found, any non-leadership position is picked, or any position at
        // all.
        QStringList plain;
        for (const QString &z : zw) {
            if (!ContainsAny(z, leaderWords))
                plain << z;
        }
        return m_dice.Pick(plain.isEmpty() ? zw : plain);
    }

    TCents PickPay(TRole role, TKind kind, const QString &zw, int age)
    {
        // Ranges in yuan by role, then by department kind for staff, adjusted for technical,
        // security and cleaning posts.
        int lo = 4500, hi = 7000;
        switch (role) {
        case TRole::Gm: lo = 14500; hi = 15000; break;
        case TRole::DeputyGm: lo = 12500; hi = 14000; break;
        case TRole::Manager: lo = 10000; hi = 12500; break;
        case TRole::DeputyManager: lo = 8500; hi = 10000; break;
        case TRole::Supervisor: lo = 7000; hi = 9000; break;
        case TRole::Staff:
            switch (kind) {
            case TKind::Tech: lo = 6500; hi = 12000; break;
            case TKind::Finance: lo = 5000; hi = 8000; break;
            case TKind::Hr: lo = 4500; hi = 7000; break;
            case TKind::Market: lo = 5000; hi = 8000; break;
            case TKind::Sales: lo = 4000; hi = 6500; break;
            case TKind::Production: lo = 3500; hi = 6000; break;
            case TKind::Admin: lo = 3500; hi = 5500; break;
            case TKind::Office: lo = 4500; hi = 7000; break;
            }
            if (zw.contains(QStringLiteral("技术")) || zw.contains(QStringLiteral("工程师")))
                lo += 1000, hi += 1500;
            if (zw.contains(QStringLiteral("保安")) || zw.contains(QStringLiteral("保洁")))
                lo = 3000, hi = 3800;
            break;
        }
        // seniority lifts the lower end
        if (role == TRole::Staff && age >= 35)
            lo = std::min(hi, lo + (hi - lo) / 3);
        hi = std::min(hi, 15000);
        // Staff aged 35 or more have the lower end raised by a third of the range: production's
        // 3500–6000 becomes 4333–6000. The draw is then in steps of 10 yuan: Between(433, 600) *
        // 10 gives 4330 to 6000 yuan, which is returned in cents.
        return Yuan(m_dice.Between(lo / 10, hi / 10) * 10);
    }

    QString PickGrade(TKind kind, const QString &zw, TRole role, int age, const QString &education)
    {
        const QStringList &g = m_codes.grade;
        // none is the table's 无 entry, when the table has one.
        const QStringList none = FindAll(g, {QStringLiteral("无")});
        QStringList series;  // junior, middle, senior, top
        const bool worker = kind == TKind::Production && !zw.contains(QStringLiteral("技术"))
            && !zw.contains(QStringLiteral("质检")) && role == TRole::Staff;
        // Each series runs from junior to top. The finance and economics series repeat their first
        // title, so levels 0 and 1 give the same title.
        if (worker)
            series = Split(u"初级工|中级工|高级工|技师|高级技师");
        else if (kind == TKind::Tech || kind == TKind::Production)
            series = Split(u"技术员|助理工程师|工程师|高级工程师|正高级工程师");
        else if (kind == TKind::Finance)
            series = Split(u"助理会计师|助理会计师|会计师|高级会计师|正高级会计师");
        else
            series = Split(u"助理经济师|助理经济师|经济师|高级经济师|正高级经济师");
        // Drivers, guards, cleaners and clerks hold no title.
        if (zw.contains(QStringLiteral("司机")) || zw.contains(QStringLiteral("保安"))
            || zw.contains(QStringLiteral("保洁")) || zw.contains(QStringLiteral("文员")))
            return none.isEmpty() ? m_dice.Pick(g) : none.first();
        const bool technical = kind == TKind::Tech || kind == TKind::Finance || worker
            || kind == TKind::Production;
        if (!none.isEmpty() && m_dice.Chance(technical ? 10 : 40))
            return none.first();
        // Age sets the level, and anyone but a worker without higher education drops one step.
        // Example: a 35-year-old engineer with 本科 gets level 2, 工程师, when that entry exists.
        int level = age < 28 ? 0 : age < 32 ? 1 : age < 40 ? 2 : 3;
        if (!worker && !HigherEducation(education))
            level = std::max(0, level - 1);
        // Level 3 is kept by 40% of staff and 80% of leaders; leaders aged 48 or more reach level
        // 4 with a 15% chance.
        if (level == 3 && !m_dice.Chance(role == TRole::Staff ? 40 : 80))
            level = 2;
        if (level == 3 && role != TRole::Staff && age >= 48 && m_dice.Chance(15))
            level = 4;
        // The exact series title comes first, then any title of the series, then any grade.
        const QStringList found = FindAll(g, {series.at(level)});
        if (!found.isEmpty())
            return found.first();
        const QStringList any = FindAll(g, series);
        return any.isEmpty() ? m_dice.Pick(g) : m_dice.Pick(any);
    }

    QString PickCollege(const QString &education, const THometown &home)
    {
        static const QStringList universities = Split(
            u"北京大学|清华大学|中国人民大学|北京理工大学|北京航空航天大学|北京交通大学|北京工业大学|北京邮电大学|"
            u"中央财经大学|首都经济贸易大学|北京科技大学|北京信息科技大学|南开大学|天津大学|河北工业大学|"
            u"山东大学|郑州大学|武汉大学|华中科技大学|南京大学|浙江大学|同济大学|四川大学|西安交通大学|"
            u"哈尔滨工业大学|东北大学|湖南大学|重庆大学|华南理工大学|合肥工业大学");
        static const QStringList colleges = Split(
            u"北京电子科技职业学院|北京工业职业技术学院|北京财贸职业学院|北京信息职业技术学院|天津职业大学|"
            u"石家庄职业技术学院|深圳职业技术学院|武汉职业技术学院|山东商业职业技术学院|河南职业技术学院");
        static const QStringList vocational = Split(
            u"北京市工业技师学院|北京市商业学校|北京市劳动保障职业学校|北京金隅科技学校|河北省机电工程学校|"
            u"石家庄市职业技术教育中心|济南第三职业中等专业学校");
        static const QStringList ordinals = Split(u"第一|第二|第三|第四|第五|第六|第七|第八|第十一|第十二");
        // The school follows the graduation age: 22 and above a university, 21 a college, a
        // vocational school for the vocational words, and otherwise a middle school in the
        // hometown city, such as the city's 第三中学.
        const int age = GraduationAge(education);
        if (age >= 22)
            return m_dice.Pick(universities);
        if (age == 21)
            return m_dice.Pick(colleges);
        if (education.contains(QStringLiteral("中等")) || education.contains(QStringLiteral("中专"))
            || education.contains(QStringLiteral("职业")) || education.contains(QStringLiteral("技工")))
            return m_dice.Pick(vocational);
        return S(home.city) + m_dice.Pick(ordinals) + QStringLiteral("中学");
    }

    QString PickMajor(TKind kind, const QString &zw, const QString &education)
    {
        // No major for schooling that ends at 18 or earlier and is not vocational, such as 普通高中 or
        // 初中.
        if (GraduationAge(education) <= 18 && !education.contains(QStringLiteral("职业"))
            && !education.contains(QStringLiteral("技工")))
            return QStringLiteral("");
        QStringList majors;
        switch (kind) {
        case TKind::Tech: majors = Split(u"计算机科学与技术|软件工程|电子信息工程|通信工程|自动化|网络工程"); break;
        case TKind::Finance: majors = Split(u"会计学|财务管理|金融学|审计学"); break;
        case TKind::Hr: majors = Split(u"人力资源管理|工商管理|劳动与社会保障|心理学"); break;
        case TKind::Market: majors = Split(u"市场营销|广告学|新闻学|视觉传达设计"); break;
        case TKind::Sales: majors = Split(u"市场营销|国际经济与贸易|工商管理|电子商务"); break;
        case TKind::Production:
            majors = zw.contains(QStringLiteral("仓")) || zw.contains(QStringLiteral("司机"))
                ? Split(u"物流管理|机电一体化技术|汽车运用技术")
                : Split(u"机械设计制造及其自动化|机电一体化技术|电气自动化技术|数控技术|质量管理工程");
            break;
        case TKind::Admin:
            majors = zw.contains(QStringLiteral("司机")) ? Split(u"汽车运用技术|汽车检测与维修技术")
                                                        : Split(u"行政管理|文秘|物业管理|酒店管理");
            break;
        case TKind::Office: majors = Split(u"工商管理|汉语言文学|法学|行政管理"); break;
        }
        return m_dice.Pick(majors);
    }

    QString PickCertificate(TKind kind, const QString &zw)
    {
        // 45% hold no certificate.
        if (!m_dice.Chance(55))
            return QStringLiteral("");
        QStringList certs;
        switch (kind) {
        case TKind::Tech: certs = Split(u"软件设计师|系统架构设计师|网络工程师|信息系统项目管理师|PMP项目管理专业人士"); break;
        case TKind::Finance: certs = Split(u"中级会计专业技术资格|注册会计师（CPA）|初级会计专业技术资格|税务师"); break;
        case TKind::Hr: certs = Split(u"企业人力资源管理师（二级）|企业人力资源管理师（三级）|企业培训师"); break;
        case TKind::Market: certs = Split(u"营销师|电子商务师|广告设计师"); break;
        case TKind::Sales: certs = Split(u"营销师|电子商务师|机动车驾驶证（C1）"); break;
        case TKind::Production:
            certs = zw.contains(QStringLiteral("司机")) || zw.contains(QStringLiteral("仓"))
                ? Split(u"叉车操作证|机动车驾驶证（B2）|仓储管理员证")
                : Split(u"低压电工作业证|焊工证|质量工程师资格|维修电工（高级）|数控车工（中级）");
            break;
        case TKind::Admin: certs = Split(u"机动车驾驶证（A2）|保安员证|档案管理员证|消防设施操作员证"); break;
        case TKind::Office: certs = Split(u"秘书资格证（三级）|法律职业资格证书|机动车驾驶证（C1）"); break;
        }
        return m_dice.Pick(certs);
    }

    void FillPerson(TEmployee &e, const TDeptSpec &info)
    {
        const TKind kind = info.kind;
        // birthday by role
        int y0 = 1965, y1 = 2003;
        // Birth-year ranges by role.
        switch (e.role) {
        case TRole::Gm: y0 = 1965; y1 = 1971; break;
        case TRole::DeputyGm: y0 = 1966; y1 = 1978; break;
        case TRole::Manager: y0 = 1968; y1 = 1984; break;
        case TRole::DeputyManager: y0 = 1970; y1 = 1987; break;
        case TRole::Supervisor: y0 = 1972; y1 = 1992; break;
        case TRole::Staff: break;
        }
        int year = m_dice.Between(y0, y1);
        // Staff keep the later of two draws, which favours younger people.
        if (e.role == TRole::Staff)
            year = std::max(year, m_dice.Between(y0, y1));  // more young than old staff
        if (e.zw.contains(QStringLiteral("保洁")) || e.zw.contains(QStringLiteral("保安")))
            year = m_dice.Between(1965, 1980);
        e.birthday = m_dice.DayIn(QDate(year, 1, 1), QDate(year, 12, 31));

        // education, within what the years allow
        for (int attempt = 0;; ++attempt) {
            // Graduation is 1 July of the birth year plus the graduation age. An education that
            // would end later than 120 days before today is redrawn, for example 硕士 (25) for a
            // 23-year-old; after 32 draws the day is forced to 120 days ago.
            e.educate = PickEducation(e.role, kind, e.zw);
            e.byDate = QDate(e.birthday.year() + GraduationAge(e.educate), 7, 1);
            if (e.byDate <= m_today.addDays(-120))
                break;
            if (attempt > 30) {
                e.byDate = m_today.addDays(-120);
                break;
            }
        }
        // One hometown supplies the registered address, the ID number and the city of the school.
        const THometown &home = PickHometown();
        e.address = S(home.place);
        e.sfz = MakeIdNumber(S(home.code), e.birthday, e.male);
        e.college = PickCollege(e.educate, home);
        e.zy = PickMajor(kind, e.zw, e.educate);
        const bool higher = HigherEducation(e.educate);
        // With higher education, the study form is weighted and unknown forms get weight 1;
        // otherwise the 其他 entry is used, or empty text.
        e.xltype = higher ? PickWeighted(m_dice, m_codes.xltype,
                                         {{u"全日制", 80}, {u"普通", 80}, {u"成人", 8}, {u"自学", 6}, {u"网络", 3}, {u"开放", 3}}, 1)
                          : [&] {
                                const QStringList other = FindAll(m_codes.xltype, {QStringLiteral("其他")});
                                return other.isEmpty() ? QStringLiteral("") : other.first();
                            }();
        e.foreign = higher ? PickWeighted(m_dice, m_codes.foreigns,
                                          {{u"英语", 85}, {u"日语", 6}, {u"德语", 3}, {u"法语", 3}, {u"韩语", 2}, {u"俄语", 1}, {u"无", 0}}, 0)
                           : PickWeighted(m_dice, m_codes.foreigns, {{u"英语", 30}, {u"无", 70}}, 0);
        const int age = YearsBetween(e.birthday, m_today);
        e.folk = PickWeighted(m_dice, m_codes.folk,
                              {{u"汉族", 600}, {u"回族", 8}, {u"满族", 8}, {u"蒙古族", 5}, {u"朝鲜族", 3}, {u"土家族", 3}, {u"壮族", 3}, {u"苗族", 2}}, 0);
        // People up to 28 are mostly youth league members or have no affiliation; older leaders
        // are more often party members than older staff.
        e.zzmm = age <= 28 ? PickWeighted(m_dice, m_codes.zzmm, {{u"预备", 4}, {u"共青团员", 45}, {u"中共党员", 10}, {u"群众", 41}}, 0)
                           : PickWeighted(m_dice, m_codes.zzmm,
                                          {{u"预备", 2}, {u"共青团员", 0}, {u"中共党员", e.role == TRole::Staff ? 25 : 60},
                                           {u"群众", e.role == TRole::Staff ? 65 : 30}, {u"民盟", 1}, {u"九三", 1}, {u"民建", 1}, {u"无党派", 1}}, 0);
        e.context = PickWeighted(m_dice, m_codes.context,
                                 {{u"非农", 40}, {u"城镇", 30}, {u"农业", kind == TKind::Production ? 35 : 12}, {u"居住证", 10}}, 3);
        // Leaders are managers or cadres; technical and finance staff are professionals;
        // production staff, drivers and guards are workers, with 农民工 possible only for a rural
        // household registration.
        if (e.role != TRole::Staff)
            e.degree = PickWeighted(m_dice, m_codes.degree, {{u"管理人员", 60}, {u"干部", 40}}, 0);
        else if (kind == TKind::Tech || e.zw.contains(QStringLiteral("技术")) || e.zw.contains(QStringLiteral("工程师"))
                 || kind == TKind::Finance)
            e.degree = PickWeighted(m_dice, m_codes.degree, {{u"专业技术人员", 80}, {u"职员", 20}}, 0);
        else if (kind == TKind::Production || e.zw.contains(QStringLiteral("司机")) || e.zw.contains(QStringLiteral("保")))
            e.degree = PickWeighted(m_dice, m_codes.degree,
                                    {{u"工人", 80}, {u"农民工", e.context.contains(QStringLiteral("农业")) && !e.context.contains(u'非') ? 40 : 0}}, 0);
        else
            e.degree = PickWeighted(m_dice, m_codes.degree, {{u"职员", 80}, {u"干部", 15}}, 0);
        e.grade = PickGrade(kind, e.zw, e.role, age, e.educate);
        e.zyzs = PickCertificate(kind, e.zw);

        // home in Beijing; factory people rather live in the south-east
        const TDistrict &district = kind == TKind::Production && m_dice.Chance(60)
            ? kDistricts[6 + m_dice.Between(0, 1)]
            : kDistricts[m_dice.Between(0, int(std::size(kDistricts)) - 1)];
        // Factory staff live in 大兴区 or 通州区 60% of the time, and everyone else in any district.
        const QStringList streets = Split(district.streets);
        const QStringList posts = Split(district.postcodes);
        const int s = m_dice.Between(0, int(streets.size()) - 1);
        e.native = QStringLiteral("北京市%1%2%3号院%4号楼%5单元%6室")
                       .arg(S(district.name), streets.at(s))
                       .arg(m_dice.Between(1, 120))
                       .arg(m_dice.Between(1, 18))
                       .arg(m_dice.Between(1, 4))
                       .arg(m_dice.Between(1, 18) * 100 + m_dice.Between(1, 4));
        // The postcode belongs to the chosen street.
        e.postCode = posts.at(s);
        e.phone = m_dice.Chance(60) ? QStringLiteral("010-%1%2").arg(m_dice.Pick(QList<int>{5, 6, 8})).arg(m_dice.Digits(7))
                                    : QStringLiteral("");
        e.handPhone = MakeMobile();
        e.character = m_dice.Pick(Split(u"性格开朗，善于沟通|踏实稳重|认真细致|热情大方|沉稳内敛|积极主动|乐观随和|严谨务实|直爽|耐心细致，有责任心"));
        // Marriage depends on age: 88% from 30, 45% from 25 and 5% below. Children come only to
        // married people aged 27 or more.
        e.married = age >= 30 ? m_dice.Chance(88) : age >= 25 ? m_dice.Chance(45) : m_dice.Chance(5);
        e.ifChild = e.married && age >= 27 && m_dice.Chance(age >= 33 ? 90 : 55);
        if (e.ifChild) {
            // The first child is born 25 to 34 years after the parent, and no later than last
            // year.
            const int childYear = std::min(m_today.year() - 1, e.birthday.year() + m_dice.Between(25, 34));
            const QString first = m_dice.Chance(52) ? QStringLiteral("一子") : QStringLiteral("一女");
            e.child = age >= 38 && m_dice.Chance(35)
                ? QStringLiteral("%1一%2，老大%3年出生")
                      .arg(first, first.endsWith(u'子') ? QStringLiteral("女") : QStringLiteral("子"))
                      .arg(childYear)
                : QStringLiteral("%1，%2年出生").arg(first).arg(childYear);
        } else {
            e.child = QStringLiteral("");
        }
        e.relation = m_dice.Chance(70)
            ? m_dice.Pick(Split(u"天道酬勤|脚踏实地，仰望星空|做一行，爱一行|细节决定成败|学无止境|态度决定一切|诚信为本|今日事，今日毕|知行合一|业精于勤"))
            : QStringLiteral("");
        e.zhpj = m_dice.Chance(65)
            ? m_dice.Pick(Split(u"熟练使用Office办公软件|驾驶（C1驾照）|普通话二级甲等|摄影|书法|英语口语流利|熟悉Python编程|Photoshop图像处理|急救员证"))
            : QStringLiteral("");
        e.speciality = m_dice.Pick(Split(u"篮球|羽毛球|乒乓球|游泳|唱歌|钢琴|长跑|象棋|绘画|写作|登山|足球|太极拳|吉他"));
        e.mem = QStringLiteral("");
        // The base of every assessment score; 6% of people are weak performers.
        e.ability = m_dice.Chance(6) ? m_dice.Between(55, 68) : m_dice.Between(72, 95);
        e.pay = PickPay(e.role, kind, e.zw, age);

        // entry: leaders joined early, staff at any time after school
        QDate lower = std::max({kFounded, e.byDate.addDays(m_dice.Between(10, 90)), e.birthday.addYears(18)});
        // The earliest joining day is the latest of the founding day, a short gap after graduation
        // and the 18th birthday. The latest is 90 days ago, and lower is pulled down to it when
        // needed.
        const QDate upper = m_today.addDays(-90);
        if (lower > upper)
            lower = upper;
        switch (e.role) {
        // The GM joins on the earliest possible day, other leaders within 5 or 10 years of it, and
        // staff at any time.
        case TRole::Gm: e.begDate = std::max(kFounded, lower); break;
        case TRole::DeputyGm:
        case TRole::Manager: e.begDate = m_dice.DayIn(lower, std::min(upper, lower.addYears(5))); break;
        case TRole::DeputyManager:
        case TRole::Supervisor: e.begDate = m_dice.DayIn(lower, std::min(upper, lower.addYears(10))); break;
        case TRole::Staff: e.begDate = m_dice.DayIn(lower, upper); break;
        }
        SetProbation(e, kind);
        e.rsbz = PickStaffing(e, kind);
    }

    void SetProbation(TEmployee &e, TKind kind)
    {
        // Regular status comes after 3 months in production and administration and after 6 months
        // elsewhere. 12% stay without a date, and a date later than today is left unset.
        const int months = kind == TKind::Production || kind == TKind::Admin ? 3 : 6;
        const QDate zz = e.begDate.addMonths(months);
        e.zzDate = zz <= m_today && m_dice.Chance(88) ? zz : QDate();
    }

    QString PickStaffing(const TEmployee &e, TKind kind)
    {
        const QStringList &r = m_codes.rsbz;
        // Anyone who joined less than six months ago is on probation, when the table has that
        // entry.
        if (e.begDate.addMonths(6) > m_today) {
            const QStringList trial = FindAll(r, {QStringLiteral("试用期")});
            if (!trial.isEmpty())
                return trial.first();
        }
        if (e.role != TRole::Staff)
            return PickWeighted(m_dice, r, {{u"正式", 100}}, 0);
        const bool lowSkill = e.zw.contains(QStringLiteral("保洁")) || e.zw.contains(QStringLiteral("保安"));
        return PickWeighted(m_dice, r,
                            {{u"正式", 75}, {u"合同", 15}, {u"派遣", kind == TKind::Production || lowSkill ? 12 : 2},
                             {u"临时", lowSkill ? 10 : 0}, {u"实习", 0}, {u"返聘", 0}, {u"试用", 0}}, 0);
    }

    void AddEmployee(TRole role, int dept, const TDeptSpec &info, const QString &fixedName = QString(),
                     int maleChance = -1)
    {
        TEmployee e;
        e.role = role;
        e.dept = dept;
        // The position is chosen first because it changes the chance of being male.
        e.zw = PickZw(role, info);
        // A maleChance of 0 from the caller always gives a woman; that is how the fixed name is
        // added.
        if (maleChance < 0) {
            maleChance = 55;
            if (role != TRole::Staff)
                maleChance = 70;
            else if (info.kind == TKind::Production || info.kind == TKind::Tech)
                maleChance = 75;
            else if (info.kind == TKind::Finance || info.kind == TKind::Hr)
                maleChance = 30;
            if (e.zw.contains(QStringLiteral("保洁")) || e.zw.contains(QStringLiteral("文员"))
                || e.zw.contains(QStringLiteral("秘书")))
                maleChance = 15;
            if (e.zw.contains(QStringLiteral("司机")) || e.zw.contains(QStringLiteral("保安")))
                maleChance = 95;
        }
        e.male = m_dice.Chance(maleChance);
        // A fixed name bypasses MakeName; MakeEmployees reserves it, so MakeName never generates
        // it a second time.
        e.name = fixedName.isEmpty() ? MakeName(e.male) : fixedName;
        FillPerson(e, info);
        // The GM, managers and supervisors become their department's head, but deputies and staff
        // do not, so the first head added stays head.
        if (role != TRole::Staff && role != TRole::DeputyGm && role != TRole::DeputyManager)
            m_depts[dept].dutyer = e.name;
        m_emps << e;
    }

    void MakeEmployees()
    {
        const QString hrClerk = QStringLiteral("张晓梅");  // also the demonstration operator
        m_usedNames.insert(hrClerk);
        // kDepartments and m_depts share indexes because MakeDepartments appended departments in
        // the same order.
        for (int i = 0; i < int(std::size(kDepartments)); ++i) {
            const TDeptSpec &info = kDepartments[i];
            const TDept &d = m_depts.at(i);
            // The general office gets the GM and two deputies, a top department gets a manager
            // and, where flagged, a deputy, 0202 gets a supervisor with the fixed name, and every
            // other group gets a supervisor; staff follow in each department.
            if (d.code == QStringLiteral("01")) {
                AddEmployee(TRole::Gm, i, info);
                AddEmployee(TRole::DeputyGm, i, info);
                AddEmployee(TRole::DeputyGm, i, info);
            } else if (d.parent < 0) {
                AddEmployee(TRole::Manager, i, info);
                if (info.deputy)
                    AddEmployee(TRole::DeputyManager, i, info);
            } else if (d.code == QStringLiteral("0202")) {
                AddEmployee(TRole::Supervisor, i, info, hrClerk, 0);
            } else {
                AddEmployee(TRole::Supervisor, i, info);
            }
            for (int k = 0; k < info.staff; ++k)
                AddEmployee(TRole::Staff, i, info);
        }
        // These indexes hold only until NumberEmployees sorts the list.
        for (int i = 0; i < m_emps.size(); ++i)
            m_empByName.insert(m_emps.at(i).name, i);
    }

    QList<int> StaffIndexes(const std::function<bool(const TEmployee &)> &accept) const
    {
        QList<int> out;
        for (int i = 0; i < m_emps.size(); ++i) {
            if (m_emps.at(i).role == TRole::Staff && accept(m_emps.at(i)))
                out << i;
        }
        return out;
    }

    // Takes `count` distinct random elements of `pool`.
    QList<int> Draw(QList<int> pool, int count)
    {
        // pool is a copy, and drawn elements are removed from it, so no index repeats; fewer come
        // back when the pool is smaller than count.
        QList<int> out;
        while (count-- > 0 && !pool.isEmpty())
            out << pool.takeAt(m_dice.Between(0, int(pool.size()) - 1));
        return out;
    }

    void MakeNewHiresAndDepartures()
    {
        // a few people who joined lately and are still on probation
        const QList<int> fresh = Draw(StaffIndexes([&](const TEmployee &e) {
                                          // Eight staff who could have joined 75 days ago (already
                                          // graduated and aged 20 by then) get a join date 5 to 75
                                          // days back. PickStaffing then puts them on probation,
                                          // and the mem text keeps them out of the leavers.
                                          return e.byDate.addDays(30) < m_today.addDays(-75) && e.birthday.addYears(20) < m_today.addDays(-75);
                                      }),
                                      8);
        for (int i : fresh) {
            TEmployee &e = m_emps[i];
            e.begDate = m_dice.DayIn(m_today.addDays(-75), m_today.addDays(-5));
            e.zzDate = QDate();
            e.rsbz = PickStaffing(e, m_depts.at(e.dept).kind);
            e.mem = QStringLiteral("试用期员工");
        }
        // about one in twenty has left
        const QList<int> leaving = Draw(StaffIndexes([&](const TEmployee &e) {
                                            // Leavers had worked 200 days by ten days ago and are
                                            // not new hires; 300 people / 20 gives 15 of them.
                                            return e.begDate.addDays(200) < m_today.addDays(-10) && e.mem.isEmpty();
                                        }),
                                        int(m_emps.size()) / 20);
        for (int i : leaving) {
            TEmployee &e = m_emps[i];
            e.left = true;
            // Leaving falls between 180 days after joining (but no more than 700 days back) and
            // ten days ago. A regular-status date after the leaving day is cleared.
            e.endDate = m_dice.DayIn(std::max(e.begDate.addDays(180), m_today.addDays(-700)), m_today.addDays(-10));
            if (e.zzDate.isValid() && e.zzDate > e.endDate)
                e.zzDate = QDate();
            e.mem = m_dice.Pick(Split(u"个人原因辞职|合同期满不再续签|考取研究生离职|随家属迁居外地|另谋高就"));
        }
        // Computed last, once join and leaving dates are final: graduation 10 years and 8 months
        // before the last day gives 10.
        for (TEmployee &e : m_emps)
            e.gl = YearsBetween(std::min(e.byDate, e.begDate), e.LastDay(m_today));
    }

    void MakeTransfers()
    {
        const QList<int> leaves = Leaves();
        // Eight current staff with more than 400 days of service change department.
        const QList<int> movers = Draw(StaffIndexes([&](const TEmployee &e) {
                                           return !e.left && e.begDate < m_today.addDays(-400);
                                       }),
                                       8);
        for (int i : movers) {
            TEmployee &e = m_emps[i];
            const TKind kind = m_depts.at(e.dept).kind;
            QList<int> targets;
            // Targets are other leaf departments of the same kind. The general office and
            // administration have no such peer, so their staff move to office-type leaves.
            for (int d : leaves) {
                if (d != e.dept && m_depts.at(d).kind == kind)
                    targets << d;
            }
            if (targets.isEmpty()) {  // office people move to other offices
                for (int d : leaves) {
                    const TKind k = m_depts.at(d).kind;
                    if (d != e.dept && (k == TKind::Office || k == TKind::Admin || k == TKind::Hr || k == TKind::Market))
                        targets << d;
                }
            }
            const int target = m_dice.Pick(targets);
            // The spec of the target department, found by code; every department code comes from
            // kDepartments, so one is always found.
            const TDeptSpec *info = nullptr;
            for (const TDeptSpec &s : kDepartments) {
                if (S(s.code) == m_depts.at(target).code)
                    info = &s;
            }
            e.moved = true;
            e.oldDept = e.dept;
            e.oldZw = e.zw;
            e.oldPay = e.pay;
            // The move falls between 200 days after joining (but no more than 540 days back) and
            // 15 days ago, at 9:30.
            const QDate day = m_dice.DayIn(std::max(e.begDate.addDays(200), m_today.addDays(-540)), m_today.addDays(-15));
            e.movedAt = QDateTime(day, QTime(9, 30));
            e.dept = target;
            // the same position where the new department has it
            if (!FindAll(m_codes.zw, Split(info->staffZw)).contains(e.oldZw))
                e.zw = PickZw(TRole::Staff, *info);
            // The position stays when it is one of the new department's usual positions, and is
            // picked again otherwise. The raise is 200 to 1500 yuan, and pay is capped at 15000
            // yuan.
            e.pay = std::min(Yuan(15000), e.pay + Yuan(m_dice.Between(2, 15) * 100));

            TTransfer t;
            t.when = e.movedAt;
            // Registered later on the same day, between 10:00 and 16:59.
            t.registered = QDateTime(day, QTime(m_dice.Between(10, 16), m_dice.Between(0, 59), m_dice.Between(0, 59)));
            t.dsr = e.name;
            t.fzr = HrHead();
            t.oldDept = m_depts.at(e.oldDept).name;
            t.oldZw = e.oldZw;
            t.oldPay = e.oldPay;
            t.dept = m_depts.at(e.dept).name;
            t.zw = e.zw;
            t.pay = e.pay;
            t.reason = m_dice.Pick(Split(u"工作需要|个人申请，经两部门协商同意|岗位轮换|业务调整，充实一线力量|专业对口，发挥所长"));
            t.mem = m_dice.Chance(50) ? QStringLiteral("调动后试岗一个月") : QStringLiteral("");
            m_transfers << t;
        }
        // Sorted by moment, so the record codes follow the dates.
        std::sort(m_transfers.begin(), m_transfers.end(),
                  [](const TTransfer &a, const TTransfer &b) { return a.when < b.when; });
    }

    void NumberEmployees()
    {
        // Codes E0001, E0002 and so on follow the joining order, and stable_sort keeps the
        // creation order for equal days. Indexes change here, so m_empByName is rebuilt.
        std::stable_sort(m_emps.begin(), m_emps.end(), [](const TEmployee &a, const TEmployee &b) {
            return a.begDate < b.begDate;
        });
        m_empByName.clear();
        for (int i = 0; i < m_emps.size(); ++i) {
            m_emps[i].code = QStringLiteral("E%1").arg(i + 1, 4, 10, QLatin1Char('0'));
            m_empByName.insert(m_emps.at(i).name, i);
        }
    }

    QList<int> Employed(const QDate &from, const QDate &to) const
    {
        QList<int> out;
        for (int i = 0; i < m_emps.size(); ++i) {
            const TEmployee &e = m_emps.at(i);
            // Employed through the whole range: joined by from and still there on to.
            if (e.begDate <= from && e.LastDay(m_today) >= to)
                out << i;
        }
        return out;
    }

    // ------------------------------------------------------------------------- awards

    void MakeAwards()
    {
        // Award types that contain a punishment word are punishments, and the rest are rewards;
        // with no reward type, every type serves as a reward.
        const QStringList badWords = Split(u"警告|记过|降级|撤职|留用|开除|罚|批评|处分|辞退|除名");
        QStringList good, bad;
        for (const QString &lx : m_codes.awardLx)
            (ContainsAny(lx, badWords) ? bad : good) << lx;
        if (good.isEmpty())
            good = m_codes.awardLx;
        // 64 draws. The GM and people whose window is empty are skipped, so fewer records can
        // result.
        for (int n = 0; n < 64; ++n) {
            const int i = m_dice.Between(0, int(m_emps.size()) - 1);
            const TEmployee &e = m_emps.at(i);
            if (e.role == TRole::Gm)
                continue;
            // The window runs from 30 days after joining (but no more than two years back) to the
            // day before the last day.
            const QDate from = std::max(e.begDate.addDays(30), m_today.addDays(-730));
            const QDate to = e.LastDay(m_today).addDays(-1);
            if (to < from)
                continue;
            TAward a;
            a.date = m_dice.DayIn(from, to);
            // Department and position are taken as of the award date, before or after a transfer.
            const int dept = e.DeptAt(a.date);
            const TKind kind = m_depts.at(dept).kind;
            // Only staff are punished, in 22% of their records, and only when punishment types
            // exist.
            const bool punish = !bad.isEmpty() && e.role == TRole::Staff && m_dice.Chance(22);
            a.dept = m_depts.at(dept).name;
            a.dsr = e.name;
            a.zw = e.ZwAt(a.date);
            a.fzr = Superior(e, dept);
            a.mem = QStringLiteral("");
            if (punish) {
                a.lx = PickWeighted(m_dice, bad, {{u"警告", 40}, {u"罚款", 35}, {u"记过", 15}, {u"批评", 30}}, 0);
                a.topic = PickWeighted(m_dice, m_codes.topic,
                                       {{u"考勤", 50}, {u"违反", 30}, {u"纪律", 30}, {u"安全", kind == TKind::Production ? 25 : 0}}, 0);
            } else {
                a.lx = PickWeighted(m_dice, good, {{u"嘉奖", 30}, {u"通报表扬", 30}, {u"奖金", 25}, {u"记功", 10}, {u"记大功", 2}}, 3);
                a.topic = PickWeighted(m_dice, m_codes.topic,
                                       {{u"业绩", 45}, {u"革新", kind == TKind::Tech || kind == TKind::Production ? 25 : 0},
                                        {u"创新", kind == TKind::Tech || kind == TKind::Production ? 25 : 0},
                                        {u"服务", kind == TKind::Sales || kind == TKind::Admin ? 25 : 8},
                                        {u"安全", kind == TKind::Production ? 15 : 2}, {u"见义", 2},
                                        {u"考勤", 0}, {u"违反", 0}, {u"纪律", 0}}, 0);
            }
            DescribeAward(a, punish, kind);
            m_awards << a;
        }
        // Sorted by date, so the record codes rise with the dates.
        std::stable_sort(m_awards.begin(), m_awards.end(), [](const TAward &x, const TAward &y) { return x.date < y.date; });
    }

    void DescribeAward(TAward &a, bool punish, TKind kind)
    {
        const QString &t = a.topic;
        // The topic and type decide the reason, the event and the result texts.
        if (punish) {
            if (t.contains(QStringLiteral("安全"))) {
                a.reason = QStringLiteral("违反安全操作规程");
                a.thing = m_dice.Pick(Split(u"在车间作业时未按规定佩戴安全帽，经安全员当场制止。|"
                                            u"未办理动火审批手续即进行焊接作业，被巡检人员发现。|"
                                            u"叉车作业时超速行驶，险些与行人发生碰撞。"));
            } else if (t.contains(QStringLiteral("考勤"))) {
                const int times = m_dice.Between(3, 6);
                a.reason = m_dice.Chance(70) ? QStringLiteral("当月迟到%1次").arg(times) : QStringLiteral("无故旷工一天");
                // The minutes late are the number of late arrivals times 8 to 25.
                a.thing = a.reason.contains(QStringLiteral("迟到"))
                    ? QStringLiteral("经考勤系统核查，%1月份迟到%2次，累计%3分钟。").arg(a.date.month()).arg(times).arg(times * m_dice.Between(8, 25))
                    : QStringLiteral("%1未请假也未到岗，电话联系不上，次日到岗后未能说明正当理由。").arg(a.date.toString(QStringLiteral("M月d日")));
            } else {
                a.reason = QStringLiteral("违反公司规章制度");
                a.thing = m_dice.Pick(Split(u"工作时间擅自离岗两小时，影响了当班工作。|"
                                            u"未按规定办理出库手续即将物料领出。|"
                                            u"在客户现场与客户发生争执，造成客户投诉。"));
            }
            if (a.lx.contains(QStringLiteral("罚")))
                a.result = QStringLiteral("罚款%1元，从当月工资中扣除。").arg(m_dice.Pick(QList<int>{50, 100, 200}));
            else if (a.lx.contains(QStringLiteral("记过")))
                a.result = QStringLiteral("给予记过处分一次，扣发当季绩效奖金。");
            else
                a.result = QStringLiteral("给予%1一次，本人已作书面检查。").arg(a.lx);
            return;
        }
        if (t.contains(QStringLiteral("革新")) || t.contains(QStringLiteral("创新"))) {
            const QString subject = kind == TKind::Tech
                ? m_dice.Pick(Split(u"数据同步模块|设备通信协议|自动化测试框架|报表查询性能"))
                : m_dice.Pick(Split(u"控制柜装配工序|线束压接工装|来料检验流程|仓库拣货路线"));
            a.reason = QStringLiteral("提出技术改进建议并被采纳");
            a.thing = QStringLiteral("对%1进行改进，使效率提高%2%，每年节约成本约%3万元。")
                          .arg(subject).arg(m_dice.Between(8, 35)).arg(m_dice.Between(2, 30));
        } else if (t.contains(QStringLiteral("服务"))) {
            a.reason = QStringLiteral("客户服务工作表现突出");
            a.thing = QStringLiteral("多次受到客户书面表扬，季度客户满意度评分达到%1分。").arg(m_dice.Between(95, 100));
        } else if (t.contains(QStringLiteral("安全"))) {
            a.reason = QStringLiteral("及时发现并排除安全隐患");
            a.thing = QStringLiteral("巡检中发现%1，及时报告并协助处理，避免了一起安全事故。")
                          .arg(m_dice.Pick(Split(u"配电箱线路老化|消防通道被物料堵塞|叉车制动失灵|车间灭火器过期")));
        } else if (t.contains(QStringLiteral("见义"))) {
            a.reason = QStringLiteral("见义勇为");
            a.thing = QStringLiteral("下班途中协助民警制止一起盗窃行为，受到辖区派出所表扬。");
        } else if (kind == TKind::Sales) {
            // Sales people without a special topic get a sales-target text.
            const int target = m_dice.Between(80, 300);
            a.reason = QStringLiteral("超额完成季度销售任务");
            a.thing = QStringLiteral("本季度完成销售额%1万元，超出目标%2%，新开发客户%3家。")
                          .arg(target).arg(m_dice.Between(10, 45)).arg(m_dice.Between(2, 9));
        } else {
            a.reason = m_dice.Pick(Split(u"圆满完成重点工作任务|工作认真负责，成绩突出|主动承担急难任务|连续三年全勤"));
            a.thing = m_dice.Pick(Split(u"在人手紧张的情况下主动加班，按期完成了全部工作。|"
                                        u"牵头完成部门流程梳理，工作效率明显提高。|"
                                        u"在年度审计和检查中准备充分，受到上级部门好评。|"
                                        u"积极协助其他部门解决问题，得到同事一致认可。"));
        }
        if (a.lx.contains(QStringLiteral("奖金")))
            a.result = QStringLiteral("奖励现金%1元。").arg(m_dice.Pick(QList<int>{500, 800, 1000, 2000}));
        else if (a.lx.contains(QStringLiteral("记")))
            a.result = QStringLiteral("%1一次，奖励现金%2元。").arg(a.lx).arg(m_dice.Pick(QList<int>{1000, 2000, 3000}));
        else
            a.result = QStringLiteral("给予%1，并在全公司通报。").arg(a.lx);
    }

    // -------------------------------------------------------------------------- leave

    void MakeHolidays()
    {
        // Only people employed from 60 days ago through today, which leaves out every leaver; 110
        // of them get one leave each.
        QList<int> pool = Employed(m_today.addDays(-60), m_today);
        for (int i : Draw(pool, 110)) {
            const TEmployee &e = m_emps.at(i);
            const int age = YearsBetween(e.birthday, m_today);
            THoliday h;
            // A leave kind weighs only when it applies: paternity leave to married men under 45,
            // maternity leave to married women from 23 to 40, and wedding leave to people under 35
            // without children.
            h.topic = PickWeighted(m_dice, m_codes.sjLx,
                                   {{u"陪产", e.male && e.married && age < 45 ? 3 : 0},
                                    {u"产假", !e.male && e.married && age >= 23 && age <= 40 ? 4 : 0},
                                    {u"婚假", age < 35 && !e.ifChild ? 4 : 0},
                                    {u"工伤", m_depts.at(e.dept).kind == TKind::Production ? 2 : 0},
                                    {u"事假", 30}, {u"病假", 25}, {u"年休", 20}, {u"调休", 12}, {u"丧假", 3}, {u"探亲", 3}}, 2);
            int days = 1;
            QString reason;
            const QString &t = h.topic;
            // 陪产 is tested before 产, so paternity leave does not take the 158-day branch.
            if (t.contains(QStringLiteral("陪产"))) {
                days = 15;
                reason = QStringLiteral("配偶生育，休陪产假");
            } else if (t.contains(QStringLiteral("产"))) {
                days = 158;
                reason = QStringLiteral("生育，附医院出生医学证明");
            } else if (t.contains(QStringLiteral("婚"))) {
                days = 10;
                reason = QStringLiteral("本人结婚，附结婚证复印件");
            } else if (t.contains(QStringLiteral("工伤"))) {
                days = m_dice.Between(14, 45);
                reason = QStringLiteral("工作中手部受伤，已认定为工伤");
            } else if (t.contains(QStringLiteral("病"))) {
                days = m_dice.Between(1, 5);
                reason = m_dice.Pick(Split(u"感冒发烧，附医院诊断证明|急性肠胃炎，医嘱休息|腰肌劳损，需休息治疗|牙科手术后休息"));
            } else if (t.contains(QStringLiteral("年"))) {
                days = m_dice.Between(3, 5);
                reason = m_dice.Pick(Split(u"休带薪年假，外出旅游|休带薪年假，回老家探亲|休带薪年假，陪家人"));
            } else if (t.contains(QStringLiteral("调休"))) {
                days = 1;
                reason = m_dice.Pick(Split(u"周末加班调休|节假日值班调休|出差返回调休"));
            } else if (t.contains(QStringLiteral("丧"))) {
                days = 3;
                reason = QStringLiteral("直系亲属去世");
            } else if (t.contains(QStringLiteral("探亲"))) {
                days = 20;
                reason = QStringLiteral("回外地探望父母");
            } else {
                days = m_dice.Between(1, 3);
                reason = m_dice.Pick(Split(u"家中老人生病需陪护|办理房产过户手续|参加孩子学校家长会|回老家办理户口迁移|家中装修需照看"));
            }
            // The start lies between 30 days after joining (but no more than 330 days back) and 15
            // days ahead; leave in the future is marked as applied for early.
            const QDate earliest = std::max(e.begDate.addDays(30), m_today.addDays(-330));
            h.beg = m_dice.DayIn(earliest, m_today.addDays(15));
            h.end = h.beg.addDays(days - 1);
            // The application comes up to 14 days before long leave and up to 5 days before short
            // leave, never before joining and never after today.
            h.date = std::max(e.begDate, h.beg.addDays(-m_dice.Between(0, days > 10 ? 14 : 5)));
            h.date = std::min(h.date, m_today);
            h.dept = m_depts.at(e.DeptAt(h.beg)).name;
            h.dsr = e.name;
            h.fzr = Superior(e, e.DeptAt(h.beg));
            h.reason = reason;
            // 95% of finished leave is closed.
            h.closed = h.end < m_today && m_dice.Chance(95);
            h.mem = h.beg > m_today ? QStringLiteral("提前申请") : QStringLiteral("");
            m_holidays << h;
            // leave inside the pay period: unpaid (事假) and other days off
            const QDate from = std::max(h.beg, m_payFrom), to = std::min(h.end, m_payTo);
            // Only the part inside the pay period counts, in workdays: a Monday-to-Wednesday sick
            // leave inside it adds 3 paid days.
            if (from <= to) {
                const int work = WorkdaysBetween(from, to);
                if (t.contains(QStringLiteral("事假")))
                    m_unpaidLeaveDays[e.name] += work;
                else
                    m_paidLeaveDays[e.name] += work;
            }
        }
        // Sorted by application date.
        std::stable_sort(m_holidays.begin(), m_holidays.end(), [](const THoliday &x, const THoliday &y) { return x.date < y.date; });
    }

    // ----------------------------------------------------------------------- training

    void MakeTrainings()
    {
        // external means an outside lecturer and an outside place, with a fee per participant.
        struct TSubject
        {
            const char16_t *name;
            const char16_t *type;
            bool external;
        };
        auto subjects = [](TKind kind) -> QList<TSubject> {
            switch (kind) {
            case TKind::Tech:
                return {{u"C++20新特性与工程实践", u"技能培训", false}, {u"软件测试自动化实践", u"技能培训", false},
                        {u"信息安全意识培训", u"在岗培训", false}, {u"敏捷开发与项目管理", u"外派培训", true}};
            case TKind::Production:
                return {{u"安全生产操作规程", u"安全培训", false}, {u"6S现场管理", u"在岗培训", false},
                        {u"设备维护与保养", u"技能培训", false}, {u"特种设备作业人员复训", u"继续教育", true},
                        {u"消防器材使用演练", u"安全培训", false}};
            case TKind::Sales:
                return {{u"大客户销售技巧", u"技能培训", true}, {u"商务谈判与沟通", u"技能培训", false},
                        {u"客户关系管理系统操作", u"在岗培训", false}};
            case TKind::Finance:
                return {{u"新企业会计准则解读", u"继续教育", true}, {u"个人所得税政策解读", u"外派培训", true}};
            case TKind::Hr:
                return {{u"劳动合同法实务", u"外派培训", true}, {u"绩效管理体系建设", u"管理培训", false}};
            case TKind::Market:
                return {{u"新媒体营销实务", u"技能培训", true}, {u"品牌管理与传播", u"外派培训", true}};
            case TKind::Office:
            case TKind::Admin:
                return {{u"公文写作规范", u"在岗培训", false}, {u"消防安全知识", u"安全培训", false},
                        {u"商务礼仪", u"在岗培训", false}};
            }
            return {};
        };
        auto lecturers = [](TKind kind) {
            switch (kind) {
            case TKind::Production: return Split(u"北京市安全生产培训中心|外聘讲师 赵敏华|设备厂家工程师 孟凡军");
            case TKind::Tech: return Split(u"中关村软件园培训中心|外聘讲师 陈立新");
            case TKind::Finance: return Split(u"注册会计师 王海涛|北京会计继续教育基地");
            default: return Split(u"北京安泰企业管理咨询有限公司|外聘讲师 赵敏华|外聘讲师 陈立新");
            }
        };
        auto externalPlaces = [](TKind kind) {
            switch (kind) {
            case TKind::Production: return Split(u"北京市职业技能鉴定中心|北京市安全生产培训中心");
            case TKind::Tech: return Split(u"中关村软件园培训中心");
            case TKind::Finance: return Split(u"北京会计继续教育基地|北京国际会议中心");
            default: return Split(u"北京国际会议中心|国家会议中心");
            }
        };
        auto internalPlaces = [](TKind kind) {
            return kind == TKind::Production ? Split(u"生产部一号厂房|生产部会议室|公司培训中心")
                                             : Split(u"公司一号会议室|公司培训中心|线上会议");
        };
        const QStringList times = Split(u"09:00-17:00|14:00-17:30|共16学时|每周六 09:00-12:00|08:30-16:30|共8学时");
        const QList<int> leaves = Leaves();
        // 46 attempts. n = 14, 29 and 44 are management courses for 4 to 6 heads who joined before
        // the start; the others go to the members of a random leaf department at the start date.
        for (int n = 0; n < 46; ++n) {
            TTraining t;
            t.beg = m_dice.DayIn(m_today.addDays(-360), m_today.addDays(-3));
            QList<int> people;
            TKind kind = TKind::Hr;
            if (n % 15 == 14) {
                // management course for heads of departments
                for (int i = 0; i < m_emps.size(); ++i) {
                    const TEmployee &e = m_emps.at(i);
                    if ((e.role == TRole::Manager || e.role == TRole::DeputyManager || e.role == TRole::Supervisor)
                        && e.begDate < t.beg)
                        people << i;
                }
                people = Draw(people, m_dice.Between(4, 6));
                t.name = QStringLiteral("中层干部管理能力提升");
                t.type = PickWeighted(m_dice, m_codes.pxtype, {{u"管理", 100}}, 0);
                t.dept = m_depts.at(DeptIndex(QStringLiteral("02"))).name;
            } else {
                const int dept = m_dice.Pick(leaves);
                kind = m_depts.at(dept).kind;
                QList<int> members;
                for (int i = 0; i < m_emps.size(); ++i) {
                    const TEmployee &e = m_emps.at(i);
                    if (e.DeptAt(t.beg) == dept && e.begDate < t.beg && e.LastDay(m_today) > t.beg)
                        members << i;
                }
                // A department with nobody employed at that time gives no course.
                if (members.isEmpty())
                    continue;
                // 55% of courses have one participant, and the rest have 2 to 6.
                people = Draw(members, m_dice.Chance(55) ? 1 : m_dice.Between(2, 6));
                const QList<TSubject> list = subjects(kind);
                const TSubject &s = list.at(m_dice.Between(0, int(list.size()) - 1));
                t.name = S(s.name);
                const QStringList typed = FindAll(m_codes.pxtype, {S(s.type)});
                t.type = typed.isEmpty() ? m_dice.Pick(m_codes.pxtype) : typed.first();
                t.dept = m_depts.at(dept).name;
                if (s.external) {
                    t.fzr = m_dice.Pick(lecturers(kind));
                    t.address = m_dice.Pick(externalPlaces(kind));
                    // A fee of 500 to 4000 yuan per participant.
                    t.price = double(m_dice.Between(5, 40) * 100 * int(people.size()));
                }
            }
            if (people.isEmpty())
                continue;
            // Courses with no lecturer yet are led by an outside lecturer for every management
            // course and for 20% of the others, with a fee of 2000 to 6000 yuan; otherwise the
            // head of the first participant's top department leads. All of these take an internal
            // place.
            if (t.fzr.isEmpty()) {
                const bool external = n % 15 == 14 || m_dice.Chance(20);
                t.fzr = external ? m_dice.Pick(lecturers(kind)) : HeadOfTop(m_emps.at(people.first()).DeptAt(t.beg));
                t.address = m_dice.Pick(internalPlaces(kind));
                t.price = external ? double(m_dice.Between(20, 60) * 100) : 0.0;
            }
            // 70% of courses last one day, and the rest 2 or 3 days.
            t.end = t.beg.addDays(m_dice.Chance(70) ? 0 : m_dice.Between(1, 2));
            t.time = m_dice.Pick(times);
            // Registered up to three days after the end, never after today.
            t.date = std::min(m_today, t.end.addDays(m_dice.Between(0, 3)));
            QStringList names;
            for (int i : people)
                names << m_emps.at(i).name;
            // Names are joined with a full-width comma for odd n and an ASCII comma for even n.
            t.dsr = names.join(n % 2 ? QStringLiteral("，") : QStringLiteral(","));
            t.qxr = QStringLiteral("");
            // 8% of single-participant courses record an absence, graded 缺考 when the scale has
            // that entry and left empty otherwise.
            if (people.size() == 1 && m_dice.Chance(8)) {
                t.absent = true;
                const QStringList missed = FindAll(m_codes.pxgrade, {QStringLiteral("缺考")});
                t.achieve = missed.isEmpty() ? QStringLiteral("") : missed.first();
            } else {
                // Otherwise a score of 55 to 98 picks the grade; with more than two participants,
                // 20% of courses name one of them in qxr.
                t.achieve = GradeFor(m_codes.pxgrade, m_dice.Between(55, 98) * 10);
                if (people.size() > 2 && m_dice.Chance(20))
                    t.qxr = m_dice.Pick(names);
            }
            t.mem = m_dice.Chance(25) ? QStringLiteral("培训效果良好，建议定期开展") : QStringLiteral("");
            m_trainings << t;
        }
        std::stable_sort(m_trainings.begin(), m_trainings.end(), [](const TTraining &x, const TTraining &y) { return x.date < y.date; });
    }

    // -------------------------------------------------------------------- assessments

    QString KhType(const QString &word, const QString &fallback = QString()) const
    {
        // The first table entry that matches the word, or fallback. The default fallback is empty,
        // and an empty type skips that kind of assessment.
        const QStringList found = FindAll(m_codes.khtype, {word});
        return found.isEmpty() ? fallback : found.first();
    }

    void AddAssessment(const TEmployee &e, const QString &type, const QDate &beg, const QDate &end, const QDate &registered,
                       int drift)
    {
        TAssessment a;
        a.type = type;
        a.beg = beg;
        a.end = end;
        a.date = std::min(m_today, registered);
        const int dept = e.DeptAt(end);
        a.dept = m_depts.at(dept).name;
        a.dsr = e.name;
        a.zw = e.ZwAt(end);
        a.fzr = Superior(e, dept);
        // The score is ability plus drift, plus or minus 4 points, kept within 45 to 100, and the
        // adjusted score moves a further -2 to +2.5. Example: ability 82, drift 10 and a roll of
        // +15 give 845, that is 84.5; a roll of -5 then gives 84.0, which is band 1 of the grade
        // scale.
        const int fs10 = std::clamp(e.ability * 10 + drift + m_dice.Between(-40, 40), 450, 1000);
        const int price10 = std::clamp(fs10 + m_dice.Between(-20, 25), 450, 1000);
        a.fs = fs10 / 10.0;
        a.price = price10 / 10.0;
        a.grade = GradeFor(m_codes.khgrade, price10);
        // 95 and above is marked as outstanding, and below 60 as needing an improvement plan.
        a.mem = price10 >= 950 ? QStringLiteral("表现突出") : price10 < 600 ? QStringLiteral("需制定改进计划") : QStringLiteral("");
        // Yearly scores are kept for the performance pay of the pay sheet.
        if (type.contains(QStringLiteral("年度")))
            m_annualScore.insert(e.name, price10);
        m_assessments << a;
    }

    void MakeAssessments()
    {
        // last year's yearly assessment for everyone employed through most of it
        const int year = m_today.year() - 1;
        const QString annual = KhType(QStringLiteral("年度考核"), QStringLiteral("年度考核"));
        const QDate yearStart(year, 1, 1), yearEnd(year, 12, 31);
        const QDate registered(year + 1, 1, 1);
        // Last year's yearly assessment goes to 96% of the people employed from October to the end
        // of the year.
        for (int i : Employed(QDate(year, 10, 1), yearEnd)) {
            if (!m_dice.Chance(96))
                continue;
            AddAssessment(m_emps.at(i), annual, yearStart, yearEnd, registered.addDays(m_dice.Between(8, 24)), 0);
        }
        // monthly assessment of the sales people over the last two months
        const QString monthly = KhType(QStringLiteral("月度"));
        if (!monthly.isEmpty()) {
            // Monthly assessments go to sales staff other than managers, for each of the last two
            // whole months, with drift -20.
            for (int back = 2; back >= 1; --back) {
                const QDate first = FirstOfMonth(m_today).addMonths(-back);
                const QDate last = LastOfMonth(first);
                for (int i : Employed(first, last)) {
                    if (m_depts.at(m_emps.at(i).DeptAt(last)).kind == TKind::Sales && m_emps.at(i).role != TRole::Manager)
                        AddAssessment(m_emps.at(i), monthly, first, last, last.addDays(m_dice.Between(3, 8)), -20);
                }
            }
        }
        // quarterly assessment of the engineers for the last complete quarter
        const QString quarterly = KhType(QStringLiteral("季度"));
        if (!quarterly.isEmpty()) {
            // If today is in May, thisQuarter starts in April, and the assessed quarter runs from
            // January to March; engineers get drift +10.
            const QDate thisQuarter(m_today.year(), (m_today.month() - 1) / 3 * 3 + 1, 1);
            const QDate first = thisQuarter.addMonths(-3);
            const QDate last = thisQuarter.addDays(-1);
            for (int i : Employed(first, last)) {
                if (m_depts.at(m_emps.at(i).DeptAt(last)).kind == TKind::Tech)
                    AddAssessment(m_emps.at(i), quarterly, first, last, last.addDays(m_dice.Between(5, 12)), 10);
            }
        }
        // probation assessment of those made permanent during the past year
        const QString trial = KhType(QStringLiteral("试用"));
        if (!trial.isEmpty()) {
            for (const TEmployee &e : m_emps) {
                // A probation assessment for every regular-status date within the past year. It
                // covers that month up to the date, is registered 2 to 7 days before it and has
                // drift +30.
                if (e.zzDate.isValid() && e.zzDate > m_today.addDays(-365) && e.zzDate <= m_today)
                    AddAssessment(e, trial, FirstOfMonth(e.zzDate), e.zzDate, e.zzDate.addDays(-m_dice.Between(2, 7)), 30);
            }
        }
        // Sorted by date, so the record codes rise with the dates.
        std::stable_sort(m_assessments.begin(), m_assessments.end(),
                         [](const TAssessment &x, const TAssessment &y) { return x.date < y.date; });
    }

    // ---------------------------------------------------------------------- contracts

    void MakeContracts()
    {
        const QString fixed = QStringLiteral("固定期限");
        const QString open = QStringLiteral("无固定期限");
        const QString task = QStringLiteral("以完成一定工作任务为期限");
        const QString hr = HrHead();
        const QDate monthStart = FirstOfMonth(m_today);
        const QDate monthEnd = LastOfMonth(m_today);

        QList<int> ordinary;  // holders of a fixed-term contract still running, for the special cases
        for (int i = 0; i < m_emps.size(); ++i) {
            const TEmployee &e = m_emps.at(i);
            // Dispatched, intern, temporary and rehired staff get no contract, and 4% of the
            // others get none either.
            if (e.rsbz.contains(QStringLiteral("派遣")) || e.rsbz.contains(QStringLiteral("实习"))
                || e.rsbz.contains(QStringLiteral("临时")) || e.rsbz.contains(QStringLiteral("返聘")))
                continue;  // not employed on a labour contract of the company
            if (!m_dice.Chance(96))
                continue;
            TContract c;
            c.dsr = e.name;
            c.fzr = hr;
            const int tenure = YearsBetween(e.begDate, e.LastDay(m_today));
            const bool engineer = m_depts.at(e.dept).kind == TKind::Tech || m_depts.at(e.dept).kind == TKind::Market;
            // Retirement comes at 60 for men and 55 for women.
            const QDate retirement = e.birthday.addYears(e.male ? 60 : 55);
            // An open-ended contract goes to current staff with 6 or more years of service whose
            // retirement is more than a year away, 45% of them; it starts six years after joining
            // and runs to retirement.
            if (!e.left && tenure >= 6 && retirement > m_today.addYears(1) && m_dice.Chance(45)) {
                c.type = open;
                c.beg = e.begDate.addYears(6);
                c.end = retirement;
                c.years = 0;
                c.mem = QStringLiteral("连续订立两次固定期限合同后签订，至法定退休年龄止");
            } else if (!e.left && engineer && e.role == TRole::Staff && e.begDate > m_today.addDays(-1100) && m_dice.Chance(30)) {
                c.type = task;
                c.beg = e.begDate;
                c.end = std::max(e.begDate.addMonths(m_dice.Between(12, 24)), m_today.addDays(m_dice.Between(60, 300)));
                c.years = std::max(1, int((c.beg.daysTo(c.end) + 182) / 365));
                c.trial = 0;  // the law allows no probation in such a contract
                c.mem = QStringLiteral("以%1完成为期限").arg(m_dice.Pick(Split(u"“新一代生产管理系统”开发项目|“华东区渠道拓展”项目|“产品质量追溯平台”建设项目|“企业官网改版”项目")));
            } else {
                c.type = fixed;
                // Terms of 3, 5, 2 and 1 years weigh 60, 20, 15 and 5.
                c.years = PickWeighted(m_dice, Split(u"3|2|5|1"), {{u"3", 60}, {u"2", 15}, {u"5", 20}, {u"1", 5}}, 0).toInt();
                // k counts the terms that ended before the last day. With a 3-year term and 7
                // years of service, k = 2, so the running term starts 6 years after joining and is
                // the second renewal. A leaver who leaves exactly on an anniversary stays in the
                // term that began before it.
                int k = 0;
                // the contract running on the last day (a leaver's ended on that day, after its start)
                while (e.left ? e.begDate.addYears((k + 1) * c.years) < e.endDate
                              : e.begDate.addYears((k + 1) * c.years) <= m_today)
                    ++k;
                c.beg = e.begDate.addYears(k * c.years);
                c.end = c.beg.addYears(c.years).addDays(-1);
                c.mem = k == 0 ? QStringLiteral("首次签订") : QStringLiteral("第%1次续签").arg(k);
                if (k == 0) {
                    const int probation = m_depts.at(e.DeptAt(c.beg)).kind == TKind::Production
                            || m_depts.at(e.DeptAt(c.beg)).kind == TKind::Admin
                        ? 3
                        : 6;
                    // Probation appears only in a first contract: 3 or 6 months by department for
                    // terms of 3 years or more, and 2 months otherwise.
                    c.trial = c.years >= 3 ? probation : 2;
                }
                // Only current, renewed contracts that do not end this month become candidates;
                // the index stored is the one the contract gets when appended.
                if (!e.left && k > 0 && !(c.end.year() == m_today.year() && c.end.month() == m_today.month()))
                    ordinary << int(m_contracts.size());
            }
            c.dept = m_depts.at(e.DeptAt(c.beg)).name;
            c.pay = e.PayAt(c.beg);
            // 80% of pay, rounded to a whole 10 yuan: 6530 yuan gives 5224, stored as 5220.
            c.trialPay = c.trial > 0 ? Yuan(int(RoundDiv(c.pay * 8, 10 * 100 * 10)) * 10) : 0;
            c.flag = 0;
            // A leaver's contract ends on the leaving day, with flag 1.
            if (e.left) {
                c.flag = 1;
                c.end = e.endDate;
                c.mem = QStringLiteral("员工离职，合同于%1解除").arg(e.endDate.toString(QStringLiteral("yyyy-MM-dd")));
            }
            // Signed 1 to 10 days before the start, but never earlier than a week before joining
            // and never after today.
            c.date = std::min(m_today, std::max(e.begDate.addDays(-7), c.beg.addDays(-m_dice.Between(1, 10))));
            m_contracts << c;
        }

        // contracts that end this month, some already renewed (waiting), and a few that ran out
        const QList<int> endingNow = Draw(ordinary, 7);
        int renewed = 0;
        for (int idx : endingNow) {
            TContract &c = m_contracts[idx];
            const TEmployee &e = m_emps.at(m_empByName.value(c.dsr));
            c.years = 3;
            // a renewal waits for the old contract to run out, so that one ends today or later
            c.end = m_dice.DayIn(renewed < 3 ? std::max(m_today, monthStart) : monthStart, monthEnd);
            // A full 3-year term that ends on end. If that term would start before joining, it
            // starts on the joining day, and years is counted again.
            c.beg = c.end.addDays(1).addYears(-3);
            if (c.beg < e.begDate) {
                c.beg = e.begDate;
                c.years = std::max(1, YearsBetween(c.beg, c.end.addDays(1)));
            }
            c.dept = m_depts.at(e.DeptAt(c.beg)).name;
            c.pay = e.PayAt(c.beg);
            c.trial = 0;
            c.trialPay = 0;
            c.date = std::min(m_today, c.beg.addDays(-m_dice.Between(1, 10)));
            c.mem = QStringLiteral("本月到期，请及时办理续签");
            if (renewed < 3) {
                ++renewed;
                // The renewal copies the contract, starts the day after it ends and uses the
                // current department and pay, with flag 2; its code is assigned later.
                TContract r = c;
                r.years = m_dice.Chance(60) ? 3 : 5;
                r.beg = c.end.addDays(1);
                r.end = r.beg.addYears(r.years).addDays(-1);
                r.dept = m_depts.at(e.dept).name;
                r.pay = e.pay;
                r.flag = 2;
                r.date = m_today.addDays(-m_dice.Between(0, 5));
                r.mem = QStringLiteral("续签合同，原合同到期后生效");
                c.mem = QStringLiteral("本月到期，已办理续签");
                m_contracts << r;
            }
        }
        // Four other ordinary contracts are made to have ended in the two previous months, without
        // a renewal.
        QList<int> rest;
        for (int idx : ordinary) {
            if (!endingNow.contains(idx))
                rest << idx;
        }
        for (int idx : Draw(rest, 4)) {
            TContract &c = m_contracts[idx];
            const TEmployee &e = m_emps.at(m_empByName.value(c.dsr));
            c.end = m_dice.DayIn(monthStart.addMonths(-2), monthStart.addDays(-1));
            c.beg = std::max(e.begDate, c.end.addDays(1).addYears(-c.years));
            c.dept = m_depts.at(e.DeptAt(c.beg)).name;
            c.pay = e.PayAt(c.beg);
            c.date = std::min(m_today, c.beg.addDays(-m_dice.Between(1, 10)));
            c.mem = QStringLiteral("合同已到期，尚未续签");
        }

        // numbers: HT + year of the start + serial of that year, in order of the start
        QList<int> order(m_contracts.size());
        // Numbers follow the start dates: the third contract starting in a year gets HT plus that
        // year and -0003. The list is then stored in that order.
        for (int i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return m_contracts.at(a).beg < m_contracts.at(b).beg; });
        QHash<int, int> serials;
        for (int i : order) {
            TContract &c = m_contracts[i];
            const int serial = ++serials[c.beg.year()];
            c.code = QStringLiteral("HT%1-%2").arg(c.beg.year()).arg(serial, 4, 10, QLatin1Char('0'));
        }
        QList<TContract> sorted;
        for (int i : order)
            sorted << m_contracts.at(i);
        m_contracts = sorted;
    }

    // ---------------------------------------------------------------------- pay sheet

    enum class TItem { Post, Overtime, Performance, Transport, Meal, Phone, FullAttendance, Housing, Heat,
                       // Pay item kinds are recognised by name; Other pays the item's fixed price.
                       Pension, Medical, Unemployment, Fund, Social, Union, Tax, Absence, Other };

    static TItem ItemKind(const QString &name, bool increment)
    {
        // The first match in this order decides: 加班费 is Overtime, and 住房公积金 on the deduction side
        // is Fund.
        auto has = [&](const char16_t *w) { return name.contains(QStringView(w)); };
        if (increment) {
            if (has(u"加班")) return TItem::Overtime;
            if (has(u"绩效") || has(u"奖金") || has(u"提成")) return TItem::Performance;
            if (has(u"交通") || has(u"车")) return TItem::Transport;
            if (has(u"餐") || has(u"饭") || has(u"伙食")) return TItem::Meal;
            if (has(u"通讯") || has(u"电话") || has(u"话费")) return TItem::Phone;
            if (has(u"全勤")) return TItem::FullAttendance;
            if (has(u"住房") || has(u"房补")) return TItem::Housing;
            if (has(u"高温")) return TItem::Heat;
            if (has(u"岗位") || has(u"职务") || has(u"津贴")) return TItem::Post;
            return TItem::Other;
        }
        if (has(u"养老")) return TItem::Pension;
        if (has(u"医疗")) return TItem::Medical;
        if (has(u"失业")) return TItem::Unemployment;
        if (has(u"公积金")) return TItem::Fund;
        if (has(u"社保") || has(u"社会保险")) return TItem::Social;
        if (has(u"工会")) return TItem::Union;
        if (has(u"税")) return TItem::Tax;
        if (has(u"事假") || has(u"缺勤") || has(u"考勤") || has(u"迟到")) return TItem::Absence;
        return TItem::Other;
    }

    static TCents IncomeTax(TCents taxable)
    {
        if (taxable <= 0)
            return 0;
        struct TBracket { TCents upTo; int rate; int quick; };
        // Monthly brackets in yuan with quick deductions; the last bound stands for no limit.
        // Example: 8000 yuan taxable gives 800 - 210 = 590 yuan.
        static const TBracket brackets[] = {{Yuan(3000), 3, 0},       {Yuan(12000), 10, 210},  {Yuan(25000), 20, 1410},
                                            {Yuan(35000), 25, 2660},  {Yuan(55000), 30, 4410}, {Yuan(80000), 35, 7160},
                                            {TCents(1) << 60, 45, 15160}};
        for (const TBracket &b : brackets) {
            if (taxable <= b.upTo)
                return std::max<TCents>(0, RoundDiv(taxable * b.rate, 100) - Yuan(b.quick));
        }
        return 0;
    }

    TCents Increment(TItem kind, const TPayItem &item, const TEmployee &e, int workdays)
    {
        const TKind dk = m_depts.at(e.dept).kind;
        const TCents base = e.pay;
        switch (kind) {
        case TItem::Post:
            switch (e.role) {
            case TRole::Gm: return Yuan(3000);
            case TRole::DeputyGm: return Yuan(2000);
            case TRole::Manager: return Yuan(1500);
            case TRole::DeputyManager: return Yuan(1000);
            case TRole::Supervisor: return Yuan(600);
            case TRole::Staff: return Yuan(dk == TKind::Tech ? 500 : dk == TKind::Admin ? 100 : 300);
            }
            return 0;
        case TItem::Overtime: {
            int hours = 0;
            // Overtime pays 150% of the hourly rate, with 174 = 21.75 × 8 hours: a pay of 5000
            // yuan and 20 hours give 500000 × 20 × 3 / 348 = 86207 cents.
            if (e.role == TRole::Staff) {
                if (dk == TKind::Production)
                    hours = m_dice.Between(6, 36);
                else if (dk == TKind::Tech)
                    hours = m_dice.Chance(50) ? m_dice.Between(4, 24) : 0;
                else if (e.zw.contains(QStringLiteral("司机")) || e.zw.contains(QStringLiteral("保安")))
                    hours = m_dice.Between(0, 20);
            }
            // 150% of the hourly pay, the month counted as 21.75 days of 8 hours
            return RoundDiv(base * hours * 3, 2 * 174);
        }
        case TItem::Performance: {
            const int score = m_annualScore.value(e.name, -1);
            // A percentage of base pay set by last year's yearly score, 5 to 15 when there is no
            // score.
            const int pct = score < 0 ? m_dice.Between(5, 15) : score >= 900 ? m_dice.Between(20, 30)
                : score >= 800 ? m_dice.Between(12, 20) : score >= 700 ? m_dice.Between(6, 12) : score >= 600 ? m_dice.Between(0, 5) : 0;
            return RoundDiv(base * pct, 100);
        }
        case TItem::Transport:
            return Yuan(e.role == TRole::Gm ? 1500 : e.role == TRole::DeputyGm ? 1000 : e.role != TRole::Staff ? 600
                        : dk == TKind::Sales ? 500 : 300);
        case TItem::Meal: {
            // For people who joined during the period, workdays are counted from the joining day.
            // The allowance is 20 yuan per day, less every leave day.
            if (e.begDate > m_payFrom)
                workdays = e.begDate > m_payTo ? 0 : WorkdaysBetween(e.begDate, m_payTo);
            const int days = std::max(0, workdays - m_unpaidLeaveDays.value(e.name) - m_paidLeaveDays.value(e.name));
            return Yuan(20) * days;
        }
        case TItem::Phone:
            return Yuan(e.role != TRole::Staff || dk == TKind::Sales ? 300 : 100);
        case TItem::FullAttendance:
            // Full attendance pays only when the period has no leave day at all.
            return m_unpaidLeaveDays.value(e.name) + m_paidLeaveDays.value(e.name) == 0 ? Yuan(200) : 0;
        case TItem::Housing:
            return Yuan(e.role == TRole::Staff ? 500 : 1000);
        case TItem::Heat:
            // The heat allowance applies only to a pay month from June to September.
            return m_payFrom.month() >= 6 && m_payFrom.month() <= 9 ? Yuan(180) : 0;
        default:
            // Other pays the item's fixed price.
            return item.price;
        }
    }

    void MakePaySheet()
    {
        m_sheetFzr = m_depts.at(DeptIndex(QStringLiteral("03"))).dutyer;
        // One workday count serves everyone; Meal adjusts it for late joiners.
        const int workdays = WorkdaysBetween(m_payFrom, m_payTo);
        for (const TEmployee &e : m_emps) {
            // Leavers get no line.
            if (e.left)
                continue;
            TPayLine line;
            line.bm = m_depts.at(e.dept).name;
            line.name = e.name;
            line.jbgz = e.pay;
            // The first five pay items are income, and an unused item pays 0.
            for (int k = 0; k < 5; ++k) {
                const TPayItem &item = m_payItems.at(k);
                line.inc[k] = item.inUse ? Increment(ItemKind(item.name, true), item, e, workdays) : 0;
            }
            line.yf = line.jbgz;
            for (TCents v : line.inc)
                line.yf += v;
            // contributions on the base pay, then the income tax on what remains
            TCents contributions = 0;
            // Deductions on base pay: pension 8%, medical 2% + 3 yuan, unemployment 0.5%, fund 12%
            // and combined social insurance 10.5%. These reduce the taxable amount; union dues do
            // not.
            int taxItem = -1;
            for (int k = 0; k < 5; ++k) {
                const TPayItem &item = m_payItems.at(5 + k);
                if (!item.inUse)
                    continue;
                TCents v = 0;
                switch (ItemKind(item.name, false)) {
                case TItem::Pension: v = RoundDiv(e.pay * 8, 100); contributions += v; break;
                case TItem::Medical: v = RoundDiv(e.pay * 2, 100) + Yuan(3); contributions += v; break;
                case TItem::Unemployment: v = RoundDiv(e.pay * 5, 1000); contributions += v; break;
                case TItem::Fund: v = RoundDiv(e.pay * 12, 100); contributions += v; break;
                case TItem::Social: v = RoundDiv(e.pay * 105, 1000); contributions += v; break;
                case TItem::Union: v = RoundDiv(e.pay * 5, 1000); break;
                case TItem::Absence:
                    // Unpaid days cost pay / 21.75 per day: a pay of 6000 yuan and 2 days give
                    // 55172 cents.
                    v = RoundDiv(e.pay * 100 * m_unpaidLeaveDays.value(e.name), 2175);
                    break;
                case TItem::Tax: taxItem = k; break;
                default: v = item.price; break;
                }
                line.dec[k] = v;
            }
            // Tax comes last, on gross pay minus contributions minus 5000 yuan. A gross of 7500 on
            // a base of 6000 with the four default contributions (480, 123, 30 and 720) leaves
            // 1147 taxable, taxed at 3% = 34.41.
            if (taxItem >= 0)
                line.dec[taxItem] = IncomeTax(line.yf - contributions - Yuan(5000));
            line.sf = line.yf;
            for (TCents v : line.dec)
                line.sf -= v;
            QStringList notes;
            // Notes mark joining during the period and the number of unpaid days.
            if (e.begDate >= m_payFrom)
                notes << QStringLiteral("%1入职").arg(e.begDate.toString(QStringLiteral("M月d日")));
            if (m_unpaidLeaveDays.value(e.name) > 0)
                notes << QStringLiteral("事假%1天").arg(m_unpaidLeaveDays.value(e.name));
            line.mem = notes.join(QStringLiteral("；"));
            m_payLines << line;
        }
    }
};

// ------------------------------------------------------------------------------- writing

class TInserter
{
public:
    TInserter(QSqlDatabase db, const QString &table, const QStringList &columns) : m_query(db), m_table(table)
    {
        // Forward-only, since rows are only written.
        m_query.setForwardOnly(true);
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        // One ? per column; the prepared statement is reused for every row.
        m_prepared = m_query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        m_columns = int(columns.size());
    }

    bool Insert(const QVariantList &values, QString *error)
    {
        // A failed prepare, or a row of the wrong length, fails without executing anything.
        if (!m_prepared || values.size() != m_columns) {
            *error = QStringLiteral("演示数据写入 %1 失败：%2").arg(m_table, m_query.lastError().text());
            return false;
        }
        for (int i = 0; i < m_columns; ++i) {
            const QVariant &v = values.at(i);
            // a null text would be stored as NULL; the program searches texts with LIKE
            if (v.metaType().id() == QMetaType::QString && v.toString().isNull())
                m_query.bindValue(i, QStringLiteral(""));
            else
                m_query.bindValue(i, v);
        }
        if (!m_query.exec()) {
            *error = QStringLiteral("演示数据写入 %1 失败：%2").arg(m_table, m_query.lastError().text());
            return false;
        }
        return true;
    }

private:
    QSqlQuery m_query;
    QString m_table;
    int m_columns = 0;
    bool m_prepared = false;
};

// A stored amount in cents; the text of the value is read digit by digit.
TCents ParseCents(const QVariant &value)
{
    // Reading the digits as text avoids binary rounding: 12.345 gives 1200 + 34 + 1 = 1235 cents,
    // -0.5 gives -50, and empty text gives 0. The three appended zeros make sure a third fraction
    // digit exists for the rounding.
    QString s = value.toString().trimmed();
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative)
        s.remove(0, 1);
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? s : s.left(dot);
    const QString fraction = (dot < 0 ? QString() : s.mid(dot + 1)) + QStringLiteral("000");
    bool ok = true;
    for (QChar ch : whole + fraction)
        ok = ok && ch.isDigit();
    if (!ok)
        return qRound64(value.toDouble() * 100.0);  // exponent notation and the like
    const TCents cents = (whole.isEmpty() ? 0 : whole.toLongLong()) * 100 + fraction.left(2).toInt()
        + (fraction.at(2) >= QLatin1Char('5') ? 1 : 0);
    return negative ? -cents : cents;
}

QStringList Columns(const char16_t *list)
{
    // Pieces are not trimmed, so the column lists must not contain spaces.
    return S(list).split(QLatin1Char(','));
}

QString RecordCode(int serial)
{
    // Serial 7 gives 0007.
    return QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}

bool Exists(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    // A failing statement counts as no row.
    return q.exec() && q.next();
}

bool WriteAll(QSqlDatabase &db, const TDemoBuilder &b, QString *error)
{
    {
        // Each table's inserter lives in its own block, so its query is gone before the next table
        // starts.
        TInserter ins(db, QStringLiteral("DepartMent"), Columns(u"F_Code,F_Name,F_Parent,F_Phone,F_Dutyer,F_Address,F_Mem"));
        for (const TDept &d : b.m_depts) {
            if (!ins.Insert({d.code, d.name, d.parentCode, d.phone, d.dutyer, d.address, d.mem}, error))
                return false;
        }
    }
    {
        TInserter ins(db, QStringLiteral("Employee"),
                      Columns(u"F_Code,F_Name,F_Bm,F_Sex,F_Zw,F_RsBz,F_educate,F_xltype,F_foreign,F_college,F_zy,F_byDate,"
                              u"F_GL,F_Grade,F_BegDate,F_zzdate,F_EndDate,F_ZyZs,F_Flag,F_PhotoPath,F_Birthday,F_sfz,F_Folk,"
                              u"F_ZzMm,F_Degree,F_Address,F_Native,F_Context,F_Phone,F_HandPhone,F_PostCode,F_Character,"
                              u"F_MarryIF,F_IfChild,F_Child,F_JbGz,F_Relation,F_ZhPj,F_Speciality,F_Mem,F_Call,F_Hjxz"));
        for (const TEmployee &e : b.m_emps) {
            // Values follow the column list exactly: the department name goes to F_Bm, sex as
            // male, F_Flag as left, F_EndDate only for leavers, and empty text to the photo path
            // and the last two columns.
            const QVariantList row = {
                e.code, e.name, b.m_depts.at(e.dept).name, e.male, e.zw, e.rsbz, e.educate, e.xltype, e.foreign,
                e.college, e.zy, DayText(e.byDate), e.gl, e.grade, DayText(e.begDate), DayText(e.zzDate),
                DayText(e.left ? e.endDate : QDate()), e.zyzs, e.left, QStringLiteral(""), DayText(e.birthday), e.sfz,
                e.folk, e.zzmm, e.degree, e.address, e.native, e.context, e.phone, e.handPhone, e.postCode,
                e.character, e.married, e.ifChild, e.child, MoneyText(e.pay), e.relation, e.zhpj, e.speciality,
                e.mem, QStringLiteral(""), QStringLiteral("")};
            if (!ins.Insert(row, error))
                return false;
        }
    }
    {
        TInserter ins(db, QStringLiteral("AWardRec"),
                      Columns(u"F_Code,F_Date,F_department,F_Dsr,F_Zw,F_AwardLx,F_Fzr,F_Reason,F_thing,F_Result,F_Mem,F_Topic,F_zrr"));
        int n = 0;
        for (const TAward &a : b.m_awards) {
            // Codes number the records in their sorted date order, and F_zrr repeats the signer.
            if (!ins.Insert({RecordCode(++n), DayText(a.date), a.dept, a.dsr, a.zw, a.lx, a.fzr, a.reason, a.thing,
                             a.result, a.mem, a.topic, a.fzr},
                            error))
                return false;
        }
    }
    {
        TInserter ins(db, QStringLiteral("Holiday"),
                      Columns(u"F_Code,F_Date,F_department,F_Dsr,F_Topic,F_Fzr,F_BegDate,F_EndDate,F_Reason,F_Flag,F_Mem"));
        int n = 0;
        for (const THoliday &h : b.m_holidays) {
            if (!ins.Insert({RecordCode(++n), DayText(h.date), h.dept, h.dsr, h.topic, h.fzr, DayText(h.beg),
                             DayText(h.end), h.reason, h.closed, h.mem},
                            error))
                return false;
        }
    }
    {
        TInserter ins(db, QStringLiteral("PxRec"),
                      Columns(u"F_Code,F_Name,F_Type,F_department,F_Dsr,F_Fzr,F_BegDate,F_EndDate,F_Time,F_Address,"
                              u"F_achieve,F_Price,F_Date,F_Flag,F_Mem,f_Qxr"));
        int n = 0;
        for (const TTraining &t : b.m_trainings) {
            if (!ins.Insert({RecordCode(++n), t.name, t.type, t.dept, t.dsr, t.fzr, DayText(t.beg), DayText(t.end),
                             t.time, t.address, t.achieve, t.price, DayText(t.date), t.absent, t.mem, t.qxr},
                            error))
                return false;
        }
    }
    {
        TInserter ins(db, QStringLiteral("KhRec"),
                      Columns(u"F_Code,F_Name,F_Type,F_department,F_Dsr,F_Zw,F_Fzr,F_KhFs,F_Price,F_Grade,F_BegDate,"
                              u"F_EndDate,F_Date,F_Mem"));
        int n = 0;
        for (const TAssessment &a : b.m_assessments) {
            if (!ins.Insert({RecordCode(++n), QStringLiteral(""), a.type, a.dept, a.dsr, a.zw, a.fzr, a.fs, a.price,
                             a.grade, DayText(a.beg), DayText(a.end), DayText(a.date), a.mem},
                            error))
                return false;
        }
    }
    {
        TInserter ins(db, QStringLiteral("DdRec"),
                      Columns(u"F_Code,F_Dsr,F_Fzr,F_DdDate,F_OldDept,F_OldZw,F_OldPay,F_Dept,F_Zw,F_Pay,F_Date,F_Reason,F_Mem"));
        int n = 0;
        for (const TTransfer &t : b.m_transfers) {
            if (!ins.Insert({RecordCode(++n), t.dsr, t.fzr, MomentText(t.when), t.oldDept, t.oldZw, MoneyText(t.oldPay),
                             t.dept, t.zw, MoneyText(t.pay), MomentText(t.registered), t.reason, t.mem},
                            error))
                return false;
        }
    }
    {
        TInserter ins(db, QStringLiteral("Compact"),
                      Columns(u"F_CompactCode,F_Dsr,F_Fzr,F_Dept,F_CompactType,F_BegDate,F_EndDate,F_EffectDate,"
                              u"F_TryOutDate,F_NomalPay,F_tryOutPay,F_Flag,F_Date,F_Mem"));
        for (const TContract &c : b.m_contracts) {
            // years fills F_EffectDate, and the probation months fill F_TryOutDate.
            if (!ins.Insert({c.code, c.dsr, c.fzr, c.dept, c.type, DayText(c.beg), DayText(c.end), c.years, c.trial,
                             MoneyText(c.pay), MoneyText(c.trialPay), c.flag, DayText(c.date), c.mem},
                            error))
                return false;
        }
    }
    {
        // The same sheet code that AddDemoData checked to be unused; the lines are written before
        // the head.
        const QString code = b.m_today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("-001");
        TInserter lines(db, QStringLiteral("SalaryD"),
                        Columns(u"F_Code,F_Bm,F_EmpCode,F_JbGz,F_Inc1,F_Inc2,F_Inc3,F_Inc4,F_Inc5,F_Dec1,F_Dec2,F_Dec3,"
                                u"F_Dec4,F_Dec5,F_YfGz,F_SfGz,F_Mem"));
        TCents base = 0, inc = 0, dec = 0, yf = 0, sf = 0;
        int counts[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (const TPayLine &l : b.m_payLines) {
            QVariantList row = {code, l.bm, l.name, MoneyText(l.jbgz)};
            for (TCents v : l.inc) {
                row << MoneyText(v);
                inc += v;
            }
            for (TCents v : l.dec) {
                row << MoneyText(v);
                dec += v;
            }
            row << MoneyText(l.yf) << MoneyText(l.sf) << l.mem;
            if (!lines.Insert(row, error))
                return false;
            base += l.jbgz;
            yf += l.yf;
            sf += l.sf;
            // Each line's net pay is broken down on its own, and the piece counts are summed.
            AddCashBreakdown(l.sf, counts);
        }
        TInserter head(db, QStringLiteral("SalaryM"),
                       Columns(u"F_Code,F_Date,F_Fzr,F_BegDate,F_EndDate,F_JbGz,F_Inc,F_Dec,F_Yf,F_Sf,F_Mem,F_bai,F_wushi,"
                               u"F_shi,F_wuyuan,F_yuan,F_wujiao,F_jiao,F_wufen,F_fen"));
        // The head totals are the sums over the lines, and the nine counts follow the columns from
        // F_bai to F_fen.
        QVariantList row = {code, DayText(b.m_today), b.m_sheetFzr, DayText(b.m_payFrom), DayText(b.m_payTo),
                            MoneyText(base), MoneyText(inc), MoneyText(dec), MoneyText(yf), MoneyText(sf),
                            QStringLiteral("%1年%2月工资").arg(b.m_payFrom.year()).arg(b.m_payFrom.month())};
        for (int c : counts)
            row << c;
        if (!head.Insert(row, error))
            return false;
    }
    {
        // Role 01, its limits 301 to 308 and operator 001 are each added only where missing, so
        // rows the seed script already wrote stay as they are.
        const QString role = QStringLiteral("01");
        if (!Exists(db, QStringLiteral("select F_ID from PartList where F_Code = ?"), {role})) {
            TInserter ins(db, QStringLiteral("PartList"), Columns(u"F_Code,F_Name,F_Mem,F_Flag"));
            if (!ins.Insert({role, QStringLiteral("人事专员"), QStringLiteral("日常人事工作：员工档案、日常记录和合同管理"), false},
                            error))
                return false;
        }
        TInserter limits(db, QStringLiteral("PartLimit"), Columns(u"F_PartCode,F_LmtCode"));
        for (int code = 301; code <= 308; ++code) {
            const QString limit = QString::number(code);
            if (Exists(db, QStringLiteral("select F_ID from PartLimit where F_PartCode = ? and F_LmtCode = ?"), {role, limit}))
                continue;
            if (!limits.Insert({role, limit}, error))
                return false;
        }
        if (!Exists(db, QStringLiteral("select F_ID from OperList where F_Code = ?"), {QStringLiteral("001")})) {
            TInserter ins(db, QStringLiteral("OperList"), Columns(u"F_Code,F_Name,F_PassWord,F_PartCode,F_Mem,F_Flag"));
            if (!ins.Insert({QStringLiteral("001"), QStringLiteral("张晓梅"), QStringLiteral(""), role,
                             QStringLiteral("人力资源部薪酬绩效组主管，演示用操作员（密码为空）"), false},
                            error))
                return false;
        }
    }
    return true;
}

} // namespace

bool AddDemoData(QSqlDatabase db, const QDate &today, QString *error)
{
    QString dummy;
    if (!error)
        error = &dummy;
    if (!db.isOpen()) {
        *error = QStringLiteral("数据库没有打开");
        return false;
    }
    if (!today.isValid()) {
        *error = QStringLiteral("演示数据需要有效的当前日期");
        return false;
    }

    // Everything the data are made from is read before the transaction starts (a failing
    // statement would spoil a PostgreSQL transaction).
    const QString sheet = today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("-001");
    const QList<QPair<QString, QString>> mustBeEmpty = {
        {QStringLiteral("select count(*) from DepartMent"), QStringLiteral("部门")},
        {QStringLiteral("select count(*) from Employee"), QStringLiteral("员工档案")},
        {QStringLiteral("select count(*) from AWardRec"), QStringLiteral("奖惩记录")},
        {QStringLiteral("select count(*) from Holiday"), QStringLiteral("请假记录")},
        {QStringLiteral("select count(*) from PxRec"), QStringLiteral("培训记录")},
        {QStringLiteral("select count(*) from KhRec"), QStringLiteral("考核记录")},
        {QStringLiteral("select count(*) from DdRec"), QStringLiteral("调动记录")},
        {QStringLiteral("select count(*) from Compact"), QStringLiteral("合同")},
        {QStringLiteral("select count(*) from SalaryM where F_Code = '%1'").arg(sheet), QStringLiteral("当日工资单据")},
    };
    // A row in any of these tables, or an existing sheet with today's code, refuses the whole run;
    // a failing count is an error as well.
    for (const auto &check : mustBeEmpty) {
        QSqlQuery q(db);
        if (!q.exec(check.first) || !q.next()) {
            *error = QStringLiteral("读取数据库失败：%1").arg(q.lastError().text());
            return false;
        }
        if (q.value(0).toLongLong() > 0) {
            *error = QStringLiteral("数据库中已有%1资料，不能再添加演示数据。").arg(check.second);
            return false;
        }
    }

    const TCodes codes = ReadCodes(db);

    QList<TPayItem> items;
    {
        QSqlQuery q(db);
        // The first ten pay items by F_ID; the builder reads items 0–4 as income and items 5–9 as
        // deductions.
        if (q.exec(QStringLiteral("select F_Name, F_Flag, F_Price from GzXm order by F_ID"))) {
            while (q.next() && items.size() < 10) {
                TPayItem item;
                item.name = q.value(0).toString();
                item.inUse = q.value(1).toBool();
                item.price = ParseCents(q.value(2));
                items << item;
            }
        }
        const QStringList defaults = Split(u"岗位津贴|加班费|绩效奖金|交通补贴|餐费补贴|养老保险|医疗保险|失业保险|住房公积金|个人所得税");
        // With no items at all, ten default names are used, all in use and without a price. Fewer
        // than ten items are padded with unused blank items that pay 0.
        if (items.isEmpty()) {
            for (const QString &name : defaults)
                items << TPayItem{name, true, 0};
        }
        while (items.size() < 10)
            items << TPayItem{QStringLiteral(""), false, 0};
    }

    QSet<QString> divisions;
    {
        QStringList codesWanted;
        for (const THometown &h : kHometowns)
            codesWanted << QStringLiteral("'%1'").arg(S(h.code));
        QSqlQuery q(db);
        // Finds which built-in division codes exist in EmpCard; fewer than five found counts as no
        // directory.
        if (q.exec(QStringLiteral("select F_Code from EmpCard where F_Code in (%1)").arg(codesWanted.join(QLatin1Char(','))))) {
            while (q.next())
                divisions.insert(q.value(0).toString().trimmed());
        }
        if (divisions.size() < 5)
            divisions.clear();  // directory missing or sparse: every built-in division is used
    }

    // Building touches no database; only WriteAll writes.
    TDemoBuilder builder(today, codes, items, divisions);
    builder.Build();

    if (!db.transaction()) {
        *error = QStringLiteral("无法开始事务：%1").arg(db.lastError().text());
        return false;
    }
    // Any failed insert rolls back everything written so far.
    if (!WriteAll(db, builder, error)) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        *error = QStringLiteral("提交演示数据失败：%1").arg(db.lastError().text());
        db.rollback();
        return false;
    }
    return true;
}
