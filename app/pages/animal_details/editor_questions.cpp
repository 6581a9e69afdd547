/*
 * Puts a yes-or-no question over the anchor's window and hands the caller a bool through a
 * coroutine. Both public questions only supply their wording and pass it to one shared helper,
 * which builds the dialog, waits for it and reduces its answer. Acting on a yes is left to the
 * caller.
 */
#include "pages/animal_details/editor_questions.h"

#include "text/count_text.h"
#include "toolkit/modal_dialog.h"

namespace {

QCoro::Task<bool> ask(QWidget *anchor, const QString &title, const QString &text,
                      const QString &keep, const QString &letGo, Button::Kind letGoKind)
{
    auto *dialog = new ModalDialog(anchor);
    dialog->setTitle(title);
    dialog->setText(text);
    dialog->addAnswerButton(keep, false)->setObjectName(QStringLiteral("keepButton"));
    dialog->addAnswerButton(letGo, true, letGoKind)->setObjectName(QStringLiteral("letGoButton"));
    const std::optional<QVariant> answer = co_await dialog->exec();
    // An empty answer counts as keeping, just as the first button's false does; only a stored true
    // lets go.
    co_return answer && answer->toBool();
}

} // namespace

QCoro::Task<bool> confirmBreedChange(QWidget *anchor, qsizetype storedValues)
{
    const QString text = QStringLiteral("The breed details of this animal (%1) will be deleted.")
                             .arg(countOf(storedValues, u"value", u"values"));
    return ask(anchor, QStringLiteral("Change breed?"), text, QStringLiteral("Cancel"),
               QStringLiteral("Change Breed"), Button::Kind::Danger);
}

QCoro::Task<bool> confirmDiscard(QWidget *anchor)
{
    return ask(anchor, QStringLiteral("Discard changes?"),
               QStringLiteral("The changes to this animal have not been saved."),
               QStringLiteral("Keep Editing"), QStringLiteral("Discard"), Button::Kind::Danger);
}
