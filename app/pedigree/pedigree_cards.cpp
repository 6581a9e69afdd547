/*
 * Builds the chart's cards as element trees, for a known animal or for an empty place. A full card
 * sets a photo square beside its text; the two smaller forms drop the photo and the sex. Filled
 * and empty cards end in the same two helpers, card() and compactCard(), so cards of one form
 * share their frame. Where room is short, lines are left out from the bottom, so the order in
 * which they are added decides what is lost first: custom fields go before the name and date.
 */
#include "pedigree_document.h"

#include "pedigree/pdf/box.h"
#include "pedigree/pdf/fitting_column.h"
#include "pedigree/pdf/flex.h"
#include "pedigree/pdf/image.h"
#include "pedigree/pdf/padding.h"
#include "pedigree/pdf/sized.h"
#include "pedigree/pdf/text.h"
#include "pedigree/pedigree_card_text.h"
#include "pedigree/pedigree_style.h"

#include "database/models/row_reader.h"

#include <QFileInfo>

using namespace pdf;

namespace {

// Lengths are in points. The photo and the padding above and below it alone ask for 40 + 2 * 8 =
// 56 points of a full card's height.
constexpr double cardPadding = 8;
constexpr double cornerRadius = 4;
constexpr QSizeF photoSize(40, 40);
constexpr double photoGap = 8;
constexpr double compactPadding = 3;
constexpr double oneLinePadding = 2;
constexpr double oneLineDateGap = 3;

// Takes the same room as a photo, so the text starts at the same distance from the edge on cards
// with and without one.
ElementPtr emptyPhoto()
{
    return sized(photoSize, box({PedigreeStyle::lightGrey, 1, 0}));
}

// The photo square beside the text lines, both centred against each other, in a bordered box.
// A card squeezed by a crowded column leaves out its last lines when `fitting`.
ElementPtr card(const QColor &border, ElementPtr photo, std::vector<ElementPtr> lines, bool fitting)
{
    // The local name hides the pdf function text() for the rest of this function. The plain column
    // takes flex items, hence the conversion of each element.
    ElementPtr text = fitting ? fittingColumn(std::move(lines))
                              : column(std::vector<FlexItem>(lines.begin(), lines.end()));
    return box({border, 1, cornerRadius},
               padding(cardPadding, row({std::move(photo), gap(photoGap), flexible(1, text)},
                                        CrossAlignment::Center)));
}

// A card without a photo; lines that do not fit a crowded column are left out.
ElementPtr compactCard(const QColor &border, PedigreeDocument::CardForm form,
                       std::vector<ElementPtr> lines)
{
    // The fifth generation stacks 32 one-line cards in a column; an inset smaller by 1 at top and
    // bottom saves 64 points there.
    const double inset =
        form == PedigreeDocument::CardForm::OneLine ? oneLinePadding : compactPadding;
    return box({border, 1, cornerRadius}, padding(inset, fittingColumn(std::move(lines))));
}

// The field lines of a compact card, one line each, cut at the card's edge.
void addCompactFieldLines(std::vector<ElementPtr> &lines, const QList<RowMap> &fields)
{
    for (const RowMap &field : fields) {
        const RowReader value(field, QLatin1StringView("CustomFieldValues"));
        // A field without a stored value still prints its name and the colon.
        lines.push_back(text(value.text(QStringLiteral("fieldName")) + QStringLiteral(": ") +
                                 value.textOrNull(QStringLiteral("value")).value_or(QString()),
                             PedigreeStyle::compactDetail, TextWrap::Cut));
    }
}

} // namespace

ElementPtr PedigreeDocument::_buildAnimalCard(const RowMap &animal, CardForm form) const
{
    const RowReader reader(animal, QLatin1StringView("pedigree"));
    if (form != CardForm::Full) {
        const QString name =
            reader.textOrNull(QStringLiteral("name")).value_or(QStringLiteral("Unknown"));
        // None when no date is stored: the smaller forms then leave the date out, where a full
        // card prints "Unknown". A date that cannot be parsed throws, and no card is built.
        const std::optional<QString> born =
            birthDateText(reader.textOrNull(QStringLiteral("dateOfBirth")));
        std::vector<ElementPtr> lines;
        if (form == CardForm::Compact) {
            lines.push_back(text(name, PedigreeStyle::compactName, TextWrap::Cut));
            if (born)
                lines.push_back(text(*born, PedigreeStyle::compactDetail, TextWrap::NoWrap));
        } else if (born) {
            // The date keeps its own width and the name gets what is left, cut there with an
            // ellipsis.
            lines.push_back(row({flexible(1, text(name, PedigreeStyle::oneLineName, TextWrap::Cut)),
                                 gap(oneLineDateGap),
                                 text(*born, PedigreeStyle::compactDetail, TextWrap::NoWrap)}));
        } else {
            lines.push_back(text(name, PedigreeStyle::oneLineName, TextWrap::Cut));
        }
        // Added last, so that a crowded column drops the fields before the name and date.
        addCompactFieldLines(lines, pedigreeFieldRows(_data, animal));
        return compactCard(PedigreeStyle::midGrey, form, std::move(lines));
    }
    const std::optional<QString> photoPath = reader.textOrNull(QStringLiteral("photoPath"));
    // A photo whose file has gone since it was chosen is no error: the square stays empty.
    ElementPtr photo = photoPath && QFileInfo(*photoPath).isFile()
                           ? sized(photoSize, image(*photoPath))
                           : emptyPhoto();

    // In a crowded document a long name would take the lines below it; it keeps to one line.
    std::vector<ElementPtr> lines{
        text(reader.textOrNull(QStringLiteral("name")).value_or(QStringLiteral("Unknown")),
             PedigreeStyle::cardName, isCrowded() ? TextWrap::Cut : TextWrap::Wrap),
        text(birthAndSexLine(reader.textOrNull(QStringLiteral("dateOfBirth")),
                             reader.textOrNull(QStringLiteral("sex"))),
             PedigreeStyle::cardBirthAndSex),
    };
    // These lines use the default wrapping, so a long value may take several lines here, unlike on
    // the smaller cards.
    for (const RowMap &field : pedigreeFieldRows(_data, animal)) {
        const RowReader value(field, QLatin1StringView("CustomFieldValues"));
        lines.push_back(text(value.text(QStringLiteral("fieldName")) + QStringLiteral(": ") +
                                 value.textOrNull(QStringLiteral("value")).value_or(QString()),
                             PedigreeStyle::cardField));
    }
    return card(PedigreeStyle::midGrey, std::move(photo), std::move(lines), isCrowded());
}

// Stands in for an ancestor that is not known, in the same form as its neighbours in the column.
ElementPtr PedigreeDocument::_buildEmptyCard(CardForm form) const
{
    if (form == CardForm::Compact) {
        // An empty text still takes one line, so the blank one holds the place and height of the
        // date line.
        return compactCard(PedigreeStyle::lightGrey, form,
                           {text(QStringLiteral("Unknown"), PedigreeStyle::compactUnknown),
                            text(QString(), PedigreeStyle::compactDetail)});
    }
    if (form == CardForm::OneLine) {
        return compactCard(PedigreeStyle::lightGrey, form,
                           {text(QStringLiteral("Unknown"), PedigreeStyle::oneLineUnknown)});
    }
    // The blank lines have height too; the text is centred as a whole, so they move "Unknown" up
    // from the middle of the card.
    return card(PedigreeStyle::lightGrey, emptyPhoto(),
                {text(QStringLiteral("Unknown"), PedigreeStyle::emptyCardUnknown),
                 text(QString(), PedigreeStyle::emptyCardBlank),
                 text(QString(), PedigreeStyle::emptyCardBlank)},
                isCrowded());
}
