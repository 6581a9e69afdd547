#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

// A backup, a check or a restore that cannot go on, with a message for the breeder. A
// QException, so it crosses from the thread that did the work to the awaiting coroutine intact.
class BackupError final : public QException
{
public:
    explicit BackupError(const QString &message) : _what(message.toUtf8()) {}

    void raise() const override { throw *this; }
    BackupError *clone() const override { return new BackupError(*this); }
    const char *what() const noexcept override { return _what.constData(); }

    QString message() const { return QString::fromUtf8(_what); }

private:
    QByteArray _what;
};
