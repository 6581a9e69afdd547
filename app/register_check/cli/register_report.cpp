/*
 * Makes sure the file is an undamaged Kestrova database, then runs the register check and writes
 * its findings as indented lines under headings.
 */
#include "register_report.h"

#include "database_check.h"
#include "register_check/finding_text.h"
#include "register_check/register_check.h"

#include "database/database_helper.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

QCoro::Task<QString> registerReport(QString databaseFile)
{
    checkIsKestrovaDatabase(databaseFile);
    DatabaseHelper helper(QFileInfo(databaseFile).absoluteFilePath());
    co_await checkIsUndamaged(helper, databaseFile);
    const RegisterFindings found = co_await checkRegister(helper);

    const QLocale english(QLocale::English);
    QString report;
    const std::vector<Finding> &findings = found.findings;
    // A group is a run of neighbouring findings of one kind, so the list must arrive with equal
    // kinds together: A, A, B gives headings with counts 2 and 1, while A, B, A would give A two
    // headings.
    for (auto group = findings.begin(); group != findings.end();) {
        const auto end = std::find_if(group, findings.end(), [&group](const Finding &finding) {
            return finding.kind != group->kind;
        });
        report += findingHeading(group->kind, end - group, english) + u'\n';
        for (auto finding = group; finding != end; ++finding)
            report += u"  "_s + findingText(*finding, english) + u'\n';
        group = end;
    }
    co_return report;
}
