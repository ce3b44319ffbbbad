// Reading resident identity numbers: the checks in their order, the 15 to 18 digit
// conversion, the check character, the lines shown.
#include "tools/IdCard.h"

#include <QTest>

// Registers the enum so that it can be a column of test data.
Q_DECLARE_METATYPE(TIdCardError)

class TestIdCard : public QObject
{
    Q_OBJECT
private slots:
    void checkCharacter_data();
    void checkCharacter();
    void parse_data();
    void parse();
    void messages();
    void placeCodes_data();
    void placeCodes();
    void lines();
};

void TestIdCard::checkCharacter_data()
{
    QTest::addColumn<QString>("first17");
    QTest::addColumn<QString>("check");
    QTest::newRow("standard example") << "11010519491231002" << "X";
    QTest::newRow("another") << "44052418800101001" << "4";
    // One weighted digit: every remainder 0..10 once.
    const char *byRemainder[][2] = {{"00000000000000000", "1"}, {"80000000000000000", "0"}, {"50000000000000000", "X"},
                                    {"20000000000000000", "9"}, {"09000000000000000", "8"}, {"70000000000000000", "7"},
                                    {"40000000000000000", "6"}, {"10000000000000000", "5"}, {"90000000000000000", "4"},
                                    {"60000000000000000", "3"}, {"30000000000000000", "2"}};
    // addRow names each row by its remainder, so a failure shows which remainder went wrong.
    for (int r = 0; r < 11; ++r)
        QTest::addRow("remainder %d", r) << byRemainder[r][0] << byRemainder[r][1];
    // Anything but exactly 17 ASCII digits gives a null QChar, which is compared here as an empty
    // string.
    QTest::newRow("too short") << "1101051949123100" << "";
    QTest::newRow("too long") << "110105194912310021" << "";
    QTest::newRow("a letter") << "1101051949123100X" << "";
    // A full-width digit counts as a digit in Unicode but is refused here.
    QTest::newRow("full-width digit") << QStringLiteral("1101051949123100２") << "";
}

void TestIdCard::checkCharacter()
{
    QFETCH(QString, first17);
    QFETCH(QString, check);
    // CardOldToNew gives the check character for 17 digits, and a null QChar otherwise.
    const QChar c = CardOldToNew(first17);
    QCOMPARE(c.isNull() ? QString() : QString(c), check);
}

void TestIdCard::parse_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<TIdCardError>("error");
    QTest::addColumn<QString>("newNumber");
    QTest::addColumn<QString>("birth");     // yyyy-mm-dd as read
    QTest::addColumn<bool>("male");
    // The sex comes from the parity of the last sequence digit: odd is male, even is female. For
    // 18 characters this is the 17th character, e.g. 3 in 110105199003071239.
    QTest::addColumn<int>("check");         // -1 no check character, 0 wrong, 1 right

    using E = TIdCardError;
    // 15 digits: "19" after the area code, then a check character.
    QTest::newRow("15, odd sequence digit") << "110105900307123" << E::None << "110105199003071239" << "1990-03-07" << true << -1;
    // The trailing 4 is even, so the sex is female. The new number is 110105, then 19, then
    // 900307124, then its check character 7.
    QTest::newRow("15, even sequence digit") << "110105900307124" << E::None << "110105199003071247" << "1990-03-07" << false << -1;
    QTest::newRow("15, blanks around") << "  110105900307123\t" << E::None << "110105199003071239" << "1990-03-07" << true << -1;
    // A day is only checked to lie in 01 to 31, not against its month, so 31 February passes.
    QTest::newRow("15, day 31 of February") << "130199850231001" << E::None << "130199198502310010" << "1985-02-31" << true << -1;
    // 18 characters: kept as they are.
    QTest::newRow("18, right digit") << "110105199003071239" << E::None << "110105199003071239" << "1990-03-07" << true << 1;
    QTest::newRow("18, wrong digit") << "110105199003071238" << E::None << "110105199003071238" << "1990-03-07" << true << 0;
    QTest::newRow("18, X right") << "11010519491231002X" << E::None << "11010519491231002X" << "1949-12-31" << false << 1;
    // A lowercase x is accepted as right and kept lowercase in the new number.
    QTest::newRow("18, x right") << "11010519491231002x" << E::None << "11010519491231002x" << "1949-12-31" << false << 1;
    QTest::newRow("18, X right, odd sequence digit") << "11010519881230005X" << E::None << "11010519881230005X" << "1988-12-30" << true << 1;
    QTest::newRow("18, X wrong") << "11010519900307123X" << E::None << "11010519900307123X" << "1990-03-07" << true << 0;
    // A digit where the check should be X is wrong, not refused.
    QTest::newRow("18, digit where X belongs") << "110105198812300051" << E::None << "110105198812300051" << "1988-12-30" << true << 0;
    QTest::newRow("18, day 31 of April") << "440524188004310012" << E::None << "440524188004310012" << "1880-04-31" << true << 1;
    // Length.
    for (const char *s : {"", "11010590030712", "1101059003071234", "11010519900307123", "1101051990030712390"})
        QTest::addRow("length %d", int(qstrlen(s))) << s << E::Length << "" << "" << false << -1;
    // Month and day, before the characters.
    QTest::newRow("15, month 00") << "110105900007123" << E::Month << "" << "" << false << -1;
    QTest::newRow("15, month 13") << "110105901307123" << E::Month << "" << "" << false << -1;
    QTest::newRow("18, month 00") << "110105199000071239" << E::Month << "" << "" << false << -1;
    // The letter in the area code loses to month 13, so the date is checked before the characters.
    QTest::newRow("18, month 13, letters elsewhere") << "11A105199013071239" << E::Month << "" << "" << false << -1;
    QTest::newRow("15, day 00") << "110105900300123" << E::Day << "" << "" << false << -1;
    QTest::newRow("15, day 32") << "110105900332123" << E::Day << "" << "" << false << -1;
    QTest::newRow("18, day 00") << "110105199003001239" << E::Day << "" << "" << false << -1;
    QTest::newRow("18, day 32, X in the middle") << "1101X5199003321239" << E::Day << "" << "" << false << -1;
    // The month is checked before the day.
    QTest::newRow("month 13 and day 32: the month") << "110105901332123" << E::Month << "" << "" << false << -1;
    // Letters in the date.
    QTest::newRow("15, letters in the month") << "1101059OAB07123" << E::MonthNotNumber << "" << "" << false << -1;
    QTest::newRow("18, letters in the month") << "1101051990AB071239" << E::MonthNotNumber << "" << "" << false << -1;
    QTest::newRow("18, blank in the month") << "1101051990 3071239" << E::MonthNotNumber << "" << "" << false << -1;
    QTest::newRow("18, sign in the month") << "1101051990+3071239" << E::MonthNotNumber << "" << "" << false << -1;
    QTest::newRow("15, letter in the day") << "1101059003O7123" << E::DayNotNumber << "" << "" << false << -1;
    // Month 13 is reported before the letter in the day, so the whole month check comes first.
    QTest::newRow("18, month 13 before a letter in the day") << "1101051990130X1239" << E::Month << "" << "" << false << -1;
    QTest::newRow("18, full-width digit in the day") << QStringLiteral("1101051990030７1239") << E::DayNotNumber << "" << "" << false << -1;
    // Characters.
    QTest::newRow("15, final X") << "11010590030712X" << E::Characters << "" << "" << false << -1;
    QTest::newRow("18, X before the end") << "1101051990030712X9" << E::Characters << "" << "" << false << -1;
    QTest::newRow("18, letter in the area code") << "11O105199003071239" << E::Characters << "" << "" << false << -1;
    QTest::newRow("18, final Y") << "11010519491231002Y" << E::Characters << "" << "" << false << -1;
    // Only the month and the day have errors of their own; a letter in the year falls under
    // Characters.
    QTest::newRow("15, letter in the year") << "1101059A0307123" << E::Characters << "" << "" << false << -1;
}

void TestIdCard::parse()
{
    QFETCH(QString, input);
    QFETCH(TIdCardError, error);
    QFETCH(QString, newNumber);
    QFETCH(QString, birth);
    QFETCH(bool, male);
    QFETCH(int, check);

    const TIdCard card = ParseIdCard(input);
    QCOMPARE(int(card.error), int(error));
    // number holds the trimmed input even when parsing fails.
    QCOMPARE(card.number, input.trimmed());
    if (error != TIdCardError::None)
        return;
    QCOMPARE(card.newNumber, newNumber);
    QCOMPARE(card.areaCode, input.trimmed().left(6));
    // Year, month and day are kept as text, with a 15-digit year already widened to four digits:
    // 900307 reads as 1990-03-07.
    QCOMPARE(card.year + QLatin1Char('-') + card.month + QLatin1Char('-') + card.day, birth);
    QCOMPARE(card.male, male);
    QCOMPARE(card.hasCheck, check >= 0);
    if (card.hasCheck) {
        QCOMPARE(card.checkRight, check == 1);
        // expectedCheck is always the check character for the first 17 characters of the new
        // number.
        QCOMPARE(card.expectedCheck, CardOldToNew(newNumber.left(17)));
    }
}

void TestIdCard::messages()
{
    using E = TIdCardError;
    // No error maps to empty text.
    QCOMPARE(IdCardErrorText(E::None), QString());
    QCOMPARE(IdCardErrorText(E::Length), QStringLiteral("你输入的身份证号码不对，应该是15或者18位！"));
    QCOMPARE(IdCardErrorText(E::Month), QStringLiteral("对不起，你输入的月份不对，请检查！"));
    QCOMPARE(IdCardErrorText(E::Day), QStringLiteral("对不起，你输入的日期不对，请检查！"));
    QCOMPARE(IdCardErrorText(E::Characters), QStringLiteral("对不起，你输入或者粘贴进来的身份证号码无效，请检查！"));
    // Letters in the date are named as such.
    QVERIFY(IdCardErrorText(E::MonthNotNumber).contains(QStringLiteral("月份")));
    QVERIFY(IdCardErrorText(E::MonthNotNumber).contains(QStringLiteral("数字")));
    QVERIFY(IdCardErrorText(E::DayNotNumber).contains(QStringLiteral("日期")));
    QVERIFY(IdCardErrorText(E::DayNotNumber).contains(QStringLiteral("数字")));
}

void TestIdCard::placeCodes_data()
{
    // The codes run from the county up: zeroing the last two digits gives the prefecture, and
    // zeroing the last four gives the province. For example, 110105 gives 110100 and then 110000.
    // A code that is already a prefecture or a province is not listed twice.
    QTest::addColumn<QString>("area");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("county") << "110105" << QStringList{"110105", "110100", "110000"};
    QTest::newRow("prefecture") << "342100" << QStringList{"342100", "340000"};
    QTest::newRow("province") << "510000" << QStringList{"510000"};
}

void TestIdCard::placeCodes()
{
    QFETCH(QString, area);
    QFETCH(QStringList, codes);
    QCOMPARE(IdCardPlaceCodes(area), codes);
}

void TestIdCard::lines()
{
    // 15 digits with a place: no check-character line.
    QCOMPARE(IdCardLines(ParseIdCard("110105900307124"), QStringLiteral("朝阳区")),
             (QStringList{QStringLiteral("查身份证：110105900307124"), QStringLiteral("原户籍地 ：朝阳区"),
                          QStringLiteral("出生年月 ：1990年03月07日"), QStringLiteral("新身份证 ：110105199003071247"),
                          QStringLiteral("性    别 ：女")}));
    // No place: its line is left out; 18 characters get the check line last.
    QCOMPARE(IdCardLines(ParseIdCard("11010519491231002x"), QStringLiteral("  ")),
             (QStringList{QStringLiteral("查身份证：11010519491231002x"), QStringLiteral("出生年月 ：1949年12月31日"),
                          QStringLiteral("新身份证 ：11010519491231002x"), QStringLiteral("性    别 ：女"),
                          QStringLiteral("校 验 码 ：正确")}));
    const QStringList wrong = IdCardLines(ParseIdCard("110105199003071238"), QStringLiteral("朝阳区"));
    QCOMPARE(wrong.size(), 6);
    QCOMPARE(wrong.at(4), QStringLiteral("性    别 ：男"));
    // The expected character 9 matches the row "18, right digit" for the same first 17 digits.
    QCOMPARE(wrong.at(5), QStringLiteral("校 验 码 ：错误，应为9"));
    // The labels: full-width colons, ordinary blanks.
    QCOMPARE(wrong.at(1).at(4), QChar(0x20));
    QCOMPARE(wrong.at(1).at(5), QChar(0xFF1A));
    // The sex label has four ordinary blanks between its two characters.
    QCOMPARE(wrong.at(4).mid(1, 4), QStringLiteral("    "));
}

QTEST_MAIN(TestIdCard)
#include "tst_idcard.moc"
