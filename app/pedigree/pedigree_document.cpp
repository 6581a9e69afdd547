/*
 * Lays an animal and its ancestors out on one landscape page and returns the PDF's bytes. render()
 * checks the generation count, builds the page as a tree of elements and has the document write
 * it. The chart starts with the animal's own column and adds one per generation, the sire's side
 * above the dam's; a recursive walk from parent to parent finds the cards of each side. The
 * heading shares the page area with the chart. renderPedigreeDocument() runs the same rendering on
 * a worker.
 */
#include "pedigree_document.h"

#include "database/off_thread.h"
#include "pedigree/pdf/document.h"
#include "pedigree/pdf/flex.h"
#include "pedigree/pdf/layers.h"
#include "pedigree/pdf/image.h"
#include "pedigree/pdf/pdf_error.h"
#include "pedigree/pdf/sized.h"
#include "pedigree/pdf/text.h"
#include "pedigree/pedigree_coi.h"
#include "pedigree/pedigree_error.h"
#include "pedigree/pedigree_style.h"

#include <QFileInfo>
#include <QImageReader>

#include <QCoroFuture>

using namespace pdf;

namespace {

// US Letter and A4 in landscape.
const PageFormat letterLandscape{{792, 612}, {32, 32, 32, 32}};
// A4 is 50 points wider than Letter but 17 lower, so stacked cards have less room on it.
const PageFormat a4Landscape{{842, 595}, {32, 32, 32, 32}};
// Shared by all the chart's columns, so they divide the width left between the gaps equally.
constexpr int columnWeight = 2;
constexpr double columnGap = 4;
constexpr double groupGap = 8;
constexpr double breederGap = 4;
constexpr double detailGap = 2;
constexpr double logoGap = 12;
constexpr QSizeF largestLogo(144, 72);

// The gaps inside a side's group of cards: between the two cards of a pair, and between pairs
// (and larger groups). Compact columns hold 16 or 32 cards, which the full gaps would crowd out.
struct GroupGaps
{
    double pair;
    double pairs;
};

// The gaps in one side of a column add up: four full cards take 8 + 4 + 8 = 20 points, eight
// compact ones 4 * 4 + 3 * 2 = 22, and sixteen one-line cards 15 * 2 = 30.
GroupGaps groupGaps(PedigreeDocument::CardForm form)
{
    switch (form) {
    case PedigreeDocument::CardForm::Full:
        return {8, 4};
    case PedigreeDocument::CardForm::Compact:
        return {4, 2};
    case PedigreeDocument::CardForm::OneLine:
        break;
    }
    return {2, 2};
}

// Great-grandparents and nearer have room for full cards; the two generations beyond do not.
PedigreeDocument::CardForm cardForm(int generation)
{
    if (generation <= 3)
        return PedigreeDocument::CardForm::Full;
    return generation == 4 ? PedigreeDocument::CardForm::Compact
                           : PedigreeDocument::CardForm::OneLine;
}

ElementPtr pair(ElementPtr upper, ElementPtr lower, double pairGap)
{
    return column({std::move(upper), gap(pairGap), std::move(lower)}, CrossAlignment::Stretch);
}

// A column of the chart: its items spread evenly over the full height, each as wide as the column.
FlexItem chartColumn(std::vector<FlexItem> items)
{
    return flexible(columnWeight,
                    column(std::move(items), CrossAlignment::Stretch, MainSpacing::Even));
}

// The logo at its own aspect, as large as the corner allows; none when its file has gone, as
// with a photo.
ElementPtr logo(const QString &path)
{
    // Null tells the heading that there is no logo to place.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize pixels = reader.size();
    // Unlike a missing file, one that is there but gives no size or cannot be read ends the
    // document with an error.
    if (!pixels.isValid() || !reader.canRead()) {
        throw PdfError(
            QStringLiteral("Could not read the logo \"%1\": %2").arg(path, reader.errorString()));
    }
    // size() gives the stored pixels, before the image's orientation is applied. The bit is set in
    // every orientation with a quarter turn, 270 degrees included: 4000 x 3000 stored becomes 3000
    // x 4000 and is drawn at 54 x 72.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        pixels.transpose();
    // Small logos are enlarged too: 36 x 36 pixels are drawn at 72 x 72 points.
    const QSizeF drawn = QSizeF(pixels).scaled(largestLogo, Qt::KeepAspectRatio);
    return sized(drawn, image(path));
}

} // namespace

QByteArray PedigreeDocument::render(const PedigreeData &data, const QString &heading,
                                    std::shared_ptr<FontSource> fontSource)
{
    return render(data, heading, PedigreeOptions(), std::move(fontSource));
}

QByteArray PedigreeDocument::render(const PedigreeData &data, const QString &heading,
                                    const PedigreeOptions &options,
                                    std::shared_ptr<FontSource> fontSource)
{
    // The column loop and the shift in _buildAncestors() rely on this range, and the data may come
    // from elsewhere than assemblePedigree().
    if (!isSupportedGenerationCount(options.generations)) {
        throw PedigreeError(
            QStringLiteral("A pedigree shows 3 to 5 generations, not %1").arg(options.generations));
    }
    Document document(std::move(fontSource));
    document.addPage(options.paper == PaperSize::A4 ? a4Landscape : letterLandscape,
                     PedigreeDocument(data, heading, options)._buildPage());
    return document.toBytes();
}

PedigreeDocument::PedigreeDocument(const PedigreeData &data, const QString &heading,
                                   const PedigreeOptions &options)
    : _data(data), _heading(heading), m_options(options)
{}

ElementPtr PedigreeDocument::_buildPage() const
{
    // Both start at the same corner, so the heading does not push the chart down. The first
    // columns spread only one and two cards over the full height, which leaves it space at the
    // top.
    return layers({{_buildPedigreeChart(), {0, 0}}, {_buildHeading(), {0, 0}}});
}

ElementPtr PedigreeDocument::_buildHeading() const
{
    // Unwrapped; a line too long for the page is cut at its edge with an ellipsis.
    std::vector<FlexItem> lines{text(_heading, PedigreeStyle::headingName, TextWrap::Cut)};
    const auto line = [&](const QString &value, const TextStyle &style) {
        lines.push_back(text(value, style, TextWrap::Cut));
    };
    // The figure must be put into the data beforehand, as assemblePedigree() does not read it;
    // without it the line says "COI: unknown".
    if (m_options.printCoi) {
        lines.push_back(gap(detailGap));
        line(coiLine(_data.coi), PedigreeStyle::headingBreeder);
    }
    if (const std::optional<BreederSettings> &settings = _data.settings) {
        lines.push_back(gap(breederGap));
        line(settings->breederName, PedigreeStyle::headingBreeder);
        if (settings->address && !settings->address->isEmpty()) {
            lines.push_back(gap(detailGap));
            line(*settings->address, PedigreeStyle::headingDetail);
        }
        // One gap sets the whole group apart, and only when at least one of the three lines
        // follows.
        if (settings->phone || settings->email || settings->website) {
            lines.push_back(gap(detailGap));
        }
        for (const std::optional<QString> &detail :
             {settings->phone, settings->email, settings->website}) {
            if (detail) {
                line(*detail, PedigreeStyle::headingDetail);
            }
        }
    }
    ElementPtr logoImage = logo(m_options.logoPath);
    // Without a logo the gap beside it goes too, and the text lines stand alone.
    if (!logoImage)
        return column(std::move(lines));
    return row({column(std::move(lines)), gap(logoGap), std::move(logoImage)});
}

ElementPtr PedigreeDocument::_buildPedigreeChart() const
{
    const RowMap &subject = pedigreeSubject(_data);
    // Generations count from the subject, so 1 is its parents. Each side starts at one parent,
    // which leaves generation - 1 levels to climb: generation 4 climbs 3 from the sire to reach 8
    // cards.
    const auto side = [&](ParentSide parentSide, int generation) -> ElementPtr {
        switch (generation) {
        case 1:
            return _buildParentSection(subject, parentSide);
        case 2:
            return _buildGrandparentsSection(subject, parentSide);
        case 3:
            return _buildGreatGrandparentsSection(subject, parentSide);
        default:
            return _buildAncestors(pedigreeParent(_data, subject, parentSide), generation - 1,
                                   cardForm(generation));
        }
    };
    std::vector<FlexItem> columns{chartColumn({_buildAnimalCard(subject)})};
    // Each side of a column holds 2^(generation - 1) cards, known or empty. Five generations make
    // 6 columns with 5 gaps of 4 points between them.
    for (int generation = 1; generation <= m_options.generations; ++generation) {
        columns.push_back(gap(columnGap));
        columns.push_back(chartColumn({side(ParentSide::Sire, generation), gap(groupGap),
                                       side(ParentSide::Dam, generation)}));
    }
    return row(std::move(columns), CrossAlignment::Stretch);
}

ElementPtr PedigreeDocument::_buildParentSection(const RowMap &animal, ParentSide side) const
{
    return _buildAncestors(pedigreeParent(_data, animal, side), 0, CardForm::Full);
}

ElementPtr PedigreeDocument::_buildGrandparentsSection(const RowMap &animal, ParentSide side) const
{
    return _buildAncestors(pedigreeParent(_data, animal, side), 1, CardForm::Full);
}

ElementPtr PedigreeDocument::_buildGreatGrandparentsSection(const RowMap &animal,
                                                            ParentSide side) const
{
    return _buildAncestors(pedigreeParent(_data, animal, side), 2, CardForm::Full);
}

// Builds the cards of the ancestors exactly `levels` generations above the animal, or its own card
// at 0; those between belong to other columns. A null animal still yields 2^levels cards, so a
// column has the same number of cards however much is known.
ElementPtr PedigreeDocument::_buildAncestors(const RowMap *animal, int levels, CardForm form) const
{
    if (levels == 0)
        return animal ? _buildAnimalCard(*animal, form) : _buildEmptyCard(form);
    const GroupGaps gaps = groupGaps(form);
    const RowMap *sire = animal ? pedigreeParent(_data, *animal, ParentSide::Sire) : nullptr;
    const RowMap *dam = animal ? pedigreeParent(_data, *animal, ParentSide::Dam) : nullptr;
    // Comes before the test for a missing animal, so that two empty cards keep the gap of a pair:
    // 8 points for full cards, where the run below uses 4.
    if (levels == 1)
        return pair(_buildAncestors(sire, 0, form), _buildAncestors(dam, 0, form), gaps.pair);
    if (!animal) {
        // A missing side is a plain run of empty cards, not pairs: no parents to group them by.
        std::vector<FlexItem> empties{_buildEmptyCard(form)};
        // The first card is already in the list, so 2 levels add three more. As full cards they
        // have 3 * 4 = 12 points of gaps, against 20 when the animal is known.
        for (int index = 1; index < (1 << levels); ++index) {
            empties.push_back(gap(gaps.pairs));
            empties.push_back(_buildEmptyCard(form));
        }
        return column(std::move(empties), CrossAlignment::Stretch);
    }
    return column({_buildAncestors(sire, levels - 1, form), gap(gaps.pairs),
                   _buildAncestors(dam, levels - 1, form)},
                  CrossAlignment::Stretch);
}

QCoro::Task<QByteArray> renderPedigreeDocument(PedigreeData data, QString heading,
                                               PedigreeOptions options)
{
    // The worker owns its copies, so it may finish even after the awaiting task is gone.
    return offThread(
        [data = std::move(data), heading = std::move(heading), options = std::move(options)] {
            // No font source is passed, so render() uses its default one.
            return PedigreeDocument::render(data, heading, options);
        });
}
