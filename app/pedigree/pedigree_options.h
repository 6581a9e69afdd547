#pragma once

#include <QString>

#include <optional>

// The paper a pedigree is printed on, always in landscape.
enum class PaperSize
{
    Letter,
    A4
};

// How a pedigree document is laid out. The defaults are the three-generation Letter page.
struct PedigreeOptions
{
    static constexpr int fewestGenerations = 3;
    static constexpr int mostGenerations = 5;

    PaperSize paper = PaperSize::Letter;
    // Generations back from the animal: 3 reaches the great-grandparents, 5 the 32
    // great-great-great-grandparents.
    int generations = fewestGenerations;
    // The kennel's logo, drawn beside the heading; none when empty.
    QString logoPath;
    // The animal's COI under its name in the heading.
    bool printCoi = false;
};

// "letter" or "a4", as written on the command line and kept in the settings.
QString paperSizeName(PaperSize paper);
// The paper named "letter" or "a4" (in any case); none for any other name.
std::optional<PaperSize> paperSizeNamed(const QString &name);
// Whether the number of generations is one a document can lay out.
bool isSupportedGenerationCount(int generations);
