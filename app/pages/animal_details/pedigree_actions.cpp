#include "pages/animal_details/pedigree_actions.h"

#include "database/database_helper.h"
#include "pages/animal_details/animal_details_state.h"
#include "pages/animal_details/pedigree_file_name.h"
#include "pages/animal_details/pedigree_files.h"
#include "pages/animal_details/pedigree_options_dialog.h"
#include "pedigree/pedigree_assembly.h"
#include "pedigree/pedigree_document.h"
#include "platform/clock.h"
#include "platform/file_opener.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "toolkit/detached_task.h"
#include "toolkit/transient_messages.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <stdexcept>

namespace {

bool hasPedigreeFile(const std::optional<QString> &path)
{
    return path && !path->isEmpty();
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

QString pedigreeFolder()
{
    StandardFolders *folders = PlatformServices::standardFolders();
    const QString documents = folders ? folders->documentsFolder() : QString();
    if (documents.isEmpty())
        throw PedigreeFileError(QStringLiteral("The documents folder could not be found"));
    return documents + QStringLiteral("/pedigrees");
}

} // namespace

PedigreeActions::PedigreeActions(QWidget *page, AnimalDetailsState &state, DatabaseHelper &database)
    : QObject(page), _page(page), _state(state), m_database(database)
{
    setObjectName(QStringLiteral("pedigreeActions"));
}

void PedigreeActions::_showPedigreeOptions()
{
    runDetached(_runChosenOption(), QStringLiteral("The pedigree options"));
}

QCoro::Task<> PedigreeActions::_runChosenOption()
{
    QPointer self(this);
    const std::optional<PedigreeOption> option =
        co_await choosePedigreeOption(_page, hasPedigreeFile(_state._pedigreePath));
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
    if (!_state._animalId) {
        _showMessage(QStringLiteral("Please save the animal before generating a pedigree"),
                     TransientMessages::defaultDuration);
        co_return;
    }

    QPointer self(this);
    const qint64 animalId = *_state._animalId;
    const QString name = _state._name;
    // What the run stores and deletes once the page is gone; while it is shown, the current
    // values are used instead, so edits made meanwhile and other runs' files are respected.
    const Animal animalAtStart = _state.animal();
    DatabaseHelper &database = m_database;

    QString path;
    try {
        PedigreeData data = co_await assemblePedigree(database, animalId);
        const QByteArray document = co_await renderPedigreeDocument(std::move(data), name);

        const QString folder = pedigreeFolder();
        co_await makeFolder(folder);
        path = pedigreeFilePath(folder, name, Clock::current().now().toMSecsSinceEpoch());
        co_await writeWholeFile(path, document);

        const std::optional<QString> previous =
            self ? _state._pedigreePath : animalAtStart.pedigreePath;
        if (hasPedigreeFile(previous) && *previous != path)
            co_await removeFileIfPresent(*previous);

        Animal animal = self ? _state.animal() : animalAtStart;
        animal.pedigreePath = path;
        if (self) {
            _state._pedigreePath = path;
            emit pedigreePathChanged();
        }
        co_await database.updateRecord(animal);
    } catch (const std::exception &error) {
        if (self)
            _showMessage(QStringLiteral("Error generating pedigree: ") + errorText(error),
                         TransientMessages::defaultDuration);
        co_return;
    }
    if (!self)
        co_return;

    _showMessage(QStringLiteral("Pedigree saved to: ") + path, TransientMessages::longDuration);
    runDetached(_openFile(path), QStringLiteral("Opening the pedigree"));
}

QCoro::Task<> PedigreeActions::_openPedigree()
{
    const std::optional<QString> path = _state._pedigreePath;
    if (!hasPedigreeFile(path)) {
        _showMessage(QStringLiteral("No pedigree file found"), TransientMessages::defaultDuration);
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
        _showMessage(QStringLiteral("Pedigree file no longer exists"),
                     TransientMessages::defaultDuration);
        co_return;
    }
    try {
        FileOpener *opener = PlatformServices::fileOpener();
        if (!opener)
            throw std::runtime_error("This system offers no program to open files with");
        co_await opener->openFile(path);
    } catch (const std::exception &error) {
        if (self)
            _showMessage(QStringLiteral("Error opening pedigree: ") + errorText(error),
                         TransientMessages::defaultDuration);
    }
}

void PedigreeActions::_showMessage(const QString &text, std::chrono::milliseconds duration)
{
    TransientMessages::of(_page)->showMessage(text, duration);
}
