#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

// A row that cannot be read as a record: a column holds the wrong kind of value, or a date
// that is not ISO 8601. Names the table, the column and the problem.
class RecordError final : public QException
{
public:
    RecordError(QString table, QString column, QString problem);

    void raise() const override { throw *this; }
    RecordError *clone() const override { return new RecordError(*this); }
    // The text() in UTF-8.
    const char *what() const noexcept override { return _what.constData(); }

    // "Animals.dateOfBirth: expected text, found NULL"
    QString text() const { return QString::fromUtf8(_what); }
    QString table() const { return _table; }
    QString column() const { return _column; }

private:
    QString _table;
    QString _column;
    QByteArray _what;
};
