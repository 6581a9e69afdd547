#include "pedigree_document.h"

#include "pedigree/pdf/document.h"
#include "pedigree/pdf/flex.h"
#include "pedigree/pdf/layers.h"
#include "pedigree/pdf/text.h"
#include "pedigree/pedigree_style.h"

#include <QtConcurrent>

#include <QCoroFuture>

using namespace pdf;

namespace {

// US Letter in landscape.
const PageFormat letterLandscape{{792, 612}, {32, 32, 32, 32}};
constexpr int columnWeight = 2;
constexpr double columnGap = 4;
constexpr double groupGap = 8;
constexpr double pairGap = 8;
constexpr double pairsGap = 4;
constexpr double breederGap = 4;
constexpr double detailGap = 2;

ElementPtr pair(ElementPtr upper, ElementPtr lower)
{
    return column({std::move(upper), gap(pairGap), std::move(lower)}, CrossAlignment::Stretch);
}

// A column of the chart: its items spread evenly over the full height, each as wide as the column.
FlexItem chartColumn(std::vector<FlexItem> items)
{
    return flexible(columnWeight,
                    column(std::move(items), CrossAlignment::Stretch, MainSpacing::Even));
}

} // namespace

QByteArray PedigreeDocument::render(const PedigreeData &data, const QString &heading,
                                    std::shared_ptr<FontSource> fontSource)
{
    Document document(std::move(fontSource));
    document.addPage(letterLandscape, PedigreeDocument(data, heading)._buildPage());
    return document.toBytes();
}

PedigreeDocument::PedigreeDocument(const PedigreeData &data, const QString &heading)
    : _data(data), _heading(heading)
{}

ElementPtr PedigreeDocument::_buildPage() const
{
    return layers({{_buildPedigreeChart(), {0, 0}}, {_buildHeading(), {0, 0}}});
}

ElementPtr PedigreeDocument::_buildHeading() const
{
    // Unwrapped; a line too long for the page is cut at its edge with an ellipsis.
    std::vector<FlexItem> lines{text(_heading, PedigreeStyle::headingName, TextWrap::Cut)};
    const auto line = [&](const QString &value, const TextStyle &style) {
        lines.push_back(text(value, style, TextWrap::Cut));
    };
    if (const std::optional<BreederSettings> &settings = _data.settings) {
        lines.push_back(gap(breederGap));
        line(settings->breederName, PedigreeStyle::headingBreeder);
        if (settings->address && !settings->address->isEmpty()) {
            lines.push_back(gap(detailGap));
            line(*settings->address, PedigreeStyle::headingDetail);
        }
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
    return column(std::move(lines));
}

ElementPtr PedigreeDocument::_buildPedigreeChart() const
{
    const RowMap &subject = pedigreeSubject(_data);
    return row(
        {
            chartColumn({_buildAnimalCard(subject)}),
            gap(columnGap),
            chartColumn({_buildParentSection(subject, ParentSide::Sire), gap(groupGap),
                         _buildParentSection(subject, ParentSide::Dam)}),
            gap(columnGap),
            chartColumn({_buildGrandparentsSection(subject, ParentSide::Sire), gap(groupGap),
                         _buildGrandparentsSection(subject, ParentSide::Dam)}),
            gap(columnGap),
            chartColumn({_buildGreatGrandparentsSection(subject, ParentSide::Sire), gap(groupGap),
                         _buildGreatGrandparentsSection(subject, ParentSide::Dam)}),
        },
        CrossAlignment::Stretch);
}

ElementPtr PedigreeDocument::_buildParentSection(const RowMap &animal, ParentSide side) const
{
    const RowMap *parent = pedigreeParent(_data, animal, side);
    return parent ? _buildAnimalCard(*parent) : _buildEmptyCard();
}

ElementPtr PedigreeDocument::_buildGrandparentsSection(const RowMap &animal, ParentSide side) const
{
    const RowMap *parent = pedigreeParent(_data, animal, side);
    if (!parent) {
        return pair(_buildEmptyCard(), _buildEmptyCard());
    }
    return pair(_buildParentSection(*parent, ParentSide::Sire),
                _buildParentSection(*parent, ParentSide::Dam));
}

ElementPtr PedigreeDocument::_buildGreatGrandparentsSection(const RowMap &animal,
                                                            ParentSide side) const
{
    const RowMap *parent = pedigreeParent(_data, animal, side);
    if (!parent) {
        return column({_buildEmptyCard(), gap(pairsGap), _buildEmptyCard(), gap(pairsGap),
                       _buildEmptyCard(), gap(pairsGap), _buildEmptyCard()},
                      CrossAlignment::Stretch);
    }
    return column({_buildGrandparentsSection(*parent, ParentSide::Sire), gap(pairsGap),
                   _buildGrandparentsSection(*parent, ParentSide::Dam)},
                  CrossAlignment::Stretch);
}

QCoro::Task<QByteArray> renderPedigreeDocument(PedigreeData data, QString heading)
{
    // The worker owns its copies, so it may finish even after the awaiting task is gone.
    QFuture<QByteArray> rendering =
        QtConcurrent::run([data = std::move(data), heading = std::move(heading)] {
            return PedigreeDocument::render(data, heading);
        });
    co_return co_await rendering;
}
