#include "start_up.h"

#include "database/database_factory.h"
#include "database/prepare_database.h"
#include "main/my_app.h"
#include "main/start_up_error_page.h"

#include "kestrova/app_entry.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include <exception>
#include <stdexcept>

namespace {

QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("unknown error");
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
    const QString text = errorText(failure);
    QTextStream(stdout) << "Unhandled exception during start-up:\n" << text << Qt::endl;
    const QString databasePath =
        QDir(DatabaseFactory::localFiles().databasesPath()).filePath(QStringLiteral("pedigree.db"));
    host.setRoot(new StartUpErrorPage(databasePath, text));
}

} // namespace

QCoro::Task<> runStartUp(AppHost &host)
{
    // The toolkit lives in the engine's Qt application; nothing can be shown without it.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("the engine has not created the application object");

    co_await prepareDatabase();

    host.setRoot(new MyApp);
}

void startApplication(AppHost &host)
{
    // The task runs on in the event loop; it reports its own failure, so nobody awaits it.
    runReportingFailure(host);
}
