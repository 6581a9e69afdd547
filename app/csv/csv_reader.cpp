/*
 * Turns the bytes of a CSV file into a header and rows. The bytes pass through four steps:
 * detectCsvEncoding guesses the encoding, decodeCsvText makes text of them, detectCsvSeparator
 * picks the separator from that text, and parseCsv splits it into records. The steps share no
 * state and take each guess as a plain argument, so a caller can put its own choice in place of a
 * guess. Text holding NUL, a quote left open and a table without content end in a CsvError.
 */
#include "csv/csv_reader.h"

#include "csv/csv_error.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// What Windows-1252 puts at 0x80 to 0x9F, where Latin-1 has control characters; the five
// unassigned bytes read as the control characters, as Windows itself reads them.
constexpr std::array<char16_t, 32> windows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte gives exactly one character, so the length is known beforehand and no input can fail.
// Byte 0x80 takes entry 0 of the table, the euro sign U+20AC; 0xE9 lies outside the table's range
// and becomes U+00E9 directly.
QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        // char may be signed, in which case 0x80 would be negative, miss the range test and come
        // out as the wrong character.
        const auto code = static_cast<unsigned char>(byte);
        *out++ = code >= 0x80 && code < 0xA0 ? QChar(windows1252High[code - 0x80])
                                             : QChar(char16_t(code));
    }
    return text;
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call. Invalid input does not throw here; it yields replacement characters.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

QString csvEncodingName(CsvEncoding encoding)
{
    switch (encoding) {
    case CsvEncoding::Utf8:
        return u"UTF-8"_s;
    case CsvEncoding::Utf16LittleEndian:
        return u"UTF-16 LE"_s;
    case CsvEncoding::Utf16BigEndian:
        return u"UTF-16 BE"_s;
    // Leaves the switch so that the return below also ends the function for a value that matches
    // no case.
    case CsvEncoding::Windows1252:
        break;
    }
    return u"Windows-1252"_s;
}

CsvEncoding detectCsvEncoding(const QByteArray &bytes)
{
    // The marks come before the UTF-8 test because FF and FE never occur in valid UTF-8: a marked
    // UTF-16 file would otherwise be taken for Windows-1252.
    if (bytes.startsWith("\xFF\xFE"))
        return CsvEncoding::Utf16LittleEndian;
    if (bytes.startsWith("\xFE\xFF"))
        return CsvEncoding::Utf16BigEndian;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return CsvEncoding::Utf8;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // decode() converts only when its result is turned into a QString, so this variable is needed
    // although its text is not used: hasError() has nothing to report before that. Empty input and
    // plain ASCII raise no error and count as UTF-8.
    const QString decoded = decoder.decode(bytes);
    return decoder.hasError() ? CsvEncoding::Windows1252 : CsvEncoding::Utf8;
}

QString decodeCsvText(const QByteArray &bytes, CsvEncoding encoding)
{
    QString text;
    switch (encoding) {
    case CsvEncoding::Utf8:
        // The mark is cut off only if present, since the encoding may be given for bytes that
        // carry none.
        text = decodeWith(QStringConverter::Utf8, bytes.startsWith("\xEF\xBB\xBF")
                                                      ? QByteArrayView(bytes).sliced(3)
                                                      : QByteArrayView(bytes));
        break;
    case CsvEncoding::Utf16LittleEndian:
        text = decodeWith(QStringConverter::Utf16LE, bytes.startsWith("\xFF\xFE")
                                                         ? QByteArrayView(bytes).sliced(2)
                                                         : QByteArrayView(bytes));
        break;
    case CsvEncoding::Utf16BigEndian:
        text = decodeWith(QStringConverter::Utf16BE, bytes.startsWith("\xFE\xFF")
                                                         ? QByteArrayView(bytes).sliced(2)
                                                         : QByteArrayView(bytes));
        break;
    case CsvEncoding::Windows1252:
        text = decodeWindows1252(bytes);
        break;
    }
    // No spreadsheet writes NUL; a file that holds one is an image, a program or an archive,
    // or text read in the wrong encoding.
    if (text.contains(QChar(u'\0'))) {
        throw CsvError(
            u"The file is not a text file, or not in %1"_s.arg(csvEncodingName(encoding)));
    }
    return text;
}

// Counts the three candidates outside quotes. "a;b,c;d" has two semicolons against one comma and
// gives a semicolon. On a tie the comma wins over both others, and the semicolon over the tab.
QChar detectCsvSeparator(QStringView text)
{
    int commas = 0;
    int semicolons = 0;
    int tabs = 0;
    bool quoted = false;
    bool started = false;
    for (const QChar c : text) {
        // A doubled quote flips the state twice and so leaves it as it was.
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && (c == u'\n' || c == u'\r')) {
            // Line breaks before the first unquoted character are passed over, so blank lines at
            // the top do not end the count.
            if (started)
                break;
        } else if (!quoted) {
            started = true;
            commas += c == u',';
            semicolons += c == u';';
            tabs += c == u'\t';
        }
    }
    if (semicolons > commas && semicolons >= tabs)
        return u';';
    if (tabs > commas && tabs > semicolons)
        return u'\t';
    return u',';
}

// Walks the text once. The outer loop handles separators, line ends and unquoted characters; a
// quoted value is consumed whole by the inner loop; endRecord files each finished record.
CsvTable parseCsv(QStringView text, QChar separator)
{
    CsvTable table;
    QStringList fields;
    QString field;
    qsizetype line = 1;
    qsizetype recordLine = 1;
    bool recordHasContent = false;
    bool headerRead = false;

    const auto endRecord = [&] {
        fields.append(field);
        // A line of separators alone is what spreadsheets write for an empty row.
        const bool blank = std::all_of(fields.cbegin(), fields.cend(),
                                       [](const QString &value) { return value.isEmpty(); });
        if (!blank) {
            if (!headerRead) {
                table.header = std::move(fields);
                headerRead = true;
            } else {
                table.rows.append({recordLine, std::move(fields)});
            }
        }
        // The list may have been moved from, or hold the empty values of a blank line; either way
        // the next record must start from an empty one.
        fields = {};
        field.clear();
        recordHasContent = false;
    };

    const qsizetype size = text.size();
    qsizetype at = 0;
    while (at < size) {
        const QChar c = text[at];
        // Holds only until something of the record has been read, after which recordLine stays
        // fixed.
        if (!recordHasContent && field.isEmpty() && fields.isEmpty())
            recordLine = line;
        // A quote opens a quoted value only at the start of the value; further on it is an
        // ordinary character, so 5" pipe keeps its quote.
        if (c == u'"' && field.isEmpty()) {
            // A quoted value, up to its closing quote; "" within it is one quote.
            const qsizetype opened = line;
            ++at;
            bool closed = false;
            while (at < size) {
                const QChar q = text[at];
                if (q == u'"') {
                    if (at + 1 < size && text[at + 1] == u'"') {
                        field += u'"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    closed = true;
                    break;
                }
                // CRLF counts once, at its LF; a CR counts only when no LF follows. The line break
                // itself stays in the value unchanged.
                if (q == u'\n' || (q == u'\r' && !(at + 1 < size && text[at + 1] == u'\n')))
                    ++line;
                field += q;
                ++at;
            }
            if (!closed) {
                throw CsvError(
                    u"The quoted value that begins on line %1 is never closed"_s.arg(opened));
            }
            recordHasContent = true;
            // The position is already past the closing quote, so the step at the foot of the loop
            // must be skipped. Characters before the next separator still join the value: "ab"c
            // reads as abc.
            continue;
        }
        if (c == separator) {
            fields.append(field);
            field.clear();
            recordHasContent = true;
        } else if (c == u'\r' || c == u'\n') {
            // Steps onto the LF of a CRLF, which would otherwise end a second, blank record and
            // put the line count one too high.
            if (c == u'\r' && at + 1 < size && text[at + 1] == u'\n')
                ++at;
            endRecord();
            ++line;
        } else {
            field += c;
        }
        ++at;
    }
    // Files a last line that has no line break. After a final line break this record is blank and
    // is dropped.
    endRecord();
    if (!headerRead)
        throw CsvError(u"The file holds no table: it is empty"_s);
    return table;
}
