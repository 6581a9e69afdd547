// Not a test: shows the settings page's "Pedigree" section, and the animal list after three
// animals' pedigrees were printed at once (one with an unreadable photo), saving each as a PNG to
// look at.
#include "pages/animals/animals_page.h"
#include "pages/settings/pedigree_section.h"
#include "pages/settings/settings_page.h"

#include "database/database_helper.h"
#include "pedigree/pedigree_preferences.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "toolkit/color_scheme.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/theme.h"

#include "folders_double.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {} // namespace

// Takes two pictures from one register: first the settings page scrolled to its pedigree section,
// then the animal list after a batch print. The two windows share the database helper and the
// folders double, and the preferences are written before either is built. Each picture waits for
// its page to finish loading, and the second also for the batch to report back. Returns 1 when a
// wait or the photo file fails and 2 for a wrong number of arguments.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Usage: pedigree_look SETTINGS.png LIST.png\n");
        return 2;
    }
    Theme::apply(ColorScheme::fromSeed(QColor::fromRgba(Theme::defaultSeed)));
    QTemporaryDir folder;
    PlatformServices::setStandardFolders(
        std::make_unique<FoldersDouble>(folder.filePath("Documents")));
    // Kept in a file inside the temporary folder, so the user's own preferences are neither read
    // nor changed. The object can be const although it is written through: the setters change what
    // is stored, not the object.
    const PedigreePreferences preferences = PedigreePreferences::inFile(folder.filePath("k.ini"));
    preferences.setPaper(PaperSize::A4);
    preferences.setGenerations(4);
    preferences.setLogoPath(folder.filePath("Documents/animal_images/1766000000000_1.png"));
    // The settings page below is handed the preferences directly, but the animal list is not, so
    // they have to be bound before it is used.
    PedigreePreferences::bind(preferences);

    DatabaseHelper helper(folder.filePath("databases/pedigree.db"));
    QFile broken(folder.filePath("broken.jpg"));
    // A .jpg whose content is plain text: it exists and can be read, but no image can be decoded
    // from it.
    if (!broken.open(QIODevice::WriteOnly) || broken.write("not a picture") <= 0)
        return 1;
    // Closing writes out the buffered text, so the file is complete on disk before printing reads
    // it.
    broken.close();
    QCoro::waitFor([&helper, path = broken.fileName()]() -> QCoro::Task<> {
        const Database database = co_await helper.db();
        co_await database.execute(
            "INSERT INTO BreederSettings (breederName) VALUES ('Hillside Kennels')");
        const QList<SqlValue> arguments{path};
        // No ids are given, so the parents 2 and 3 rely on a new table numbering its rows from 1
        // in this order: Storm is the sire and Willow the dam of the first and the last animal.
        // The single placeholder gives Willow the unreadable photo.
        co_await database.execute(
            "INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId, photoPath) VALUES "
            "('Łucja Жучка 佐藤', 'f', '2021-03-07T00:00:00.000', 2, 3, NULL), "
            "('Kestrel Valley Storm', 'm', '2018-01-02T00:00:00.000', 0, 0, NULL), "
            "('Willow of Oakley', 'f', '2018-05-02T00:00:00.000', 0, 0, ?), "
            "('Bella', 'f', '2022-02-02T00:00:00.000', 2, 3, NULL)",
            arguments);
    }());

    SettingsPage settings(helper, preferences);
    settings.resize(520, 1100);
    settings.show();
    if (!QTest::qWaitFor([&] { return !settings.isLoading(); }, 10000))
        return 1;
    settings.findChild<QScrollArea *>()->ensureWidgetVisible(
        settings.findChild<PedigreeSection *>(), 0, 0);
    QTest::qWait(200);
    settings.grab().save(QString::fromLocal8Bit(argv[1]));

    auto *animals = new Animals(helper);
    NavigationStack stack(animals);
    stack.resize(640, 560);
    stack.show();
    if (!QTest::qWaitFor([&] { return !animals->isLoading(); }, 10000))
        return 1;
    auto *list = animals->findChild<QListView *>("animalList");
    // Holding Ctrl adds each row to the selection instead of replacing it. Row 2 is left out, so
    // three of the four animals are printed.
    for (int row : {0, 1, 3}) {
        // The rectangle is in the viewport's coordinates, which is why the click goes to the
        // viewport and not to the list.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
    }
    QTest::mouseClick(animals->findChild<QAbstractButton *>("printPedigreesButton"),
                      Qt::LeftButton);
    // The button that closes the batch report doesn't exist before the report is shown, so its
    // appearance marks the end of printing. The limit is longer here because three documents have
    // to be made.
    if (!QTest::qWaitFor(
            [&] {
                return stack.findChild<QAbstractButton *>("closePedigreeBatchButton") != nullptr;
            },
            30000))
        return 1;
    QTest::qWait(300);
    stack.grab().save(QString::fromLocal8Bit(argv[2]));
    return 0;
}
