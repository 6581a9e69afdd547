/*
 * Checks the path from a file's bytes to a table, and from values to CSV text and back. Reading
 * has a fixed order: detect the encoding, decode, detect the separator in the decoded text, parse;
 * read() bundles these steps for tests that do not look at each of them. Lines written by
 * appendCsvLine are parsed again, so both directions are held against each other. The guard put
 * before formula-like values stays in the parsed table until unguardCsvValue removes it.
 */
#include "csv/csv_error.h"
#include "csv/csv_reader.h"
#include "csv/csv_writer.h"

#include <QStringEncoder>
#include <QTest>

Q_DECLARE_METATYPE(CsvEncoding)

namespace {

// The same small register in every encoding a breeder's program writes.
const QString sample = QStringLiteral("name|breed\nZoë Ørsted|Épagneul\nMüller|Dackel\n");

QByteArray encoded(const QString &text, CsvEncoding encoding, bool withMark)
{
    switch (encoding) {
    case CsvEncoding::Utf8:
        return (withMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    case CsvEncoding::Utf16LittleEndian:
        return QStringEncoder(QStringEncoder::Utf16LE, withMark ? QStringEncoder::Flag::WriteBom
                                                                : QStringEncoder::Flag::Default)
            .encode(text);
    case CsvEncoding::Utf16BigEndian:
        return QStringEncoder(QStringEncoder::Utf16BE, withMark ? QStringEncoder::Flag::WriteBom
                                                                : QStringEncoder::Flag::Default)
            .encode(text);
    // The sample's letters have the same bytes in Latin-1 and Windows-1252, so toLatin1 will do; a
    // sample with "€" would need another encoder. withMark has no effect here.
    case CsvEncoding::Windows1252:
        return text.toLatin1();
    }
    return {};
}

CsvTable read(const QByteArray &bytes)
{
    const QString text = decodeCsvText(bytes, detectCsvEncoding(bytes));
    return parseCsv(text, detectCsvSeparator(text));
}

} // namespace

class TestCsvFormat : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryEncodingAndSeparator_data();
    void readsEveryEncodingAndSeparator();
    void readsWindows1252Letters();
    void readsQuotedValues_data();
    void readsQuotedValues();
    void refusesWhatIsNoTable_data();
    void refusesWhatIsNoTable();
    void keepsAMegabyteName();
    void guardsFormulasAndGivesThemBack_data();
    void guardsFormulasAndGivesThemBack();
    void writtenLinesReadBack();
};

void TestCsvFormat::readsEveryEncodingAndSeparator_data()
{
    QTest::addColumn<CsvEncoding>("encoding");
    QTest::addColumn<bool>("withMark");
    QTest::addColumn<QString>("separator");
    const std::pair<const char *, CsvEncoding> encodings[] = {
        {"UTF-8", CsvEncoding::Utf8},
        {"UTF-16 LE", CsvEncoding::Utf16LittleEndian},
        {"UTF-16 BE", CsvEncoding::Utf16BigEndian},
        {"Windows-1252", CsvEncoding::Windows1252}};
    // Gives five rows per separator, 15 in all: UTF-8 with and without its mark, each UTF-16 order
    // with it, Windows-1252 without.
    for (const auto &[name, encoding] : encodings) {
        for (const QString separator : {",", ";", "\t"}) {
            const bool utf16 = encoding == CsvEncoding::Utf16LittleEndian ||
                               encoding == CsvEncoding::Utf16BigEndian;
            const QString tag = QString::fromLatin1(name) + (separator == "\t" ? "tab" : separator);
            // UTF-16 is told only by its mark; Windows-1252 has none.
            if (encoding != CsvEncoding::Windows1252)
                QTest::newRow(qPrintable(tag + " with mark")) << encoding << true << separator;
            if (!utf16)
                QTest::newRow(qPrintable(tag)) << encoding << false << separator;
        }
    }
}

void TestCsvFormat::readsEveryEncodingAndSeparator()
{
    QFETCH(CsvEncoding, encoding);
    QFETCH(bool, withMark);
    QFETCH(QString, separator);
    // The "|" in the sample holds the place of the separator under test. replace works in place,
    // hence the copy of the constant.
    const QByteArray bytes = encoded(QString(sample).replace('|', separator), encoding, withMark);

    QCOMPARE(detectCsvEncoding(bytes), encoding);
    const QString text = decodeCsvText(bytes, encoding);
    QCOMPARE(detectCsvSeparator(text), separator.front());
    const CsvTable table = parseCsv(text, separator.front());
    QCOMPARE(table.header, QStringList({"name", "breed"}));
    QCOMPARE(table.rows.size(), 2);
    QCOMPARE(table.rows[0].fields, QStringList({"Zoë Ørsted", "Épagneul"}));
    QCOMPARE(table.rows[1].fields, QStringList({"Müller", "Dackel"}));
    QCOMPARE(table.rows[1].line, 3);
}

// The literal is split after \x9A because a hex escape takes in every hex digit that follows, and
// the "a" would be read as part of it.
void TestCsvFormat::readsWindows1252Letters()
{
    // Bytes 0x80 to 0x9F are letters and signs in Windows-1252, not Latin-1's controls.
    const QByteArray bytes("name\n\x8A\x9A"
                           "a \x80 \x93quoted\x94\n");
    QCOMPARE(detectCsvEncoding(bytes), CsvEncoding::Windows1252);
    QCOMPARE(read(bytes).rows[0].fields, QStringList({QStringLiteral("Šša € “quoted”")}));
}

void TestCsvFormat::readsQuotedValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<qsizetype>>("lines");
    QTest::newRow("separator, quote and line breaks inside quotes")
        << "a,b\n\"x, y\",\"say \"\"hi\"\"\"\n\"two\r\nlines\",\"three\nmore\nlines\"\nlast,z\n"
        << QList<QStringList>{{"x, y", "say \"hi\""},
                              {"two\r\nlines", "three\nmore\nlines"},
                              {"last", "z"}}
        << QList<qsizetype>{2, 3, 7};
    QTest::newRow("blank lines, CRLF, no newline at the end")
        << "a,b\r\n\r\n1,2\r\n\r\n,,\r\n3,4" << QList<QStringList>{{"1", "2"}, {"3", "4"}}
        << QList<qsizetype>{3, 6};
    QTest::newRow("old Mac line ends, empty quoted value")
        << "a,b\r1,\"\"\r\"\",2\r" << QList<QStringList>{{"1", ""}, {"", "2"}}
        << QList<qsizetype>{2, 3};
    // The parser keeps rows of the wrong length as they are; planCsvImport is where they are
    // refused.
    QTest::newRow("fewer and more values than the header")
        << "a,b,c\n1\n1,2,3,4\n"
        << QList<QStringList>{{"1"}, {"1", "2", "3", "4"}} << QList<qsizetype>{2, 3};
}

void TestCsvFormat::readsQuotedValues()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<qsizetype>, lines);
    const CsvTable table = parseCsv(text, u',');
    QCOMPARE(table.header.front(), "a");
    QCOMPARE(table.rows.size(), rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        QCOMPARE(table.rows[row].fields, rows[row]);
        QCOMPARE(table.rows[row].line, lines[row]);
    }
}

void TestCsvFormat::refusesWhatIsNoTable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // The explicit length is needed because a QByteArray made from a plain C string ends at the
    // first zero byte.
    QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x01", 20);
    QTest::newRow("an image") << png << "not a text file";
    // encode returns a lazy proxy, so the conversion operator is called to give the column the
    // QByteArray it was declared with.
    QTest::newRow("UTF-16 without its mark") << QStringEncoder(QStringEncoder::Utf16LE)
                                                    .encode(QStringLiteral("name\nRex\n"))
                                                    .
                                                    operator QByteArray()
                                             << "not a text file";
    // The open quote swallows the rest of the text; the message names the line it began on, not
    // the last one.
    QTest::newRow("a quote never closed")
        << QByteArray("name\n\"Rex\nBella\n") << "begins on line 2 is never closed";
    QTest::newRow("nothing") << QByteArray("\n\n") << "empty";
}

void TestCsvFormat::refusesWhatIsNoTable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    try {
        read(bytes);
        QFAIL("the file was read as a table");
    } catch (const CsvError &error) {
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
}

void TestCsvFormat::keepsAMegabyteName()
{
    // 1 << 20 is 1,048,576 characters, each two bytes in UTF-8, so the input is about 2 MB.
    const QString name = QString(1 << 20, u'ж');
    QString out;
    appendCsvLine(out, {"name", "sex"}, u';');
    appendCsvLine(out, {name, "f"}, u';');
    const CsvTable table = read("\xEF\xBB\xBF" + out.toUtf8());
    QCOMPARE(table.rows.size(), 1);
    QCOMPARE(table.rows[0].fields.front().size(), name.size());
    QVERIFY(table.rows[0].fields.front() == name);
}

void TestCsvFormat::guardsFormulasAndGivesThemBack_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");
    // Two rules meet here: an apostrophe goes in front of the value, and the whole is quoted with
    // its quotes doubled because it holds commas and quotes. The carriage return below is quoted
    // as a line break, while a tab needs no quotes when the separator is a comma.
    QTest::newRow("formula") << "=HYPERLINK(\"http://x\",\"y\")"
                             << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
    QTest::newRow("plus") << "+1"
                          << "'+1";
    QTest::newRow("minus") << "-2"
                           << "'-2";
    QTest::newRow("at") << "@x"
                        << "'@x";
    QTest::newRow("tab") << "\tx"
                         << "'\tx";
    QTest::newRow("carriage return") << "\rx"
                                     << "\"'\rx\"";
    // A value that already looks guarded gets a second apostrophe, so taking one off gives '=x
    // back and not =x.
    QTest::newRow("already guarded by hand") << "'=x"
                                             << "''=x";
    // An apostrophe before an ordinary letter is no guard; it is neither doubled on writing nor
    // removed on reading.
    QTest::newRow("apostrophe alone") << "'s Hertogenbosch"
                                      << "'s Hertogenbosch";
    QTest::newRow("minus inside") << "Anne-Marie"
                                  << "Anne-Marie";
}

void TestCsvFormat::guardsFormulasAndGivesThemBack()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    QString out;
    appendCsvLine(out, {value}, u',');
    QCOMPARE(out, written + "\r\n");
    // The line added in front becomes the header, so the value lands in rows[0].
    const CsvTable table = parseCsv(QString("v\r\n" + out), u',');
    QCOMPARE(table.rows.size(), 1);
    QCOMPARE(unguardCsvValue(table.rows[0].fields.front()), value);
}

void TestCsvFormat::writtenLinesReadBack()
{
    // One value holds all three separators, quotes and a line break, so it has to be quoted
    // whichever separator is in use. The last line checks that an empty value and outer blanks
    // survive.
    const QList<QStringList> lines{
        {"id", "name", "notes"}, {"1", "Ōkami 狼", "a;b,c\t\"d\"\r\ne"}, {"2", "", " spaced "}};
    for (const QChar separator : {u',', u';', u'\t'}) {
        QString out;
        for (const QStringList &line : lines)
            appendCsvLine(out, line, separator);
        const CsvTable table = parseCsv(out, detectCsvSeparator(out));
        QCOMPARE(table.header, lines[0]);
        QCOMPARE(table.rows.size(), 2);
        QCOMPARE(table.rows[0].fields, lines[1]);
        QCOMPARE(table.rows[1].fields, lines[2]);
    }
}

QTEST_GUILESS_MAIN(TestCsvFormat)
#include "tst_csv_format.moc"
