#pragma once

#include "register_check/register_finding.h"

#include <QLocale>
#include <QString>

// What a finding says to the breeder, in locale's language: "Bella: born 03/07/2021, before her
// dam Rosa (born 05/01/2022)".
QString findingText(const Finding &finding, const QLocale &locale = QLocale());

// The heading of the group of count findings of a kind.
QString findingHeading(FindingKind kind, qsizetype count, const QLocale &locale = QLocale());
