/*
 * Drives the animal list page through simulated clicks and keys against a real database and checks
 * the batch printing of pedigrees: which rows are selected, which files and stored paths result,
 * and what the closing text says. Before each test, init empties the register, makes a fresh
 * temporary folder, points the documents folder into it and seeds four animals. A test then opens
 * the page with openList, selects rows, presses the print button and waits for the dialog's close
 * button to appear, which marks the end of the batch. Results are read back from the dialog, the
 * disk and the database.
 */
#include "pages/animals/animals_page.h"
#include "pages/animals/pedigree_batch.h"

#include "database/models/animal.h"
#include "pedigree/pedigree_preferences.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/transient_messages.h"

#include "database_fixture.h"
#include "worker_gate.h"
#include "pdf_probe.h"
#include "folders_double.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Holds one opened page with its window and looks widgets up by object name on every call, because
// the dialog and its buttons come and go during a test. It has to stay at one address: the editor
// factory set in openList keeps a raw pointer to it.
struct OpenList
{
    std::unique_ptr<NavigationStack> stack;
    Animals *page = nullptr;
    // Names handed to the editor factory, in order and never cleared, so later checks in a test
    // must list the earlier openings too.
    QStringList openedFor;

    QListView *list() const { return page->findChild<QListView *>(QStringLiteral("animalList")); }
    QAbstractButton *printButton() const
    {
        return page->findChild<QAbstractButton *>(QStringLiteral("printPedigreesButton"));
    }
    void click(int row, Qt::KeyboardModifiers modifiers = {}) const
    {
        // visualRect gives viewport coordinates, which is why the click is sent to the viewport
        // and not to the list itself. The row has to lie within the visible part of the list.
        const QRect rect = list()->visualRect(list()->model()->index(row, 0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    ModalDialog *dialog() const
    {
        // Searched from the top-level window, not from the page. The result is null while no batch
        // dialog exists, so tests check it before relying on it.
        return stack->window()->findChild<ModalDialog *>(QStringLiteral("pedigreeBatchDialog"));
    }
    // Needs an open dialog, as it dereferences dialog() unchecked. It picks the label by its
    // wording, and gives an empty string until a label containing "saved to" is there.
    QString dialogText() const
    {
        QString text;
        for (const QLabel *label : dialog()->findChildren<QLabel *>()) {
            if (label->text().contains(QStringLiteral("saved to")))
                text = label->text();
        }
        return text;
    }
};

// Returns only once the list has loaded, so callers can click rows by number straight away.
std::unique_ptr<OpenList> openList()
{
    auto open = std::make_unique<OpenList>();
    open->page = new Animals(testDatabase());
    // Replaces the real editor by a blank widget and a record of the name, so opening an animal
    // can be checked without its editor. A null animal is recorded as "<new>".
    open->page->setEditorFactory([list = open.get()](const Animal *animal) {
        list->openedFor.append(animal ? animal->name : QStringLiteral("<new>"));
        return new QWidget;
    });
    open->stack = std::make_unique<NavigationStack>(open->page);
    open->stack->resize(480, 720);
    open->stack->show();
    TransientMessages::of(open->page)->setTimeScale(0.01);
    // Ends the whole run on a timeout: QVERIFY cannot be used here, as it leaves the function with
    // a plain return and this one has to return a value.
    if (!QTest::qWaitFor([&] { return !open->page->isLoading(); }, 10000))
        qFatal("the animal list did not finish loading");
    return open;
}

// Gives an empty string when no animal has the name, and the text "<null>" when the animal exists
// but has no pedigree stored, so the two cases stay distinct in the checks.
QString pedigreePathOf(const QString &name)
{
    const QList<RowMap> rows =
        select(QStringLiteral("SELECT pedigreePath FROM Animals WHERE name = ?"), {name});
    return rows.isEmpty() ? QString() : valueText(rows.first(), QStringLiteral("pedigreePath"));
}

} // namespace

class TestPedigreeBatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void plainClickAndEnterOpenWhileModifiedClicksSelect();
    void printsEachSelectedAnimalAndNamesTheFailures_data();
    void printsEachSelectedAnimalAndNamesTheFailures();
    void cancelKeepsFinishedFilesAndStartsNoOther();
    void printsEachAnimalsCoiWhenAsked();
    void summaryCountsWhatWasDone_data();
    void summaryCountsWhatWasDone();

private:
    // Not a slot, so Qt Test does not run it as a test of its own.
    void seed();

    // Serves the whole run; the database is opened once and only its rows are cleared between
    // tests.
    QTemporaryDir m_databases;
    std::unique_ptr<QTemporaryDir> m_folder;
    // Not owned here: the object belongs to the unique_ptr handed to PlatformServices, and this
    // pointer is kept to redirect the documents path later.
    FoldersDouble *m_folders = nullptr;
    QString m_oldPedigree;
};

void TestPedigreeBatch::initTestCase()
{
    QVERIFY(m_databases.isValid());
    openDatabaseIn(m_databases.path());
    auto folders = std::make_unique<FoldersDouble>();
    // Taken before the move, since the unique_ptr is null afterwards.
    m_folders = folders.get();
    PlatformServices::setStandardFolders(std::move(folders));
}

void TestPedigreeBatch::init()
{
    clearRegister();
    // Assigning a new folder destroys the previous one and, with it, the files of the test before.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // Set anew each time because one test row points it at an impossible path. The folder itself
    // is not created here, so a batch has to make it.
    m_folders->documents = m_folder->filePath(QStringLiteral("Documents"));
    seed();
}

// Abe, Bella (whose photo is no image) and Cora, listed by name; Abe has an older pedigree.
void TestPedigreeBatch::seed()
{
    const QString brokenPhoto = m_folder->filePath(QStringLiteral("bella.jpg"));
    QFile photo(brokenPhoto);
    QVERIFY(photo.open(QIODevice::WriteOnly));
    // The file exists and can be opened, so Bella's failure comes from its content and not from a
    // missing file.
    photo.write("\xFF\xD8\xFF\xE0 not really a JPEG");
    photo.close();
    m_oldPedigree = m_folder->filePath(QStringLiteral("pedigree_Abe_1.pdf"));
    QFile old(m_oldPedigree);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older pedigree");
    old.close();
    const QString insert = QStringLiteral(
        "INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId, photoPath, pedigreePath) "
        "VALUES (?, ?, '2021-03-07T00:00:00.000', 0, 0, ?, ?)");
    execute(insert, {QStringLiteral("Abe"), QStringLiteral("m"), SqlValue(), m_oldPedigree});
    execute(insert, {QStringLiteral("Bella"), QStringLiteral("f"), brokenPhoto, SqlValue()});
    execute(insert, {QStringLiteral("Cora"), QStringLiteral("f"), SqlValue(), SqlValue()});
    // Dina is the fourth row. She gives the Shift click a row beyond Cora, and the select-all
    // tests a count of four.
    execute(insert, {QStringLiteral("Dina"), QStringLiteral("f"), SqlValue(), SqlValue()});
}

void TestPedigreeBatch::plainClickAndEnterOpenWhileModifiedClicksSelect()
{
    auto open = openList();
    QVERIFY(!open->printButton()->isEnabled());
    open->click(0, Qt::ControlModifier);
    open->click(2, Qt::ControlModifier);
    QCOMPARE(open->openedFor, QStringList());
    QCOMPARE(open->list()->selectionModel()->selectedRows().size(), 2);
    QVERIFY(open->printButton()->isEnabled());
    // Rows 0 and 2 are already selected. Extending from row 2 to row 3 while keeping row 0 gives
    // three rows; a range that replaced the selection would give two.
    open->click(3, Qt::ShiftModifier);
    QCOMPARE(open->list()->selectionModel()->selectedRows().size(), 3);
    QCOMPARE(open->openedFor, QStringList());

    open->list()->setFocus();
    QTest::keyClick(open->list(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(open->list()->selectionModel()->selectedRows().size(), 4);

    open->click(1);
    QCOMPARE(open->openedFor, QStringList{QStringLiteral("Bella")});
    QCOMPARE(open->list()->selectionModel()->selectedRows().size(), 1);
    // The spy is set up before the pop so that a reload started by it cannot be missed. Waiting
    // for loadFinished keeps the next steps from using rows that are about to be replaced.
    QSignalSpy reloaded(open->page, &Animals::loadFinished);
    open->stack->pop();
    QTRY_COMPARE(reloaded.count(), 1);

    // Enter opens the current row, as a double-click would.
    open->stack->activateWindow();
    // Keyboard focus takes effect only in an active window, so this comes before setFocus.
    QVERIFY(QTest::qWaitForWindowActive(open->stack.get()));
    open->list()->setFocus();
    open->list()->setCurrentIndex(open->list()->model()->index(2, 0));
    QTest::keyClick(open->list(), Qt::Key_Return);
    QCOMPARE(open->openedFor, (QStringList{QStringLiteral("Bella"), QStringLiteral("Cora")}));
}

void TestPedigreeBatch::printsEachSelectedAnimalAndNamesTheFailures_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::newRow("one photo unreadable") << true;
    QTest::newRow("documents folder cannot be made") << false;
}

void TestPedigreeBatch::printsEachSelectedAnimalAndNamesTheFailures()
{
    QFETCH(bool, folderWritable);
    if (!folderWritable) {
        // A file where a folder should be: no one, not even an administrator, can write there.
        QFile blocker(m_folder->filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // The blocker remains on disk as an empty file after its QFile goes out of scope, so this
        // path runs through a file and cannot be created.
        m_folders->documents = blocker.fileName() + QStringLiteral("/Documents");
    }
    auto open = openList();
    for (int row = 0; row < 3; ++row)
        open->click(row, Qt::ControlModifier);
    QTest::mouseClick(open->printButton(), Qt::LeftButton);
    QVERIFY(open->dialog());
    // The dialog stays open when the batch is over, and the close button exists only from then on,
    // so its appearance means that the text and files are final.
    QTRY_VERIFY_WITH_TIMEOUT(
        open->dialog()->findChild<QAbstractButton *>(QStringLiteral("closePedigreeBatchButton")),
        30000);
    const QString folder = m_folders->documents + QStringLiteral("/pedigrees");
    const QString text = open->dialogText();
    // Hidden files are listed too, so that a leftover temporary file would spoil the count.
    // Sorting by name puts Abe's file first and Cora's second. A folder that does not exist gives
    // an empty list.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    if (folderWritable) {
        QVERIFY2(text.startsWith(QStringLiteral("2 pedigrees saved to ") + folder),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1 failed: Bella: ")) &&
                     text.contains(m_folder->filePath(QStringLiteral("bella.jpg"))),
                 qPrintable(text));
        QCOMPARE(files.size(), 2);
        QVERIFY(QRegularExpression(QStringLiteral("^pedigree_Abe_\\d+\\.pdf$"))
                    .match(files[0])
                    .hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^pedigree_Cora_\\d+\\.pdf$"))
                    .match(files[1])
                    .hasMatch());
        // Each stored with its animal, the older file replaced; the failed animal unchanged.
        QCOMPARE(pedigreePathOf(QStringLiteral("Abe")), folder + u'/' + files[0]);
        QCOMPARE(pedigreePathOf(QStringLiteral("Cora")), folder + u'/' + files[1]);
        QCOMPARE(pedigreePathOf(QStringLiteral("Bella")), QStringLiteral("<null>"));
        QVERIFY(!QFileInfo::exists(m_oldPedigree));
        for (const QString &file : files) {
            QFile pdf(folder + u'/' + file);
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            const PdfProbe probe = PdfProbe::inspect(pdf.readAll());
            QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
            QCOMPARE(probe.pages().size(), 1);
        }
    } else {
        QVERIFY2(text.startsWith(QStringLiteral("0 pedigrees saved to ")), qPrintable(text));
        // The folder error is counted against each animal, hence three failures for three selected
        // rows, with Abe's named first.
        QVERIFY2(text.contains(QStringLiteral("3 failed: Abe: ")) &&
                     text.contains(QStringLiteral("Cannot create the folder")),
                 qPrintable(text));
        QVERIFY(files.isEmpty());
        // When nothing could be saved, the old file and its stored path must both survive: the
        // older pedigree may go only after a new one has taken its place.
        QCOMPARE(pedigreePathOf(QStringLiteral("Abe")), m_oldPedigree);
        QVERIFY(QFileInfo::exists(m_oldPedigree));
    }

    QTest::mouseClick(
        open->dialog()->findChild<QAbstractButton *>(QStringLiteral("closePedigreeBatchButton")),
        Qt::LeftButton);
    // Retried because the dialog may need some turns of the event loop to go away.
    QTRY_VERIFY(!open->dialog());
    QVERIFY(open->printButton()->isEnabled());
}

void TestPedigreeBatch::cancelKeepsFinishedFilesAndStartsNoOther()
{
    auto open = openList();
    open->list()->setFocus();
    QTest::keyClick(open->list(), Qt::Key_A, Qt::ControlModifier);
    {
        // The first pedigree waits for the worker; Cancel is pressed before it can finish.
        WorkerGate gate;
        // Must happen while the gate exists. The end of the block destroys it and lets the first
        // pedigree run on, so the wait for the close button has to stay outside.
        QTest::mouseClick(open->printButton(), Qt::LeftButton);
        QVERIFY(open->dialog());
        QTest::mouseClick(open->dialog()->findChild<QAbstractButton *>(
                              QStringLiteral("cancelPedigreeBatchButton")),
                          Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        open->dialog()->findChild<QAbstractButton *>(QStringLiteral("closePedigreeBatchButton")),
        30000);
    const QString text = open->dialogText();
    QVERIFY2(text.startsWith(QStringLiteral("1 pedigree saved to ")), qPrintable(text));
    // Four animals were selected and one was finished, so 4 - 1 = 3 were never started.
    QVERIFY2(text.contains(QStringLiteral("Cancelled before 3 more")), qPrintable(text));
    const QString folder = m_folders->documents + QStringLiteral("/pedigrees");
    // The one under way finished whole; no other was begun, nothing half-written is left.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), 1);
    QVERIFY(files.first().startsWith(QStringLiteral("pedigree_Abe_")));
    QCOMPARE(pedigreePathOf(QStringLiteral("Abe")), folder + u'/' + files.first());
    QCOMPARE(pedigreePathOf(QStringLiteral("Cora")), QStringLiteral("<null>"));
    // The bar stops at the number of finished animals and does not jump to four on cancelling.
    QCOMPARE(open->dialog()->findChild<QProgressBar *>()->value(), 1);
}

void TestPedigreeBatch::printsEachAnimalsCoiWhenAsked()
{
    // Two full sibs, and their offspring Zora, whose COI is 25%; Abe's parents are unknown.
    clearRegister();
    // Ids are given explicitly because the sire and dam columns refer to them; 0 stands for an
    // unknown parent.
    const QString insert =
        QStringLiteral("INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId) "
                       "VALUES (?, ?, ?, '2021-03-07T00:00:00.000', ?, ?)");
    const QList<QList<SqlValue>> animals{
        {qint64(1), QStringLiteral("Abe"), QStringLiteral("m"), qint64(0), qint64(0)},
        {qint64(2), QStringLiteral("Xena"), QStringLiteral("f"), qint64(0), qint64(0)},
        {qint64(3), QStringLiteral("Sam"), QStringLiteral("m"), qint64(1), qint64(2)},
        {qint64(4), QStringLiteral("Sue"), QStringLiteral("f"), qint64(1), qint64(2)},
        {qint64(5), QStringLiteral("Zora"), QStringLiteral("f"), qint64(3), qint64(4)}};
    for (const QList<SqlValue> &animal : animals)
        execute(insert, animal);
    // The settings live in a file in the temporary folder, so the test neither reads nor changes
    // those of the user.
    const PedigreePreferences preferences =
        PedigreePreferences::inFile(m_folder->filePath(QStringLiteral("kestrova.ini")));
    preferences.setPaper(PaperSize::A4);
    preferences.setPrintCoi(true);
    PedigreePreferences::bind(preferences);
    // A failing check returns from the function at once, so the binding is undone by a guard;
    // otherwise it would carry over into the tests that follow.
    const auto unbind = qScopeGuard([] { PedigreePreferences::bind(std::nullopt); });

    auto open = openList();
    // Sorted by name the rows are Abe, Sam, Sue, Xena, Zora, so Zora is row 4 although her parents
    // come before her by id as well.
    open->click(0, Qt::ControlModifier); // Abe
    open->click(4, Qt::ControlModifier); // Zora
    QTest::mouseClick(open->printButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        open->dialog()->findChild<QAbstractButton *>(QStringLiteral("closePedigreeBatchButton")),
        30000);
    QVERIFY2(open->dialogText().startsWith(QStringLiteral("2 pedigrees saved")),
             qPrintable(open->dialogText()));
    // Zora's parents share both Abe and Xena. Each adds (1/2)^3 = 0.125 through the path sire,
    // ancestor, dam, and 2 x 0.125 = 25%. Abe shows that a zero is printed too and not left out.
    for (const auto &[name, coi] :
         {std::pair{QStringLiteral("Abe"), QStringLiteral("COI: 0.00%")},
          std::pair{QStringLiteral("Zora"), QStringLiteral("COI: 25.00%")}}) {
        QFile pdf(pedigreePathOf(name));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const PdfProbe probe = PdfProbe::inspect(pdf.readAll());
        QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
        // A4 is 297 x 210 mm, about 842 x 595 points at 72 to the inch; width before height means
        // landscape.
        QCOMPARE(probe.pages().first().size, QSizeF(842, 595));
        QVERIFY2(probe.text().contains(coi), qPrintable(probe.text().left(200)));
    }
}

// The rows cover the singular, which is used for 1 but not for 0, the failures joined by "; "
// after their count, and the line for animals not started. Parts with nothing to report are left
// out entirely, without an empty line.
void TestPedigreeBatch::summaryCountsWhatWasDone_data()
{
    QTest::addColumn<int>("saved");
    QTest::addColumn<QStringList>("failures");
    QTest::addColumn<int>("notStarted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all") << 12 << QStringList() << 0 << "12 pedigrees saved to /p";
    QTest::newRow("one") << 1 << QStringList() << 0 << "1 pedigree saved to /p";
    QTest::newRow("failures") << 3 << QStringList{"Bella: unreadable", "Cora: gone"} << 0
                              << "3 pedigrees saved to /p\n2 failed: Bella: unreadable; Cora: gone";
    QTest::newRow("cancelled") << 0 << QStringList() << 5
                               << "0 pedigrees saved to /p\nCancelled before 5 more";
}

void TestPedigreeBatch::summaryCountsWhatWasDone()
{
    QFETCH(int, saved);
    QFETCH(QStringList, failures);
    QFETCH(int, notStarted);
    QFETCH(QString, expected);
    // The braces fill the argument in the order folder, saved, failures, not started. Only text is
    // built from them, so "/p" need not exist.
    QCOMPARE(pedigreeBatchSummary({QStringLiteral("/p"), saved, failures, notStarted}), expected);
}

// Supplies main with an application object, which the widgets need. The moc output is included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestPedigreeBatch)
#include "tst_pedigree_batch.moc"
