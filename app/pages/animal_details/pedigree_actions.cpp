/*
 * A click on the trigger starts a detached coroutine that asks for an option and then either opens
 * the last file or writes a new one. The page, and this object with it, can be destroyed during a
 * wait, so the coroutines that go on to use members hold a QPointer and test it first. The two
 * branches meet in the path member: generating sets it, opening reads it.
 */
#include "pages/animal_details/pedigree_actions.h"

#include "database/database_helper.h"
#include "pages/animal_details/pedigree_files.h"
#include "pages/animal_details/pedigree_output.h"
#include "pages/animal_details/pedigree_options_dialog.h"
#include "pages/animal_details/pedigree_writing.h"
#include "pedigree/pedigree_preferences.h"
#include "toolkit/detached_task.h"
#include "toolkit/page_work.h"
#include "toolkit/transient_messages.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace {

// Looks only at the stored path, where an empty string counts as no file. A file deleted outside
// the program therefore still gets its open entry, and _openFile reports that it is gone.
bool hasPedigreeFile(const std::optional<QString> &path)
{
    return path && !path->isEmpty();
}

} // namespace

PedigreeActions::PedigreeActions(QWidget *page, QAbstractButton *trigger, DatabaseHelper &database,
                                 std::optional<QString> pedigreePath,
                                 std::function<Animal()> animal)
    : QObject(page), m_page(page), m_database(database), _pedigreePath(std::move(pedigreePath)),
      m_animal(std::move(animal))
{
    setObjectName(QStringLiteral("pedigreeActions"));
    connect(trigger, &QAbstractButton::clicked, this, &PedigreeActions::_showPedigreeOptions);
}

void PedigreeActions::_showPedigreeOptions()
{
    runDetached(_runChosenOption(), QStringLiteral("The pedigree options"));
}

QCoro::Task<> PedigreeActions::_runChosenOption()
{
    QPointer self(this);
    const std::optional<PedigreeOption> option =
        co_await choosePedigreeOption(m_page, hasPedigreeFile(_pedigreePath));
    // self is tested first because the page may have closed along with the dialog; a dismissed
    // dialog ends here too.
    if (!self || !option)
        co_return;
    switch (*option) {
    case PedigreeOption::OpenExisting:
        co_await _openPedigree();
        break;
    case PedigreeOption::Generate:
        co_await _generatePedigree();
        break;
    }
}

QCoro::Task<> PedigreeActions::_generatePedigree()
{
    // What the run stores and deletes once the page is gone; while it is shown, the current
    // values are used instead, so edits made meanwhile and other runs' files are respected.
    const Animal animalAtStart = m_animal();
    if (!animalAtStart.id) {
        showTransientMessage(m_page,
                             QStringLiteral("Please save the animal before generating a pedigree"));
        co_return;
    }

    QPointer self(this);
    // Copied into the coroutine, since members cannot be read once the page has closed. The
    // database object itself must outlive the run, which calls updateRecord even then.
    QWidget *page = m_page;
    const qint64 animalId = *animalAtStart.id;
    DatabaseHelper &database = m_database;
    // The page owns this object, so a live self also means that the page pointer may be used.
    const auto failed = [self, page](const QString &failure) {
        if (self)
            showTransientMessage(page, QStringLiteral("Error generating pedigree: ") + failure);
    };

    auto writing = attempt(writePedigree(
        database, animalId, animalAtStart.name,
        [self, this, atStart = animalAtStart.pedigreePath] {
            return self ? _pedigreePath : atStart;
        },
        currentPedigreeOptions()));
    WorkOutcome<QString> written = co_await std::move(writing);
    if (written.hasFailed()) {
        failed(written.failure());
        co_return;
    }
    const QString path = written.value();
    Animal animal = self ? m_animal() : animalAtStart;
    animal.pedigreePath = path;
    // Set before the row is stored: the previous file is already deleted, so even if the update
    // fails the page must name the new one.
    if (self) {
        _pedigreePath = path;
        emit pedigreePathChanged();
    }
    auto storing = attempt(database.updateRecord(animal));
    WorkOutcome<qint64> stored = co_await std::move(storing);
    if (stored.hasFailed()) {
        failed(stored.failure());
        co_return;
    }
    if (!self)
        co_return;

    emit animalStored(animal);
    showTransientMessage(page, QStringLiteral("Pedigree saved to: ") + path,
                         TransientMessages::longDuration);
    // Detached, so the generation run ends without waiting for the viewer.
    runDetached(_openFile(path), QStringLiteral("Opening the pedigree"));
}

QCoro::Task<> PedigreeActions::_openPedigree()
{
    const std::optional<QString> path = _pedigreePath;
    if (!hasPedigreeFile(path)) {
        showTransientMessage(m_page, QStringLiteral("No pedigree file found"));
        co_return;
    }
    co_await _openFile(*path);
}

QCoro::Task<> PedigreeActions::_openFile(QString path)
{
    QPointer self(this);
    const bool exists = co_await isExistingFile(path);
    if (!self)
        co_return;
    if (!exists) {
        showTransientMessage(m_page, QStringLiteral("Pedigree file no longer exists"));
        co_return;
    }
    // No member is used after this wait, so self needs no second test.
    co_await whileBusy(m_page, QStringLiteral("Error opening pedigree: "), openWithSystem(path));
}
