/*
 * Runs an animal's pedigree actions from the click on the button to the PDF, the updated row and
 * the message, and checks what failures leave behind. EditorPage creates the PedigreeActions under
 * test, and openEditor() pushes that page on a navigation stack and collects the messages shown.
 * Doubles for folders, file opener and clock all refer to one PlatformLog, so a test steers them
 * by changing the log, and file names follow from its time. init() seeds the database, makes a new
 * folder and installs the doubles, so it has to run before an editor opens. Runs are coroutines,
 * so tests poll for one late effect and then check the rest at once.
 */
#include "pages/animal_details/pedigree_actions.h"

#include "database/models/animal.h"
#include "platform/clock.h"
#include "platform/file_opener.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "toolkit/detached_task.h"
#include "toolkit/dialog_entry.h"
#include "toolkit/icon_button.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/title_bar.h"
#include "toolkit/transient_messages.h"

#include "database_fixture.h"
#include "pdf_probe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <csignal>
#include <memory>
#include <optional>
#include <stdexcept>

#include <sys/resource.h>

namespace {

// Milliseconds since the epoch; this number ends up in the names of the generated files.
constexpr qint64 firstTime = 1700000000000;

// What the platform doubles were asked, and how they answer.
struct PlatformLog
{
    // Cleared by the "documents" fault, which makes the run report that the folder could not be
    // found.
    QString documents;
    qint64 now = firstTime;
    QStringList opened;
    // When set, openFile() fails with this text and records nothing.
    std::optional<QString> openRefusal;
};

// Refers to the log instead of copying it, as the other two doubles do, so a change to the log
// counts from the next call on. The log has to live as long as the double is in use.
class TemporaryDocuments final : public StandardFolders
{
public:
    explicit TemporaryDocuments(const PlatformLog &log) : _log(log) {}
    QString documentsFolder() const override { return _log.documents; }
    QString applicationSupportFolder() const override
    {
        return _log.documents + QStringLiteral("/support");
    }

private:
    const PlatformLog &_log;
};

class RecordingOpener final : public FileOpener
{
public:
    explicit RecordingOpener(PlatformLog &log) : _log(log) {}
    // Being a coroutine, it keeps the exception in its task, so the refusal reaches the caller at
    // co_await and not at the call itself.
    QCoro::Task<> openFile(QString path) override
    {
        if (_log.openRefusal)
            throw std::runtime_error(_log.openRefusal->toStdString());
        _log.opened.append(path);
        co_return;
    }

private:
    PlatformLog &_log;
};

class FixedClock final : public Clock
{
public:
    explicit FixedClock(const PlatformLog &log) : _log(log) {}
    // Time stands still until a test sets the log's `now`, so the name of the next file is known
    // beforehand.
    QDateTime now() const override { return QDateTime::fromMSecsSinceEpoch(_log.now, Qt::UTC); }

private:
    const PlatformLog &_log;
};

// The animal editor as far as the pedigree needs it: the title bar with the "Pedigree" action,
// wired as the editor wires it, and a name field whose text is the animal's name as typed.
class EditorPage final : public QWidget
{
public:
    explicit EditorPage(const Animal &opened) : stored(opened)
    {
        auto *titleBar = new TitleBar(QStringLiteral("Animal Details"));
        nameField->setObjectName(QStringLiteral("nameField"));
        nameField->setText(stored.name);

        pedigreeButton = titleBar->addAction(Icons::Shape::Document, QStringLiteral("Pedigree"));
        pedigreeButton->setObjectName(QStringLiteral("pedigreeButton"));
        // An animal without an id has not been saved yet, and its button is hidden. Tests for such
        // an animal therefore call the actions directly.
        pedigreeButton->setVisible(stored.id.has_value());
        // The callback reads `actions` through animal(), and that pointer is set only once this
        // constructor call has returned, so the callback must not be called during construction.
        // Called later, it gives the name as typed at that moment.
        actions = new PedigreeActions(this, pedigreeButton, testDatabase(), stored.pedigreePath,
                                      [this] { return animal(); });
        // Counts the changes of path the actions report; tests expect one for each run that wrote
        // a file and none for a run that did not.
        connect(actions, &PedigreeActions::pedigreePathChanged, this, [this] { ++redraws; });

        auto *layout = new QVBoxLayout(this);
        layout->addWidget(titleBar);
        layout->addWidget(nameField);
        layout->addStretch();
    }

    // The animal as the page holds it: the one opened, with the name as typed.
    Animal animal() const
    {
        Animal current = stored;
        current.name = nameField->text();
        // A run changes the path in `actions`, while `stored` keeps the one the page was opened
        // with.
        current.pedigreePath = actions->pedigreePath();
        return current;
    }

    Animal stored;
    // Created before the constructor's body runs, so that body can fill it at once; adding it to
    // the layout then makes it the page's child.
    QLineEdit *nameField = new QLineEdit;
    IconButton *pedigreeButton = nullptr;
    PedigreeActions *actions = nullptr;
    int redraws = 0;
};

struct Message
{
    // The text together with the duration read at the moment the message was shown.
    QString text;
    qint64 milliseconds;
};

// The editor pushed on a window's navigation stack, and the messages the window shows.
struct OpenEditor
{
    std::unique_ptr<NavigationStack> stack;
    // Becomes null when the page is deleted, which closingThePageDuringARunStillSavesQuietly()
    // checks.
    QPointer<EditorPage> page;
    QCoro::Task<QVariant> pushed;
    // Shared with the connection made in openEditor(), so the list stays valid when this struct is
    // moved and for as long as messages can arrive.
    std::shared_ptr<QList<Message>> messages = std::make_shared<QList<Message>>();

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const Message &message : *messages)
            texts.append(message.text);
        return texts;
    }

    // Entries of a closed dialog can exist until their deferred deletion runs, so only visible
    // ones count. An empty list therefore means that no options are open.
    QList<DialogEntry *> entries() const
    {
        QList<DialogEntry *> shown;
        for (DialogEntry *entry : stack->findChildren<DialogEntry *>()) {
            if (entry->isVisible())
                shown.append(entry);
        }
        return shown;
    }

    // Null as long as no visible entry has this name; choose() polls on that.
    DialogEntry *entry(const QString &objectName) const
    {
        for (DialogEntry *entry : entries()) {
            if (entry->objectName() == objectName)
                return entry;
        }
        return nullptr;
    }

    // The title of the first visible dialog, or an empty text when none is open.
    QString dialogTitle() const
    {
        for (QLabel *label : stack->findChildren<QLabel *>(QStringLiteral("dialogTitle"))) {
            if (label->isVisible())
                return label->text();
        }
        return {};
    }

    void openOptions() const { QTest::mouseClick(page->pedigreeButton, Qt::LeftButton); }

    // The options appear some time after the click, so the entry is polled for, and the assignment
    // in the condition keeps the pointer the last poll found. If it never appears, the macro
    // records the failure and leaves choose(), not the test that called it.
    void choose(const QString &objectName) const
    {
        openOptions();
        DialogEntry *chosen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((chosen = entry(objectName)) != nullptr, 5000);
        QTest::mouseClick(chosen, Qt::LeftButton);
    }
};

OpenEditor openEditor(const Animal &animal)
{
    OpenEditor editor;
    editor.stack = std::make_unique<NavigationStack>(new QWidget);
    editor.stack->resize(480, 720);
    editor.stack->show();
    editor.stack->activateWindow();
    // Clicks and keys need an active window, and the Escape tests send their key to the
    // application's focus widget.
    if (!QTest::qWaitForWindowActive(editor.stack.get()))
        throw std::runtime_error("the window did not become active");
    editor.page = new EditorPage(animal);
    editor.pushed = editor.stack->push(editor.page);
    TransientMessages *messages = TransientMessages::of(editor.stack.get());
    // The durations checked are still 4000 and 5000 with this scale set.
    messages->setTimeScale(0.01);
    // The duration is read inside the handler, while the message it belongs to is the current one.
    QObject::connect(messages, &TransientMessages::messageShown, messages,
                     [messages, log = editor.messages](const QString &text) {
                         log->append({text, qint64(messages->currentDuration().count())});
                     });
    return editor;
}

qint64 insertAnimal(const QString &name, const QString &sex, qint64 sireId = 0, qint64 damId = 0,
                    const std::optional<QString> &photoPath = std::nullopt)
{
    // Every animal gets breedId 1, so a test can tell whether the update after a run leaves
    // columns it has no business with alone.
    execute(QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId, photoPath,"
                           " breedId) VALUES (?, ?, '2021-03-07T00:00:00.000', ?, ?, ?, 1)"),
            {name, sex, sireId, damId, sqlValueOrNull(photoPath)});
    // Takes the highest id as that of the row just inserted, which relies on the database
    // numbering new rows upwards.
    return valueText(select(QStringLiteral("SELECT max(id) AS id FROM Animals")).first(),
                     QStringLiteral("id"))
        .toLongLong();
}

// An animal of `name` with all fourteen ancestors, each named after its place ("Bella SD").
qint64 insertWithAncestors(const QString &name, int generations = 3,
                           const std::optional<QString> &photoPath = std::nullopt,
                           const QString &sex = QStringLiteral("f"))
{
    // 0 means no parent and is what the oldest generation gets. Parents are inserted first,
    // because the child's row needs their ids.
    qint64 sire = 0;
    qint64 dam = 0;
    // Each level doubles the number: three generations give 2 + 4 + 8 = 14 ancestors, or 15 rows
    // with the animal itself.
    if (generations > 0) {
        // The space goes in only once: "Bella" becomes "Bella S", which already has one, so its
        // dam is "Bella SD" and that dam's sire "Bella SDS".
        const QString place = name.contains(u' ') ? name : name + u' ';
        sire = insertWithAncestors(place + u'S', generations - 1, photoPath, QStringLiteral("m"));
        dam = insertWithAncestors(place + u'D', generations - 1, photoPath, QStringLiteral("f"));
    }
    return insertAnimal(name, sex, sire, dam, photoPath);
}

Animal storedAnimal(qint64 id)
{
    return resultOf(testDatabase().animal(id)).value();
}

// The missing id is what marks the animal as not yet saved.
Animal newAnimal()
{
    return Animal(std::nullopt, QString(), 0, 0, QString(), QDateTime(), std::nullopt, std::nullopt,
                  std::nullopt);
}

// Reads the columns directly, so the checks do not depend on how Animal maps them. A row with this
// id has to exist.
RowMap storedRow(qint64 id)
{
    return select(QStringLiteral("SELECT * FROM Animals WHERE id = ?"), {id}).first();
}

// A file that cannot be opened reads as empty, so a check for "%PDF-" at the start fails for a
// missing file too.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed on return, so its bytes are in place for whatever reads it next. A failed
// check ends this function, not the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Makes writes beyond `bytes` into any file fail as on a full disk, until destroyed.
class FileSizeLimit
{
public:
    // The limit holds for the whole process, the database's files included, so it should be in
    // force only while the failing write is awaited.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &_saved);
        // A write past the limit raises SIGXFSZ, which by default ends the process; with the
        // signal ignored the write returns an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &_saved); }
    Q_DISABLE_COPY_MOVE(FileSizeLimit)

private:
    rlimit _saved{};
};

} // namespace

// The database lasts for the whole run, while init() gives each test and each data row new seed
// rows, a new folder and a reset log.
class TestPedigreeActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void optionsOfferWhatThereIs_data();
    void optionsOfferWhatThereIs();
    void dismissingTheOptionsDoesNothing_data();
    void dismissingTheOptionsDoesNothing();
    void firstRunThenSecondReplacesTheFile();
    void unsavedNameIsUsedForFileHeadingAndRow();
    void refusedCharactersStayInHeadingAndRowOnly();
    void opening_data();
    void opening();
    void fileDeletedOutsideThenRegenerated();
    void closingThePageDuringARunStillSavesQuietly();
    void generationWithoutIdOnlyAsksToSave();
    void failedStepLeavesFilesAndRow_data();
    void failedStepLeavesFilesAndRow();
    void failedRowUpdateKeepsTheNewFile();

private:
    QString pedigreesFolder() const { return m_log.documents + QStringLiteral("/pedigrees"); }
    // Spells out the naming rule independently of the code under test: "Bella" at firstTime gives
    // a path ending in pedigrees/pedigree_Bella_1700000000000.pdf. It uses the log's documents
    // folder as it is at the time of the call.
    QString expectedPath(const QString &fileNamePart, qint64 time) const
    {
        return pedigreesFolder() + QStringLiteral("/pedigree_") + fileNamePart + u'_' +
               QString::number(time) + QStringLiteral(".pdf");
    }

    QTemporaryDir m_databases;
    std::unique_ptr<QTemporaryDir> m_files;
    // The doubles refer to this very object, so init() assigns new values to it and a test changes
    // it in place.
    PlatformLog m_log;
    qint64 m_bella = 0;
};

void TestPedigreeActions::initTestCase()
{
    QVERIFY(m_databases.isValid());
    openDatabaseIn(m_databases.path());
}

void TestPedigreeActions::init()
{
    // One transaction: the seed is written to disk once, not once a statement.
    execute(QStringLiteral("BEGIN"));
    execute(QStringLiteral("DELETE FROM Animals"));
    execute(QStringLiteral("DELETE FROM BreederSettings"));
    // The breeder printed on the pedigree comes from this row; the first generation test looks for
    // "Hillside" in the PDF.
    execute(QStringLiteral("INSERT INTO BreederSettings (breederName, email) VALUES"
                           " ('Hillside Kennels', 'info@hillside.example')"));
    m_bella = insertWithAncestors(QStringLiteral("Bella"));
    execute(QStringLiteral("COMMIT"));

    // Replacing the pointer also removes the previous folder with its files, so no PDF carries
    // over from one test to the next.
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
    // Not created: the first run makes the documents folder's "pedigrees" folder and its parents.
    m_log = PlatformLog{m_files->filePath(QStringLiteral("home/Documents")), firstTime, {}, {}};
    PlatformServices::setStandardFolders(std::make_unique<TemporaryDocuments>(m_log));
    PlatformServices::setFileOpener(std::make_unique<RecordingOpener>(m_log));
    Clock::setCurrent(std::make_unique<FixedClock>(m_log));
}

void TestPedigreeActions::cleanup()
{
    Clock::setCurrent(nullptr);
    // Runs the deletions of closed dialogs and pages before the next test opens its window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestPedigreeActions::optionsOfferWhatThereIs_data()
{
    QTest::addColumn<std::optional<QString>>("pedigreePath");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("subtitles");

    QTest::newRow("never generated")
        << std::optional<QString>() << QStringList{QStringLiteral("Generate Pedigree")}
        << QStringList{QStringLiteral("")};
    // An empty path counts like none at all: there is nothing to open and nothing to replace.
    QTest::newRow("empty path") << std::optional<QString>(QString())
                                << QStringList{QStringLiteral("Generate Pedigree")}
                                << QStringList{QStringLiteral("")};
    // No such file exists, yet the entry to open it is expected: the options go by the path alone,
    // and a missing file is reported only on opening.
    QTest::newRow("generated before")
        << std::optional<QString>(QStringLiteral("/elsewhere/pedigree_Bella_1.pdf"))
        << QStringList{QStringLiteral("Open Existing Pedigree"),
                       QStringLiteral("Generate New Pedigree")}
        << QStringList{QStringLiteral(""), QStringLiteral("This will replace the existing file")};
}

void TestPedigreeActions::optionsOfferWhatThereIs()
{
    QFETCH(std::optional<QString>, pedigreePath);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, subtitles);

    Animal animal = storedAnimal(m_bella);
    // Set only on the animal handed to the page; the stored row keeps its own value.
    animal.pedigreePath = pedigreePath;
    const OpenEditor editor = openEditor(animal);
    QVERIFY(editor.page->pedigreeButton->isVisible());
    QCOMPARE(editor.page->pedigreeButton->toolTip(), QStringLiteral("Pedigree"));

    editor.openOptions();
    QTRY_COMPARE_WITH_TIMEOUT(editor.dialogTitle(), QStringLiteral("Pedigree Options"), 5000);
    QStringList shownTitles;
    QStringList shownSubtitles;
    for (DialogEntry *entry : editor.entries()) {
        shownTitles.append(entry->text());
        shownSubtitles.append(entry->subtitle());
        QVERIFY(!entry->icon().isNull());
    }
    QCOMPARE(shownTitles, titles);
    QCOMPARE(shownSubtitles, subtitles);

    // The key goes to whichever widget has the focus, so there has to be one.
    QVERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(editor.entries().isEmpty(), 5000);
}

void TestPedigreeActions::dismissingTheOptionsDoesNothing_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Escape") << true;
    QTest::newRow("click beside the dialog") << false;
}

void TestPedigreeActions::dismissingTheOptionsDoesNothing()
{
    QFETCH(bool, byEscape);

    // For an animal not yet saved, either entry, if it ran, would show its message at once.
    const OpenEditor editor = openEditor(newAnimal());
    // The button is hidden for an animal without an id, so the options are opened by a direct
    // call.
    editor.page->actions->_showPedigreeOptions();
    QTRY_COMPARE_WITH_TIMEOUT(editor.entries().size(), 1, 5000);
    if (byEscape) {
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        QWidget *scrim = nullptr;
        for (QWidget *widget :
             editor.stack->findChildren<QWidget *>(QStringLiteral("dialogScrim"))) {
            if (widget->isVisible())
                scrim = widget;
        }
        QVERIFY(scrim);
        // A point close to the scrim's corner, away from the dialog itself.
        QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(5, 5));
    }
    QTRY_VERIFY_WITH_TIMEOUT(editor.entries().isEmpty(), 5000);
    // The answer reaches the waiting options from the event queue.
    QCoreApplication::sendPostedEvents();
    QVERIFY(editor.messages->isEmpty());
}

void TestPedigreeActions::firstRunThenSecondReplacesTheFile()
{
    const OpenEditor editor = openEditor(storedAnimal(m_bella));
    // Fixes the starting point: since the folder is not there yet, a written file shows that the
    // run made it.
    QVERIFY(!QFileInfo::exists(m_log.documents));

    editor.choose(QStringLiteral("generatePedigreeEntry"));
    const QString first = expectedPath(QStringLiteral("Bella"), firstTime);
    // The opener's record is polled for and everything below is checked at once, so message, file,
    // path and row have to be in place by the time the file is opened.
    QTRY_COMPARE_WITH_TIMEOUT(m_log.opened, QStringList{first}, 10000);
    QCOMPARE(editor.messageTexts(), QStringList{QStringLiteral("Pedigree saved to: ") + first});
    QCOMPARE(editor.messages->first().milliseconds, 5000);
    QVERIFY(contents(first).startsWith("%PDF-"));
    QCOMPARE(editor.page->actions->pedigreePath(), std::optional(first));
    QCOMPARE(editor.page->redraws, 1);
    QCOMPARE(valueText(storedRow(m_bella), QStringLiteral("pedigreePath")), first);

    // Three generations come from the database, the breeder from the settings row.
    const PdfProbe probe = PdfProbe::inspect(contents(first));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    // The letters are read from the animal outwards: "Bella SDS" is the sire of the dam of Bella's
    // sire. The names with three letters show that the third generation is printed.
    for (const QString &name :
         {QStringLiteral("Bella S"), QStringLiteral("Bella DD"), QStringLiteral("Bella SDS"),
          QStringLiteral("Bella DDD"), QStringLiteral("Hillside")})
        QVERIFY2(probe.text().contains(name),
                 qPrintable(name + QStringLiteral(" missing: ") + probe.text()));

    // One second later means another file name, so the first file does not vanish by being
    // overwritten; the run has to remove it.
    m_log.now = firstTime + 1000;
    editor.choose(QStringLiteral("generatePedigreeEntry"));
    const QString second = expectedPath(QStringLiteral("Bella"), firstTime + 1000);
    QTRY_COMPARE_WITH_TIMEOUT(m_log.opened, (QStringList{first, second}), 10000);
    QCOMPARE(editor.messageTexts().last(), QStringLiteral("Pedigree saved to: ") + second);
    QVERIFY(!QFileInfo::exists(first));
    QVERIFY(contents(second).startsWith("%PDF-"));
    // The whole folder is listed, so a leftover under any ordinary name would show as well.
    QCOMPARE(QDir(pedigreesFolder()).entryList(QDir::Files),
             QStringList{QFileInfo(second).fileName()});
    QCOMPARE(editor.page->actions->pedigreePath(), std::optional(second));
    const RowMap row = storedRow(m_bella);
    QCOMPARE(valueText(row, QStringLiteral("pedigreePath")), second);
    // The update must leave the row's other columns as they were.
    QCOMPARE(valueText(row, QStringLiteral("name")), QStringLiteral("Bella"));
    QCOMPARE(valueText(row, QStringLiteral("breedId")), QStringLiteral("1"));
}

void TestPedigreeActions::unsavedNameIsUsedForFileHeadingAndRow()
{
    const OpenEditor editor = openEditor(storedAnimal(m_bella));
    // With the old text selected, the typed name replaces it instead of being added to it.
    editor.page->nameField->selectAll();
    QTest::keyClicks(editor.page->nameField, QStringLiteral("Bella Rose"));
    QCOMPARE(editor.page->animal().name, QStringLiteral("Bella Rose"));

    editor.choose(QStringLiteral("generatePedigreeEntry"));
    const QString path = expectedPath(QStringLiteral("Bella Rose"), firstTime);
    QTRY_COMPARE_WITH_TIMEOUT(m_log.opened, QStringList{path}, 10000);
    // The run saves the name as typed along with the path, although nobody saved the page.
    QCOMPARE(valueText(storedRow(m_bella), QStringLiteral("name")), QStringLiteral("Bella Rose"));

    // The heading, in the top left corner, has the edited name; the animal's card the stored one.
    const PdfProbe probe = PdfProbe::inspect(contents(path));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    // Only the edited name contains "Rose", so its one occurrence has to be the heading near the
    // top of the page.
    const QList<PdfProbe::Word> rose = probe.words(QStringLiteral("Rose"));
    QCOMPARE(rose.size(), 1);
    QVERIFY(rose.first().box.top() < 60);
    QVERIFY(probe.words(QStringLiteral("Bella")).size() >= 2);
}

void TestPedigreeActions::refusedCharactersStayInHeadingAndRowOnly()
{
    const QString name = QStringLiteral("Ch. \"Bella\": Best/of\\Breed? <*|> ../..");
    const OpenEditor editor = openEditor(storedAnimal(m_bella));
    editor.page->nameField->selectAll();
    QTest::keyClicks(editor.page->nameField, name);

    editor.choose(QStringLiteral("generatePedigreeEntry"));
    const QString path =
        expectedPath(QStringLiteral("Ch. _Bella__ Best_of_Breed_ ____ .._"), firstTime);
    QTRY_COMPARE_WITH_TIMEOUT(m_log.opened, QStringList{path}, 10000);
    QCOMPARE(editor.messageTexts(), QStringList{QStringLiteral("Pedigree saved to: ") + path});
    QVERIFY(QFileInfo(path).isFile());
    // The separators in the name must not lead out of the pedigrees folder.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(pedigreesFolder()).absoluteFilePath());
    QCOMPARE(valueText(storedRow(m_bella), QStringLiteral("name")), name);
    const PdfProbe probe = PdfProbe::inspect(contents(path));
    QVERIFY2(probe.text().contains(name), qPrintable(probe.text()));
}

void TestPedigreeActions::opening_data()
{
    QTest::addColumn<std::optional<QString>>("pedigreePath");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<std::optional<QString>>("refusal");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("opened");

    const std::optional<QString> none;
    // Only a file name, because QtTest calls this function before init() has made the row's
    // folder; opening() adds the folder.
    const std::optional<QString> path = QStringLiteral("pedigree_Bella_1.pdf");
    QTest::newRow("never generated")
        << none << false << none << QStringList{QStringLiteral("No pedigree file found")} << false;
    QTest::newRow("empty path") << std::optional<QString>(QString()) << false << none
                                << QStringList{QStringLiteral("No pedigree file found")} << false;
    QTest::newRow("file gone") << path << false << none
                               << QStringList{QStringLiteral("Pedigree file no longer exists")}
                               << false;
    QTest::newRow("opened") << path << true << none << QStringList{} << true;
    QTest::newRow("request refused")
        << path << true << std::optional<QString>(QStringLiteral("No viewer for PDF files"))
        << QStringList{QStringLiteral("Error opening pedigree: No viewer for PDF files")} << false;
}

void TestPedigreeActions::opening()
{
    QFETCH(std::optional<QString>, pedigreePath);
    QFETCH(bool, fileExists);
    QFETCH(std::optional<QString>, refusal);
    QFETCH(QStringList, messages);
    QFETCH(bool, opened);

    Animal animal = storedAnimal(m_bella);
    // A missing or empty path has to stay as it is; joined to the folder, an empty one would name
    // the folder itself.
    if (pedigreePath && !pedigreePath->isEmpty())
        pedigreePath = m_files->filePath(*pedigreePath);
    animal.pedigreePath = pedigreePath;
    if (fileExists)
        writeFile(*pedigreePath, "%PDF-1.4\n");
    m_log.openRefusal = refusal;

    const OpenEditor editor = openEditor(animal);
    bool finished = false;
    // The lambda takes parameters instead of captures, since it is gone at the end of this
    // statement while parameters live on in the coroutine. `finished` is passed by reference, so
    // the test waits for it before returning.
    runDetached(
        [](PedigreeActions *actions, bool &done) -> QCoro::Task<> {
            co_await actions->_openPedigree();
            done = true;
        }(editor.page->actions, finished),
        QStringLiteral("Opening"));
    // A successful opening shows no message, so only this flag tells that the call has ended.
    QTRY_VERIFY_WITH_TIMEOUT(finished, 5000);
    QCOMPARE(editor.messageTexts(), messages);
    for (const Message &message : *editor.messages)
        QCOMPARE(message.milliseconds, 4000);
    QCOMPARE(m_log.opened, opened ? QStringList{*pedigreePath} : QStringList{});
    // Opening never changes the path, not even when the file turns out to be gone.
    QCOMPARE(editor.page->actions->pedigreePath(), pedigreePath);
}

void TestPedigreeActions::fileDeletedOutsideThenRegenerated()
{
    const OpenEditor editor = openEditor(storedAnimal(m_bella));
    editor.choose(QStringLiteral("generatePedigreeEntry"));
    const QString first = expectedPath(QStringLiteral("Bella"), firstTime);
    QTRY_COMPARE_WITH_TIMEOUT(m_log.opened, QStringList{first}, 10000);
    QVERIFY(QFile::remove(first));

    editor.choose(QStringLiteral("openExistingPedigreeEntry"));
    // The message from the generation is already in the list, so last() has an element from the
    // first poll on.
    QTRY_COMPARE_WITH_TIMEOUT(editor.messageTexts().last(),
                              QStringLiteral("Pedigree file no longer exists"), 5000);
    QCOMPARE(m_log.opened, QStringList{first});
    // The row keeps the path of the vanished file until a new run replaces it.
    QCOMPARE(valueText(storedRow(m_bella), QStringLiteral("pedigreePath")), first);

    // One millisecond is enough for a new name. The old file is already gone, and failing to find
    // it must not stop the run.
    m_log.now = firstTime + 1;
    editor.choose(QStringLiteral("generatePedigreeEntry"));
    const QString second = expectedPath(QStringLiteral("Bella"), firstTime + 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_log.opened, (QStringList{first, second}), 10000);
    QCOMPARE(editor.messageTexts().last(), QStringLiteral("Pedigree saved to: ") + second);
    QCOMPARE(valueText(storedRow(m_bella), QStringLiteral("pedigreePath")), second);
}

void TestPedigreeActions::closingThePageDuringARunStillSavesQuietly()
{
    QVERIFY(QDir().mkpath(pedigreesFolder()));
    // Time 1 gives a name the coming run cannot produce, so the old and the new file are told
    // apart.
    const QString previous = expectedPath(QStringLiteral("Bella"), 1);
    writeFile(previous, "%PDF-1.4\n");
    execute(QStringLiteral("UPDATE Animals SET pedigreePath = ? WHERE id = ?"),
            {previous, m_bella});

    OpenEditor editor = openEditor(storedAnimal(m_bella));
    editor.page->nameField->selectAll();
    QTest::keyClicks(editor.page->nameField, QStringLiteral("Bella Rose"));

    // The run waits for the database; the user goes back meanwhile and the page is deleted.
    runDetached(editor.page->actions->_generatePedigree(), QStringLiteral("Generating"));
    editor.stack->pop();
    // Delivers only pending deletions, so the page is gone before other posted events, which might
    // resume the run, are handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(editor.page.isNull());

    const QString path = expectedPath(QStringLiteral("Bella Rose"), firstTime);
    // With the page gone there is no message to wait for, so the row is polled. The old file is
    // then checked at once, which means it has to be removed before the row is updated.
    QTRY_COMPARE_WITH_TIMEOUT(valueText(storedRow(m_bella), QStringLiteral("pedigreePath")), path,
                              10000);
    QCOMPARE(valueText(storedRow(m_bella), QStringLiteral("name")), QStringLiteral("Bella Rose"));
    QVERIFY(contents(path).startsWith("%PDF-"));
    QVERIFY(!QFileInfo::exists(previous));
    // Had the run gone on to open the file, its check for the file would be on the pool now.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    // Delivers what the pool's work may have posted, so that a late message or opening would show
    // in the two checks below.
    QCoreApplication::sendPostedEvents();
    QVERIFY(editor.messages->isEmpty());
    QVERIFY(m_log.opened.isEmpty());
}

void TestPedigreeActions::generationWithoutIdOnlyAsksToSave()
{
    Animal animal = newAnimal();
    animal.name = QStringLiteral("Newcomer");
    const OpenEditor editor = openEditor(animal);
    QVERIFY(editor.page->pedigreeButton->isHidden());

    // The run ends before it first waits.
    runDetached(editor.page->actions->_generatePedigree(), QStringLiteral("Generating"));
    QCOMPARE(editor.messageTexts(),
             QStringList{QStringLiteral("Please save the animal before generating a pedigree")});
    QCOMPARE(editor.messages->first().milliseconds, 4000);
    // The request is turned down before any folder is made.
    QVERIFY(!QFileInfo::exists(m_log.documents));
    QVERIFY(m_log.opened.isEmpty());
    QCOMPARE(editor.page->redraws, 0);
}

void TestPedigreeActions::failedStepLeavesFilesAndRow_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("error");

    // The empty error means that only the common "Error generating pedigree: " is compared, not
    // the reason after it.
    QTest::newRow("photo is no image") << "photo"
                                       << "";
    QTest::newRow("no documents folder") << "documents"
                                         << "The documents folder could not be found";
    // The braces are placeholders: the paths lie in the row's own folder, which does not exist
    // yet, so the test fills them in.
    QTest::newRow("pedigrees is a file")
        << "pedigrees file"
        << "Cannot create the folder \"{pedigrees}\": a file of that name is in the way";
    // Ends after the colon because the reason that follows comes from the system and is not
    // compared.
    QTest::newRow("new file cannot be written") << "target folder"
                                                << "Cannot write the pedigree to \"{target}\": ";
    QTest::newRow("disk full while writing") << "disk full"
                                             << "Cannot write the pedigree to \"{target}\": ";
}

void TestPedigreeActions::failedStepLeavesFilesAndRow()
{
    QFETCH(QString, fault);
    QFETCH(QString, error);

    QVERIFY(QDir().mkpath(m_log.documents));
    // Lies beside the pedigrees folder and not in it, so the faults can put something in that
    // folder's place and the listing at the end shows only what the run left.
    const QString previous =
        m_files->filePath(QStringLiteral("home/Documents/pedigree_Bella_1.pdf"));
    writeFile(previous, "%PDF-1.4 previous\n");
    execute(QStringLiteral("UPDATE Animals SET pedigreePath = ? WHERE id = ?"),
            {previous, m_bella});
    // Worked out before the faults are set up, since one of them clears the documents path this is
    // built from.
    const QString target = expectedPath(QStringLiteral("Bella"), firstTime);
    if (fault == QStringLiteral("photo")) {
        const QString photo = m_files->filePath(QStringLiteral("photo.jpg"));
        writeFile(photo, "not an image");
        execute(QStringLiteral("UPDATE Animals SET photoPath = ? WHERE id = ?"), {photo, m_bella});
    } else if (fault == QStringLiteral("documents")) {
        m_log.documents.clear();
    } else if (fault == QStringLiteral("pedigrees file")) {
        writeFile(pedigreesFolder(), "in the way");
    } else if (fault == QStringLiteral("target folder")) {
        // A folder at the exact path of the new file keeps a file from being written there.
        QVERIFY(QDir().mkpath(target));
    }

    const OpenEditor editor = openEditor(storedAnimal(m_bella));
    // The database is only read until the file has failed; the document is larger than this.
    std::optional<FileSizeLimit> diskFull;
    // In force from just before the run until its message arrives; the optional allows lifting it
    // in the middle of the test.
    if (fault == QStringLiteral("disk full"))
        diskFull.emplace(2048);
    editor.choose(QStringLiteral("generatePedigreeEntry"));
    QTRY_COMPARE_WITH_TIMEOUT(editor.messages->size(), 1, 10000);
    diskFull.reset();
    const Message message = editor.messages->first();
    // Rows without placeholders pass through unchanged.
    error.replace(QStringLiteral("{pedigrees}"), pedigreesFolder())
        .replace(QStringLiteral("{target}"), target);
    QVERIFY2(message.text.startsWith(QStringLiteral("Error generating pedigree: ") + error),
             qPrintable(message.text));
    QCOMPARE(message.milliseconds, 4000);

    QCOMPARE(contents(previous), QByteArray("%PDF-1.4 previous\n"));
    QCOMPARE(editor.page->actions->pedigreePath(), std::optional(previous));
    // No change of path is reported, because the old file still is the animal's pedigree.
    QCOMPARE(editor.page->redraws, 0);
    QCOMPARE(valueText(storedRow(m_bella), QStringLiteral("pedigreePath")), previous);
    QVERIFY(m_log.opened.isEmpty());
    // No new file, and no half-written one beside it.
    if (fault != QStringLiteral("documents") && fault != QStringLiteral("pedigrees file")) {
        QStringList left = QDir(pedigreesFolder())
                               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // In the "target folder" row the blocking folder itself has this name. In the other rows
        // the isFile() check below still catches a file written there.
        left.removeAll(QFileInfo(target).fileName());
        QCOMPARE(left, QStringList{});
        QVERIFY(!QFileInfo(target).isFile());
    }
}

void TestPedigreeActions::failedRowUpdateKeepsTheNewFile()
{
    QVERIFY(QDir().mkpath(pedigreesFolder()));
    const QString previous = expectedPath(QStringLiteral("Bella"), 1);
    writeFile(previous, "%PDF-1.4\n");
    execute(QStringLiteral("UPDATE Animals SET pedigreePath = ? WHERE id = ?"),
            {previous, m_bella});
    // Makes updates of Animals fail with this text, so it comes after the test's own update. A
    // TEMP trigger is seen only by the connection that made it, so execute() has to share the
    // run's connection.
    execute(QStringLiteral("CREATE TEMP TRIGGER RefuseUpdate BEFORE UPDATE ON Animals"
                           " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));

    const OpenEditor editor = openEditor(storedAnimal(m_bella));
    editor.choose(QStringLiteral("generatePedigreeEntry"));
    QTRY_COMPARE_WITH_TIMEOUT(editor.messages->size(), 1, 10000);
    // Dropped before the checks, since a failed check ends the test and the trigger would disturb
    // the ones after it.
    execute(QStringLiteral("DROP TRIGGER temp.RefuseUpdate"));

    const QString path = expectedPath(QStringLiteral("Bella"), firstTime);
    QVERIFY2(
        editor.messages->first().text.startsWith(QStringLiteral("Error generating pedigree: ")),
        qPrintable(editor.messages->first().text));
    QVERIFY(editor.messages->first().text.contains(QStringLiteral("the disk is full")));
    QVERIFY(QFileInfo(path).isFile());
    // The old file is already removed when the update fails, so the new one must stay; otherwise
    // the animal would have no pedigree file at all.
    QVERIFY(!QFileInfo::exists(previous));
    // The page already points to the new file and has reported the change, while the row still has
    // the old path.
    QCOMPARE(editor.page->actions->pedigreePath(), std::optional(path));
    QCOMPARE(editor.page->redraws, 1);
    QCOMPARE(valueText(storedRow(m_bella), QStringLiteral("pedigreePath")), previous);
    // The failed update ends the run before it reaches the opening of the file.
    QVERIFY(m_log.opened.isEmpty());
}

QTEST_MAIN(TestPedigreeActions)
#include "tst_pedigree_actions.moc"
