/*
 * Drives the animal editor with simulated input and checks loading, validation, saving, leaving,
 * keyboard use, photos and pedigrees against the rows of one SQLite database. The system around
 * the editor is replaced once for the whole run: the picker double hands out a prepared image, the
 * opener double writes paths into a list of the test object, and the documents folder lies in a
 * temporary directory. Editor and database work asynchronously, so tests poll for what should
 * happen, and let queued work finish before they check that something did not. The register is
 * emptied before each test; the list of opened paths is not, so tests that count it clear it
 * themselves.
 */
#include "pages/animal_details/animal_details.h"

#include "animal_editor_fixture.h"
#include "database_fixture.h"
#include "platform/file_opener.h"
#include "platform/image_picker.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "toolkit/date_field.h"
#include "toolkit/dialog_entry.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/transient_messages.h"

#include "folders_double.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers the photo library as a user who picks `file` would.
class ImagePickerDouble final : public ImagePicker
{
public:
    // The path to hand out. It is set before the picker goes to PlatformServices and must name a
    // real image, because the editor makes its own copy of the chosen file.
    QString file;

    // The optional always holds a value here, so this double plays a user who picks, not one who
    // cancels. The body has no co_await and runs through to its end without suspending.
    QCoro::Task<std::optional<QString>> pickImage(QWidget *) override
    {
        const std::optional<QString> chosen = file;
        co_return chosen;
    }
};

// Records what the editor asks the system to open.
class FileOpenerDouble final : public FileOpener
{
public:
    // Keeps a reference to the caller's list and not a copy, so the test sees each path as it is
    // added. The list has to live as long as the opener is in use.
    explicit FileOpenerDouble(QStringList &opened) : _opened(opened) {}

    QCoro::Task<> openFile(QString path) override
    {
        _opened.append(path);
        // There is nothing to wait for; the statement makes the function a coroutine, which is
        // what creates the Task it returns.
        co_return;
    }

private:
    QStringList &_opened;
};

} // namespace

// QtTest calls the slots in the order declared here, which differs from the order of the
// definitions below: the two tests that swap the Breeds table come first.
class TestAnimalDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failedLoadOfTheBreedsSaysSo();
    void unreadableBreedIsLeftOutAndCounted();
    void newAnimalStartsEmpty();
    void breedsAreListedByCodeUnits();
    void validationStopsAtTheFirstFailure_data();
    void validationStopsAtTheFirstFailure();
    void firstSaveInsertsAndTheNextUpdatesThatRow();
    void nameIsStoredExactly_data();
    void nameIsStoredExactly();
    void unknownBreedShowsNoBreedAndIsSavedBack();
    void dateOfBirthPicker();
    void failedSaveKeepsTheForm_data();
    void failedSaveKeepsTheForm();
    void ctrlSSaves();
    void pressesDuringASaveInsertOnce();
    void escapeClosesThePickerBeforeThePage();
    void tabFollowsTheForm();
    void photoPathIsSavedAndRemoved();
    void pedigreeIsMadeFromAStoredAnimal();
    void leavingAChangedFormAsksFirst_data();
    void leavingAChangedFormAsksFirst();
    void optionDialogsStartAtTheirFirstEntry_data();
    void optionDialogsStartAtTheirFirstEntry();
    void pedigreeStoresTheFormAndTheTitleSaysSo();
    void typedDatesAreCheckedAndSaved_data();
    void typedDatesAreCheckedAndSaved();

private:
    // Holds the database, the image the picker hands out and the documents tree with its photos
    // and pedigrees. All of it is deleted with the test object.
    QTemporaryDir m_folder;
    // Filled by FileOpenerDouble through its reference and shared by all tests, so a test has to
    // clear it before it waits for a size of 1.
    QStringList m_opened;
};

// Installs the doubles before any editor is opened. They stay for the whole run, while init and
// cleanup look after the database alone.
void TestAnimalDetails::initTestCase()
{
    QVERIFY(m_folder.isValid());
    openDatabaseIn(m_folder.path());
    auto documents = std::make_unique<FoldersDouble>();
    // Photo copies and pedigrees are later looked for below this path, in "animal_images" and
    // "pedigrees".
    documents->documents = m_folder.filePath(QStringLiteral("Documents"));
    PlatformServices::setStandardFolders(std::move(documents));
    auto picker = std::make_unique<ImagePickerDouble>();
    picker->file = m_folder.filePath(QStringLiteral("calf.png"));
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // The image is written while the picker is still owned here; after the move below the pointer
    // is null and its path out of reach.
    QVERIFY(image.save(picker->file));
    PlatformServices::setImagePicker(std::move(picker));
    PlatformServices::setFileOpener(std::make_unique<FileOpenerDouble>(m_opened));
}

// Empties the register but neither m_opened nor the files in the folder, which may remain from an
// earlier test.
void TestAnimalDetails::init()
{
    clearRegister();
}

// Also reached when a check has failed in the middle of a test, so a write failure set there does
// not spread to the next one.
void TestAnimalDetails::cleanup()
{
    stopFailing();
}

void TestAnimalDetails::newAnimalStartsEmpty()
{
    insertBreed(QStringLiteral("Angus"));
    const OpenEditor open = openEditor();
    QTRY_COMPARE(open.breedEntries(),
                 (QStringList{QStringLiteral("No Breed"), QStringLiteral("Angus")}));

    QCOMPARE(open.title(), QStringLiteral("New Animal"));
    QCOMPARE(open.nameField()->text(), QString());
    QCOMPARE(QApplication::focusWidget(), open.nameField()->editor());
    // "Unknown" is a choice of its own and not the default: as long as nothing is chosen,
    // validation can ask for a sex.
    for (const char *sex : {"Unknown", "Male", "Female"})
        QVERIFY(!open.sexChoice(QLatin1String(sex))->isChecked());
    QCOMPARE(open.dateOfBirthField()->displayText(), QString());
    QCOMPARE(open.breedBox()->currentText(), QStringLiteral("No Breed"));
    QVERIFY(!open.breedDetails()->isVisible());
    // A missing parent is the number 0 and not an empty optional, unlike the id two lines down,
    // which has no value until the animal is stored.
    QCOMPARE(open.page->animal().sireId, qint64(0));
    QCOMPARE(open.page->animal().damId, qint64(0));
    QVERIFY(!open.page->animal().id);
    // The sex choices share the row in equal parts, in this order.
    const int unknown = open.sexChoice(QStringLiteral("Unknown"))->x();
    const int male = open.sexChoice(QStringLiteral("Male"))->x();
    const int female = open.sexChoice(QStringLiteral("Female"))->x();
    QVERIFY(unknown < male && male < female);
    // A width that does not divide evenly leaves gaps one pixel apart: positions 0, 100 and 201
    // give 100 and 101, a difference of 1, which is accepted.
    QVERIFY(qAbs((male - unknown) - (female - male)) <= 1);
}

// Sorting by code units puts capitals before small letters and letters with accents after both: A
// is 65, Z is 90, a is 97 and Ñ is 209. A sort by the rules of a language would bring "alpaca"
// next to "Angus".
void TestAnimalDetails::breedsAreListedByCodeUnits()
{
    for (const char *name : {"alpaca", "Zebu", "Ñandú", "Angus"})
        insertBreed(QString::fromUtf8(name));
    const OpenEditor open = openEditor();

    QTRY_COMPARE(
        open.breedEntries(),
        (QStringList{QStringLiteral("No Breed"), QStringLiteral("Angus"), QStringLiteral("Zebu"),
                     QStringLiteral("alpaca"), QStringLiteral("Ñandú")}));
}

// The rows follow the order of the checks: name, sex, date of birth. At most one of the two
// expected texts is filled per row, so "everything empty" reports the name and says nothing of the
// rest.
void TestAnimalDetails::validationStopsAtTheFirstFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QDate>("dateOfBirth");
    QTest::addColumn<QString>("nameError");
    QTest::addColumn<QString>("message");

    const QDate date(2021, 3, 5);
    QTest::newRow("everything empty") << ""
                                      << "" << QDate() << "Name is required"
                                      << "";
    QTest::newRow("no name") << ""
                             << "Male" << date << "Name is required"
                             << "";
    QTest::newRow("name only") << "Bella"
                               << "" << QDate() << ""
                               << "Please select a sex";
    QTest::newRow("no date of birth") << "Bella"
                                      << "Female" << QDate() << ""
                                      << "Please select a date of birth";
}

// A missing name is shown at its field, a missing sex or date as a passing message. Either way the
// page stays open and nothing is stored.
void TestAnimalDetails::validationStopsAtTheFirstFailure()
{
    QFETCH(QString, name);
    QFETCH(QString, sex);
    QFETCH(QDate, dateOfBirth);
    QFETCH(QString, nameError);
    QFETCH(QString, message);
    const OpenEditor open = openEditor();
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    // Typing and removing a name shows nothing until "Save Animal" is pressed.
    open.typeName(QStringLiteral("x"));
    QTest::keyClick(open.nameField()->editor(), Qt::Key_Backspace);
    QCOMPARE(open.nameField()->errorText(), QString());
    open.typeName(name);
    // An empty sex or an invalid date in the row means that the step is left out, which is the
    // failure being tested.
    if (!sex.isEmpty())
        QTest::mouseClick(open.sexChoice(sex), Qt::LeftButton);
    if (dateOfBirth.isValid())
        QVERIFY(open.pickDate(open.dateOfBirthField(), dateOfBirth));

    open.save();

    // An empty message means that the name is what fails, so the error belongs to the field and no
    // message may appear.
    if (message.isEmpty()) {
        QCOMPARE(open.nameField()->errorText(), nameError);
        settleDatabaseWork(); // a wrongly started save has stored and said so by now
        QCOMPARE(shown.count(), 0);
    } else {
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), message);
        // The name passed its check here, so its field must not carry an error while the message
        // speaks of something else.
        QCOMPARE(open.nameField()->errorText(), QString());
    }
    QVERIFY(open.isOpen());
    QCOMPARE(animalCount(), 0);
}

// Saves a new animal, reads the raw row, then opens that row and saves it again. The second save
// must change the row and not add another.
void TestAnimalDetails::firstSaveInsertsAndTheNextUpdatesThatRow()
{
    OpenEditor open = openEditor();
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    open.fillIn(QStringLiteral("Bella"), QStringLiteral("Female"), QDate(2021, 3, 5));
    QCOMPARE(open.dateOfBirthField()->displayText(), QStringLiteral("03/05/2021"));

    open.save();

    QTRY_VERIFY(open.result->isFinished());
    QCOMPARE(open.result->value(), QVariant(true));
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Animal saved successfully"));
    const QList<RowMap> rows = select(QStringLiteral("SELECT * FROM Animals"));
    QCOMPARE(rows.size(), 1);
    const RowMap &row = rows.first();
    QCOMPARE(valueText(row, QStringLiteral("name")), QStringLiteral("Bella"));
    // The sex is stored as one small letter: "f" for Female here, and "u" for Unknown after the
    // second save.
    QCOMPARE(valueText(row, QStringLiteral("sex")), QStringLiteral("f"));
    // The date of birth is stored as a date with time, at midnight and down to milliseconds,
    // unlike the custom dates, which are stored as the date alone.
    QCOMPARE(valueText(row, QStringLiteral("dateOfBirth")),
             QStringLiteral("2021-03-05T00:00:00.000"));
    // Missing parents are stored as 0, while the photo, pedigree and breed that were never set are
    // stored as NULL.
    QCOMPARE(valueText(row, QStringLiteral("sireId")), QStringLiteral("0"));
    QCOMPARE(valueText(row, QStringLiteral("damId")), QStringLiteral("0"));
    QCOMPARE(valueText(row, QStringLiteral("photoPath")), QStringLiteral("<null>"));
    QCOMPARE(valueText(row, QStringLiteral("pedigreePath")), QStringLiteral("<null>"));
    QCOMPARE(valueText(row, QStringLiteral("breedId")), QStringLiteral("<null>"));
    const qint64 id = std::get<qint64>(row.value(QStringLiteral("id")));

    // Reopened as the list opens it: the stored values, changed and saved again.
    execute(QStringLiteral("UPDATE Animals SET pedigreePath = '/p/pedigree_Bella_1.pdf'"));
    // The pedigree path was written straight into the row. The save below edits only name and sex
    // and must not lose it.
    OpenEditor again = openEditor(storedAnimal(id));
    QCOMPARE(again.title(), QStringLiteral("Edit Animal"));
    QCOMPARE(again.nameField()->text(), QStringLiteral("Bella"));
    QVERIFY(again.sexChoice(QStringLiteral("Female"))->isChecked());
    QCOMPARE(again.dateOfBirthField()->displayText(), QStringLiteral("03/05/2021"));
    QTest::keyClicks(again.nameField()->editor(), QStringLiteral(" II"));
    QTest::mouseClick(again.sexChoice(QStringLiteral("Unknown")), Qt::LeftButton);
    again.save();

    QTRY_VERIFY(again.result->isFinished());
    QCOMPARE(again.result->value(), QVariant(true));
    // Still one row after two saves, so the second one was an update.
    QCOMPARE(animalCount(), 1);
    const Animal stored = storedAnimal(id);
    QCOMPARE(stored.name, QStringLiteral("Bella II"));
    QCOMPARE(stored.sex, QStringLiteral("u"));
    QCOMPARE(stored.pedigreePath,
             std::optional<QString>(QStringLiteral("/p/pedigree_Bella_1.pdf")));
}

// The name is stored as typed, without the trimming that custom texts get. Spaces alone count as a
// name, as only an empty text is refused, and the emoji need several code units each that must
// stay together.
void TestAnimalDetails::nameIsStoredExactly_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('w'));
    QTest::newRow("spaces only") << QStringLiteral("   ");
    QTest::newRow("right to left") << QStringLiteral("ליאור בן דוד");
    QTest::newRow("emoji") << QStringLiteral("Rex 🐕‍🦺 👍🏽");
    // The bar separates the options of drop-down fields; in a name it is an ordinary character.
    QTest::newRow("separator") << QStringLiteral("Bella|Red|2");
}

void TestAnimalDetails::nameIsStoredExactly()
{
    QFETCH(QString, name);
    const OpenEditor open = openEditor();
    QScrollArea *scrollArea = open.page->findChild<QScrollArea *>();
    // The width is taken before the name goes in. The longest row has 10,000 characters, which
    // would stretch a form that made room for its text.
    const int formWidth = scrollArea->widget()->width();
    // A name this long is pasted, not typed.
    QApplication::clipboard()->setText(name);
    QTest::keyClick(open.nameField()->editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(open.nameField()->text(), name);
    QTest::mouseClick(open.sexChoice(QStringLiteral("Male")), Qt::LeftButton);
    QVERIFY(open.pickDate(open.dateOfBirthField(), QDate(2020, 1, 1)));
    // The form keeps its width: the field scrolls its text.
    QCOMPARE(scrollArea->widget()->width(), formWidth);
    QVERIFY(!scrollArea->horizontalScrollBar()->isVisible());

    open.save();

    QTRY_VERIFY(open.result->isFinished());
    const QList<RowMap> rows = select(QStringLiteral("SELECT name FROM Animals"));
    QCOMPARE(rows.size(), 1);
    // The raw column is compared, so a change made on the way into the database cannot be hidden
    // by one made on the way out.
    QCOMPARE(valueText(rows.first(), QStringLiteral("name")), name);
}

// The animal points to breed 9999, which has no row. The box can only show "No Breed", but the
// user did not choose that, so saving must keep 9999 and not write NULL.
void TestAnimalDetails::unknownBreedShowsNoBreedAndIsSavedBack()
{
    insertBreed(QStringLiteral("Angus"));
    const qint64 id = insertAnimal(QStringLiteral("Stray"), qint64(9999));
    const OpenEditor open = openEditor(storedAnimal(id));
    // The wait matters for the check below: before the breeds are loaded the box would show "No
    // Breed" for a known breed as well.
    QTRY_COMPARE(open.breedEntries(),
                 (QStringList{QStringLiteral("No Breed"), QStringLiteral("Angus")}));
    QCOMPARE(open.breedBox()->currentText(), QStringLiteral("No Breed"));

    open.save();

    QTRY_VERIFY(open.result->isFinished());
    QCOMPARE(storedAnimal(id).breedId, std::optional<qint64>(9999));
}

void TestAnimalDetails::dateOfBirthPicker()
{
    const qint64 id = insertAnimal(QStringLiteral("Bella"));
    const OpenEditor open = openEditor(storedAnimal(id));
    // insertAnimal gives its animals the second of January 2020 as date of birth, shown month
    // first. Other tests rely on the same date.
    QCOMPARE(open.dateOfBirthField()->displayText(), QStringLiteral("01/02/2020"));

    QTest::mouseClick(open.dateOfBirthField(), Qt::LeftButton);
    auto *calendar = qobject_cast<QCalendarWidget *>(open.openPicker());
    QVERIFY(calendar);
    QCOMPARE(calendar->selectedDate(), QDate(2020, 1, 2));
    // A date of birth can be picked from 2000 on, while the picker of a custom date begins at
    // 1900.
    QCOMPARE(calendar->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2100, 1, 1));
    // A date is selected but then cancelled, so it must reach neither the field nor the animal.
    calendar->setSelectedDate(QDate(2001, 7, 8));
    const auto buttons = open.stack->findChildren<QAbstractButton *>();
    // The page and the picker both have a visible button "Cancel". Leaving out the page's own by
    // its pointer makes sure that the click closes the picker and not the editor.
    for (QAbstractButton *button : buttons) {
        if (button->text() == QStringLiteral("Cancel") && button->isVisible() &&
            button != open.cancelButton())
            QTest::mouseClick(button, Qt::LeftButton);
    }
    QTRY_VERIFY(!open.openPicker());
    QCOMPARE(open.dateOfBirthField()->displayText(), QStringLiteral("01/02/2020"));
    QCOMPARE(open.page->animal().dateOfBirth, QDateTime(QDate(2020, 1, 2), QTime(0, 0)));

    // A date close to the upper limit of 2100 is taken, although it lies in the future.
    QVERIFY(open.pickDate(open.dateOfBirthField(), QDate(2099, 12, 31)));
    QCOMPARE(open.dateOfBirthField()->displayText(), QStringLiteral("12/31/2099"));
}

// The second column is handed to failEvery as it stands, so one row breaks the insert of a new
// animal and the other the update of a stored one.
void TestAnimalDetails::failedSaveKeepsTheForm_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("failingWrite");

    QTest::newRow("insert") << false << "INSERT ON Animals";
    QTest::newRow("update") << true << "UPDATE ON Animals";
}

// After the failed save the form must still hold all that was entered, and the same button must
// then store it without anything being typed again.
void TestAnimalDetails::failedSaveKeepsTheForm()
{
    QFETCH(bool, stored);
    QFETCH(QString, failingWrite);
    const qint64 breed = insertBreed(QStringLiteral("Angus"));
    const qint64 colour = insertField(breed, QStringLiteral("Colour"), QStringLiteral("text"), 0);
    std::optional<Animal> animal;
    if (stored)
        animal = storedAnimal(insertAnimal(QStringLiteral("Old name"), breed));
    OpenEditor open = openEditor(animal);
    QTRY_VERIFY(open.breedEntries().size() == 2);
    if (stored) {
        // fillIn types the name into the field, so the old name has to go first or the two would
        // be joined.
        open.nameField()->setText(QString());
        QTRY_VERIFY(open.customInput(colour));
    } else {
        open.chooseBreed(QStringLiteral("Angus"));
        QTRY_VERIFY(open.customInput(colour));
    }
    open.fillIn(QStringLiteral("Bella"), QStringLiteral("Male"), QDate(2021, 3, 5));
    QTest::keyClicks(qobject_cast<OutlinedTextField *>(open.customInput(colour))->editor(),
                     QStringLiteral("Red"));
    // Set up after loading and typing, so that the count of 1 below belongs to the save.
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    failEvery(failingWrite);

    open.save();

    QTRY_COMPARE(shown.count(), 1);
    const QString message = shown.at(0).at(0).toString();
    QVERIFY2(message.startsWith(QStringLiteral("Error saving animal: ")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("the disk is full")), qPrintable(message));
    QVERIFY(open.isOpen());
    // The title must not change to "Edit Animal" after a failed insert, because there is no stored
    // row to edit.
    QCOMPARE(open.title(), stored ? QStringLiteral("Edit Animal") : QStringLiteral("New Animal"));
    QCOMPARE(open.nameField()->text(), QStringLiteral("Bella"));
    QVERIFY(open.sexChoice(QStringLiteral("Male"))->isChecked());
    QCOMPARE(open.dateOfBirthField()->displayText(), QStringLiteral("03/05/2021"));
    QCOMPARE(open.breedBox()->currentText(), QStringLiteral("Angus"));
    QCOMPARE(open.customInputText(colour), QStringLiteral("Red"));
    // The failed insert leaves no animal behind, and the failed update leaves the one that was
    // there.
    QCOMPARE(animalCount(), stored ? 1 : 0);
    if (stored)
        QCOMPARE(storedAnimal(*animal->id).name, QStringLiteral("Old name"));

    // Once the write works again, the same press saves everything.
    stopFailing();
    open.save();
    QTRY_VERIFY(open.result->isFinished());
    // One row also for the new animal: the failed first press must not have left a second one.
    QCOMPARE(animalCount(), 1);
    const qint64 id = std::get<qint64>(
        select(QStringLiteral("SELECT id FROM Animals")).first().value(QStringLiteral("id")));
    QCOMPARE(storedAnimal(id).name, QStringLiteral("Bella"));
    // The value in the breed's field is stored by the repeated save too, so it was not lost with
    // the first one.
    QCOMPARE(storedValues(id), (QMap<qint64, QString>{{colour, QStringLiteral("Red")}}));
}

void TestAnimalDetails::failedLoadOfTheBreedsSaysSo()
{
    // The breeds are loaded when the editor opens, so the table has to be missing before that.
    execute(QStringLiteral("ALTER TABLE Breeds RENAME TO HiddenBreeds"));
    const OpenEditor open = openEditor();
    // This is the spy that comes with the open editor, and it counts a message that belongs to the
    // opening itself.
    QTRY_COMPARE(open.shown->count(), 1);
    execute(QStringLiteral("ALTER TABLE HiddenBreeds RENAME TO Breeds"));

    const QString message = open.shown->at(0).at(0).toString();
    QVERIFY2(message.startsWith(QStringLiteral("Error loading breeds: ")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("no such table: Breeds")));
    // Without any breed loaded the box still offers "No Breed", so the form stays usable.
    QCOMPARE(open.breedEntries(), QStringList{QStringLiteral("No Breed")});
}

// One row that cannot be read must not cost the user the whole list: the good breeds are shown,
// and a message says how many are missing and why.
void TestAnimalDetails::unreadableBreedIsLeftOutAndCounted()
{
    insertBreed(QStringLiteral("Zebu"));
    insertBreed(QStringLiteral("Angus"));
    // Breeds.name refuses NULL; a copy of the table without its constraints takes one.
    execute(QStringLiteral("ALTER TABLE Breeds RENAME TO StrictBreeds"));
    execute(QStringLiteral("CREATE TABLE Breeds AS SELECT * FROM StrictBreeds"));
    execute(QStringLiteral("INSERT INTO Breeds (id, name) VALUES (90, NULL)"));
    const OpenEditor open = openEditor();
    // A failing QTRY_ macro would return here and leave the loose copy in place for the tests that
    // follow. The outcome is kept in a variable and checked once the real table is back.
    const bool loaded = QTest::qWaitFor([&open] { return open.breedEntries().size() > 1; }, 10000);
    // The copy has to go first, because the strict table cannot take the name while another table
    // has it.
    execute(QStringLiteral("DROP TABLE Breeds"));
    execute(QStringLiteral("ALTER TABLE StrictBreeds RENAME TO Breeds"));
    QVERIFY(loaded);

    // Zebu was inserted before Angus, so the order also shows that the remaining breeds are still
    // sorted.
    QCOMPARE(open.breedEntries(), (QStringList{QStringLiteral("No Breed"), QStringLiteral("Angus"),
                                               QStringLiteral("Zebu")}));
    QTRY_COMPARE(open.shown->count(), 1);
    QCOMPARE(open.shown->at(0).at(0).toString(),
             QStringLiteral("1 breed could not be read and is not listed. First error: "
                            "Breeds.name: expected text, found NULL"));
}

// The shortcut has to work while the keyboard is in a text field, which sees the key press before
// the page does.
void TestAnimalDetails::ctrlSSaves()
{
    const OpenEditor open = openEditor();
    open.fillIn(QStringLiteral("Bella"), QStringLiteral("Female"), QDate(2021, 3, 5));
    open.nameField()->editor()->setFocus();

    QTest::keyClick(open.nameField()->editor(), Qt::Key_S, Qt::ControlModifier);

    QTRY_VERIFY(open.result->isFinished());
    QCOMPARE(open.result->value(), QVariant(true));
    QCOMPARE(animalCount(), 1);
}

// Presses the button twice and the shortcut once without waiting for a result in between. The
// presses that come while the first save is under way have to be ignored.
void TestAnimalDetails::pressesDuringASaveInsertOnce()
{
    const OpenEditor open = openEditor();
    open.fillIn(QStringLiteral("Bella"), QStringLiteral("Female"), QDate(2021, 3, 5));
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);

    open.save();
    open.save();
    QTest::keyClick(open.nameField()->editor(), Qt::Key_S, Qt::ControlModifier);

    QTRY_VERIFY(open.result->isFinished());
    QCOMPARE(animalCount(), 1);
    // A repeated save could also have updated the first row and left the count at one. The single
    // message shows that only one save reported success.
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Animal saved successfully"));
}

void TestAnimalDetails::escapeClosesThePickerBeforeThePage()
{
    const OpenEditor open = openEditor();
    open.typeName(QStringLiteral("Bella"));
    QTest::mouseClick(open.dateOfBirthField(), Qt::LeftButton);
    QVERIFY(open.openPicker());

    // The key goes to the widget that has the focus, which is inside the picker, so the page must
    // not react to it as well.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    QTRY_VERIFY(!open.openPicker());
    QVERIFY(open.isOpen());
    // Closing the picker with Escape chooses nothing, not even the date it had started at.
    QCOMPARE(open.dateOfBirthField()->displayText(), QString());

    // With nothing open above it, Escape leaves the page once the typed name is given up.
    QTRY_VERIFY(QApplication::focusWidget() &&
                open.page->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(open.question());
    QVERIFY(open.answer(QStringLiteral("Discard")));
    QTRY_VERIFY(open.result->isFinished());
    // An empty result stands for leaving without a save, as it does for the cancel button.
    QCOMPARE(open.result->value(), QVariant());
    QCOMPARE(animalCount(), 0);
}

// Walks the form with the Tab key and compares the stops with the expected list. The custom inputs
// are created after loading, so they have to be fitted into the order between the breed box and
// the parents.
void TestAnimalDetails::tabFollowsTheForm()
{
    const qint64 breed = insertBreed(QStringLiteral("Angus"));
    const qint64 colour = insertField(breed, QStringLiteral("Colour"), QStringLiteral("text"), 0);
    const qint64 weaned = insertField(breed, QStringLiteral("Weaned"), QStringLiteral("date"), 1);
    const qint64 horns = insertField(breed, QStringLiteral("Horns"), QStringLiteral("dropdown"), 2,
                                     QStringLiteral("Polled|Horned"));
    const OpenEditor open = openEditor(storedAnimal(insertAnimal(QStringLiteral("Bella"), breed)));
    QTRY_VERIFY(open.customInput(horns));
    // A stored animal's inbreeding "Details" stands between the parents and the buttons.
    auto *details = open.page->findChild<QWidget *>(QStringLiteral("inbreedingDetailsButton"));
    QVERIFY(details);
    // Tab passes over a disabled widget, so the walk must wait until this button can take the
    // focus.
    QTRY_VERIFY(details->isEnabled());

    const QList<QWidget *> expected{
        open.page->findChild<QWidget *>(QStringLiteral("photoBox")),
        open.nameField()->editor(),
        // The sex choices are one stop, at the chosen one.
        open.sexChoice(QStringLiteral("Female")),
        // Dates are typed: their text takes the keyboard.
        open.dateOfBirthField()->editor(),
        open.breedBox(),
        qobject_cast<OutlinedTextField *>(open.customInput(colour))->editor(),
        qobject_cast<DateField *>(open.customInput(weaned))->editor(),
        open.customInput(horns)->findChild<QComboBox *>(),
        open.parentText(QStringLiteral("sireField"))->editor(),
        open.parentText(QStringLiteral("damField"))->editor(),
        details,
        open.saveButton(),
        open.cancelButton(),
    };
    expected.first()->setFocus();
    // The walk starts from this widget, so the focus must really have arrived before the first key
    // is sent.
    QTRY_COMPARE(QApplication::focusWidget(), expected.first());

    QList<QWidget *> visited{QApplication::focusWidget()};
    // The list has 13 widgets and the first already has the focus, so 12 presses reach the last
    // one.
    for (qsizetype step = 1; step < expected.size(); ++step) {
        // The key is sent to whichever widget has the focus now, so one wrong stop shows in the
        // later entries too and not just once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    // Both lists are compared whole at the end, which makes the report name the first place where
    // they differ.
    QCOMPARE(visited, expected);
}

// Follows a photo from the dialog to the stored row and back out again. The animal points to a
// copy in the documents folder, not to the file the user picked.
void TestAnimalDetails::photoPathIsSavedAndRemoved()
{
    const OpenEditor open = openEditor();
    QTest::mouseClick(open.page->findChild<QAbstractButton *>(QStringLiteral("photoBox")),
                      Qt::LeftButton);
    QTRY_VERIFY(open.stack->findChild<ModalDialog *>());
    const auto entries = open.stack->findChild<ModalDialog *>()->findChildren<DialogEntry *>();
    // The entry is found by its text. If no entry had it, nothing would be clicked and the wait
    // for the photo path would fail.
    for (DialogEntry *entry : entries) {
        if (entry->text() == QStringLiteral("Choose from Gallery"))
            QTest::mouseClick(entry, Qt::LeftButton);
    }
    QTRY_VERIFY(open.page->animal().photoPath.has_value());
    // The path is kept because the row, and later the file on disk, are checked against it after
    // the first editor is done.
    const QString copy = *open.page->animal().photoPath;
    QCOMPARE(QFileInfo(copy).absolutePath(),
             QDir(m_folder.filePath(QStringLiteral("Documents/animal_images"))).absolutePath());
    QVERIFY(QFileInfo::exists(copy));
    open.fillIn(QStringLiteral("Bella"), QStringLiteral("Female"), QDate(2021, 3, 5));
    open.save();

    QTRY_VERIFY(open.result->isFinished());
    const qint64 id = std::get<qint64>(
        select(QStringLiteral("SELECT id FROM Animals")).first().value(QStringLiteral("id")));
    QCOMPARE(storedAnimal(id).photoPath, std::optional(copy));

    const OpenEditor again = openEditor(storedAnimal(id));
    auto *remove = again.page->findChild<QAbstractButton *>(QStringLiteral("removePhotoButton"));
    QVERIFY(remove->isVisible());
    QTest::mouseClick(remove, Qt::LeftButton);
    again.save();

    QTRY_VERIFY(again.result->isFinished());
    // Removing the photo stores an empty path, and this happens with the save, not with the click
    // on the button.
    QCOMPARE(storedAnimal(id).photoPath, std::nullopt);
    // The image file is still on disk after the save: the removal takes the path out of the row
    // and leaves the file.
    QVERIFY(QFileInfo::exists(copy));
}

// The title bar's "Pedigree" action is there once the animal is stored, and leads to a file
// that the row and the editor remember and the system is asked to open.
void TestAnimalDetails::pedigreeIsMadeFromAStoredAnimal()
{
    const OpenEditor fresh = openEditor();
    QAbstractButton *freshAction =
        fresh.page->findChild<QAbstractButton *>(QStringLiteral("pedigreeButton"));
    QVERIFY(freshAction);
    // isHidden is true only for a widget that was hidden itself, whereas isVisible would also be
    // false because of a hidden parent.
    QVERIFY(freshAction->isHidden());

    const qint64 id = insertAnimal(QStringLiteral("Bella"));
    const OpenEditor open = openEditor(storedAnimal(id));
    QAbstractButton *action =
        open.page->findChild<QAbstractButton *>(QStringLiteral("pedigreeButton"));
    QVERIFY(action->isVisible());
    QCOMPARE(action->toolTip(), QStringLiteral("Pedigree"));
    // Paths opened by earlier tests are still in the list, and the wait for a size of 1 below
    // needs an empty start.
    m_opened.clear();

    QTest::mouseClick(action, Qt::LeftButton);
    DialogEntry *generate = nullptr;
    // The assignment is repeated at each poll until the dialog with this entry exists, so the
    // pointer is set when the wait ends.
    QTRY_VERIFY_WITH_TIMEOUT(
        (generate = open.stack->findChild<DialogEntry *>(QStringLiteral("generatePedigreeEntry"))),
        5000);
    QCOMPARE(generate->text(), QStringLiteral("Generate Pedigree"));
    QTest::mouseClick(generate, Qt::LeftButton);

    // The file is opened as the last step, after it has been made. This takes longer than an
    // ordinary save, hence the wait of up to 10 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(m_opened.size(), 1, 10000);
    const QString path = m_opened.first();
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    QCOMPARE(QFileInfo(path).absolutePath(),
             QDir(m_folder.filePath(QStringLiteral("Documents/pedigrees"))).absolutePath());
    QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("pedigree_Bella_")));
    QCOMPARE(storedAnimal(id).pedigreePath, std::optional(path));
    QCOMPARE(open.page->animal().pedigreePath, std::optional(path));
}

// The first column names the edit, the second the way out and the third the answer. An answer of
// "Escape" is a key pressed in the question, while the others are texts of its buttons.
void TestAnimalDetails::leavingAChangedFormAsksFirst_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<QString>("answer");

    // No answer: the page closes at once, without a question.
    QTest::newRow("unchanged, Escape") << QString() << true << QString();
    QTest::newRow("unchanged, back") << QString() << false << QString();
    QTest::newRow("name typed back to itself")
        << QStringLiteral("name and back") << true << QString();
    QTest::newRow("name, Escape, kept")
        << QStringLiteral("name") << true << QStringLiteral("Keep Editing");
    QTest::newRow("name, back, discarded")
        << QStringLiteral("name") << false << QStringLiteral("Discard");
    QTest::newRow("sex, back, kept")
        << QStringLiteral("sex") << false << QStringLiteral("Keep Editing");
    QTest::newRow("breed detail, Escape, discarded")
        << QStringLiteral("colour") << true << QStringLiteral("Discard");
    QTest::newRow("breed detail, Escape, dismissed by Escape")
        << QStringLiteral("colour") << true << QStringLiteral("Escape");
}

// Whether the form counts as changed depends on its content: the name with an "x" typed and
// removed again equals the stored one, so the page closes without a question.
void TestAnimalDetails::leavingAChangedFormAsksFirst()
{
    QFETCH(QString, change);
    QFETCH(bool, byEscape);
    QFETCH(QString, answer);
    const qint64 breed = insertBreed(QStringLiteral("Angus"));
    const qint64 colour = insertField(breed, QStringLiteral("Colour"), QStringLiteral("text"), 0);
    const qint64 id = insertAnimal(QStringLiteral("Bella"), breed);
    const OpenEditor open = openEditor(storedAnimal(id));
    QTRY_VERIFY(open.customInput(colour));
    auto *colourInput = qobject_cast<OutlinedTextField *>(open.customInput(colour));

    // An empty change matches none of the branches and leaves the form as it was loaded.
    if (change == QLatin1StringView("name")) {
        open.typeName(QStringLiteral(" B"));
    } else if (change == QLatin1StringView("name and back")) {
        open.typeName(QStringLiteral("x"));
        QTest::keyClick(open.nameField()->editor(), Qt::Key_Backspace);
    } else if (change == QLatin1StringView("sex")) {
        QTest::mouseClick(open.sexChoice(QStringLiteral("Male")), Qt::LeftButton);
    } else if (change == QLatin1StringView("colour")) {
        QTest::keyClicks(colourInput->editor(), QStringLiteral("Red"));
    }
    // Kept as a function because a page that was kept open is left a second time further down.
    const auto leave = [&open, byEscape] {
        if (byEscape) {
            // The last edit may have been in another widget, so the focus is set first to give
            // Escape the same start in all rows.
            open.nameField()->editor()->setFocus();
            QTest::keyClick(open.nameField()->editor(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(open.page->findChild<QAbstractButton *>(QStringLiteral("backButton")),
                              Qt::LeftButton);
        }
    };
    leave();

    if (answer.isEmpty()) {
        QTRY_VERIFY(open.result->isFinished());
        QCOMPARE(open.result->value(), QVariant());
        return;
    }
    QTRY_VERIFY(open.question());
    QCOMPARE(open.question()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(),
             QStringLiteral("Discard changes?"));
    // The safe answer takes Enter.
    auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
    QVERIFY(focused);
    QCOMPARE(focused->text(), QStringLiteral("Keep Editing"));
    // Escape in the question means staying, the same as "Keep Editing": a key pressed once too
    // often must not throw edits away.
    if (answer == QLatin1StringView("Escape"))
        QTest::keyClick(focused, Qt::Key_Escape);
    else
        QVERIFY(open.answer(answer));
    QTRY_VERIFY(!open.question());

    if (answer == QLatin1StringView("Discard")) {
        QTRY_VERIFY(open.result->isFinished());
        QCOMPARE(open.result->value(), QVariant());
    } else {
        // Kept: the page stays however long the answer's work takes to run.
        resultOf(testDatabase().animal(0));
        QVERIFY(open.isOpen());
        // Only the change "name" alters this field, from "Bella" to "Bella B". All other rows that
        // get here must show the stored name.
        QCOMPARE(open.nameField()->text(), change == QLatin1StringView("name")
                                               ? QStringLiteral("Bella B")
                                               : QStringLiteral("Bella"));
        if (change == QLatin1StringView("colour"))
            QCOMPARE(open.customInputText(colour), QStringLiteral("Red"));
        // Asked again: the edits are still unsaved.
        leave();
        QTRY_VERIFY(open.question());
        QVERIFY(open.answer(QStringLiteral("Discard")));
        QTRY_VERIFY(open.result->isFinished());
    }
    // The rows that reach this point all end with "Discard", so name, sex and breed details must
    // be as seeded, whatever was edited.
    QCOMPARE(storedAnimal(id).name, QStringLiteral("Bella"));
    QCOMPARE(storedAnimal(id).sex, QStringLiteral("f"));
    QVERIFY(storedValues(id).isEmpty());
}

// Each row names the button that opens a dialog and the entry that should have the focus in it.
void TestAnimalDetails::optionDialogsStartAtTheirFirstEntry_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("firstEntry");

    QTest::newRow("pedigree options")
        << QStringLiteral("pedigreeButton") << QStringLiteral("Generate Pedigree");
    QTest::newRow("photo source") << QStringLiteral("photoBox")
                                  << QStringLiteral("Choose from Gallery");
}

void TestAnimalDetails::optionDialogsStartAtTheirFirstEntry()
{
    QFETCH(QString, trigger);
    QFETCH(QString, firstEntry);
    const qint64 id = insertAnimal(QStringLiteral("Bella"));
    const OpenEditor open = openEditor(storedAnimal(id));
    m_opened.clear();

    QTest::mouseClick(open.page->findChild<QAbstractButton *>(trigger), Qt::LeftButton);
    QTRY_VERIFY(open.question());
    // The cast gives null if the focus is on anything but an entry, such as a button of the
    // dialog, and the check below then fails.
    auto *focused = qobject_cast<DialogEntry *>(QApplication::focusWidget());
    QVERIFY(focused);
    QCOMPARE(focused->text(), firstEntry);

    // Return has to act on the focused entry, so the dialog can be used without the mouse.
    QTest::keyClick(focused, Qt::Key_Return);

    QTRY_VERIFY(!open.question());
    // The effect shows that the entry really ran: a pedigree ends with an opened file, a photo
    // with a path in the editor's animal.
    if (trigger == QLatin1StringView("pedigreeButton"))
        QTRY_COMPARE_WITH_TIMEOUT(m_opened.size(), 1, 10000);
    else
        QTRY_VERIFY(open.page->animal().photoPath.has_value());
}

// A pedigree is made from stored data, so an edit not yet saved has to be stored on the way. The
// page stays open, and its title tells the user that this happened.
void TestAnimalDetails::pedigreeStoresTheFormAndTheTitleSaysSo()
{
    const qint64 id = insertAnimal(QStringLiteral("Bella"));
    const OpenEditor open = openEditor(storedAnimal(id));
    open.typeName(QStringLiteral(" B"));
    m_opened.clear();

    QTest::mouseClick(open.page->findChild<QAbstractButton *>(QStringLiteral("pedigreeButton")),
                      Qt::LeftButton);
    QTRY_VERIFY(open.question());
    // The first entry of the dialog has the focus, so Return starts "Generate Pedigree".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QTRY_COMPARE_WITH_TIMEOUT(m_opened.size(), 1, 10000);
    QTRY_VERIFY(open.shown->count() > 0);
    // The last message is the one that counts, as others may have been shown before it.
    QCOMPARE(open.shown->last().at(0).toString(),
             QStringLiteral("Pedigree saved to: ") + m_opened.first());
    // The typed " B" reached the row although the save button was never pressed.
    QCOMPARE(storedAnimal(id).name, QStringLiteral("Bella B"));
    QCOMPARE(open.title(), QStringLiteral("Edit Animal (saved)"));

    // The next edit is not stored, and the title stops saying so; undone, the form is as
    // stored, so Escape closes it without a question.
    QTest::keyClick(open.nameField()->editor(), Qt::Key_End);
    open.typeName(QStringLiteral("!"));
    QCOMPARE(open.title(), QStringLiteral("Edit Animal"));
    QTest::keyClick(open.nameField()->editor(), Qt::Key_Backspace);
    // The form now counts as unchanged against "Bella B", the name stored with the pedigree, and
    // not against the "Bella" it was opened with.
    QTest::keyClick(open.nameField()->editor(), Qt::Key_Escape);
    QTRY_VERIFY(open.result->isFinished());
    QVERIFY(!open.question());
}

// An invalid date in the last column means that the typed text must be refused and the old date
// kept.
void TestAnimalDetails::typedDatesAreCheckedAndSaved_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byCtrlS");
    QTest::addColumn<QDate>("stored");

    // The month is read first, so both rows mean the seventh of March, with or without leading
    // zeros.
    QTest::newRow("typed, saved with the button") << "03/07/2021" << false << QDate(2021, 3, 7);
    QTest::newRow("typed, saved with Ctrl+S") << "3/7/2021" << true << QDate(2021, 3, 7);
    // Read month first, "31/12/2021" asks for a month 31. It must be refused and not turned around
    // into the last day of December.
    QTest::newRow("day first, Ctrl+S") << "31/12/2021" << true << QDate();
    QTest::newRow("no such day, button") << "02/30/2021" << false << QDate();
    // One day before the first of January 2000, where the picker begins. Typing must keep to the
    // same limits as picking.
    QTest::newRow("before the picker's first") << "12/31/1999" << true << QDate();
}

// A date of birth and a date detail typed into the editor are read when saving, also with
// Ctrl+S from inside the field; one that does not read stops the save and says why.
void TestAnimalDetails::typedDatesAreCheckedAndSaved()
{
    QFETCH(QString, typed);
    QFETCH(bool, byCtrlS);
    QFETCH(QDate, stored);
    const qint64 breed = insertBreed(QStringLiteral("Angus"));
    const qint64 weaned = insertField(breed, QStringLiteral("Weaned"), QStringLiteral("date"), 0);
    const qint64 id = insertAnimal(QStringLiteral("Bella"), breed);
    const OpenEditor open = openEditor(storedAnimal(id));
    QTRY_VERIFY(open.customInput(weaned));
    auto *weanedField = qobject_cast<DateField *>(open.customInput(weaned));
    // A good custom date is typed in all rows. It is stored along with a good date of birth, and
    // must stay unstored when the date of birth is refused.
    QTest::keyClicks(weanedField->editor(), QStringLiteral("04/01/2021"));

    QLineEdit *editor = open.dateOfBirthField()->editor();
    editor->setFocus();
    // The field shows 01/02/2020 at the start; with the text selected, the typed date replaces it
    // instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    // With the shortcut the keyboard never leaves the field, so the text has to be read by the
    // save itself and not when the focus moves away.
    if (byCtrlS)
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    else
        open.save();

    if (stored.isValid()) {
        QTRY_VERIFY(open.result->isFinished());
        QCOMPARE(storedAnimal(id).dateOfBirth.date(), stored);
        // "04/01/2021" is read month first as well and stored as the first of April, year first.
        QCOMPARE(storedValues(id), (QMap<qint64, QString>{{weaned, QStringLiteral("2021-04-01")}}));
        return;
    }
    QTRY_VERIFY(!open.dateOfBirthField()->errorText().isEmpty());
    resultOf(testDatabase().animal(0)); // a save started by the press has run by now
    QVERIFY(open.isOpen());
    // Still the date that insertAnimal gave the row, so the refused text changed nothing.
    QCOMPARE(storedAnimal(id).dateOfBirth.date(), QDate(2020, 1, 2));
    QVERIFY(storedValues(id).isEmpty());
    // The refused text stays in the field as typed, so the user can correct it.
    QCOMPARE(open.dateOfBirthField()->displayText(), typed);
}

// Supplies main and the QApplication for the widgets. The moc include after it belongs to the
// Q_OBJECT class defined in this .cpp file.
QTEST_MAIN(TestAnimalDetails)
#include "tst_animal_details.moc"
