/*
 * Prints a pedigree for each chosen animal, one at a time, behind a progress dialog. Two
 * coroutines run side by side: one waits for the dialog to close, the other works through the ids,
 * and they share a cancel flag that is read only between animals. Failures are gathered as text in
 * the outcome, and a problem found before the loop marks the whole batch as not started. The
 * outcome then feeds the summary, shown in the dialog or, when that is gone, on the page.
 */
#include "pages/animals/pedigree_batch.h"

#include "database/database_helper.h"
#include "database/models/animal.h"
#include "pages/animal_details/pedigree_files.h"
#include "pages/animal_details/pedigree_output.h"
#include "pages/animal_details/pedigree_writing.h"
#include "pedigree/pedigree_coi.h"
#include "pedigree/pedigree_preferences.h"
#include "text/count_text.h"
#include "toolkit/detached_task.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/page_work.h"
#include "toolkit/transient_messages.h"

#include <QPointer>
#include <QProgressBar>

#include <memory>

namespace {

// Writes one animal's pedigree from its row as stored now, so edits made since the list was
// read are neither lost nor undone, and stores the new path in that row.
QCoro::Task<> printOne(DatabaseHelper &database, qint64 animalId, PedigreeOptions options,
                       std::shared_ptr<const InbreedingRegister> inbreeding)
{
    std::optional<Animal> animal = co_await database.animal(animalId);
    if (!animal)
        throw PedigreeFileError(QStringLiteral("The animal is no longer in the register"));
    const std::optional<QString> previous = animal->pedigreePath;
    // Started outside the co_await: GCC 12 destroys a lambda inside one twice.
    QCoro::Task<QString> writing = writePedigree(
        database, animalId, animal->name, [previous] { return previous; }, options,
        std::move(inbreeding));
    // The file is written before the row is stored: if writing throws, the row keeps its previous
    // path.
    animal->pedigreePath = co_await std::move(writing);
    co_await database.updateRecord(*animal);
}

// Whoever closes the dialog before the end (Escape, a click beside it) cancels the batch.
QCoro::Task<> cancelWhenClosed(QPointer<ModalDialog> dialog, std::shared_ptr<bool> cancelled)
{
    // A dialog already gone counts as closed. Closing it after the batch has ended sets the flag
    // too, but the loop no longer reads it.
    if (dialog)
        co_await dialog->exec();
    *cancelled = true;
}

// `done` counts the animals finished, so the one under way is the next: 0 of 12 gives "Printing
// pedigree 1 of 12…".
QString progressText(int done, int total)
{
    return QStringLiteral("Printing pedigree %1 of %2…").arg(done + 1).arg(total);
}

} // namespace

QString pedigreeBatchSummary(const PedigreeBatchOutcome &outcome)
{
    QStringList lines;
    // Both values go in through one arg() call, so a "%1" within the folder's path is not taken
    // for a placeholder.
    lines.append(QStringLiteral("%1 saved to %2")
                     .arg(countOf(outcome.saved, u"pedigree", u"pedigrees"), outcome.folder));
    if (!outcome.failures.isEmpty()) {
        // The failure texts go in last, so that nothing in them is replaced by a later arg().
        lines.append(QStringLiteral("%1 failed: %2")
                         .arg(outcome.failures.size())
                         .arg(outcome.failures.join(QStringLiteral("; "))));
    }
    if (outcome.notStarted > 0)
        lines.append(QStringLiteral("Cancelled before %1 more").arg(outcome.notStarted));
    return lines.join(u'\n');
}

QCoro::Task<PedigreeBatchOutcome> printPedigrees(QWidget *anchor, DatabaseHelper &database,
                                                 QList<qint64> animalIds)
{
    // Read once, so that every pedigree of the batch is printed with the same options.
    const PedigreeOptions options = currentPedigreeOptions();
    const QPointer<QWidget> page(anchor);
    const int total = int(animalIds.size());
    PedigreeBatchOutcome outcome;
    try {
        outcome.folder = pedigreeFolder();
    } catch (const std::exception &error) {
        // Marking every animal as not started skips both the COI reading and the loop, while the
        // dialog still opens and reports the reason.
        outcome.failures.append(failureText(error));
        outcome.notStarted = total;
    }

    QPointer dialog(new ModalDialog(anchor));
    dialog->setObjectName(QStringLiteral("pedigreeBatchDialog"));
    dialog->setTitle(QStringLiteral("Print Pedigrees"));
    dialog->setText(progressText(0, total));
    auto *bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("pedigreeBatchProgress"));
    bar->setRange(0, total);
    bar->setValue(0);
    dialog->setContent(bar);
    Button *cancel = dialog->addButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelPedigreeBatchButton"));
    auto cancelled = std::make_shared<bool>(false);
    // Only sets the flag; the pedigree under way is not interrupted.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog, cancel, cancelled] {
        *cancelled = true;
        cancel->setEnabled(false);
        dialog->setText(QStringLiteral("Cancelling after the pedigree under way…"));
    });
    // Runs beside this coroutine: awaiting it here would hold the batch back until the dialog
    // closed.
    runDetached(cancelWhenClosed(dialog, cancelled), QStringLiteral("The pedigree batch dialog"));

    // Every COI of the register at once, rather than once for each pedigree.
    std::shared_ptr<const InbreedingRegister> inbreeding;
    if (options.printCoi && outcome.notStarted == 0) {
        auto reading = attempt(readInbreeding(database));
        WorkOutcome<std::shared_ptr<const InbreedingRegister>> read = co_await std::move(reading);
        if (read.hasFailed()) {
            outcome.failures.append(QStringLiteral("COI: ") + read.failure());
            // The figures are shared by all the pedigrees, so failing to read them ends the batch
            // before the first one.
            outcome.notStarted = total;
        } else {
            inbreeding = read.value();
        }
    }

    for (int index = 0; index < total && outcome.notStarted == 0; ++index) {
        if (*cancelled) {
            // With 12 animals and a cancel during the fifth, this is reached at index 5 and gives
            // 12 - 5 = 7; the saved and the failed make up the other 5.
            outcome.notStarted = total - index;
            break;
        }
        const qint64 animalId = animalIds[index];
        // Turns an exception into a value, so that one animal's failure does not end the loop.
        auto printing = attempt(printOne(database, animalId, options, inbreeding));
        WorkOutcome<void> printed = co_await std::move(printing);
        if (printed.hasFailed()) {
            // Named as the register names it; the id when even that cannot be read.
            auto naming = attempt(database.animal(animalId));
            WorkOutcome<std::optional<Animal>> named = co_await std::move(naming);
            const QString name = !named.hasFailed() && named.value()
                                     ? named.value()->name
                                     : QStringLiteral("Animal %1").arg(animalId);
            outcome.failures.append(name + QStringLiteral(": ") + printed.failure());
        } else {
            ++outcome.saved;
        }
        // The bar is the dialog's content and must not be touched once the dialog is gone. After a
        // cancel, the text about cancelling is left standing.
        if (dialog && !*cancelled) {
            bar->setValue(index + 1);
            if (index + 1 < total)
                dialog->setText(progressText(index + 1, total));
        }
    }

    if (dialog) {
        // Failed animals count as dealt with, and this also catches up the step skipped after a
        // cancel: 7 of 12 not started leaves the bar at 5.
        bar->setValue(total - outcome.notStarted);
        dialog->setText(pedigreeBatchSummary(outcome));
        cancel->hide();
        Button *close = dialog->addAnswerButton(QStringLiteral("Close"), QVariant(true));
        close->setObjectName(QStringLiteral("closePedigreeBatchButton"));
        close->setFocus();
    } else if (page) {
        showTransientMessage(page, pedigreeBatchSummary(outcome), TransientMessages::longDuration);
    }
    co_return outcome;
}
