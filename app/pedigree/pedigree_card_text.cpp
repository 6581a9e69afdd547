/*
 * Turns a stored birth date and sex into the text of a card. A missing date is an ordinary case,
 * but a stored one that cannot be parsed throws instead of being printed as it is.
 */
#include "pedigree_card_text.h"

#include "pedigree/pedigree_error.h"

#include "database/models/date_time_text.h"
#include "database/models/sex_label.h"

QString birthAndSexLine(const std::optional<QString> &dateOfBirth,
                        const std::optional<QString> &sex)
{
    return birthDateText(dateOfBirth).value_or(QStringLiteral("Unknown")) + u' ' +
           sexLabel(sex.value_or(QString()));
}

std::optional<QString> birthDateText(const std::optional<QString> &dateOfBirth)
{
    if (!dateOfBirth)
        return std::nullopt;
    // Read as everywhere else in the application: local time, of which only the day shows.
    const std::optional<QDateTime> stored = parseDateTimeText(*dateOfBirth);
    if (!stored) {
        throw PedigreeError(
            QStringLiteral("The date of birth \"%1\" is not a valid date").arg(*dateOfBirth));
    }
    // A stored 2020-03-05 prints as 03/05/2020.
    return stored->date().toString(QStringLiteral("MM/dd/yyyy"));
}
