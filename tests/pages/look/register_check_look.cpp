// Not a test: opens the register check from the animal list over a register with a few mistakes
// and saves the window as a PNG, for a look at the findings.
//   register_check_look OUTPUT.png [LANGUAGE]
#include "pages/animals/animals_page.h"
#include "pages/register_check/register_check_page.h"

#include "database/database_helper.h"
#include "toolkit/color_scheme.h"
#include "toolkit/icon_button.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/theme.h"

#include <QApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

// Fills a register with deliberate contradictions, opens the animal list over it and starts the
// check with the list's own button. The check page is pushed onto the same navigation stack and
// works in the background, so the picture waits until that page is on top and has finished.
// Returns 1 if that doesn't happen within 10 seconds and 2 for a wrong number of arguments.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "Usage: register_check_look OUTPUT.png [LANGUAGE]\n");
        return 2;
    }
    // Set before the pages are built, so that texts and formats taken from the default locale
    // follow the chosen language.
    if (argc == 3)
        QLocale::setDefault(QLocale(QString::fromLocal8Bit(argv[2])));
    Theme::apply(ColorScheme::fromSeed(QColor::fromRgba(Theme::defaultSeed)));
    QTemporaryDir folder;
    DatabaseHelper helper(folder.filePath(u"pedigree.db"_s));
    QCoro::waitFor([&helper, &folder]() -> QCoro::Task<> {
        const Database database = co_await helper.db();
        co_await database.execute(
            u"INSERT INTO Breeds (id, name) VALUES (1, 'Labrador'), (2, 'Poodle')"_s);
        co_await database.execute(
            u"INSERT INTO CustomFields (id, breedId, fieldName, fieldType) VALUES "
            "(5, 2, 'Coat', 'text')"_s);
        // A path inside the temporary folder at which no file is ever made, so Bella refers to a
        // missing photo.
        const QList<SqlValue> photo{folder.filePath(u"animal_images/bella_1700000000000.jpg"_s)};
        // Bella's sire 4 is a female, and her dam 2 was born in 2022, after Bella (2021) and after
        // Max (2020), who has the same dam. Max's sire 44 is not stored. Ranger (5) and Storm (6)
        // are each other's sire, a loop of two. The last two animals share sex and birthday, and
        // their names differ only in case and in the stroke of the L.
        co_await database.execute(
            u"INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId, photoPath, breedId)"
            " VALUES "
            "(1, 'Bella', 'f', '2021-03-07T00:00:00.000', 4, 2, ?, 1),"
            "(2, 'Rosa', 'f', '2022-01-05T00:00:00.000', 0, 0, NULL, 1),"
            "(3, 'Max', 'm', '2020-01-01T00:00:00.000', 44, 2, NULL, 1),"
            "(4, 'Duchess', 'f', '2017-06-01T00:00:00.000', 5, 0, NULL, 1),"
            "(5, 'Ranger', 'm', '2016-01-01T00:00:00.000', 6, 0, NULL, 1),"
            "(6, 'Storm', 'm', '2015-01-01T00:00:00.000', 5, 0, NULL, 1),"
            "(7, 'Łucja', 'f', '2019-04-02T00:00:00.000', 0, 0, NULL, 1),"
            "(8, 'LUCJA', 'f', '2019-04-02T00:00:00.000', 0, 0, NULL, 1)"_s,
            photo);
        // Field 5 belongs to breed 2 while Bella is of breed 1, and no field has the id 9 that
        // Max's value refers to.
        co_await database.execute(
            u"INSERT INTO CustomFieldValues (animalId, customFieldId, value) VALUES "
            "(1, 5, 'curly'), (3, 9, 'old')"_s);
    }());

    auto *animals = new Animals(helper);
    // An empty widget stands in for the editor, which this picture doesn't need.
    animals->setEditorFactory([](const Animal *) { return new QWidget; });
    NavigationStack stack(animals);
    stack.resize(720, 720);
    stack.show();
    QTest::mouseClick(animals->findChild<IconButton *>(u"checkRegisterButton"_s), Qt::LeftButton);
    // The cast gives null while another page is on top, so this one wait covers both the page
    // being opened and its check running to the end.
    if (!QTest::qWaitFor(
            [&stack] {
                auto *page = qobject_cast<RegisterCheckPage *>(stack.currentPage());
                return page && !page->isChecking();
            },
            10000))
        return 1;
    QTest::qWait(300);
    stack.grab().save(QString::fromLocal8Bit(argv[1]));
    return 0;
}
