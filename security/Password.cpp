/*
 * Scrambles passwords: the text becomes GB18030 bytes (UTF-8 when that codec is missing), and each
 * byte becomes uppercase hex. The digit string is reversed, and a random filler goes before,
 * between and after the digits. Decoding takes every second character from the second one on,
 * reverses them and reads the pairs back into bytes.
 */
#include "security/Password.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// The 94 printable ASCII characters other than the blank, each once; fillers are drawn from
// the first 93.
const QByteArray &fillerAlphabet()
{
    static const QByteArray alphabet = QByteArrayLiteral("`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./")
        + QByteArrayLiteral("?><MNBVCXZ") + QByteArrayLiteral("\"")
        + QByteArrayLiteral(":LKJHGFDSA|}{POIUYTREWQ+_)(*&^%$#@!~");
    return alphabet;
}

char filler()
{
    int k = 0;
    while (k == 0)
        k = int(QRandomGenerator::global()->bounded(94));   // 0 … 93, until not 0
    return fillerAlphabet().at(k - 1);                      // position k counting from 1
}

// '0', lowercase letters and any other character give 0.
int hexValue(char c)
{
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

QByteArray toCodePage(const QString &text)
{
    QStringEncoder enc("GB18030");
    if (!enc.isValid())
        return text.toUtf8();
    return enc.encode(text);
}

QString fromCodePage(const QByteArray &bytes)
{
    QStringDecoder dec("GB18030");
    if (!dec.isValid())
        return QString::fromUtf8(bytes);
    return dec.decode(bytes);
}

} // namespace

// Example, bytes "AB" (0x41, 0x42): hex "4142", reversed "2414". The output is filler, 2, filler,
// 4, filler, 1, filler, 4, filler: nine characters, twice the digits plus one.
QByteArray EncodePasswordBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QByteArray hex;
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        hex += QByteArray::number(b, 16).toUpper();          // a byte below 16 gives one digit
    }
    std::reverse(hex.begin(), hex.end());
    QByteArray out;
    out.reserve(hex.size() * 2 + 1);
    for (char c : hex) {
        out += filler();
        out += c;
    }
    out += filler();
    return out;
}

// The fillers are never read, so any two scrambles of one password decode alike; an unpaired last
// digit is dropped.
QByteArray DecodePasswordBytes(const QByteArray &scrambled)
{
    if (scrambled.isEmpty())
        return {};
    QByteArray picked;
    for (qsizetype i = 1; i < scrambled.size(); i += 2)       // positions 2, 4, 6 … from 1
        picked += scrambled.at(i);
    std::reverse(picked.begin(), picked.end());
    QByteArray out;
    for (qsizetype i = 0; i + 1 < picked.size(); i += 2)
        out += char(16 * hexValue(picked.at(i)) + hexValue(picked.at(i + 1)));
    return out;
}

QString EncodePassword(const QString &text)
{
    // Every output character is ASCII, so the Latin-1 conversion here and back in DecodePassword
    // loses nothing.
    return QString::fromLatin1(EncodePasswordBytes(toCodePage(text)));
}

QString DecodePassword(const QString &text)
{
    return fromCodePage(DecodePasswordBytes(text.toLatin1()));
}
