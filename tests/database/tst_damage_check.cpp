/*
 * Checks that findDamage reports a damaged page, reports nothing for a sound file, and leaves the
 * file's bytes unchanged either way. Each data row prepares a file, opens it through
 * DatabaseHelper, awaits the check and compares the bytes with a copy taken before the helper was
 * created.
 */
#include "database/damage_check.h"
#include "database/database_helper.h"

#include "async_call.h"
#include "damaged_database.h"
#include "raw_sqlite.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

enum class Damage
{
    None,
    FlippedByteInTablePage,
};

QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(Damage)

class TestDamageCheck : public QObject
{
    Q_OBJECT

private slots:
    void findsDamageWithoutWriting_data();
    void findsDamageWithoutWriting();
};

void TestDamageCheck::findsDamageWithoutWriting_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("finding");

    QTest::newRow("sound file") << Damage::None << QString();
    // The finding is a fragment looked for inside the reported text, not the whole message.
    QTest::newRow("flipped byte in a table page")
        << Damage::FlippedByteInTablePage << "out of range";
}

void TestDamageCheck::findsDamageWithoutWriting()
{
    QFETCH(Damage, damage);
    QFETCH(QString, finding);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("kennel.db"));
    writeDamagedDatabase(file);
    switch (damage) {
    case Damage::None:
        // The damaged file is written for both rows; this case replaces it with a small intact
        // one.
        QVERIFY(QFile::remove(file));
        {
            // The connection must close before the bytes are copied below, so that its own writes
            // are finished by then.
            RawSqlite sound(file);
            sound.exec(QStringLiteral("CREATE TABLE Animals (id INTEGER PRIMARY KEY, name TEXT);"
                                      "INSERT INTO Animals VALUES (1, 'Bella');"
                                      "PRAGMA user_version = 1;"));
        }
        break;
    case Damage::FlippedByteInTablePage:
        break;
    }
    const QByteArray before = bytesOf(file);

    DatabaseHelper helper(file);
    AsyncCall opened(helper.db());
    AWAIT_SUCCESS(opened);
    AsyncCall checked(findDamage(opened.value()));
    AWAIT_SUCCESS(checked);

    const std::optional<QString> findings = checked.value();
    if (damage == Damage::None) {
        QVERIFY2(!findings, qPrintable(findings.value_or(QString())));
    } else {
        QVERIFY(findings);
        QVERIFY2(!findings->isEmpty() && findings->contains(finding), qPrintable(*findings));
    }
    // Compared while the helper still exists, so this covers opening and checking but not closing.
    QCOMPARE(bytesOf(file), before);
}

QTEST_GUILESS_MAIN(TestDamageCheck)
#include "tst_damage_check.moc"
