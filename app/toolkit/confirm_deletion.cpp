/*
 * Reduces the dialog's optional answer to a plain yes or no.
 */
#include "toolkit/confirm_deletion.h"

#include "toolkit/modal_dialog.h"

QCoro::Task<bool> confirmDeletion(QWidget *anchor, const QString &title, const QString &text)
{
    auto *dialog = new ModalDialog(anchor);
    dialog->setTitle(title);
    dialog->setText(text);
    dialog->addAnswerButton(QStringLiteral("Cancel"), false);
    dialog->addAnswerButton(QStringLiteral("Delete"), true, Button::Kind::Danger);
    const std::optional<QVariant> answer = co_await dialog->exec();
    // A dialog closed without an answer gives an empty optional, which must be tested before it is
    // read.
    co_return answer && answer->toBool();
}
