// Not a test: opens the settings page in a 1280×720 window with a small register and walks through
// the export choice and the four steps of an import, saving each as a PNG for a look.
//   csv_dialogs_look OUTPUT_FOLDER
#include "pages/csv_import/csv_import_dialog.h"
#include "pages/settings/settings_page.h"

#include "database/database_helper.h"
#include "platform/file_picker.h"
#include "platform/file_saver.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "toolkit/color_scheme.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/theme.h"

#include "folders_double.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Drives the settings page from outside by clicking its real buttons, sending keys and waiting for
// each state before a picture is taken. A throwaway register and a CSV file are made in a
// temporary folder first, then the folders, the file saver and the file picker are replaced by
// doubles, and only then is the page built. The picker answers with the prepared CSV path, so no
// system dialog interrupts the run. The import steps build on each other: one dialog and one
// "next" button carry the run from the file to the report.
class Picker final : public FilePicker
{
public:
    explicit Picker(QString path) : m_path(std::move(path)) {}
    // Ignores the parent, the title and the filters and answers without suspending, so the caller
    // has the path without a dialog being shown.
    QCoro::Task<std::optional<QString>> pickFile(QWidget *, QString, QList<FileFilter>) override
    {
        co_return std::optional<QString>(m_path);
    }

private:
    QString m_path;
};

// Declines, so that the export stops after its choice.
class Saver final : public FileSaver
{
public:
    QCoro::Task<std::optional<QString>> saveFile(QWidget *, QString, QString, QStringList) override
    {
        co_return std::nullopt;
    }
};

// Saves the picture as well as waiting: five rounds of 20 ms give at least 100 ms of event
// handling. Returns false when the PNG can't be written, for example because the folder doesn't
// exist. grab() draws the window with its child widgets, so a dialog shows up only if it is a
// child inside `window`.
bool settled(QWidget *window, const QString &path)
{
    // Layouts and wrapped labels take a few rounds of events to reach their final heights.
    for (int round = 0; round < 5; ++round)
        QTest::qWait(20);
    return window->grab().save(path);
}

} // namespace

// Returns 0 when all pictures are saved, 1 when a step times out or a file can't be written, and 2
// for a wrong number of arguments.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: csv_dialogs_look OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    // This computer's settings stay untouched.
    QStandardPaths::setTestModeEnabled(true);
    Theme::apply(ColorScheme::fromSeed(QColor::fromRgba(Theme::defaultSeed)));
    // Declared before the helper and therefore destroyed after it, so the folder is deleted only
    // once the helper is gone.
    QTemporaryDir folder;
    DatabaseHelper helper(folder.filePath(u"databases/pedigree.db"_s));
    // The lambda is a coroutine that reaches `helper` through its closure. The closure lives until
    // the end of this full expression and waitFor() blocks until the task is done, so the capture
    // stays valid throughout.
    QCoro::waitFor([&helper]() -> QCoro::Task<> {
        const Database database = co_await helper.db();
        co_await database.execute(u"INSERT INTO Breeds (id, name) VALUES (1, 'Beagle')"_s);
        // The ids are given explicitly because Bonnie refers to her parents by them: sire 1 is
        // Bruno, dam 2 is Bella. No animal here has the id 0 that the parents carry as sire and
        // dam.
        co_await database.execute(
            u"INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId, breedId) VALUES"
            " (1, 'Hillside Bruno', 'm', '2015-05-05T00:00:00.000', 0, 0, 1),"
            " (2, 'Hillside Bella', 'f', '2016-06-06T00:00:00.000', 0, 0, 1),"
            " (3, 'Hillside Bonnie', 'f', '2019-02-11T00:00:00.000', 1, 2, 1)"_s);
    }());
    // A spreadsheet of a new litter with the usual mistakes: an impossible date, an unknown sex,
    // an animal already in the register and a breed not yet in it.
    const QString csv = folder.filePath(u"Documents/spring litter from the Westmoor kennel.csv"_s);
    // QFile::open() doesn't create missing folders, so "Documents" has to exist first.
    QDir().mkpath(QFileInfo(csv).path());
    {
        QFile file(csv);
        // The first row is a litter animal whose parents are both in the register by name. The
        // second has 31 February as its date, the fourth repeats the seeded Bella with the same
        // birthday, and the fifth has "?" as its sex. "Dackel" is the breed the register lacks.
        const QByteArray bytes = "Name;Geschlecht;Geburtsdatum;Vater;Mutter;Rasse;Farbe\r\n"
                                 "Westmoor Fünkchen;Hündin;03.04.2021;Hillside Bruno;Hillside "
                                 "Bella;Dackel;rot\r\n"
                                 "Westmoor Kaputt;Rüde;31.02.2020;;;Dackel;\r\n"
                                 "Westmoor Jörg;Rüde;01.02.2019;;;Beagle;tricolour\r\n"
                                 "Hillside Bella;Hündin;06.06.2016;;;Beagle;\r\n"
                                 "Westmoor Ohne;?;05.05.2022;;;Beagle;\r\n";
        // Compares bytes, not characters: a short write or -1 ends the run. The file is flushed
        // and closed when the enclosing block ends, before the import reads it.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    PlatformServices::setStandardFolders(std::make_unique<FoldersDouble>(
        folder.filePath(u"Documents"_s), folder.filePath(u"Documents"_s)));
    PlatformServices::setFileSaver(std::make_unique<Saver>());
    PlatformServices::setFilePicker(std::make_unique<Picker>(csv));

    SettingsPage page(helper);
    page.setListSearchText([] { return u"Hillside"_s; });
    page.resize(1280, 720);
    page.show();
    if (!QTest::qWaitFor([&] { return !page.isLoading(); }, 10000))
        return 1;
    page.findChild<QScrollArea *>()->ensureWidgetVisible(
        page.findChild<QPushButton *>(u"exportCsvButton"_s), 0, 0);
    // Looks the dialog up anew on each call and returns null both when it doesn't exist and when
    // it is hidden, so the same lambda serves to wait for opening and for closing.
    const auto dialogNamed = [&page](const QString &name) {
        auto *dialog = page.findChild<ModalDialog *>(name);
        return dialog && dialog->isVisible() ? dialog : nullptr;
    };

    QTest::mouseClick(page.findChild<QPushButton *>(u"exportCsvButton"_s), Qt::LeftButton);
    // The order in the condition matters: the picture is taken only after the dialog has appeared.
    if (!QTest::qWaitFor([&] { return dialogNamed(u"exportChoiceDialog"_s); }, 10000) ||
        !settled(&page, output.filePath(u"export-choice.png"_s)))
        return 1;
    QTest::keyClick(dialogNamed(u"exportChoiceDialog"_s), Qt::Key_Escape);
    if (!QTest::qWaitFor([&] { return !dialogNamed(u"exportChoiceDialog"_s); }, 10000))
        return 1;

    QTest::mouseClick(page.findChild<QPushButton *>(u"importCsvButton"_s), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return dialogNamed(u"csvImportDialog"_s); }, 10000))
        return 1;
    ModalDialog *dialog = dialogNamed(u"csvImportDialog"_s);
    auto *content = dialog->findChild<CsvImportDialog *>();
    auto *next = dialog->findChild<QPushButton *>(u"importNextButton"_s);
    if (!settled(&page, output.filePath(u"import-1-file.png"_s)))
        return 1;
    QTest::mouseClick(next, Qt::LeftButton);
    // There is no wait between the click and this check, so the step has to change while the click
    // is being handled.
    if (content->step() != CsvImportDialog::Step::Columns ||
        !settled(&page, output.filePath(u"import-2-columns.png"_s)))
        return 1;
    QTest::mouseClick(next, Qt::LeftButton);
    auto *summary = dialog->findChild<QLabel *>(u"previewSummary"_s);
    // Reaching the step is not enough: the summary begins with "Checking" while the rows are still
    // being examined, and a picture taken then would lack the result.
    if (!QTest::qWaitFor(
            [&] {
                return content->step() == CsvImportDialog::Step::Preview &&
                       !summary->text().startsWith(u"Checking"_s);
            },
            10000) ||
        !settled(&page, output.filePath(u"import-3-preview.png"_s)))
        return 1;
    QTest::mouseClick(next, Qt::LeftButton);
    // The button's text tells when the import is over. The comparison is with the English word, so
    // the run depends on English texts.
    if (!QTest::qWaitFor([&] { return next->text() == u"Done"_s; }, 20000) ||
        !settled(&page, output.filePath(u"import-4-report.png"_s)))
        return 1;
    return 0;
}
