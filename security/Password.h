#pragma once

#include <QByteArray>
#include <QString>

// The scrambler for stored passwords. The scrambled form carries random filler characters, so
// one password scrambles differently each time; only DecodePassword() compares.
//
// The functions work on the bytes of the text in the system code page (GBK for Chinese).
QString EncodePassword(const QString &text);
QString DecodePassword(const QString &text);

// The byte-level forms, for texts whose bytes matter (the tests use them).
QByteArray EncodePasswordBytes(const QByteArray &bytes);
QByteArray DecodePasswordBytes(const QByteArray &scrambled);
