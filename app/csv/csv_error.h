#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

// A file that cannot be read as a table or written: what went wrong, in words for the user.
class CsvError final : public QException
{
public:
    explicit CsvError(const QString &message) : m_message(message), m_utf8(message.toUtf8()) {}

    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    CsvError *clone() const override { return new CsvError(*this); }

private:
    QString m_message;
    QByteArray m_utf8;
};
