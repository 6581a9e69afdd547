#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

// A database whose schema version is above the one this program knows: a newer version of
// Kestrova made it. It is refused rather than opened, because this version would not know what
// the newer one keeps there, and renumbering it would make the newer version run its upgrade
// steps on it a second time. A QException, so it crosses from the database worker intact.
class NewerDatabaseError final : public QException
{
public:
    NewerDatabaseError(QString path, int storedVersion, int knownVersion);

    void raise() const override { throw *this; }
    NewerDatabaseError *clone() const override { return new NewerDatabaseError(*this); }
    const char *what() const noexcept override { return _what.constData(); }

    QString text() const { return QString::fromUtf8(_what); }
    int storedVersion() const { return _storedVersion; }
    int knownVersion() const { return _knownVersion; }

private:
    int _storedVersion;
    int _knownVersion;
    QByteArray _what;
};
