#pragma once

#include <QString>

#include <optional>

// A card's second line: the date of birth as MM/dd/yyyy ("Unknown" when none is stored), a space,
// and the sex: "Male" for "m", "Female" for "f", "Unknown" for anything else. Throws PedigreeError
// when the stored date is not an ISO 8601 date.
QString birthAndSexLine(const std::optional<QString> &dateOfBirth,
                        const std::optional<QString> &sex);

// The date of birth alone as MM/dd/yyyy, none when none is stored; throws as birthAndSexLine().
std::optional<QString> birthDateText(const std::optional<QString> &dateOfBirth);
