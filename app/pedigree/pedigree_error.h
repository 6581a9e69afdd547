#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

// Why a pedigree could not be assembled or laid out: the animal is not stored, or its stored
// values cannot be printed.
class PedigreeError : public QException
{
public:
    explicit PedigreeError(const QString &message);

    QString message() const { return _message; }
    const char *what() const noexcept override { return _utf8.constData(); }
    void raise() const override { throw *this; }
    PedigreeError *clone() const override { return new PedigreeError(*this); }

private:
    QString _message;
    QByteArray _utf8;
};
