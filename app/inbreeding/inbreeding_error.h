#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

// A question the register cannot answer. A QException, so it crosses from a worker thread to
// whoever awaits the result; the reason lets a window say it in the user's language.
class InbreedingError final : public QException
{
public:
    enum class Reason
    {
        // No animal has the id.
        unknownAnimal,
        // A number of generations outside InbreedingRegister's range.
        generationsOutOfRange,
        // The common ancestors over all generations lie too many paths apart to follow.
        tooManyPaths,
    };

    InbreedingError(Reason reason, const QString &message)
        : m_reason(reason), m_what(message.toUtf8())
    {}

    void raise() const override { throw *this; }
    InbreedingError *clone() const override { return new InbreedingError(*this); }
    const char *what() const noexcept override { return m_what.constData(); }
    QString text() const { return QString::fromUtf8(m_what); }
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
    QByteArray m_what;
};
