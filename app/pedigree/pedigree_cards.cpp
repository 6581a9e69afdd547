#include "pedigree_document.h"

#include "pedigree/pdf/box.h"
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

constexpr double cardPadding = 8;
constexpr double cornerRadius = 4;
constexpr QSizeF photoSize(40, 40);
constexpr double photoGap = 8;

ElementPtr emptyPhoto()
{
    return sized(photoSize, box({PedigreeStyle::lightGrey, 1, 0}));
}

// The photo square beside the text lines, both centred against each other, in a bordered box.
ElementPtr card(const QColor &border, ElementPtr photo, std::vector<FlexItem> lines)
{
    return box({border, 1, cornerRadius},
               padding(cardPadding,
                       row({std::move(photo), gap(photoGap), flexible(1, column(std::move(lines)))},
                           CrossAlignment::Center)));
}

} // namespace

ElementPtr PedigreeDocument::_buildAnimalCard(const RowMap &animal) const
{
    const RowReader reader(animal, QLatin1StringView("pedigree"));
    const std::optional<QString> photoPath = reader.textOrNull(QStringLiteral("photoPath"));
    // A photo whose file has gone since it was chosen is no error: the square stays empty.
    ElementPtr photo = photoPath && QFileInfo(*photoPath).isFile()
                           ? sized(photoSize, image(*photoPath))
                           : emptyPhoto();

    std::vector<FlexItem> lines{
        text(reader.textOrNull(QStringLiteral("name")).value_or(QStringLiteral("Unknown")),
             PedigreeStyle::cardName),
        text(birthAndSexLine(reader.textOrNull(QStringLiteral("dateOfBirth")),
                             reader.textOrNull(QStringLiteral("sex"))),
             PedigreeStyle::cardBirthAndSex),
    };
    for (const RowMap &field : pedigreeFieldRows(_data, animal)) {
        const RowReader value(field, QLatin1StringView("CustomFieldValues"));
        lines.push_back(text(value.text(QStringLiteral("fieldName")) + QStringLiteral(": ") +
                                 value.textOrNull(QStringLiteral("value")).value_or(QString()),
                             PedigreeStyle::cardField));
    }
    return card(PedigreeStyle::midGrey, std::move(photo), std::move(lines));
}

ElementPtr PedigreeDocument::_buildEmptyCard() const
{
    return card(PedigreeStyle::lightGrey, emptyPhoto(),
                {text(QStringLiteral("Unknown"), PedigreeStyle::emptyCardUnknown),
                 text(QString(), PedigreeStyle::emptyCardBlank),
                 text(QString(), PedigreeStyle::emptyCardBlank)});
}
