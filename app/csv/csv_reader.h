#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

enum class CsvEncoding
{
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    Windows1252,
};

// The name under which the encoding is offered: "UTF-8", "UTF-16 LE", "UTF-16 BE",
// "Windows-1252".
QString csvEncodingName(CsvEncoding encoding);

// UTF-16 when the bytes start with its byte-order mark, UTF-8 when they start with its mark or
// are valid UTF-8, else Windows-1252, which reads any byte.
CsvEncoding detectCsvEncoding(const QByteArray &bytes);

// The text of the bytes in the encoding, without a byte-order mark. Throws CsvError for bytes
// that are no text at all (NUL characters, as in images or programs).
QString decodeCsvText(const QByteArray &bytes, CsvEncoding encoding);

// One line of the table: its values and the line of the file on which it begins (from 1), so a
// value holding line breaks does not put the reports off.
struct CsvRecord
{
    qsizetype line = 0;
    QStringList fields;
};

struct CsvTable
{
    QStringList header;
    QList<CsvRecord> rows;
};

// Comma, semicolon or tab: whichever the first line holds most of outside quotes (a comma when
// it holds none).
QChar detectCsvSeparator(QStringView text);

// Reads text as RFC 4180 describes: values between separators, a value in double quotes may
// hold separators, line breaks and doubled quotes. Lines end in CRLF, LF or CR; blank lines are
// left out; the first line that is not blank is the header. Throws CsvError when a quoted value
// is never closed.
CsvTable parseCsv(QStringView text, QChar separator);
