#pragma once

#include "pedigree/pdf/element.h"
#include "pedigree/pdf/font_source.h"
#include "pedigree/pedigree_data.h"
#include "pedigree/pedigree_options.h"
#include "pedigree/pedigree_positions.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

// The one-page pedigree: a landscape page (US Letter unless asked otherwise) with the heading (the
// animal's name and the breeder's details, the kennel's logo beside them) in the top left corner
// over one column of cards per generation, from the animal on the left to its farthest ancestors
// on the right. A missing ancestor gets an empty card. Generations beyond the great-grandparents
// have more cards than a full card's height allows, so theirs are compact: no photo, the name and
// date of birth, and the fields marked for the pedigree.
class PedigreeDocument
{
public:
    // The finished PDF. Throws PedigreeError when the animal's own row is missing or a stored
    // date cannot be read, pdf::PdfError when a photo or logo that exists cannot be decoded.
    // Characters beyond the Latin set are drawn in fonts from fontSource.
    static QByteArray render(const PedigreeData &data, const QString &heading,
                             std::shared_ptr<pdf::FontSource> fontSource = pdf::installedFonts());
    static QByteArray render(const PedigreeData &data, const QString &heading,
                             const PedigreeOptions &options,
                             std::shared_ptr<pdf::FontSource> fontSource = pdf::installedFonts());

    // How much a card of a generation shows.
    enum class CardForm
    {
        Full,    // photo, name, date of birth and sex, fields
        Compact, // name; date of birth; fields
        OneLine, // name and date of birth on one line; fields
    };

private:
    PedigreeDocument(const PedigreeData &data, const QString &heading,
                     const PedigreeOptions &options);

    pdf::ElementPtr _buildPage() const;
    pdf::ElementPtr _buildHeading() const;
    pdf::ElementPtr _buildPedigreeChart() const;
    pdf::ElementPtr _buildParentSection(const RowMap &animal, ParentSide side) const;
    pdf::ElementPtr _buildGrandparentsSection(const RowMap &animal, ParentSide side) const;
    pdf::ElementPtr _buildGreatGrandparentsSection(const RowMap &animal, ParentSide side) const;
    // The 2^levels cards of the ancestors `levels` generations above animal (animal's own card
    // at 0), all empty when animal is missing.
    pdf::ElementPtr _buildAncestors(const RowMap *animal, int levels, CardForm form) const;
    pdf::ElementPtr _buildAnimalCard(const RowMap &animal, CardForm form = CardForm::Full) const;
    pdf::ElementPtr _buildEmptyCard(CardForm form = CardForm::Full) const;
    // Whether columns may hold more cards than their height allows full ones, so that squeezed
    // cards leave lines out rather than draw them over each other.
    bool isCrowded() const { return m_options.generations > PedigreeOptions::fewestGenerations; }

    const PedigreeData &_data;
    QString _heading;
    PedigreeOptions m_options;
};

// Renders the document off the UI thread, so decoding large photos never stalls the window;
// resumes on the caller's thread with the bytes or the rendering error.
QCoro::Task<QByteArray> renderPedigreeDocument(PedigreeData data, QString heading,
                                               PedigreeOptions options = {});
