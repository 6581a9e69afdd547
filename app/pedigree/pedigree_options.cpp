/*
 * Converts paper sizes to and from their stored names and bounds the generation count.
 */
#include "pedigree_options.h"

QString paperSizeName(PaperSize paper)
{
    return paper == PaperSize::A4 ? QStringLiteral("a4") : QStringLiteral("letter");
}

std::optional<PaperSize> paperSizeNamed(const QString &name)
{
    // A paper missing from this list is never recognised, even if paperSizeName() can name it.
    for (const PaperSize paper : {PaperSize::Letter, PaperSize::A4}) {
        if (name.compare(paperSizeName(paper), Qt::CaseInsensitive) == 0)
            return paper;
    }
    return std::nullopt;
}

bool isSupportedGenerationCount(int generations)
{
    return generations >= PedigreeOptions::fewestGenerations &&
           generations <= PedigreeOptions::mostGenerations;
}
