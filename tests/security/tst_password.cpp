// The password scrambler.
#include "security/Password.h"

#include <QTest>

// Each slot ending in _data feeds rows to its namesake slot, which reads them with QFETCH.
class TestPassword : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void shape();
    void bytesBelowSixteen();
    void decodeOfKnownForm_data();
    void decodeOfKnownForm();
};

void TestPassword::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("abc") << "abc";
    QTest::newRow("digits") << "000";
    QTest::newRow("blanks and case") << " Pass Word ";
    QTest::newRow("punctuation") << "O'Neil\"#%;:";
    QTest::newRow("Chinese") << "人事密码";
    QTest::newRow("long") << QString(200, QLatin1Char('z'));
}

void TestPassword::roundTrip()
{
    QFETCH(QString, text);
    const QString scrambled = EncodePassword(text);
    QCOMPARE(DecodePassword(scrambled), text);
    if (!text.isEmpty()) {
        // Random fillers: scrambled twice, two different texts that both decode.
        QString other = EncodePassword(text);
        // Up to five more draws are taken before a difference is demanded, so one chance repeat of
        // the random fillers does not fail the row.
        for (int i = 0; i < 5 && other == scrambled; ++i)
            other = EncodePassword(text);
        QVERIFY(other != scrambled);
        QCOMPARE(DecodePassword(other), text);
    }
}

void TestPassword::shape()
{
    // n bytes of 16 or more give 4n + 1 characters: filler, digit, filler, digit, …, filler.
    for (int i = 0; i < 50; ++i) {
        const QString s = EncodePassword(QStringLiteral("abc"));
        // The digits are the hex text of the bytes read backwards: "abc" is 61 62 63, written
        // "616263", reversed "362616"; three bytes give six digits between seven fillers, 13
        // characters.
        QCOMPARE(s.size(), 13);
        QString digits;
        for (int k = 1; k < s.size(); k += 2)
            digits += s.at(k);
        QCOMPARE(digits, QStringLiteral("362616"));
        for (int k = 0; k < s.size(); k += 2) {
            const QChar c = s.at(k);
            // Fillers are printable, 33 to 126, and the next check also rules out '~' (126), so 33
            // to 125.
            QVERIFY(c.unicode() > 32 && c.unicode() < 127);
            QVERIFY2(c != QLatin1Char('~'), "the 94th character is never a filler");
        }
    }
    // No bytes give no characters at all, not the single filler that 4n + 1 would predict.
    QCOMPARE(EncodePassword(QString()), QString());
    QCOMPARE(DecodePassword(QString()), QString());
}

void TestPassword::bytesBelowSixteen()
{
    // A byte below 16 gives one hex digit only: the round trip is lost, as the format has it.
    const QByteArray bytes("\x05\x41", 2);
    // 0x05 gives "5" and 0x41 gives "41": three digits, so 2·3 + 1 = 7 characters, and "541" read
    // backwards is "145".
    const QByteArray s = EncodePasswordBytes(bytes);
    QCOMPARE(s.size(), 2 * 3 + 1);
    QByteArray digits;
    for (int k = 1; k < s.size(); k += 2)
        digits += s.at(k);
    QCOMPARE(digits, QByteArray("145"));
    QVERIFY(DecodePasswordBytes(s) != bytes);
    // Bytes of 16 and above survive.
    const QByteArray high("\x10\xff\x7f", 3);
    // 0x10 is the smallest byte that writes two hex digits.
    QCOMPARE(DecodePasswordBytes(EncodePasswordBytes(high)), high);
}

void TestPassword::decodeOfKnownForm_data()
{
    QTest::addColumn<QByteArray>("scrambled");
    QTest::addColumn<QByteArray>("plain");
    // Only the odd positions count: the digits "362616" here match the shape test, so any fillers
    // decode to "abc".
    QTest::newRow("abc with fillers") << QByteArray("q3W6e2R6t1Y6u") << QByteArray("abc");
    // Digits "163" read backwards are "361"; the pair "36" is '6' and the leftover digit is
    // dropped.
    QTest::newRow("odd last digit ignored") << QByteArray("x1x6x3x") << QByteArray("6");
    QTest::newRow("lower-case and 0 count as 0") << QByteArray("xaxfx") << QByteArray("\0", 1);
}

void TestPassword::decodeOfKnownForm()
{
    QFETCH(QByteArray, scrambled);
    QFETCH(QByteArray, plain);
    QCOMPARE(DecodePasswordBytes(scrambled), plain);
}

QTEST_GUILESS_MAIN(TestPassword)
#include "tst_password.moc"
