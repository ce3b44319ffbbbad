#pragma once

#include <QString>
#include <stdexcept>

// A database error raised by the value helpers and record sets; the application's event
// dispatch catches it and shows it as an error message.
class TDbError : public std::runtime_error
{
public:
    explicit TDbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// A statement that waited too long for another workstation's lock on the same rows (or the
// same database file): nothing of the command was written, and it can be repeated.
class TDbBusyError : public TDbError
{
public:
    TDbBusyError()
        : TDbError(QStringLiteral("数据正被另一个工作站修改，等待超时，本次操作没有保存。\n请稍后再试一次。"))
    {
    }
};
