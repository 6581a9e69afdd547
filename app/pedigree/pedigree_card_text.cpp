#include "pedigree_card_text.h"

#include "pedigree/pedigree_error.h"

#include <QDateTime>

QString sexLabel(const std::optional<QString> &code)
{
    if (code == QLatin1String("m")) {
        return QStringLiteral("Male");
    }
    if (code == QLatin1String("f")) {
        return QStringLiteral("Female");
    }
    return QStringLiteral("Unknown");
}

QString birthAndSexLine(const std::optional<QString> &dateOfBirth,
                        const std::optional<QString> &sex)
{
    QString date = QStringLiteral("Unknown");
    if (dateOfBirth) {
        // The calendar date as written, whatever time or zone follows it.
        const QDateTime stored = QDateTime::fromString(*dateOfBirth, Qt::ISODateWithMs);
        if (!stored.isValid()) {
            throw PedigreeError(
                QStringLiteral("The date of birth \"%1\" is not a valid date").arg(*dateOfBirth));
        }
        date = stored.date().toString(QStringLiteral("MM/dd/yyyy"));
    }
    return date + u' ' + sexLabel(sex);
}
