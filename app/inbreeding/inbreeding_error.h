#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

// A question the register cannot answer: an id that no row has, a number of generations out of
// range. A QException, so it crosses from a worker thread to whoever awaits the result.
class InbreedingError final : public QException
{
public:
    explicit InbreedingError(const QString &message) : m_what(message.toUtf8()) {}

    void raise() const override { throw *this; }
    InbreedingError *clone() const override { return new InbreedingError(*this); }
    const char *what() const noexcept override { return m_what.constData(); }
    QString text() const { return QString::fromUtf8(m_what); }

private:
    QByteArray m_what;
};
