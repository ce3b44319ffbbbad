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
