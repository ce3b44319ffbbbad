#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Resident identity numbers. 18 characters: six-digit area code, birth date yyyymmdd, a
// three-digit sequence number (last digit odd for men, even for women) and a check character
// (0-9 or X). The old 15-digit numbers: area code, birth date yymmdd (always 19yy), sequence
// number, no check character.

// Why a number was refused.
enum class TIdCardError {
    None,
    Length,           // neither 15 nor 18 characters
    MonthNotNumber,   // the month is not two digits
    Month,            // the month is outside 1..12
    DayNotNumber,     // the day is not two digits
    Day,              // the day is outside 1..31 (not compared with the month's length)
    Characters        // a character other than a digit (or a final X in an 18-character number)
};

// What an identity number says.
struct TIdCard
{
    TIdCardError error = TIdCardError::None;
    QString number;        // the number as read (blanks around it removed)
    QString areaCode;      // its first six characters
    QString newNumber;     // the 18-character form; an 18-character number is kept as it is
    QString year;          // birth date as text, from the 18-character form
    QString month;
    QString day;
    bool male = false;
    bool hasCheck = false;   // the number carries a check character of its own (18 characters)
    bool checkRight = false; // ...and it is the one its first 17 digits give (x counts as X)
    QChar expectedCheck;     // the check character of the first 17 digits (18 characters)
};

// The check character of the first 17 digits of a number (ISO 7064 MOD 11-2): the digits
// weighted 7 9 10 5 8 4 2 1 6 3 7 9 10 5 8 4 2, the sum modulo 11 picks one of "10X98765432".
// A null character when the text is not 17 digits.
QChar CardOldToNew(const QString &first17);

// Reads a number; the checks run in this order: length, month, day, characters.
TIdCard ParseIdCard(const QString &text);

// The message shown for a refused number (empty for None).
QString IdCardErrorText(TIdCardError error);

// The division codes to try for the place of registration, in order: the area code itself, its
// prefecture (last two digits 00), its province (last four digits 0000); each once.
QStringList IdCardPlaceCodes(const QString &areaCode);

// The lines the lookup shows for an accepted number; the place line only when place is not
// blank, the check-character line only for 18-character numbers.
QStringList IdCardLines(const TIdCard &card, const QString &place);
