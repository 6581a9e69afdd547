#include "start_up.h"

#include "database/damage_check.h"
#include "database/database_factory.h"
#include "database/database_helper.h"
#include "database/newer_database_error.h"
#include "database/prepare_database.h"
#include "main/appearance_choice.h"
#include "main/my_app.h"
#include "main/start_up_error_page.h"
#include "pedigree/pedigree_preferences.h"
#include "platform/system_appearance.h"
#include "toolkit/detached_task.h"

#include "kestrova/app_entry.h"

#include <QApplication>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

#include <exception>
#include <optional>
#include <stdexcept>

namespace {

struct Failure
{
    QString text;
    QString advice;
};

Failure describe(const std::exception_ptr &error)
{
    const QString mendAndRestart = QStringLiteral(
        "Kestrova cannot show your records until this is mended. Close the window, make sure "
        "the file and its folder can be written and no other program holds the file, then "
        "start Kestrova again.");
    try {
        std::rethrow_exception(error);
    } catch (const NewerDatabaseError &newer) {
        return {newer.text(),
                QStringLiteral("This version of Kestrova cannot read it and has left it "
                               "unchanged. Open it with the newer version of Kestrova that "
                               "made it.")};
    } catch (const std::exception &exception) {
        return {QString::fromUtf8(exception.what()), mendAndRestart};
    } catch (...) {
        return {QStringLiteral("unknown error"), mendAndRestart};
    }
}

// A damaged page can make the register look smaller than it is without any read failing, so
// the whole file is checked once per start.
QCoro::Task<> reportDamage(QPointer<MyApp> app, Database database)
{
    const std::optional<QString> findings = co_await findDamage(database);
    if (findings && app) {
        app->showDatabaseDamage(database.path(), *findings);
    }
}

QCoro::Task<> runReportingFailure(AppHost &host)
{
    std::exception_ptr failure;
    try {
        co_await runStartUp(host);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    const Failure described = describe(failure);
    QTextStream(stdout) << "Unhandled exception during start-up:\n" << described.text << Qt::endl;
    host.setRoot(new StartUpErrorPage(DatabaseHelper::instance().databaseFile(), described.text,
                                      described.advice));
}

// A failure to ask must not leave a window that cannot be closed.
QCoro::Task<> answerClose(QPointer<MyApp> app, AppHost::CloseAnswer answer)
{
    bool mayClose = true;
    try {
        if (app)
            mayClose = co_await app->mayClose();
    } catch (...) {
        answer(true);
        throw;
    }
    answer(mayClose);
}

} // namespace

QCoro::Task<> runStartUp(AppHost &host)
{
    // The toolkit lives in the engine's Qt application; nothing can be shown without it.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("the engine has not created the application object");

    const Database database = co_await prepareDatabase();
    PedigreePreferences::bind(PedigreePreferences::forUser());
    runDetached(settleFirstPaper(DatabaseHelper::instance(), PedigreePreferences::forUser()),
                QStringLiteral("Choosing the pedigree paper"));

    auto *app = new MyApp(DatabaseHelper::instance(),
                          AppearanceChoice{AppearancePreferences::forUser(), desktopAppearance()});
    host.setRoot(app);
    host.whenCloseRequested([app = QPointer(app)](AppHost::CloseAnswer answer) {
        runDetached(answerClose(app, std::move(answer)),
                    QStringLiteral("Asking before the window closes"));
    });
    // The check reads the whole file on the database worker. Started from the event loop, it
    // queues behind the engine's first frame, and on the worker behind the first page's reads,
    // which the shell has already asked for.
    QTimer::singleShot(0, app, [app = QPointer(app), database] {
        runDetached(reportDamage(app, database),
                    QStringLiteral("Checking the database for damage"));
    });
}

void startApplication(AppHost &host)
{
    // Statements still queued when the window closes (a save pressed a moment before) run
    // before the process ends.
    host.whenShutDown([] { DatabaseFactory::localFiles().finishWork(); });
    // The task runs on in the event loop; it reports the start-up's failure itself.
    runDetached(runReportingFailure(host), QStringLiteral("Starting the application"));
}
