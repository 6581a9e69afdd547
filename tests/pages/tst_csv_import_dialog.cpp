/*
 * Plays a user's CSV import and export against a real DataSection, pressing its buttons and keys
 * and then reading the result back from the database or the written file. A test puts a path in
 * m_answers and opens a Window; the picker or saver double hands that path to the section in place
 * of a system dialog. The import dialog is then walked through its File, Columns, Preview and
 * Import steps, with widgets looked up by object name. The database, the temporary folder and
 * m_answers are shared by the tests, so init() resets the answers and the register before each
 * one. The path has to be set before the button is pressed, since the doubles read it at that
 * moment.
 */
#include "pages/csv_import/csv_import_dialog.h"
#include "pages/settings/data_section.h"

#include "database/sqlite_connection.h"
#include "platform/clock.h"
#include "platform/file_picker.h"
#include "platform/file_saver.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "toolkit/color_scheme.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/theme.h"
#include "toolkit/transient_messages.h"

#include "database_fixture.h"
#include "worker_gate.h"

#include "folders_double.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The system's dialogs as the user would answer them.
struct Answers
{
    // Serves both the picker and the saver. It is empty after init(), so a test that sets no path
    // hands back an empty optional.
    std::optional<QString> path;
};

// Stands in for the system's file dialog, which a test could not operate. The arguments are
// ignored: parent, title and filters have no influence on the path given back.
class PickerDouble final : public FilePicker
{
public:
    explicit PickerDouble(Answers &answers) : m_answers(answers) {}
    QCoro::Task<std::optional<QString>> pickFile(QWidget *, QString, QList<FileFilter>) override
    {
        // Read when the section asks, not when the double is registered; that lets initTestCase()
        // register one double for tests that each set their own path later. There is no co_await,
        // so the task finishes without a turn of the event loop.
        co_return std::optional<QString>(m_answers.path);
    }

private:
    // Refers to the test object's m_answers. init() assigns into that same object, so the
    // reference keeps seeing the current answer.
    Answers &m_answers;
};

// The counterpart for saving. It returns the path exactly as the test set it, adding no extension
// and ignoring the suggested name, and it does not check that the folder exists;
// exportToAnUnwritableFolderSaysSo() relies on that.
class SaverDouble final : public FileSaver
{
public:
    explicit SaverDouble(Answers &answers) : m_answers(answers) {}
    QCoro::Task<std::optional<QString>> saveFile(QWidget *, QString, QString, QStringList) override
    {
        co_return std::optional<QString>(m_answers.path);
    }

private:
    Answers &m_answers;
};

// The file is flushed and closed when the QFile goes out of scope, so it is complete on disk
// before the dialog reads it. A failed check marks the test as failed but returns from this helper
// alone.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Turns a query's result into one string per row, with the values joined by "|" in the order of
// the row's entries, so that whole results compare as string lists. A NULL shows as "<null>": an
// animal without a breed ends in "|<null>".
QStringList rows(const QString &sql)
{
    QStringList lines;
    for (const RowMap &row : select(sql)) {
        QStringList values;
        for (const auto &entry : row)
            values << valueText(row, entry.column);
        lines << values.join('|');
    }
    return lines;
}

// A window with the data section, as the settings page holds it.
struct Window
{
    // Builds and shows the window at once, because isVisible() is false for children of a hidden
    // window and many checks ask for it. Adding the section to the layout gives it the widget as
    // parent, which then owns it.
    Window()
    {
        auto *layout = new QVBoxLayout(&widget);
        section = new DataSection(testDatabase());
        layout->addWidget(section);
        widget.resize(900, 800);
        widget.show();
        // Message timing is set on the object belonging to the top widget. The spies ask for the
        // same object with of(&window.widget), so they must pass this widget and no inner one.
        TransientMessages::of(&widget)->setTimeScale(0.01);
    }

    // Searches the whole tree below the widget, dialogs included, and gives null if nothing of
    // that type and object name exists. A null from dialog() is how the tests recognise that a
    // dialog is gone.
    template <typename T> T *find(const char *name) const
    {
        return widget.findChild<T *>(QLatin1String(name));
    }
    ModalDialog *dialog(const char *name) const { return find<ModalDialog>(name); }
    // Presses Import… and yields the import dialog once it has opened; null if it does not.
    ModalDialog *openImport() const
    {
        QTest::mouseClick(find<QPushButton>("importCsvButton"), Qt::LeftButton);
        // Opening goes through the picker and the reading of the file, so the event loop has to
        // run until the dialog turns up. After the default wait of five seconds the result is
        // false.
        const bool opened =
            QTest::qWaitFor([this] { return dialog("csvImportDialog") != nullptr; });
        return opened ? dialog("csvImportDialog") : nullptr;
    }

    // Held by value: at the end of a test its destructor takes down the section with it. The
    // section pointer below is borrowed and must not be deleted.
    QWidget widget;
    DataSection *section;
};

} // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase() once at the start
// and init() before each test. A new test must be declared among these slots to be run.
class TestCsvImportDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fourStepsByKeysAndClicks();
    void asksTheDateOrderAndOffersToSkipDuplicates();
    void oneAnimalIsCountedAsOne();
    void cancelDuringTheImportStoresNothing();
    void checkStepShowsItsProblemsInASmallWindow();
    void unreadableFileSaysWhyAndGoesNoFurther();
    void exportWritesTheListsAnimals();
    void exportToAnUnwritableFolderSaysSo();

private:
    // Names a place in the temporary folder without creating anything, neither the file nor the
    // folders on the way to it.
    QString path(const QString &name) const { return m_folder.filePath(name); }

    // Removed with its content when the test object is destroyed.
    QTemporaryDir m_folder;
    Answers m_answers;
};

void TestCsvImportDialog::initTestCase()
{
    // Comes first, so that standard locations resolved later are Qt's test locations and not the
    // user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_folder.isValid());
    openDatabaseIn(path("databases"));
    // Both doubles receive a reference to the same m_answers, so one assignment in a test answers
    // the open and the save dialog alike.
    PlatformServices::setFilePicker(std::make_unique<PickerDouble>(m_answers));
    PlatformServices::setFileSaver(std::make_unique<SaverDouble>(m_answers));
    PlatformServices::setStandardFolders(
        std::make_unique<FoldersDouble>(path("Documents"), path("Documents") + "/support"));
}

void TestCsvImportDialog::init()
{
    // Drops the previous test's path, so that no test reads or writes a file it did not name
    // itself.
    m_answers = {};
    clearRegister();
    execute("INSERT INTO Breeds (id, name) VALUES (1, 'Beagle')");
    // The ids are fixed because the tests count on them: Bruno is 1, Bella is 2, and "id > 2"
    // picks out what an import added. A parent id of 0 means that no parent is recorded. Beagle is
    // the one breed known beforehand, so that a Dackel counts as new.
    execute("INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId, breedId) VALUES"
            " (1, 'Bruno', 'm', '2015-05-05T00:00:00.000', 0, 0, 1),"
            " (2, 'Bella', 'f', '2016-06-06T00:00:00.000', 0, 0, 1)");
}

// Walks the whole path once, including the way back, with a file of three lines: one complete, one
// with a date that does not exist and one with gaps. The bytes come from toLatin1(), which agrees
// with Windows-1252 on the letters used; ü becomes the single byte FC, which UTF-8 does not allow,
// so the encoding can be told apart.
void TestCsvImportDialog::fourStepsByKeysAndClicks()
{
    // A German spreadsheet saved as "CSV (semicolon)" in Windows-1252.
    writeFile(path("zucht.csv"), QString("Name;Geschlecht;Geburtsdatum;Vater;Rasse;Farbe\r\n"
                                         "Fünkchen;Hündin;03.04.2021;Bruno;Dackel;rot\r\n"
                                         "Kaputt;Rüde;31.02.2020;;Dackel;\r\n"
                                         "Jörg;Rüde;01.02.2019;;;\r\n")
                                     .toLatin1());
    m_answers.path = path("zucht.csv");
    Window window;
    ModalDialog *dialog = window.openImport();
    QVERIFY(dialog);
    // The content is the target of the keys, while buttons and fields are looked up from the
    // dialog around it.
    auto *content = dialog->findChild<CsvImportDialog *>();

    // 1) The file, read as found.
    QCOMPARE(content->step(), CsvImportDialog::Step::File);
    auto *encoding = dialog->findChild<QComboBox *>("encodingBox");
    auto *separator = dialog->findChild<QComboBox *>("separatorBox");
    auto *summary = dialog->findChild<QLabel *>("fileSummary");
    QCOMPARE(encoding->currentText(), "Windows-1252 (Western European)");
    QCOMPARE(separator->currentText(), "Semicolon ( ; )");
    // The header is not counted: the file has four lines, three of them animals.
    QCOMPARE(summary->text(), "3 lines of animals in 6 columns: Name, Geschlecht, Geburtsdatum, "
                              "Vater, Rasse, Farbe");
    // Another separator reads other columns; going back restores them.
    QTest::keyClick(separator, Qt::Key_Up);
    QCOMPARE(separator->currentText(), "Comma ( , )");
    // No line of the file holds a comma, so each line stays whole and becomes one column.
    QVERIFY2(summary->text().startsWith("3 lines of animals in 1 column:"),
             qPrintable(summary->text()));
    QTest::keyClick(separator, Qt::Key_Down);
    // Read as UTF-8, the umlauts are lost; Windows-1252 gives them back.
    QTest::keyClick(encoding, Qt::Key_Home);
    // Home and End pick the first and last entry, so these presses depend on UTF-8 leading the
    // list and Windows-1252 closing it.
    QCOMPARE(encoding->currentText(), "UTF-8");
    QTest::keyClick(content, Qt::Key_Return);
    // The sample shows the first animal's value of a column. The byte FC cannot be read as UTF-8
    // and appears as U+FFFD, the replacement character.
    QCOMPARE(dialog->findChild<QLabel *>("columnSample0")->text(),
             QString::fromUtf16(u"F\uFFFDnkchen"));
    QTest::mouseClick(dialog->findChild<QPushButton *>("importBackButton"), Qt::LeftButton);
    QCOMPARE(content->step(), CsvImportDialog::Step::File);
    QTest::keyClick(encoding, Qt::Key_End);
    QCOMPARE(encoding->currentText(), "Windows-1252 (Western European)");
    QTest::keyClick(content, Qt::Key_Return);
    // The ü can come back only if the file's bytes are decoded again; the text decoded as UTF-8 no
    // longer held it.
    QCOMPARE(dialog->findChild<QLabel *>("columnSample0")->text(), "Fünkchen");

    // 2) The columns, matched by their German headers.
    QCOMPARE(content->step(), CsvImportDialog::Step::Columns);
    // Five headers meet a known field, such as Vater with "Sire Name". Farbe has none and is
    // offered as a custom field under its own header.
    const QStringList expected{"Name",      "Sex",   "Date of Birth",
                               "Sire Name", "Breed", "Custom field: Farbe"};
    for (int column = 0; column < expected.size(); ++column) {
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("columnBox%1").arg(column))
                     ->currentText(),
                 expected[column]);
    }
    // Without a name column there is nothing to import.
    auto *nameBox = dialog->findChild<QComboBox *>("columnBox0");
    QTest::keyClick(nameBox, Qt::Key_Home);
    QCOMPARE(nameBox->currentText(), "Ignore");
    // The button follows the choice at once, hence no waiting check here or after the name column
    // is restored.
    QVERIFY(!dialog->findChild<QPushButton *>("importNextButton")->isEnabled());
    // Chosen by its text, so the position of "Name" in the list does not matter.
    nameBox->setCurrentIndex(nameBox->findText("Name"));
    QVERIFY(dialog->findChild<QPushButton *>("importNextButton")->isEnabled());
    QTest::mouseClick(dialog->findChild<QPushButton *>("importNextButton"), Qt::LeftButton);

    // 3) The preview with every problem marked.
    QCOMPARE(content->step(), CsvImportDialog::Step::Preview);
    auto *preview = dialog->findChild<QLabel *>("previewSummary");
    // The preview is worked out asynchronously, so its text is waited for. Of three lines, the one
    // dated 31.02.2020 drops out and two remain.
    QTRY_COMPARE(preview->text(),
                 "2 animals will be imported. 1 line is left out for the problems listed "
                 "below.");
    auto *table = dialog->findChild<QTableWidget *>("previewTable");
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(1, 0)->text(), "3");
    // Index 7 holds the problems: index 0 is the line number, and the six between match the six
    // columns of the file. The faulty line stays in the table, which is why it has three rows.
    QCOMPARE(table->item(1, 7)->text(),
             "the date of birth \"31.02.2020\" cannot be read or does not exist");
    QVERIFY(table->item(0, 7)->text().isEmpty());
    auto *createBreeds = dialog->findChild<QCheckBox *>("createBreedsBox");
    QVERIFY(createBreeds->isVisible());
    QVERIFY(createBreeds->isChecked());
    QCOMPARE(createBreeds->text(), "Create the breeds not yet in the register: Dackel");
    // Neither question arises for this file: no line matches a stored animal by name and date of
    // birth, and its dates need no choice of order.
    QVERIFY(!dialog->findChild<QCheckBox *>("skipDuplicatesBox")->isVisible());
    QVERIFY(!dialog->findChild<QComboBox *>("dateOrderBox")->isVisible());
    QCOMPARE(dialog->findChild<QListWidget *>("problemList")->count(), 1);
    // Back and forth keeps the choices.
    QTest::mouseClick(dialog->findChild<QPushButton *>("importBackButton"), Qt::LeftButton);
    QCOMPARE(content->step(), CsvImportDialog::Step::Columns);
    QCOMPARE(dialog->findChild<QComboBox *>("columnBox5")->currentText(), "Custom field: Farbe");
    // The Enter key of the number pad must lead on just like Return. The preview is then computed
    // anew, so the button is waited for before it is used.
    QTest::keyClick(content, Qt::Key_Enter);
    QTRY_VERIFY(dialog->findChild<QPushButton *>("importNextButton")->isEnabled());
    QCOMPARE(dialog->findChild<QPushButton *>("importNextButton")->text(), "Import");

    // 4) The import, then its report.
    QTest::keyClick(content, Qt::Key_Return);
    // The step changes within the key press; it is the import's result that has to be waited for.
    QCOMPARE(content->step(), CsvImportDialog::Step::Import);
    auto *status = dialog->findChild<QLabel *>("importStatus");
    QTRY_COMPARE(status->text(), "2 animals imported. 1 line was left out; each is listed "
                                 "below with its reason.");
    auto *report = dialog->findChild<QListWidget *>("reportList");
    QCOMPARE(report->count(), 1);
    QCOMPARE(report->item(0)->text(), "Line 3, left out: the date of birth \"31.02.2020\" cannot "
                                      "be read or does not exist");
    // One button serves as Next, Import and Done, so the label tells which action the next click
    // performs.
    QCOMPARE(dialog->findChild<QPushButton *>("importNextButton")->text(), "Done");
    // Created just before the closing click, so that the count of 1 covers only the message that
    // follows it.
    QSignalSpy shown(TransientMessages::of(&window.widget), &TransientMessages::messageShown);
    QTest::mouseClick(dialog->findChild<QPushButton *>("importNextButton"), Qt::LeftButton);
    QTRY_VERIFY(!window.dialog("csvImportDialog"));
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), "2 animals imported");

    // Each value shows a conversion: Hündin is stored as f, 03.04.2021 as 3 April, and the sire
    // Bruno as his id 1. Jörg has neither sire nor breed and gets sireId 0 and no breed; the LEFT
    // JOIN keeps his row all the same.
    QCOMPARE(rows("SELECT a.name, a.sex, a.dateOfBirth, a.sireId, b.name AS breed FROM Animals a"
                  " LEFT JOIN Breeds b ON b.id = a.breedId WHERE a.id > 2 ORDER BY a.id"),
             QStringList({"Fünkchen|f|2021-04-03T00:00:00.000|1|Dackel",
                          "Jörg|m|2019-02-01T00:00:00.000|0|<null>"}));
    // Jörg's Farbe was empty, so a single value is stored and not one per animal.
    QCOMPARE(rows("SELECT f.fieldName, v.value FROM CustomFieldValues v JOIN CustomFields f"
                  " ON f.id = v.customFieldId"),
             QStringList({"Farbe|rot"}));
    QVERIFY(window.find<QPushButton>("importCsvButton")->isEnabled());
}

// No date in this file has a number above 12, so 03/04/2020 may be 3 April or 4 March and the
// dialog has to ask. Bella repeats a stored animal, which can be recognised only after the order
// is known.
void TestCsvImportDialog::asksTheDateOrderAndOffersToSkipDuplicates()
{
    writeFile(path("us.csv"), "name,sex,dob\nBella,f,06/06/2016\nScout,m,03/04/2020\n"
                              "Rusty,m,02/01/2021\n");
    m_answers.path = path("us.csv");
    Window window;
    ModalDialog *dialog = window.openImport();
    QVERIFY(dialog);
    auto *content = dialog->findChild<CsvImportDialog *>();
    // One Return leaves the File step and one the Columns step; the English headers need no
    // correction.
    QTest::keyClick(content, Qt::Key_Return);
    QTest::keyClick(content, Qt::Key_Return);
    QCOMPARE(content->step(), CsvImportDialog::Step::Preview);

    auto *preview = dialog->findChild<QLabel *>("previewSummary");
    auto *next = dialog->findChild<QPushButton *>("importNextButton");
    QTRY_VERIFY(preview->text().startsWith("0 animals will be imported."));
    QVERIFY2(preview->text().endsWith("choose how the file writes them."),
             qPrintable(preview->text()));
    QVERIFY(!next->isEnabled());
    auto *order = dialog->findChild<QComboBox *>("dateOrderBox");
    QVERIFY(order->isVisible());
    // Two presses go two entries down the list; the check that follows makes sure they ended at
    // the American order.
    QTest::keyClick(order, Qt::Key_Down, Qt::NoModifier);
    QTest::keyClick(order, Qt::Key_Down, Qt::NoModifier);
    QCOMPARE(order->currentText(), "Month/Day/Year (March 4, 2020)");

    // Bella of 6 June 2016 is in the register already.
    QTRY_COMPARE(preview->text(), "2 animals will be imported. 1 animal already in the register "
                                  "is left out.");
    auto *skip = dialog->findChild<QCheckBox *>("skipDuplicatesBox");
    QVERIFY(skip->isVisible());
    QCOMPARE(skip->text(), "Leave out the 1 animal already in the register (same name and date "
                           "of birth)");
    // Space toggles the box both ways: with duplicates let in, all three lines count; left out
    // again, two remain.
    skip->setFocus();
    QTest::keyClick(skip, Qt::Key_Space);
    QVERIFY(!skip->isChecked());
    QTRY_COMPARE(preview->text(), "3 animals will be imported.");
    QTest::keyClick(skip, Qt::Key_Space);
    QTRY_COMPARE(preview->text(), "2 animals will be imported. 1 animal already in the register "
                                  "is left out.");
    QTRY_VERIFY(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    QTRY_VERIFY(dialog->findChild<QLabel *>("importStatus")
                    ->text()
                    .startsWith("2 animals "
                                "imported."));
    // Month first turns 03/04/2020 into 4 March and 02/01/2021 into 1 February. Bella is missing
    // because the box was ticked again before the import.
    QCOMPARE(rows("SELECT name, dateOfBirth FROM Animals WHERE id > 2 ORDER BY id"),
             QStringList({"Scout|2020-03-04T00:00:00.000", "Rusty|2021-02-01T00:00:00.000"}));
}

// Covers the singular in each text that counts animals or lines: file summary, preview, report and
// closing message. The ISO date needs no question about its order.
void TestCsvImportDialog::oneAnimalIsCountedAsOne()
{
    writeFile(path("one.csv"), "name,sex,dob\nRex,m,2020-01-01\n");
    m_answers.path = path("one.csv");
    Window window;
    ModalDialog *dialog = window.openImport();
    QVERIFY(dialog);
    auto *content = dialog->findChild<CsvImportDialog *>();
    QCOMPARE(dialog->findChild<QLabel *>("fileSummary")->text(),
             "1 line of animals in 3 columns: name, sex, dob");
    QTest::keyClick(content, Qt::Key_Return);
    QTest::keyClick(content, Qt::Key_Return);
    QCOMPARE(content->step(), CsvImportDialog::Step::Preview);
    QTRY_COMPARE(dialog->findChild<QLabel *>("previewSummary")->text(),
                 "1 animal will be imported.");
    auto *next = dialog->findChild<QPushButton *>("importNextButton");
    QTRY_VERIFY(next->isEnabled());
    QSignalSpy shown(TransientMessages::of(&window.widget), &TransientMessages::messageShown);
    QTest::mouseClick(next, Qt::LeftButton);
    QTRY_COMPARE(dialog->findChild<QLabel *>("importStatus")->text(), "1 animal imported.");
    // The same button now says Done, so this click closes the dialog instead of importing.
    QTest::mouseClick(next, Qt::LeftButton);
    QTRY_VERIFY(!window.dialog("csvImportDialog"));
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), "1 animal imported");
}

// The three lines fill the step with its extras together: breeds to create, a date that does not
// exist, and Bella of 6 June 2016, who is in the register already.
void TestCsvImportDialog::checkStepShowsItsProblemsInASmallWindow()
{
    // Seven columns and a long problem, in a 1280×720 window: the lines, their problems and the
    // list of problems are all in sight without scrolling the step.
    writeFile(path("wurf.csv"), QString("Name;Geschlecht;Geburtsdatum;Vater;Mutter;Rasse;Farbe\n"
                                        "Westmoor Fünkchen;Hündin;03.04.2021;Bruno;Bella;"
                                        "Rauhaardackel;rot und schwarz\n"
                                        "Westmoor Kaputt;Rüde;31.02.2020;;;Dackel;\n"
                                        "Bella;Hündin;06.06.2016;;;Beagle;\n")
                                    .toUtf8());
    m_answers.path = path("wurf.csv");
    // As the application styles them: the heights of its fields decide what fits.
    Theme::apply(ColorScheme::fromSeed(QColor::fromRgba(Theme::defaultSeed)));
    Window window;
    // Replaces the 900×800 of the Window constructor before the dialog opens.
    window.widget.resize(1280, 720);
    ModalDialog *dialog = window.openImport();
    QVERIFY(dialog);
    auto *content = dialog->findChild<CsvImportDialog *>();
    QTest::keyClick(content, Qt::Key_Return);
    QTest::keyClick(content, Qt::Key_Return);
    QCOMPARE(content->step(), CsvImportDialog::Step::Preview);
    auto *table = dialog->findChild<QTableWidget *>("previewTable");
    QTRY_COMPARE(table->rowCount(), 3);
    // The problems are in the last column, wherever that falls for the number of columns in the
    // file.
    const int problems = table->columnCount() - 1;
    // The tool tip carries the full text, which a narrow cell may cut short.
    QCOMPARE(table->item(1, problems)->toolTip(),
             "the date of birth \"31.02.2020\" cannot be read or does not exist");
    // The position is the column's left edge in viewport coordinates, so at least 40 pixels of the
    // column have to be in sight, not its full width. The layout may need a few turns to settle,
    // hence the waiting form.
    QTRY_VERIFY2(table->columnViewportPosition(problems) + 40 < table->viewport()->width(),
                 "the Problems column is out of sight");
    auto *scrollArea = dialog->findChild<QScrollArea *>();
    QTRY_VERIFY2(!scrollArea->verticalScrollBar()->isVisible(), "the step scrolls");
    auto *list = dialog->findChild<QListWidget *>("problemList");
    // The list's corner is translated into the viewport's coordinates first; contains() then
    // demands the whole list and not merely a part of it.
    const QRect listInView(list->mapTo(scrollArea->viewport(), QPoint()), list->size());
    QVERIFY(scrollArea->viewport()->rect().contains(listInView));
}

// Both lines name a breed not yet stored, so an import that went ahead would show up in Breeds as
// well as in Animals.
void TestCsvImportDialog::cancelDuringTheImportStoresNothing()
{
    writeFile(path("many.csv"), "name,dob,breed\nA,2020-01-01,Poodle\nB,2020-01-02,Poodle\n");
    m_answers.path = path("many.csv");
    Window window;
    ModalDialog *dialog = window.openImport();
    QVERIFY(dialog);
    auto *content = dialog->findChild<CsvImportDialog *>();
    QTest::keyClick(content, Qt::Key_Return);
    QTest::keyClick(content, Qt::Key_Return);
    auto *next = dialog->findChild<QPushButton *>("importNextButton");
    QTRY_VERIFY(next->isEnabled());
    // Taken before the import is started, and from both tables the import could write to.
    const QStringList before = rows("SELECT * FROM Animals") + rows("SELECT * FROM Breeds");
    {
        // The import waits behind the worker's job while Cancel is pressed.
        WorkerGate gate;
        QTest::mouseClick(next, Qt::LeftButton);
        // Progress appears within the click itself. It is checked while the gate is held, since
        // the import cannot finish before that.
        QVERIFY(dialog->findChild<QProgressBar *>("importProgress")->isVisible());
        QVERIFY(!next->isVisible());
        QTest::mouseClick(dialog->findChild<QPushButton *>("importCancelButton"), Qt::LeftButton);
    }
    // Waited for outside the block: as long as the gate is held, the worker gets no further and
    // the result cannot arrive.
    QTRY_COMPARE(dialog->findChild<QLabel *>("importStatus")->text(),
                 "The import was cancelled. Nothing was stored.");
    QCOMPARE(rows("SELECT * FROM Animals") + rows("SELECT * FROM Breeds"), before);
    // The button hidden during the import is back and now closes the dialog.
    QTest::mouseClick(next, Qt::LeftButton);
    QTRY_VERIFY(!window.dialog("csvImportDialog"));
}

void TestCsvImportDialog::unreadableFileSaysWhyAndGoesNoFurther()
{
    // The length is given because the data holds zero bytes; without it the array would end at the
    // first one, after eight bytes instead of sixteen.
    writeFile(path("photo.png"), QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    m_answers.path = path("photo.png");
    Window window;
    ModalDialog *dialog = window.openImport();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel *>("fileSummary")->text(),
             "This file cannot be imported: The file is not a text file, or not in Windows-1252");
    auto *content = dialog->findChild<CsvImportDialog *>();
    QTest::keyClick(content, Qt::Key_Return);
    // Return is ignored on a file that cannot be read, so the dialog stays where it was.
    QCOMPARE(content->step(), CsvImportDialog::Step::File);
    // Escape goes where the keyboard is: into the dialog, once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    // The focus may arrive late; isAncestorOf() is false for a null focus widget, so the check
    // simply tries again.
    QTRY_VERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!window.dialog("csvImportDialog"));
    QVERIFY(window.find<QPushButton>("importCsvButton")->isEnabled());
}

// The search text "BEL" matches Bella but not Bruno, whatever the case. With a search in place the
// section asks which animals to export, and exportShownButton chooses the ones listed.
void TestCsvImportDialog::exportWritesTheListsAnimals()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_answers.path = path("export.csv");
    Window window;
    window.section->setListSearchText([] { return QStringLiteral("BEL"); });
    QSignalSpy shown(TransientMessages::of(&window.widget), &TransientMessages::messageShown);
    QTest::mouseClick(window.find<QPushButton>("exportCsvButton"), Qt::LeftButton);
    QTRY_VERIFY(window.dialog("exportChoiceDialog"));
    QTest::mouseClick(
        window.dialog("exportChoiceDialog")->findChild<QPushButton *>("exportShownButton"),
        Qt::LeftButton);
    QTRY_COMPARE(shown.count(), 1);
    // The default locale belongs to the whole process, so it is set to C as soon as the export has
    // finished.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(shown.at(0).at(0).toString(),
             "1 animal exported to: " + QDir::toNativeSeparators(path("export.csv")));
    // The content starts with a UTF-8 byte order mark. In the export, sex is written out, the date
    // loses its time, and parent ids of 0 become empty cells: four of them between Bella's date
    // and her breed.
    QFile file(path("export.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A German spreadsheet reads semicolons, since its numbers have decimal commas.
    QCOMPARE(file.readAll(), "\xEF\xBB\xBFid;name;sex;date of birth;sire id;sire name;dam id;"
                             "dam name;breed\r\n2;Bella;female;2016-06-06;;;;;Beagle\r\n");
}

// No search text is set here, so the export starts without the question about which animals to
// take.
void TestCsvImportDialog::exportToAnUnwritableFolderSaysSo()
{
    m_answers.path = path("no/such/folder/export.csv");
    Window window;
    QSignalSpy shown(TransientMessages::of(&window.widget), &TransientMessages::messageShown);
    QTest::mouseClick(window.find<QPushButton>("exportCsvButton"), Qt::LeftButton);
    QTRY_COMPARE(shown.count(), 1);
    // Only the beginning is compared; what follows the path may differ from system to system.
    QVERIFY2(shown.at(0).at(0).toString().startsWith(
                 "Error exporting: Cannot write \"" +
                 QDir::toNativeSeparators(path("no/such/folder/export.csv")) + "\""),
             qPrintable(shown.at(0).at(0).toString()));
    // A failed export must not create the missing folders on its way.
    QVERIFY(!QDir(path("no")).exists());
    QVERIFY(window.find<QPushButton>("exportCsvButton")->isEnabled());
}

// Supplies a main() with a QApplication, which widgets need. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestCsvImportDialog)
#include "tst_csv_import_dialog.moc"
