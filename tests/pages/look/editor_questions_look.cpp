// Not a test: shows the animal editor of a seeded animal in a wide window and saves it, the
// question before a breed change and the one before changes are given up, as PNGs for a look.
//   editor_questions_look OUTPUT_FOLDER
#include "pages/animal_details/animal_details.h"

#include "database/database_helper.h"
#include "toolkit/calendar_view.h"
#include "toolkit/color_scheme.h"
#include "toolkit/dropdown_field.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QComboBox>
#include <QCoroTask>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// Seeds one animal whose breed has two custom fields, opens its editor on a navigation stack and
// provokes one question after another with keys and clicks. The steps share one window and one
// editor, so each question has to be dismissed before the next can be raised: the unsaved name is
// kept, then the breed question is left with Escape, then the date picker is opened. Returns 1 if
// the animal or its custom fields don't turn up, and 2 for a wrong number of arguments.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: editor_questions_look OUTPUT_FOLDER\n");
        return 2;
    }
    QStandardPaths::setTestModeEnabled(true);
    Theme::apply(ColorScheme::fromSeed(QColor::fromRgba(Theme::defaultSeed)));
    QTemporaryDir folder;
    DatabaseHelper helper(folder.filePath(QStringLiteral("databases/pedigree.db")));
    const std::optional<Animal> bella = QCoro::waitFor([&helper]()
                                                           -> QCoro::Task<std::optional<Animal>> {
        const Database database = co_await helper.db();
        // The order follows the references: breeds, then their fields, then the animal, then its
        // values. Both fields belong to breed 1 and both have a value for the animal, while breed
        // 2 has no field, so changing the breed from 1 to 2 leaves "Red" and "2021-09-01" without
        // a field of the new breed.
        for (const char *statement :
             {"INSERT INTO Breeds (id, name, description) VALUES (1, 'Angus', 'Black cattle')",
              "INSERT INTO Breeds (id, name, description) VALUES (2, 'Zebu', NULL)",
              "INSERT INTO CustomFields (id, breedId, fieldName, fieldType, displayOrder, "
              "includeInPedigree) VALUES (1, 1, 'Colour', 'text', 0, 1)",
              "INSERT INTO CustomFields (id, breedId, fieldName, fieldType, displayOrder, "
              "includeInPedigree) VALUES (2, 1, 'Weaned', 'date', 1, 0)",
              "INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId, breedId) VALUES "
              "(1, 'Bella 482', 'f', '2021-03-07T00:00:00.000', 0, 0, 1)",
              "INSERT INTO CustomFieldValues (animalId, customFieldId, value) VALUES (1, 1, 'Red')",
              "INSERT INTO CustomFieldValues (animalId, customFieldId, value) VALUES "
              "(1, 2, '2021-09-01')"})
            co_await database.execute(QString::fromLatin1(statement));
        co_return co_await helper.animal(1);
    }());
    if (!bella)
        return 1;

    auto *home = new QWidget;
    NavigationStack window(home);
    window.resize(1920, 1080);
    window.show();
    auto *editor = new AnimalDetails(helper, bella);
    // The task is held but not awaited, because the code below has to operate the editor while it
    // is on the stack.
    QCoro::Task<QVariant> pushed = window.push(editor);
    // The custom fields appear some time after the push. Once this widget exists the form is far
    // enough along to be pictured with them.
    if (!QTest::qWaitFor(
            [editor] { return editor->findChild<QWidget *>(QStringLiteral("customField1")); },
            5000))
        return 1;
    QTest::qWait(300);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    window.grab().save(out.filePath(QStringLiteral("editor.png")));

    auto *name = editor->findChild<OutlinedTextField *>(QStringLiteral("nameField"));
    // End puts the cursor behind the existing text, so the typed " B" turns "Bella 482" into
    // "Bella 482 B". That unsaved change is what makes the following Escape raise a question.
    QTest::keyClick(name->editor(), Qt::Key_End);
    QTest::keyClicks(name->editor(), QStringLiteral(" B"));
    QTest::keyClick(name->editor(), Qt::Key_Escape);
    QTest::qWait(300);
    window.grab().save(out.filePath(QStringLiteral("discard.png")));
    // Searches the whole window for the visible button by its text. Keeping the edit leaves the
    // editor open, which the remaining steps need.
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Keep Editing") && button->isVisible())
            button->click();
    }
    QTest::qWait(300);

    QComboBox *breed = editor->findChild<DropdownField *>(QStringLiteral("breedField"))->comboBox();
    breed->setFocus();
    // Down on the focused, closed box moves the selection one entry on, as a user at the keyboard
    // would do it.
    QTest::keyClick(breed, Qt::Key_Down);
    QTest::qWait(500);
    window.grab().save(out.filePath(QStringLiteral("breed_change.png")));
    // Sent to whichever widget has the focus, since by now that need not be the breed box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::qWait(300);

    // The date picker, and the list of years its heading opens (a window of its own).
    auto *dateOfBirth = editor->findChild<QAbstractButton *>(QStringLiteral("dateOfBirthField"));
    dateOfBirth->click();
    QTest::qWait(300);
    window.grab().save(out.filePath(QStringLiteral("picker.png")));
    auto *calendar = window.findChild<CalendarView *>();
    // The name is the one QCalendarWidget gives its own year button, so this depends on Qt's
    // internal naming.
    QTest::mouseClick(calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_yearbutton")),
                      Qt::LeftButton);
    QTest::qWait(300);
    // Grabbed separately, because grabbing the main window doesn't draw other top-level windows.
    calendar->yearList()->grab().save(out.filePath(QStringLiteral("years.png")));
    return 0;
}
