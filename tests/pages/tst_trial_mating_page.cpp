/*
 * Works the trial mating page as a user would, with keys and clicks in a real window, against a
 * small register of nine animals that init rebuilds for each test. openPage pushes the page on a
 * navigation stack and returns an OpenPage, whose helpers find child widgets by name and choose
 * animals through the search fields. Searches, figures and printing finish later, so tests poll
 * for the first visible effect and then compare the rest. Folder, opener and clock are replaced
 * once by doubles that share m_log or a fixed time, so a printed file's path can be foretold.
 */
#include "pages/trial_mating/trial_mating_page.h"

#include "platform/clock.h"
#include "platform/file_opener.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/title_bar.h"
#include "toolkit/transient_messages.h"

#include "database_fixture.h"
#include "pdf_probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <stdexcept>

namespace {

// Milliseconds since the epoch. FixedClock returns this instant and the print test builds the
// expected file name from the same number, so the two cannot drift apart.
constexpr qint64 printTime = 1700000000000;

// What the platform doubles were asked.
struct PlatformLog
{
    // The folder handed to the page as the documents folder; init points it at a fresh directory
    // for each test.
    QString documents;
    // The paths passed to openFile, in the order of the calls.
    QStringList opened;
};

// Keeps a reference to the log, not a copy: it is installed once for the run, while the folder in
// the log changes with each test.
class TemporaryDocuments final : public StandardFolders
{
public:
    explicit TemporaryDocuments(const PlatformLog &log) : m_log(log) {}
    QString documentsFolder() const override { return m_log.documents; }
    QString applicationSupportFolder() const override { return m_log.documents + "/support"; }

private:
    const PlatformLog &m_log;
};

class RecordingOpener final : public FileOpener
{
public:
    explicit RecordingOpener(PlatformLog &log) : m_log(log) {}
    // Notes the path and completes without suspending. Nothing is launched, so a test can print
    // without a viewer opening.
    QCoro::Task<> openFile(QString path) override
    {
        m_log.opened.append(path);
        co_return;
    }

private:
    PlatformLog &m_log;
};

class FixedClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::fromMSecsSinceEpoch(printTime, Qt::UTC); }
};

// The number and the sign are joined by a no-break space, as on the page; an ordinary space looks
// the same in a failure report but compares unequal.
QString percent(const QString &number)
{
    return number + QStringLiteral("\u00a0%");
}

// A parent id of 0 means no recorded parent and is written as 0, not as NULL. The new id is read
// back as the largest in the table, which holds as long as nothing else inserts between the two
// statements.
qint64 insertAnimal(const QString &name, const QString &sex, qint64 sireId = 0, qint64 damId = 0)
{
    execute(QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId)"
                           " VALUES (?, ?, '2021-03-07T00:00:00.000', ?, ?)"),
            {name, sex, sireId, damId});
    return valueText(select(QStringLiteral("SELECT max(id) AS id FROM Animals")).first(), "id")
        .toLongLong();
}

// The page pushed on a window's navigation stack as the animal list pushes it; the editors it
// opens are labels naming the animal.
struct OpenPage
{
    std::unique_ptr<NavigationStack> stack;
    // The stack owns the page. The guarded pointer turns null when the page is deleted, which the
    // Escape test waits for.
    QPointer<TrialMatingPage> page;
    // Declared after the stack, so it is destroyed before the messages it listens to.
    std::unique_ptr<QSignalSpy> shown;

    // Throws on a missing child so that a misspelt name is reported by name and not as a null
    // dereference. A null QString matches an object of any name, which is how the tests reach the
    // title bar.
    template <typename T> T *child(const QString &name) const
    {
        T *found = page->findChild<T *>(name);
        if (!found)
            throw std::runtime_error(("no child " + name).toStdString());
        return found;
    }
    QString label(const QString &name) const { return child<QLabel>(name)->text(); }
    // isVisible is also false when a parent is hidden, so this holds only while the page itself is
    // on show.
    bool isShown(const QString &name) const { return child<QWidget>(name)->isVisible(); }
    QLineEdit *editor(const QString &field) const
    {
        // The cast gives null when the field's editor is some other widget than a QLineEdit, so
        // this serves single-line fields only.
        return qobject_cast<QLineEdit *>(
            child<QWidget>(field)->findChild<OutlinedTextField *>()->editor());
    }
    QListWidget *results(const QString &field) const
    {
        return child<QWidget>(field)->findChild<QListWidget *>();
    }
    QTreeWidget *ancestors() const { return child<QTreeWidget>("commonAncestors"); }
    // Each row reads as name, space, share, such as "Gus 12.50 %". A hidden list counts as empty,
    // so rows left in it from an earlier pair are not reported.
    QStringList ancestorRows() const
    {
        QStringList rows;
        QTreeWidget *list = ancestors();
        if (!list->isVisible())
            return rows;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            rows.append(list->topLevelItem(row)->text(0) + " " + list->topLevelItem(row)->text(1));
        return rows;
    }
    QAbstractButton *printButton() const { return child<QAbstractButton>("printPedigreeButton"); }
    QStringList messages() const
    {
        // Collected from the spy, so a message that has already left the screen is still in the
        // list.
        QStringList texts;
        for (const QList<QVariant> &arguments : *shown)
            texts.append(arguments.first().toString());
        return texts;
    }

    // Types over the field's text and takes the first animal offered with the keyboard.
    void choose(const QString &field, const QString &typed) const
    {
        QLineEdit *line = editor(field);
        line->setFocus();
        // Selecting everything lets the typed text replace an earlier choice instead of being
        // added to it.
        line->selectAll();
        QTest::keyClicks(line, typed);
        // The search answers later. Down pressed before a row is offered would have nothing to
        // move to.
        QTRY_VERIFY_WITH_TIMEOUT(results(field)->isVisible() && results(field)->count() > 0, 5000);
        // Down goes to the line edit and moves into the list; Return then goes to the list, where
        // it takes the current row.
        QTest::keyClick(line, Qt::Key_Down);
        QTest::keyClick(results(field), Qt::Key_Return);
    }
};

OpenPage openPage()
{
    OpenPage open;
    // The plain widget is the stack's root and does not count as a page: depth is 2 with the page
    // and an editor on it, and 0 once both are gone.
    open.stack = std::make_unique<NavigationStack>(new QWidget);
    open.stack->resize(480, 900);
    open.stack->show();
    open.stack->activateWindow();
    // Keyboard focus belongs to the active window only. Without this wait the checks on
    // focusWidget would depend on the window system's timing.
    if (!QTest::qWaitForWindowActive(open.stack.get()))
        throw std::runtime_error("the window did not become active");
    TransientMessages *messages = TransientMessages::of(open.stack.get());
    messages->setTimeScale(0.01);
    // Attached before the page is pushed, so a message shown while it opens is recorded too.
    open.shown = std::make_unique<QSignalSpy>(messages, &TransientMessages::messageShown);
    // Stands in for the animal editor. The id goes into the object name and the animal's name into
    // the text, so a test can tell which animal was opened. The id is dereferenced unchecked: the
    // page has to pass an animal that is stored.
    open.page = new TrialMatingPage(testDatabase(), [](const Animal &animal) {
        auto *editor = new QLabel(animal.name);
        editor->setObjectName(QStringLiteral("editorOf") + QString::number(*animal.id));
        return editor;
    });
    // Awaited by no one: the stack deletes the page when the test's window goes.
    (void)open.stack->push(open.page);
    return open;
}

} // namespace

class TestTrialMatingPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pairShowsItsFigures_data();
    void pairShowsItsFigures();
    void figuresFollowTheLanguage_data();
    void figuresFollowTheLanguage();
    void searchesOfferOnlyTheirSex();
    void emptyingAFieldDropsTheFigures();
    void commonAncestorOpensInTheEditorAndFiguresFollowItsEdit();
    void printWritesThePlannedLittersPedigree();
    void printOfADeletedParentSaysSoAndWritesNothing();
    void unreadableRegisterSaysSoAndShowsNoFigures();
    void keyboardAloneChoosesOpensAndLeaves();

private:
    QTemporaryDir m_databases;
    // Replaced before each test, which deletes the previous folder with its files, so a PDF from
    // one test cannot satisfy another.
    std::unique_ptr<QTemporaryDir> m_files;
    // Has to remain this one object, as the installed doubles hold references to it. init
    // therefore assigns new contents and never replaces the doubles.
    PlatformLog m_log;
};

void TestTrialMatingPage::initTestCase()
{
    QVERIFY(m_databases.isValid());
    openDatabaseIn(m_databases.path());
    // Installed once for the whole run; the doubles follow each test's folder through the log.
    PlatformServices::setStandardFolders(std::make_unique<TemporaryDocuments>(m_log));
    PlatformServices::setFileOpener(std::make_unique<RecordingOpener>(m_log));
    Clock::setCurrent(std::make_unique<FixedClock>());
}

// Founders Gus (m), Gina (f), Hank (m), Hilda (f); Rex and Bella are their full sibs (Gus ×
// Gina), Duke (Gus × Hilda) a half brother of Bella, Max (Hank × Hilda) unrelated to her, and
// Loopy is recorded as his own sire.
void TestTrialMatingPage::init()
{
    clearRegister();
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
    m_log = PlatformLog{m_files->path(), {}};
    // The founders come first because the later animals are inserted with their ids as parents.
    const qint64 gus = insertAnimal("Gus", "m");
    const qint64 gina = insertAnimal("Gina", "f");
    const qint64 hank = insertAnimal("Hank", "m");
    const qint64 hilda = insertAnimal("Hilda", "f");
    insertAnimal("Rex", "m", gus, gina);
    insertAnimal("Bella", "f", gus, gina);
    insertAnimal("Duke", "m", gus, hilda);
    insertAnimal("Max", "m", hank, hilda);
    const qint64 loopy = insertAnimal("Loopy", "m");
    // The loop takes a second statement, since an animal's own id is known only after it has been
    // inserted.
    execute("UPDATE Animals SET sireId = id WHERE id = ?", {loopy});
    // Pins the number format and language, so "25.00" is expected whatever locale the machine has.
    QLocale::setDefault(QLocale(QLocale::English));
}

// The default locale is global to the process. It is put back here because cleanup also runs after
// a test that failed half way.
void TestTrialMatingPage::cleanup()
{
    QLocale::setDefault(QLocale(QLocale::English));
}

void TestTrialMatingPage::pairShowsItsFigures_data()
{
    QTest::addColumn<QString>("sire");
    QTest::addColumn<QString>("coi");
    QTest::addColumn<QString>("relationship");
    QTest::addColumn<QStringList>("ancestors");
    QTest::addColumn<QString>("loopNote");

    // Each shared parent is one step from the sire and one from the dam, so it adds (1/2)^(1+1+1)
    // = 12.5 %. Gus and Gina together give 25 %, and the relationship of two parents that are not
    // inbred is twice that, 50 %.
    QTest::newRow("full siblings")
        << "Rex" << percent("25.00") << percent("50.00")
        << QStringList{"Gus " + percent("12.50"), "Gina " + percent("12.50")} << QString();
    // Only Gus is shared: one path of 12.5 %, and twice that as the relationship.
    QTest::newRow("half siblings") << "Duke" << percent("12.50") << percent("25.00")
                                   << QStringList{"Gus " + percent("12.50")} << QString();
    QTest::newRow("unrelated") << "Max" << percent("0.00") << percent("0.00") << QStringList()
                               << QString();
    // An endless line of descent has no figure, so both values are dashes and the note names the
    // animal at fault.
    QTest::newRow("sire his own sire")
        << "Loopy"
        << "–"
        << "–" << QStringList() << "Cannot be computed: Loopy is its own ancestor";
}

void TestTrialMatingPage::pairShowsItsFigures()
{
    QFETCH(QString, sire);
    QFETCH(QString, coi);
    QFETCH(QString, relationship);
    QFETCH(QStringList, ancestors);
    QFETCH(QString, loopNote);

    const OpenPage open = openPage();
    QCOMPARE(open.child<TitleBar>(QString())->title(), "Trial Mating");
    QVERIFY(open.isShown("matingHint"));
    QVERIFY(!open.isShown("coiAllGenerations"));
    QVERIFY(!open.printButton()->isEnabled());

    open.choose("sireField", sire);
    // One parent is no pair: still the hint.
    QVERIFY(open.isShown("matingHint"));
    QVERIFY(!open.printButton()->isEnabled());
    // Part of the name is enough for the search; the field is later expected to hold the full
    // "Bella".
    open.choose("damField", "Bel");

    QTRY_COMPARE_WITH_TIMEOUT(open.label("pairName"), "Planned litter: " + sire + " × Bella",
                              10000);
    QTRY_VERIFY_WITH_TIMEOUT(open.isShown("coiAllGenerations"), 10000);
    QCOMPARE(open.editor("sireField")->text(), sire);
    QCOMPARE(open.editor("damField")->text(), "Bella");
    QCOMPARE(open.label("coiAllGenerations"), coi);
    // Equal to the figure over all generations, because the shared ancestors are the pair's own
    // parents and lie well within five generations.
    QCOMPARE(open.label("coiFiveGenerations"), coi);
    QCOMPARE(open.label("relationship"), relationship);
    QCOMPARE(open.ancestorRows(), ancestors);
    QCOMPARE(open.isShown("loopNote"), !loopNote.isEmpty());
    QCOMPARE(open.label("loopNote"), loopNote);
    // The ancestor list is empty for Loopy as well, but there it means not computed, so the "none
    // in common" line must stay hidden.
    QCOMPARE(open.isShown("noCommonAncestors"), ancestors.isEmpty() && loopNote.isEmpty());
    // Printing stays possible when the figures cannot be computed: the button needs a pair, not a
    // result.
    QVERIFY(open.printButton()->isEnabled());
}

void TestTrialMatingPage::figuresFollowTheLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("pairName");
    QTest::addColumn<QString>("coi");
    // In all three languages the decimal sign is a comma, so the 25 % of the full siblings reads
    // "25,00".
    QTest::newRow("Spanish") << QLocale(QLocale::Spanish) << "Cruce de prueba"
                             << "Camada prevista: Rex × Bella" << percent("25,00");
    QTest::newRow("French") << QLocale(QLocale::French) << "Accouplement test"
                            << "Portée prévue : Rex × Bella" << percent("25,00");
    QTest::newRow("German") << QLocale(QLocale::German) << "Probeverpaarung"
                            << "Geplanter Wurf: Rex × Bella" << percent("25,00");
}

void TestTrialMatingPage::figuresFollowTheLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, title);
    QFETCH(QString, pairName);
    QFETCH(QString, coi);
    // Set before the page is built, because the title is compared as soon as the page is open.
    QLocale::setDefault(locale);
    const OpenPage open = openPage();
    QCOMPARE(open.child<TitleBar>(QString())->title(), title);
    open.choose("sireField", "Rex");
    open.choose("damField", "Bella");
    QTRY_COMPARE_WITH_TIMEOUT(open.label("pairName"), pairName, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(open.label("coiAllGenerations"), coi, 10000);
}

void TestTrialMatingPage::searchesOfferOnlyTheirSex()
{
    const OpenPage open = openPage();
    // "Bella" and "Gina" are female, "Gus" male: each field offers its own sex only.
    QTest::keyClicks(open.editor("sireField"), "G");
    // Of the nine names just Gus and Gina contain a g, so one result means that the other sex was
    // left out.
    QTRY_COMPARE_WITH_TIMEOUT(open.results("sireField")->count(), 1, 5000);
    QVERIFY(open.results("sireField")->item(0)->text().startsWith("Gus"));
    QTest::keyClicks(open.editor("damField"), "G");
    QTRY_COMPARE_WITH_TIMEOUT(open.results("damField")->count(), 1, 5000);
    QVERIFY(open.results("damField")->item(0)->text().startsWith("Gina"));
}

void TestTrialMatingPage::emptyingAFieldDropsTheFigures()
{
    const OpenPage open = openPage();
    open.choose("sireField", "Rex");
    open.choose("damField", "Bella");
    QTRY_VERIFY_WITH_TIMEOUT(open.isShown("coiAllGenerations"), 10000);

    QLineEdit *sire = open.editor("sireField");
    sire->setFocus();
    sire->selectAll();
    // With the whole text selected a single Backspace empties the field, so no half-erased name is
    // searched on the way.
    QTest::keyClick(sire, Qt::Key_Backspace);
    QTRY_VERIFY_WITH_TIMEOUT(open.isShown("matingHint"), 5000);
    QVERIFY(!open.isShown("coiAllGenerations"));
    QVERIFY(!open.printButton()->isEnabled());
    // Only the emptied side is forgotten. The dam stays chosen, so a new sire alone completes the
    // pair again.
    QVERIFY(!open.page->sireId());
    QVERIFY(open.page->damId());
}

void TestTrialMatingPage::commonAncestorOpensInTheEditorAndFiguresFollowItsEdit()
{
    const OpenPage open = openPage();
    open.choose("sireField", "Duke");
    open.choose("damField", "Bella");
    QTRY_COMPARE_WITH_TIMEOUT(open.ancestorRows(), QStringList{"Gus " + percent("12.50")}, 10000);

    QTreeWidget *list = open.ancestors();
    // visualItemRect answers in the viewport's coordinates, and an item view takes its clicks on
    // the viewport, so the click has to be sent there and not to the list.
    const QRect row = list->visualItemRect(list->topLevelItem(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    const qint64 gus =
        valueText(select("SELECT id FROM Animals WHERE name = 'Gus'").first(), "id").toLongLong();
    QTRY_COMPARE_WITH_TIMEOUT(open.stack->currentPage()->objectName(),
                              "editorOf" + QString::number(gus), 5000);
    QCOMPARE(qobject_cast<QLabel *>(open.stack->currentPage())->text(), "Gus");
    QCOMPARE(open.stack->depth(), 2);

    // Meanwhile Duke is given Bella's dam as well: a full brother now, and renamed.
    execute("UPDATE Animals SET damId = (SELECT id FROM Animals WHERE name = 'Gina'),"
            " name = 'Duke II' WHERE name = 'Duke'");
    // Going back makes the page read both parents again: with Gina now shared as well as Gus, the
    // figure rises from 12.5 % to 25 %.
    open.stack->pop();
    QTRY_COMPARE_WITH_TIMEOUT(open.label("coiAllGenerations"), percent("25.00"), 10000);
    // Only the figure is waited for; names and ancestors are compared at once, so the page has to
    // refresh them together with it.
    QCOMPARE(open.editor("sireField")->text(), "Duke II");
    QCOMPARE(open.label("pairName"), "Planned litter: Duke II × Bella");
    QCOMPARE(open.ancestorRows(),
             (QStringList{"Gus " + percent("12.50"), "Gina " + percent("12.50")}));
}

void TestTrialMatingPage::printWritesThePlannedLittersPedigree()
{
    const OpenPage open = openPage();
    open.choose("sireField", "Rex");
    open.choose("damField", "Bella");
    QTRY_VERIFY_WITH_TIMEOUT(open.printButton()->isEnabled(), 10000);
    const int animalsBefore = select("SELECT * FROM Animals").size();

    QTest::mouseClick(open.printButton(), Qt::LeftButton);
    // The file name is made from the litter's title without the colon and with a plain x for the ×
    // sign, followed by the clock's milliseconds.
    const QString path = m_log.documents + "/pedigrees/pedigree_Planned litter Rex x Bella_" +
                         QString::number(printTime) + ".pdf";
    // Opening needs the finished file, so a recorded path is the signal that it can be read below.
    QTRY_COMPARE_WITH_TIMEOUT(m_log.opened, QStringList{path}, 10000);
    QCOMPARE(open.messages(), QStringList{"Pedigree saved to: " + path});

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const PdfProbe probe = PdfProbe::inspect(file.readAll());
    QCOMPARE(probe.error(), QString());
    QCOMPARE(probe.pages().size(), 1);
    QVERIFY2(probe.text().contains("Planned litter: Rex × Bella"), qPrintable(probe.text()));
    for (const QString name : {"Rex", "Bella", "Gus", "Gina"})
        QVERIFY2(!probe.words(name).isEmpty(), qPrintable(name));
    // Gus and Gina are the grandparents on both sides.
    QCOMPARE(probe.words("Gus").size(), 2);
    QCOMPARE(probe.words("Gina").size(), 2);
    // The litter's pedigree belongs to no animal: nothing stored.
    QCOMPARE(select("SELECT * FROM Animals").size(), animalsBefore);
    QCOMPARE(select("SELECT * FROM Animals WHERE pedigreePath IS NOT NULL").size(), 0);
}

void TestTrialMatingPage::printOfADeletedParentSaysSoAndWritesNothing()
{
    const OpenPage open = openPage();
    open.choose("sireField", "Rex");
    open.choose("damField", "Bella");
    QTRY_VERIFY_WITH_TIMEOUT(open.printButton()->isEnabled(), 10000);
    // Deleted behind the page's back: the pair still stands on screen and the button is still
    // enabled, so only a fresh read at printing can notice.
    execute("DELETE FROM Animals WHERE name = 'Bella'");

    QTest::mouseClick(open.printButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(
        open.messages(),
        QStringList{"Error generating pedigree: The dam is no longer in the register"}, 10000);
    // Not even the folder is made, so the parents have to be looked up before anything is written.
    QVERIFY(!QFile::exists(m_log.documents + "/pedigrees"));
    QVERIFY(m_log.opened.isEmpty());
    QVERIFY(open.printButton()->isEnabled());
}

void TestTrialMatingPage::unreadableRegisterSaysSoAndShowsNoFigures()
{
    const OpenPage open = openPage();
    open.choose("sireField", "Rex");
    QLineEdit *dam = open.editor("damField");
    dam->setFocus();
    QTest::keyClicks(dam, "Bella");
    // The results have to be there before the damage is done, because the search reads the same
    // register.
    QTRY_VERIFY_WITH_TIMEOUT(open.results("damField")->count() == 1, 5000);

    // The register cannot be read when the dam is taken and the figures are asked for.
    const QByteArray sound = databaseFileBytes();
    damageFirstPageOf("Animals");
    QTest::keyClick(dam, Qt::Key_Down);
    QTest::keyClick(open.results("damField"), Qt::Key_Return);
    // The file is restored only after the error has been reported; any earlier, the read might
    // still succeed.
    QTRY_COMPARE_WITH_TIMEOUT(open.messages().size(), 1, 10000);
    restoreDatabaseFile(sound);
    QVERIFY2(open.messages().first().startsWith("Error computing the inbreeding: "),
             qPrintable(open.messages().first()));
    // Back to the hint in its usual wording: the failure is told in the message alone.
    QVERIFY(open.isShown("matingHint"));
    QCOMPARE(open.label("matingHint"),
             "Choose a sire and a dam to see how inbred their litter would be.");
    QVERIFY(!open.isShown("coiAllGenerations"));
    QVERIFY(!open.printButton()->isEnabled());

    // Choosing again, once the register reads, computes the figures.
    open.choose("damField", "Bella");
    QTRY_COMPARE_WITH_TIMEOUT(open.label("coiAllGenerations"), percent("25.00"), 10000);
}

void TestTrialMatingPage::keyboardAloneChoosesOpensAndLeaves()
{
    const OpenPage open = openPage();
    // Typing starts in the sire's field.
    QTRY_COMPARE(QApplication::focusWidget(), open.editor("sireField"));
    // Both helpers send keys to whichever widget has the focus, as a keyboard does. A page that
    // loses the focus fails here, where the helpers of OpenPage would hide it.
    const auto type = [](const QString &text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
    };
    const auto press = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
    };

    type("Duke");
    QTRY_VERIFY_WITH_TIMEOUT(open.results("sireField")->count() == 1, 5000);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    // Taking a result hands the focus back to the line edit, so Tab goes on from the field and not
    // from the closed list.
    QTRY_COMPARE(QApplication::focusWidget(), open.editor("sireField"));
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), open.editor("damField"));
    type("Bella");
    QTRY_VERIFY_WITH_TIMEOUT(open.results("damField")->count() == 1, 5000);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    // Tab skips hidden widgets, so the ancestors have to be on screen before the next key is
    // pressed.
    QTRY_COMPARE_WITH_TIMEOUT(open.ancestorRows(), QStringList{"Gus " + percent("12.50")}, 10000);

    // On to the common ancestors, then the print button, in the page's order.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), open.ancestors());
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), open.printButton());
    press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), open.ancestors());
    // Down makes a row current and Return opens it, the keyboard's counterpart to a click on the
    // row.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    // Until the editor is on top the current page is no label and the cast gives null; the empty
    // string lets the polling go on without dereferencing it.
    QTRY_COMPARE_WITH_TIMEOUT(qobject_cast<QLabel *>(open.stack->currentPage())
                                  ? qobject_cast<QLabel *>(open.stack->currentPage())->text()
                                  : QString(),
                              "Gus", 5000);
    open.stack->pop();
    QTRY_COMPARE(open.stack->currentPage(), open.page.data());

    // Escape leaves the page.
    open.page->setFocus();
    // Escape is sent to the focused widget, so the focus has to be somewhere inside the page
    // first.
    QTRY_VERIFY(QApplication::focusWidget() &&
                open.page->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_Escape);
    // The guarded pointer turns null once the stack has deleted the page, which happens some time
    // after the key press.
    QTRY_VERIFY(!open.page);
    QCOMPARE(open.stack->depth(), 0);
}

QTEST_MAIN(TestTrialMatingPage)
#include "tst_trial_mating_page.moc"
