// Amounts in whole cents: reading what the engines and the widgets hand out, parsing typed text.
#include "storage/Money.h"

#include <QTest>

class TstMoney : public QObject
{
    Q_OBJECT
private slots:
    void fromVariant_data();
    void fromVariant();
    void parse_data();
    void parse();
    void sumsStayExact();
};

// Each row pins a rounding rule to the nearest cent: 0.1+0.2 as a double gives 30 cents, a half
// cent in text ("0.0050") rounds up to 1, and "-0.5" keeps its sign although its whole part is
// zero.
void TstMoney::fromVariant_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("null") << QVariant() << qint64(0);
    QTest::newRow("int") << QVariant(12) << qint64(1200);
    QTest::newRow("double 0.1+0.2") << QVariant(0.1 + 0.2) << qint64(30);
    QTest::newRow("double 1234.565") << QVariant(1234.565) << qint64(123457);
    QTest::newRow("double negative") << QVariant(-0.07) << qint64(-7);
    QTest::newRow("numeric text") << QVariant(QStringLiteral("187.6500")) << qint64(18765);
    QTest::newRow("numeric text rounds") << QVariant(QStringLiteral("0.0050")) << qint64(1);
    QTest::newRow("negative text") << QVariant(QStringLiteral("-12.3400")) << qint64(-1234);
    QTest::newRow("negative below one") << QVariant(QStringLiteral("-0.5")) << qint64(-50);
    QTest::newRow("whole text") << QVariant(QStringLiteral("20")) << qint64(2000);
}

void TstMoney::fromVariant()
{
    QFETCH(QVariant, value);
    QFETCH(qint64, cents);
    QCOMPARE(TMoney::FromVariant(value).Cents(), cents);
}

// Parse accepts grouping commas, a leading ¥, a leading dot and trailing zeros past two decimals.
// It refuses a third non-zero decimal ("1.005"), letters, empty text and full-width digits.
void TstMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("plain") << "1234.5" << true << qint64(123450);
    QTest::newRow("grouped") << "1,234.56" << true << qint64(123456);
    QTest::newRow("yuan sign") << "¥12" << true << qint64(1200);
    QTest::newRow("negative") << "-0.07" << true << qint64(-7);
    QTest::newRow("trailing zeros") << "3.1000" << true << qint64(310);
    QTest::newRow("dot only fraction") << ".5" << true << qint64(50);
    QTest::newRow("three decimals") << "1.005" << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("full-width digits") << "１２" << false << qint64(0);
}

void TstMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, cents);
    const auto m = TMoney::Parse(text);
    QCOMPARE(m.has_value(), ok);
    // The cents column is checked only when parsing is expected to succeed.
    if (ok)
        QCOMPARE(m->Cents(), cents);
}

// A thousand additions of 0.1 taken as cents give exactly 10000 cents; summing the doubles
// themselves would drift off 100.
void TstMoney::sumsStayExact()
{
    TMoney sum;
    for (int i = 0; i < 1000; ++i)
        sum += TMoney::FromVariant(0.1);
    QCOMPARE(sum.ToString(), QStringLiteral("100.00"));
    // 5 minus 12 cents is -7; the text keeps the minus sign with a zero whole part, and ToSql
    // carries the same two-decimal form.
    QCOMPARE((TMoney::FromCents(5) - TMoney::FromCents(12)).ToString(), QStringLiteral("-0.07"));
    QCOMPARE(TMoney::FromCents(-100).ToSql().toString(), QStringLiteral("-1.00"));
}

QTEST_GUILESS_MAIN(TstMoney)
#include "tst_money.moc"
