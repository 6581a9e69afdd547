// Not a test: shows the settings page with its "Data" section while a backup runs and saves the
// window as a PNG, for a look at the progress bar.
//   settings_data_look OUTPUT.png
#include "pages/settings/data_section.h"
#include "pages/settings/settings_page.h"

#include "database/database_helper.h"
#include "platform/file_saver.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "toolkit/color_scheme.h"
#include "toolkit/theme.h"

#include "folders_double.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// Catches a backup in the middle of its work. The run writes enough photo data to keep the backup
// busy, starts it with the page's own button, grabs the window once the progress bar has moved far
// enough, and then waits for the backup to end. The saver double accepts the suggested target
// straight away, so no dialog holds the backup up.
class Saver final : public FileSaver
{
public:
    QCoro::Task<std::optional<QString>> saveFile(QWidget *, QString, QString suggested,
                                                 QStringList) override
    {
        co_return std::optional<QString>(suggested);
    }
};

} // namespace

// Returns 0 only if the backup also comes to an end after the picture; 1 stands for a failed write
// or a wait that ran out, 2 for a wrong number of arguments.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: settings_data_look OUTPUT.png\n");
        return 2;
    }
    // This computer's settings stay untouched.
    QStandardPaths::setTestModeEnabled(true);
    Theme::apply(ColorScheme::fromSeed(QColor::fromRgba(Theme::defaultSeed)));
    QTemporaryDir folder;
    DatabaseHelper helper(folder.filePath(QStringLiteral("databases/pedigree.db")));
    QCoro::waitFor([&helper]() -> QCoro::Task<> {
        const Database database = co_await helper.db();
        co_await database.execute(
            QStringLiteral("INSERT INTO BreederSettings (breederName, email) VALUES "
                           "('Hillside Kennels', 'info@hillside.example')"));
    }());
    // Enough photos that the backup takes a moment.
    const QString photos = folder.filePath(QStringLiteral("Documents/animal_images"));
    QDir().mkpath(photos);
    // 4 << 20 is 4,194,304 bytes, so 60 photos make 240 MiB. The buffer can start uninitialized
    // because it is filled completely before each write.
    QByteArray bytes(4 << 20, Qt::Uninitialized);
    for (int photo = 1; photo <= 60; ++photo) {
        // Random bytes hardly compress, so the data keeps its size even if it is packed. Seeding
        // with the photo's number makes each file different but the same on every run. The size
        // divides evenly by 4 into 1,048,576 numbers, so no byte is left unfilled.
        QRandomGenerator(photo).fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          bytes.size() / 4);
        const QString path = QDir(photos).filePath(QStringLiteral("dog_%1.jpg").arg(photo));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
        // Waits for each insert before the next photo is made, so the rows are stored in the order
        // of their numbers.
        QCoro::waitFor([&helper, path, photo]() -> QCoro::Task<> {
            const QList<SqlValue> arguments{QStringLiteral("Dog %1").arg(photo), path};
            const Database database = co_await helper.db();
            co_await database.execute(
                QStringLiteral(
                    "INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId, photoPath) VALUES "
                    "(?, 'f', '2021-03-07T00:00:00.000', 0, 0, ?)"),
                arguments);
        }());
    }
    // The photos written above lie in "animal_images" below this same Documents folder.
    PlatformServices::setStandardFolders(std::make_unique<FoldersDouble>(
        folder.filePath("Documents"), folder.filePath("Documents")));
    PlatformServices::setFileSaver(std::make_unique<Saver>());

    SettingsPage page(helper);
    page.resize(520, 1010);
    page.show();
    if (!QTest::qWaitFor([&] { return !page.isLoading(); }, 10000))
        return 1;
    auto *section = page.findChild<DataSection *>();
    // Brings the section into the visible part of the page; otherwise the bar could lie outside
    // the picture.
    page.findChild<QScrollArea *>()->ensureWidgetVisible(section, 0, 0);
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("backUpButton")),
                      Qt::LeftButton);
    auto *bar = page.findChild<QProgressBar *>(QStringLiteral("backupProgressBar"));
    // Waiting for a value above 300 instead of for the bar's appearance gives a picture with a
    // visibly filled part.
    if (!QTest::qWaitFor([&] { return bar->value() > 300; }, 30000))
        return 1;
    page.grab().save(QString::fromLocal8Bit(argv[1]));
    // Leaving main while the backup runs would destroy the page, the helper and the temporary
    // folder under it, so its end is awaited even though the picture is already saved.
    return QTest::qWaitFor([&] { return !section->isBusy(); }, 60000) ? 0 : 1;
}
