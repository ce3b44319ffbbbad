/*
 * Validates and decodes resident identity numbers. ParseIdCard checks a 15- or 18-character number
 * and fills a TIdCard with its area code, 18-character form, birth date and sex. For 18-character
 * numbers it also compares the given check character with the one CardOldToNew computes.
 * IdCardErrorText words a refusal, IdCardPlaceCodes gives the division codes to look the area up
 * under, and IdCardLines formats a card that parsed with None.
 */
#include "storage/IdCard.h"

namespace {

// Only the ASCII digits 0-9, not every Unicode digit.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    // Empty text counts as not all digits, so an empty field is refused rather than passed.
    return !text.isEmpty();
}

} // namespace

QChar CardOldToNew(const QString &first17)
{
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kCheck[] = "10X98765432";
    if (first17.size() != 17 || !allDigits(first17))
        return {};
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += first17.at(i).digitValue() * kWeights[i];
    // Example: a weighted sum of 189 gives 189 % 11 = 2, so the check character is 'X'.
    return QLatin1Char(kCheck[sum % 11]);
}

TIdCard ParseIdCard(const QString &text)
{
    TIdCard card;
    // The trimmed text is what gets stored and measured; blanks inside it are kept and fail the
    // character check.
    const QString s = text.trimmed();
    card.number = s;
    if (s.size() != 15 && s.size() != 18) {
        card.error = TIdCardError::Length;
        return card;
    }
    const bool old = s.size() == 15;
    // The month follows the six-digit area code and the year, which has two digits in the old form
    // and four in the new.
    const QStringView month = QStringView(s).mid(old ? 8 : 10, 2);
    const QStringView day = QStringView(s).mid(old ? 10 : 12, 2);
    if (!allDigits(month)) {
        card.error = TIdCardError::MonthNotNumber;
        return card;
    }
    const int m = month.toInt();
    if (m < 1 || m > 12) {
        card.error = TIdCardError::Month;
        return card;
    }
    if (!allDigits(day)) {
        card.error = TIdCardError::DayNotNumber;
        return card;
    }
    const int d = day.toInt();
    if (d < 1 || d > 31) {
        card.error = TIdCardError::Day;
        return card;
    }
    // The whole number is scanned only after the date checks, so a bad month or day is reported
    // before a stray letter elsewhere; X or x passes only as the last of 18 characters.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const bool finalX = !old && i == s.size() - 1 && (c == QLatin1Char('X') || c == QLatin1Char('x'));
        if (!isAsciiDigit(c) && !finalX) {
            card.error = TIdCardError::Characters;
            return card;
        }
    }

    card.areaCode = s.left(6);
    if (old) {
        // The old number is widened by putting the century 19 before yymmdd, giving 6 + 2 + 6 + 3
        // = 17 digits, then the computed check character is appended.
        const QString first17 = s.left(6) + QStringLiteral("19") + s.mid(6, 6) + s.mid(12, 3);
        card.newNumber = first17 + CardOldToNew(first17);
    } else {
        card.newNumber = s;
        card.hasCheck = true;
        card.expectedCheck = CardOldToNew(s.left(17));
        // toUpper lets a lower-case x match a computed 'X'; a wrong check character is recorded in
        // the card, not refused.
        card.checkRight = s.at(17).toUpper() == card.expectedCheck;
    }
    card.year = card.newNumber.mid(6, 4);
    card.month = card.newNumber.mid(10, 2);
    card.day = card.newNumber.mid(12, 2);
    // Index 16 is the last digit of the sequence number; odd means male.
    card.male = card.newNumber.at(16).digitValue() % 2 == 1;
    return card;
}

QString IdCardErrorText(TIdCardError error)
{
    switch (error) {
    case TIdCardError::None:
        return {};
    case TIdCardError::Length:
        return QStringLiteral("你输入的身份证号码不对，应该是15或者18位！");
    case TIdCardError::MonthNotNumber:
        return QStringLiteral("对不起，你输入的月份不是数字，请检查！");
    case TIdCardError::Month:
        return QStringLiteral("对不起，你输入的月份不对，请检查！");
    case TIdCardError::DayNotNumber:
        return QStringLiteral("对不起，你输入的日期不是数字，请检查！");
    case TIdCardError::Day:
        return QStringLiteral("对不起，你输入的日期不对，请检查！");
    case TIdCardError::Characters:
        return QStringLiteral("对不起，你输入或者粘贴进来的身份证号码无效，请检查！");
    }
    return {};
}

QStringList IdCardPlaceCodes(const QString &areaCode)
{
    QStringList codes;
    // Example: area code 123456 gives 123456, 123400, 120000; a code already ending in 0000 yields
    // one entry.
    for (const QString &code : {areaCode, areaCode.left(4) + QStringLiteral("00"), areaCode.left(2) + QStringLiteral("0000")}) {
        if (!codes.contains(code))
            codes << code;
    }
    return codes;
}

QStringList IdCardLines(const TIdCard &card, const QString &place)
{
    QStringList lines;
    lines << QStringLiteral("查身份证：") + card.number;
    if (!place.trimmed().isEmpty())
        lines << QStringLiteral("原户籍地 ：") + place.trimmed();
    lines << QStringLiteral("出生年月 ：") + card.year + QStringLiteral("年") + card.month + QStringLiteral("月") + card.day
            + QStringLiteral("日");
    lines << QStringLiteral("新身份证 ：") + card.newNumber;
    lines << (card.male ? QStringLiteral("性    别 ：男") : QStringLiteral("性    别 ：女"));
    if (card.hasCheck) {
        // The expected character is shown only when the given one differs.
        lines << (card.checkRight ? QStringLiteral("校 验 码 ：正确")
                                  : QStringLiteral("校 验 码 ：错误，应为") + card.expectedCheck);
    }
    return lines;
}
