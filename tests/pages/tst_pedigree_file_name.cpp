/*
 * Checks how an animal's name becomes part of a PDF file name and how the full path is kept within
 * length limits. The first pair of slots gives safeFileNamePart a name with one limit in UTF-16
 * units and one in UTF-8 bytes, and compares the cleaned text. The second pair builds a folder of
 * a given length, calls pedigreeFilePath and takes the result apart again to see how much of the
 * name was kept.
 */
#include "pedigree/pedigree_file_name.h"

#include <QTest>

namespace {

// Must keep 13 digits: the 27 units counted below and the literal in filePathFitsWindowsLimits
// depend on it.
constexpr qint64 timestamp = 1700000000000;

} // namespace

class TestPedigreeFileName : public QObject
{
    Q_OBJECT

private slots:
    void safeFileNamePart_data();
    void safeFileNamePart();
    void filePathFitsWindowsLimits_data();
    void filePathFitsWindowsLimits();
};

void TestPedigreeFileName::safeFileNamePart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maxUnits");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("part");

    QTest::newRow("plain") << "Bella" << 200 << 200 << "Bella";
    QTest::newRow("every refused character")
        << "a\\b/c:d*e?f\"g<h>i|j" << 200 << 200 << "a_b_c_d_e_f_g_h_i_j";
    QTest::newRow("control characters")
        << QStringLiteral("a\tb\nc") + QChar(1) + QChar(0x7f) + QChar(0x9f) << 200 << 200
        << "a_b_c___";
    QTest::newRow("trailing dots and spaces") << "Bella. . " << 200 << 200 << "Bella";
    QTest::newRow("leading and inner dots stay") << ".Ch. Bella" << 200 << 200 << ".Ch. Bella";
    // Slashes turn into underscores while the leading dots stay, so the result is a single file
    // name and no longer a path.
    QTest::newRow("path outwards") << "../../etc" << 200 << 200 << ".._.._etc";
    QTest::newRow("only dots") << ".." << 200 << 200 << "";
    QTest::newRow("empty") << "" << 200 << 200 << "";
    QTest::newRow("CON") << "CON" << 200 << 200 << "_CON";
    QTest::newRow("con lower case") << "con" << 200 << 200 << "_con";
    QTest::newRow("with an extension") << "CON.txt" << 200 << 200 << "_CON.txt";
    QTest::newRow("spaces before the extension") << "Nul .txt" << 200 << 200 << "_Nul .txt";
    QTest::newRow("trailing space") << "AUX " << 200 << 200 << "_AUX";
    QTest::newRow("PRN") << "prn" << 200 << 200 << "_prn";
    QTest::newRow("COM1") << "COM1" << 200 << 200 << "_COM1";
    QTest::newRow("com9.pdf") << "com9.pdf" << 200 << 200 << "_com9.pdf";
    QTest::newRow("LPT5") << "Lpt5" << 200 << 200 << "_Lpt5";
    QTest::newRow("COM0 is no device") << "COM0" << 200 << 200 << "COM0";
    QTest::newRow("CONSOLE is no device") << "CONSOLE" << 200 << 200 << "CONSOLE";
    // Cutting to 4 units turns COM1x into the device name COM1; the added underscore makes 5
    // units, so the result is cut again to _COM.
    QTest::newRow("device only after cutting") << "COM1x" << 4 << 4 << "_COM";
    QTest::newRow("cut, then trailing space removed") << "Bella Rose" << 6 << 6 << "Bella";
    QTest::newRow("non-Latin") << "Жучка 佐藤" << 200 << 200 << "Жучка 佐藤";
    // Each Ж takes 2 bytes in UTF-8, so 5 bytes hold two of them although 10 units would hold all
    // five.
    QTest::newRow("cut by bytes") << "ЖЖЖЖЖ" << 10 << 5 << "ЖЖ";
    // The emoji is two UTF-16 units; a limit of 2 has room for only half of it after the a, so the
    // whole pair is dropped.
    QTest::newRow("surrogate pair kept whole") << QStringLiteral("a\U0001F415b") << 2 << 10 << "a";
    QTest::newRow("no room") << "Bella" << -5 << 10 << "";
}

void TestPedigreeFileName::safeFileNamePart()
{
    QFETCH(QString, name);
    QFETCH(int, maxUnits);
    QFETCH(int, maxBytes);
    QFETCH(QString, part);
    // The leading colons reach the free function; without them the name would mean this slot,
    // which takes no arguments.
    QCOMPARE(::safeFileNamePart(name, maxUnits, maxBytes), part);
}

void TestPedigreeFileName::filePathFitsWindowsLimits_data()
{
    QTest::addColumn<int>("folderLength");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("namePartLength");

    // "pedigree_", "_", 13 digits and ".pdf" take 27 units; the folder and "/" the rest of 259.
    QTest::newRow("short name") << 30 << "Bella" << 5;
    QTest::newRow("long name, path limit") << 30 << QString(300, u'a') << 259 - 31 - 27;
    QTest::newRow("long name, file name limit") << 3 << QString(300, u'a') << 255 - 27;
    // 228 bytes remain for the name, which is 114 letters of 2 bytes each.
    QTest::newRow("long Cyrillic name, byte limit") << 3 << QString(300, u'Ж') << (255 - 27) / 2;
    QTest::newRow("folder leaves no room") << 240 << "Bella" << 0;
}

void TestPedigreeFileName::filePathFitsWindowsLimits()
{
    QFETCH(int, folderLength);
    QFETCH(QString, name);
    QFETCH(int, namePartLength);

    const QString folder = QLatin1Char('/') + QString(folderLength - 1, u'f');
    const QString path = pedigreeFilePath(folder, name, timestamp);
    const QString fileName = path.mid(folder.size() + 1);
    QCOMPARE(path.left(folder.size() + 1), folder + u'/');
    QCOMPARE(fileName, QStringLiteral("pedigree_") + name.left(namePartLength) +
                           QStringLiteral("_1700000000000.pdf"));
    // In the row without room, 240 + 1 + 27 units already make 268, so the limits cannot hold and
    // only the form of the name is compared.
    if (namePartLength > 0) {
        QVERIFY(path.size() <= 259);
        QVERIFY(fileName.size() <= 255);
        QVERIFY(fileName.toUtf8().size() <= 255);
    }
}

QTEST_MAIN(TestPedigreeFileName)
#include "tst_pedigree_file_name.moc"
