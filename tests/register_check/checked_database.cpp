/*
 * Builds a throwaway register on disk and turns what the check finds in it into plain lines a test
 * can compare. The constructor has the database helper create the file and its tables first;
 * seed() then writes to the same path over a raw connection, and checkedLines() reads it back
 * through the helper.
 */
#include "checked_database.h"

#include "async_call.h"
#include "raw_sqlite.h"

#include "register_check/finding_text.h"
#include "register_check/register_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

CheckedDatabase::CheckedDatabase()
{
    if (!m_folder.isValid())
        return;
    auto helper = std::make_unique<DatabaseHelper>(path());
    AsyncCall opened(helper->initDb());
    // The helper is kept only once it has opened in time and without error. Otherwise isValid()
    // stays false and helper() must not be called, since it would dereference null.
    if (!QTest::qWaitFor([&opened] { return opened.isFinished(); }, 10000) || opened.failed())
        return;
    m_helper = std::move(helper);
}

QString CheckedDatabase::path() const
{
    return m_folder.filePath(u"pedigree.db"_s);
}

void CheckedDatabase::seed(const QString &statements)
{
    QString sql = statements;
    RawSqlite(path()).exec(sql.replace(u"%DIR%"_s, m_folder.path()));
}

void CheckedDatabase::writeFile(const QString &relativePath)
{
    const QString filePath = m_folder.filePath(relativePath);
    QDir().mkpath(QFileInfo(filePath).path());
    QFile file(filePath);
    // "a file" is six bytes, so a short write is caught too.
    if (!file.open(QIODevice::WriteOnly) || file.write("a file") != 6)
        qFatal("cannot write %s", qPrintable(filePath));
}

QStringList checkedLines(DatabaseHelper &database)
{
    AsyncCall checked(checkRegister(database));
    // A timeout or failure comes back as a line, so it shows up in the caller's comparison.
    if (!QTest::qWaitFor([&checked] { return checked.isFinished(); }, 20000))
        return {u"the check did not finish"_s};
    if (checked.failed())
        return {u"the check failed: "_s + checked.errorText()};
    const QLocale english(QLocale::English);
    const std::vector<Finding> findings = checked.value().findings;
    QStringList lines;
    for (size_t at = 0; at < findings.size(); ++at) {
        const FindingKind kind = findings[at].kind;
        // A heading goes wherever the kind changes, so findings of one kind must stand together; a
        // kind split in two would get its heading twice, each time with the full count.
        if (at == 0 || findings[at - 1].kind != kind) {
            const auto count =
                std::count_if(findings.begin(), findings.end(),
                              [kind](const Finding &each) { return each.kind == kind; });
            lines.append(findingHeading(kind, count, english));
        }
        lines.append(u"  "_s + findingText(findings[at], english));
    }
    return lines;
}
