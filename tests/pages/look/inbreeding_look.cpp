// Not a test: shows the Trial Mating page for a mating of full siblings, the animal editor's
// inbreeding section of their offspring with its "Details", and prints the planned litter's
// pedigree, saving each as a file in OUTPUT_FOLDER for a look.
//   inbreeding_look OUTPUT_FOLDER [LANGUAGE]   (de, en, es or fr)
#include "pages/animal_details/animal_details.h"
#include "pages/animal_details/inbreeding_section.h"
#include "pages/trial_mating/trial_mating_page.h"

#include "database/database_helper.h"
#include "platform/file_opener.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "toolkit/color_scheme.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/theme.h"

#include "folders_double.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// Keeps the printed file instead of opening it.
class Keeper final : public FileOpener
{
public:
    explicit Keeper(QString output) : _output(std::move(output)) {}
    // QFile::copy() refuses to overwrite, so a copy left by an earlier run has to be removed
    // first. The copy lands in the output folder and so outlasts the temporary folder.
    QCoro::Task<> openFile(QString path) override
    {
        QFile::remove(_output);
        QFile::copy(path, _output);
        co_return;
    }

private:
    QString _output;
};

// Picks an animal as a user would: types part of its name, waits for the suggestions, steps down
// from the line and confirms in the list. On a timeout it only prints a message and still sends
// the keys, so the caller can't tell from here that nothing was chosen.
void choose(QWidget *page, const QString &field, const QString &typed)
{
    // The field is found by its object name, and the line inside it through the text field it
    // contains. The cast gives null if that editor is not a QLineEdit.
    auto *line = qobject_cast<QLineEdit *>(
        page->findChild<QWidget *>(field)->findChild<OutlinedTextField *>()->editor());
    auto *list = page->findChild<QWidget *>(field)->findChild<QListWidget *>();
    line->setFocus();
    QTest::keyClicks(line, typed);
    if (!QTest::qWaitFor([&] { return list->isVisible() && list->count() > 0; }, 5000))
        std::fprintf(stderr, "No animal offered for %s\n", qPrintable(typed));
    QTest::keyClick(line, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
}

} // namespace

// Works in two halves on one navigation stack. The mating page comes first: both parents are
// chosen, the result is pictured and the pedigree printed. Then the editor of animal 7, stored as
// the offspring of the same two parents, is pushed on top, so later pictures show the editor.
// Returns 1 when a wait runs out and 2 for a wrong number of arguments.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "Usage: inbreeding_look OUTPUT_FOLDER [LANGUAGE]\n");
        return 2;
    }
    // Has to come before the pages are built, so that texts and formats that ask for the default
    // locale get this one. QLocale falls back to the C locale for a name it doesn't know.
    if (argc == 3)
        QLocale::setDefault(QLocale(QString::fromLocal8Bit(argv[2])));
    QStandardPaths::setTestModeEnabled(true);
    Theme::apply(ColorScheme::fromSeed(QColor::fromRgba(Theme::defaultSeed)));
    const QDir output(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir folder;
    DatabaseHelper helper(folder.filePath("databases/pedigree.db"));
    QCoro::waitFor([&helper]() -> QCoro::Task<> {
        const Database database = co_await helper.db();
        co_await database.execute("INSERT INTO BreederSettings (breederName, email) VALUES "
                                  "('Hillside Kennels', 'info@hillside.example')");
        // Rex (5) is by Gus (1) out of Gina (2); Bella (6) is by Hank (3) out of Hilda (4), whose
        // sire is Gus as well. The one shared ancestor is thus one generation from Rex and two
        // from Bella. By Wright's formula, with Gus himself not inbred, their offspring has
        // (1/2)^(1+2+1) = 1/16, or 6.25 %.
        co_await database.execute(
            "INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId) VALUES "
            "(1, 'Hillside Gus', 'm', '2015-04-01T00:00:00.000', 0, 0),"
            "(2, 'Hillside Gina', 'f', '2015-06-11T00:00:00.000', 0, 0),"
            "(3, 'Oakmoor Hank', 'm', '2016-02-20T00:00:00.000', 0, 0),"
            "(4, 'Hillside Hilda', 'f', '2017-05-02T00:00:00.000', 1, 0),"
            "(5, 'Hillside Rex', 'm', '2019-03-07T00:00:00.000', 1, 2),"
            "(6, 'Hillside Bella', 'f', '2019-03-07T00:00:00.000', 3, 4),"
            "(7, 'Hillside Pup', 'f', '2022-08-15T00:00:00.000', 5, 6)");
    }());
    PlatformServices::setStandardFolders(std::make_unique<FoldersDouble>(
        folder.filePath("Documents"), folder.filePath("Documents")));
    // Takes the place of the system's viewer, so the printed pedigree ends up beside the pictures.
    PlatformServices::setFileOpener(
        std::make_unique<Keeper>(output.filePath("planned_litter.pdf")));

    NavigationStack stack(new QWidget);
    stack.resize(480, 800);
    stack.show();
    // The page is given a function that makes an editor for an animal, so it doesn't have to build
    // one itself.
    auto *trial = new TrialMatingPage(
        helper, [&helper](const Animal &animal) { return new AnimalDetails(helper, animal); });
    (void)stack.push(trial);
    // "Rex" and "Bella" each occur in just one seeded name, so the suggestion picked can't be a
    // different animal.
    choose(trial, "sireField", "Rex");
    choose(trial, "damField", "Bella");
    auto *coi = trial->findChild<QLabel *>("coiAllGenerations");
    // The label can be found before it has anything to show, so the wait is for its visibility,
    // not its existence.
    if (!QTest::qWaitFor([&] { return coi->isVisible(); }, 10000))
        return 1;
    stack.grab().save(output.filePath("trial_mating.png"));
    QTest::mouseClick(trial->findChild<QAbstractButton *>("printPedigreeButton"), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return QFile::exists(output.filePath("planned_litter.pdf")); },
                         10000))
        return 1;

    // Fetched from the database rather than put together here, so the editor gets the stored sire
    // 5 and dam 6.
    const std::optional<Animal> pup = QCoro::waitFor(helper.animal(7));
    auto *editor = new AnimalDetails(helper, pup);
    (void)stack.push(editor);
    auto *section = editor->findChild<InbreedingSection *>();
    // The section computes in the background; a picture taken earlier would show it unfinished.
    if (!QTest::qWaitFor([&] { return !section->isComputing(); }, 10000))
        return 1;
    QTest::qWait(200);
    auto *scroll = editor->findChild<QScrollArea *>("formScrollArea");
    // The vertical margin of 200 pixels brings some of the form around the section into view too,
    // as far as the window's height allows.
    scroll->ensureWidgetVisible(section, 0, 200);
    stack.grab().save(output.filePath("editor_section.png"));
    QTest::mouseClick(section->findChild<QAbstractButton *>("inbreedingDetailsButton"),
                      Qt::LeftButton);
    QTest::qWait(500);
    stack.grab().save(output.filePath("editor_details.png"));
    return 0;
}
