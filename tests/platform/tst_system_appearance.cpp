/*
 * Checks two functions that turn a raw theme setting into an optional bool: true for dark, false
 * for light, no value when the setting gives no answer. One takes printed text, the other a
 * QVariant. The inputs come from tables and no desktop is asked, so no GUI application is needed.
 */
#include "platform/system_appearance.h"

#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

// Makes the type known to Qt's meta-type system, through which QTest's data columns hold their
// values.
Q_DECLARE_METATYPE(std::optional<bool>)

class TestSystemAppearance : public QObject
{
    Q_OBJECT

private slots:
    void gnomeColorSchemeIsRead_data();
    void gnomeColorSchemeIsRead();
    void windowsLightThemeSwitchIsRead_data();
    void windowsLightThemeSwitchIsRead();
};

void TestSystemAppearance::gnomeColorSchemeIsRead_data()
{
    QTest::addColumn<QString>("printed");
    QTest::addColumn<std::optional<bool>>("dark");

    QTest::newRow("dark") << u"'prefer-dark'\n"_s << std::optional(true);
    // A definite false, not an empty answer.
    QTest::newRow("default") << u"'default'\n"_s << std::optional(false);
    // Has no line end, unlike the two rows above: both forms must be read.
    QTest::newRow("light") << u"'prefer-light'"_s << std::optional(false);
    QTest::newRow("no such key") << u""_s << std::optional<bool>();
    // Begins with "prefer-dark", so matching by prefix would wrongly answer dark.
    QTest::newRow("unquoted garbage") << u"prefer-darkness"_s << std::optional<bool>();
    // One character is both the first and the last quote here, so stripping one from each end must
    // not run past the text.
    QTest::newRow("lone quote") << u"'"_s << std::optional<bool>();
}

void TestSystemAppearance::gnomeColorSchemeIsRead()
{
    QFETCH(QString, printed);
    QFETCH(std::optional<bool>, dark);
    QCOMPARE(darkFromGnomeColorScheme(printed), dark);
}

void TestSystemAppearance::windowsLightThemeSwitchIsRead_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<std::optional<bool>>("dark");

    // The setting says whether light is on, so the answer is its inverse: 0 gives true, 1 gives
    // false.
    QTest::newRow("dark apps") << QVariant(0) << std::optional(true);
    QTest::newRow("light apps") << QVariant(1) << std::optional(false);
    QTest::newRow("as text") << QVariant(u"0"_s) << std::optional(true);
    // QVariant::toInt gives 0 for this row and the next, which on its own would read as dark; the
    // failed conversion has to be noticed.
    QTest::newRow("absent") << QVariant() << std::optional<bool>();
    QTest::newRow("not a number") << QVariant(u"dark"_s) << std::optional<bool>();
}

void TestSystemAppearance::windowsLightThemeSwitchIsRead()
{
    QFETCH(QVariant, value);
    QFETCH(std::optional<bool>, dark);
    QCOMPARE(darkFromAppsUseLightTheme(value), dark);
}

QTEST_GUILESS_MAIN(TestSystemAppearance)
#include "tst_system_appearance.moc"
