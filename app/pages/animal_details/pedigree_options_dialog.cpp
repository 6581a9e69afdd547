/*
 * Builds a dialog of one or two entries and waits for the choice. Each entry carries its
 * PedigreeOption as an int inside a QVariant, and the answer is cast back to the enum at the end.
 * An entry added here needs a value of its own, which the caller's switch must handle.
 */
#include "pages/animal_details/pedigree_options_dialog.h"

#include "toolkit/icons.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/theme.h"

QCoro::Task<std::optional<PedigreeOption>> choosePedigreeOption(QWidget *anchor, bool hasPedigree)
{
    const QColor iconColor = Theme::scheme().onSurfaceVariant;
    auto *dialog = new ModalDialog(anchor);
    dialog->setTitle(QStringLiteral("Pedigree Options"));
    if (hasPedigree) {
        dialog
            ->addEntry(Icons::icon(Icons::Shape::OpenExternal, iconColor),
                       QStringLiteral("Open Existing Pedigree"), {},
                       QVariant::fromValue(static_cast<int>(PedigreeOption::OpenExisting)))
            ->setObjectName(QStringLiteral("openExistingPedigreeEntry"));
    }
    dialog
        ->addEntry(Icons::icon(Icons::Shape::Refresh, iconColor),
                   hasPedigree ? QStringLiteral("Generate New Pedigree")
                               : QStringLiteral("Generate Pedigree"),
                   hasPedigree ? QStringLiteral("This will replace the existing file") : QString(),
                   QVariant::fromValue(static_cast<int>(PedigreeOption::Generate)))
        ->setObjectName(QStringLiteral("generatePedigreeEntry"));

    const std::optional<QVariant> answer = co_await dialog->exec();
    // Dismissal must be caught before the cast: OpenExisting is 0, the same number toInt gives for
    // a QVariant without a value.
    if (!answer)
        co_return std::nullopt;
    co_return static_cast<PedigreeOption>(answer->toInt());
}
