#pragma once

#include "pedigree/pdf/element.h"
#include "pedigree/pdf/font_source.h"
#include "pedigree/pedigree_data.h"
#include "pedigree/pedigree_positions.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

// The one-page pedigree: a US Letter landscape page with the heading (the animal's name and the
// breeder's details) in the top left corner over four columns of cards, from the animal on the
// left to its great-grandparents on the right. A missing ancestor gets an empty card.
class PedigreeDocument
{
public:
    // The finished PDF. Throws PedigreeError when the animal's own row is missing or a stored
    // date cannot be read, pdf::PdfError when a photo that exists cannot be decoded. Characters
    // beyond the Latin set are drawn in fonts from fontSource.
    static QByteArray render(const PedigreeData &data, const QString &heading,
                             std::shared_ptr<pdf::FontSource> fontSource = pdf::installedFonts());

private:
    PedigreeDocument(const PedigreeData &data, const QString &heading);

    pdf::ElementPtr _buildPage() const;
    pdf::ElementPtr _buildHeading() const;
    pdf::ElementPtr _buildPedigreeChart() const;
    pdf::ElementPtr _buildParentSection(const RowMap &animal, ParentSide side) const;
    pdf::ElementPtr _buildGrandparentsSection(const RowMap &animal, ParentSide side) const;
    pdf::ElementPtr _buildGreatGrandparentsSection(const RowMap &animal, ParentSide side) const;
    pdf::ElementPtr _buildAnimalCard(const RowMap &animal) const;
    pdf::ElementPtr _buildEmptyCard() const;

    const PedigreeData &_data;
    QString _heading;
};

// Renders the document off the UI thread, so decoding large photos never stalls the window;
// resumes on the caller's thread with the bytes or the rendering error.
QCoro::Task<QByteArray> renderPedigreeDocument(PedigreeData data, QString heading);
