/*
 * Runs the animal list page in a navigation stack against a real database and checks the rows,
 * texts and sort arrows it shows while a user types, sorts, scrolls, and opens and closes editors.
 * Each test fills the emptied Animals table first and then calls openPage, which returns once the
 * first load has ended; rows inserted later show up only after a reload, which closing an editor
 * sets off. Expected rows are written out by hand or worked out by a plain filter and stable sort.
 * Tests that break the shared database mend it before their main checks, because a failed check
 * leaves the function at once.
 */
#include "pages/animals/animals_page.h"

#include "database/database_helper.h"
#include "database/models/animal.h"
#include "database_fixture.h"
#include "pages/animals/animal_list_model.h"
#include "register_list/animal_order.h"
#include "text/search_folding.h"
#include "pages/animals/animal_row_delegate.h"
#include "pages/animals/sort_menu.h"
#include "toolkit/floating_action_button.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/transient_messages.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// One row to insert. The defaults let a test name only the columns it is about, and since the
// values are given by position, the order of the fields matters to every caller.
struct Seed
{
    QString name;
    QString sex = QStringLiteral("f");
    // Kept as the text that goes into the table, so that a test can also store a date without a
    // time or compare dates as strings.
    QString dateOfBirth = QStringLiteral("2020-01-01T00:00:00.000");
    std::optional<QString> photoPath = std::nullopt;
};

// Inserts one row after another in list order, which is the stored order that ties are later held
// against. Both parents are 0 in each row.
void insert(const QList<Seed> &animals)
{
    for (const Seed &animal : animals) {
        execute(
            QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId, photoPath)"
                           " VALUES (?, ?, ?, 0, 0, ?)"),
            {animal.name, animal.sex, animal.dateOfBirth, sqlValueOrNull(animal.photoPath)});
    }
}

// The page as the window holds it: the home page of a navigation stack.
struct OpenPage
{
    // Owned here, so the window goes away when the test's OpenPage does. The page is a plain
    // pointer that deletes nothing.
    std::unique_ptr<NavigationStack> stack;
    Animals *page;

    // These accessors search by object name on each call, and findChild gives null when no child
    // has that name. An object renamed in the page must be renamed here too.
    QListView *list() const { return page->findChild<QListView *>(QStringLiteral("animalList")); }
    QLabel *emptyText() const { return page->findChild<QLabel *>(QStringLiteral("emptyText")); }
    OutlinedTextField *search() const
    {
        return page->findChild<OutlinedTextField *>(QStringLiteral("searchField"));
    }
    SortMenu *sortMenu() const { return page->findChild<SortMenu *>(); }
    QAbstractButton *addButton() const
    {
        return page->findChild<FloatingActionButton *>(QStringLiteral("addAnimalButton"));
    }

    // Reads the model and not the painted rows, so rows scrolled out of view are included.
    QStringList names() const
    {
        QStringList shown;
        const QAbstractItemModel *model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown.append(model->index(row, 0).data().toString());
        return shown;
    }
    QString subtitle(int row) const
    {
        return list()->model()->index(row, 0).data(AnimalListModel::SubtitleRole).toString();
    }
    // Letters beyond Latin-1, which QTest cannot type, come as a keyboard's input method sends
    // them: a key event carrying the text.
    void type(const QString &text) const
    {
        for (const QChar letter : text) {
            // The limit is the last Latin-1 code. "É" is 0xC9 and takes this way, while "Ł" is
            // 0x141 and needs the event below.
            if (letter.unicode() <= 0xff) {
                QTest::keyClick(search()->editor(), char(letter.unicode()));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
            // sendEvent delivers before it returns and does not take ownership, so events on the
            // stack are fine here.
            QCoreApplication::sendEvent(search()->editor(), &press);
            QCoreApplication::sendEvent(search()->editor(), &release);
        }
    }
    // Triggers the menu's entry without opening the menu. Choosing the key that is already current
    // turns the order around.
    void chooseSort(AnimalSortKey key) const { sortMenu()->entry(key)->trigger(); }
    void clickRow(int row) const
    {
        // The rectangle is in the viewport's coordinates, so the row has to be scrolled into view
        // for the click to hit it.
        const QRect rect = list()->visualRect(list()->model()->index(row, 0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

OpenPage openPage(const Animals::EditorFactory &editor = {})
{
    auto *page = new Animals(testDatabase());
    // Without a factory the setter is not called at all, which is the state that
    // withoutAnEditorNothingOpens checks.
    if (editor)
        page->setEditorFactory(editor);
    OpenPage open{std::make_unique<NavigationStack>(page), page};
    open.stack->resize(480, 720);
    open.stack->show();
    TransientMessages::of(page)->setTimeScale(0.01);
    // Waits up to ten seconds for the first load, so tests can compare rows right after this call.
    // It throws because QVERIFY contains a plain return, which does not compile in a function that
    // returns a value.
    if (!QTest::qWaitFor([page] { return !page->isLoading(); }, 10000))
        throw std::runtime_error("the animal list did not finish loading");
    return open;
}

// An editor that tells which animal it was opened for.
struct EditorDouble
{
    // One entry for each editor asked for, in order: the animal's name, or "<new>" when the page
    // passes null to add an animal.
    QStringList openedFor;

    Animals::EditorFactory factory()
    {
        // The factory points back to this object, so the object must outlive the page. The tests
        // declare it before they call openPage, and locals are destroyed in reverse order.
        return [this](const Animal *animal) {
            openedFor.append(animal ? animal->name : QStringLiteral("<new>"));
            auto *editor = new QWidget;
            editor->setObjectName(QStringLiteral("editorDouble"));
            return editor;
        };
    }
};

} // namespace

// Lets the key be used as a type of test data. The macro specialises a Qt template and so has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(AnimalSortKey)

class TestAnimalsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void emptyRegisterSaysSo();
    void rowShowsSexAndDateOfBirth_data();
    void rowShowsSexAndDateOfBirth();
    void searchFiltersByLowerCasedName_data();
    void searchFiltersByLowerCasedName();
    void searchIgnoresCaseAndAccents_data();
    void searchIgnoresCaseAndAccents();
    void namesBeyondAsciiSearchAndSort_data();
    void namesBeyondAsciiSearchAndSort();
    void clearingANoMatchSearchShowsAllInTheCurrentOrder();
    void sortMenu_data();
    void sortMenu();
    void namesDifferingOnlyInCaseSortTogether();
    void photoBox();
    void damagedRegister_data();
    void damagedRegister();
    void closedEditorReloadsWithTheSameSearchAndOrder();
    void failedReloadKeepsTheListAndSaysSo();
    void typingMatchesAFreshFilter_data();
    void typingMatchesAFreshFilter();
    void typingKeepsTheTopRowInPlace();
    void withoutAnEditorNothingOpens();

private:
    // Holds the database and also the picture files that photoBox writes.
    QTemporaryDir m_folder;
};

void TestAnimalsPage::initTestCase()
{
    QVERIFY(m_folder.isValid());
    openDatabaseIn(m_folder.path());
}

void TestAnimalsPage::init()
{
    // Runs before each data row too, so rows of one test do not see each other's animals.
    execute(QStringLiteral("DELETE FROM Animals"));
}

void TestAnimalsPage::emptyRegisterSaysSo()
{
    const OpenPage open = openPage();

    QCOMPARE(open.list()->model()->rowCount(), 0);
    QVERIFY(open.emptyText()->isVisible());
    QVERIFY(!open.list()->isVisible());
    // Loading is over when openPage returns, so this is the text for an empty table and not one
    // for a list still on its way.
    QCOMPARE(open.emptyText()->text(), QStringLiteral("No animals found."));
}

void TestAnimalsPage::rowShowsSexAndDateOfBirth_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("dateOfBirth");
    QTest::addColumn<QString>("subtitle");

    QTest::newRow("male") << "m"
                          << "2021-03-07T00:00:00.000"
                          << "Male, 03-07-2021";
    QTest::newRow("female") << "f"
                            << "1999-12-31T00:00:00.000"
                            << "Female, 12-31-1999";
    // The stored 2021-11-02 would be a valid date with day and month swapped as well, so this row
    // pins the month to the front.
    QTest::newRow("unknown") << "u"
                             << "2021-11-02T00:00:00.000"
                             << "Unknown, 11-02-2021";
    // A stored date without a time is read just like one with midnight.
    QTest::newRow("date alone") << "f"
                                << "2022-04-09"
                                << "Female, 04-09-2022";
}

void TestAnimalsPage::rowShowsSexAndDateOfBirth()
{
    QFETCH(QString, sex);
    QFETCH(QString, dateOfBirth);
    QFETCH(QString, subtitle);
    insert({{QStringLiteral("Bella"), sex, dateOfBirth}});

    const OpenPage open = openPage();

    QCOMPARE(open.names(), QStringList{QStringLiteral("Bella")});
    QCOMPARE(open.subtitle(0), subtitle);
    QVERIFY(open.list()->isVisible());
}

void TestAnimalsPage::searchFiltersByLowerCasedName_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("upper case finds any case")
        << QStringLiteral("BEL")
        << QStringList{QStringLiteral("Bella"), QStringLiteral("Isabel"),
                       QStringLiteral("Mira Belle")};
    QTest::newRow("leading space needs a space before the rest")
        << QStringLiteral(" bel") << QStringList{QStringLiteral("Mira Belle")};
    // If the text were trimmed, "bel" would find three names. No name has a space after "bel", so
    // nothing may be shown.
    QTest::newRow("trailing space is kept") << "bel " << QStringList{};
    // The typed accent switches the comparison to lower-cased names, and "él" is in "élan".
    QTest::newRow("accented upper case")
        << QStringLiteral("ÉL") << QStringList{QStringLiteral("Élan")};
    // As a pattern in SQL LIKE, a percent sign would match all five names; as plain text it is in
    // none.
    QTest::newRow("percent is no wildcard") << "%" << QStringList{};
}

void TestAnimalsPage::searchFiltersByLowerCasedName()
{
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    insert({{QStringLiteral("Mira Belle")},
            {QStringLiteral("Abe")},
            {QStringLiteral("Isabel")},
            {QStringLiteral("Élan")},
            {QStringLiteral("Bella")}});
    const OpenPage open = openPage();

    open.type(search);

    QCOMPARE(open.names(), shown);
    // The text for an empty result and the rows exclude each other.
    QCOMPARE(open.emptyText()->isVisible(), shown.isEmpty());
    if (shown.isEmpty())
        QCOMPARE(open.emptyText()->text(), QStringLiteral("No animals match your search."));
}

// A text typed without accents finds the names with them; one typed with an accent finds only
// the names with that accent.
void TestAnimalsPage::searchIgnoresCaseAndAccents_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("stroke") << "lucja" << QStringList{QStringLiteral("Łucja")};
    // The plain name comes first, because "e" is 0x65 and "ë" is 0xEB in the sort by code units.
    QTest::newRow("diaeresis") << "zoe"
                               << QStringList{QStringLiteral("Zoe"), QStringLiteral("Zoë")};
    QTest::newRow("caron and acute, upper case")
        << "DVORAK" << QStringList{QStringLiteral("Dvořák")};
    // Folding can make a name longer: "ß" is found by "ss", and in the next row "æ" by "ae".
    QTest::newRow("sharp s") << "strasse" << QStringList{QStringLiteral("Straße")};
    QTest::newRow("ligature") << "aesa" << QStringList{QStringLiteral("Æsa")};
    QTest::newRow("slashed o") << "sore" << QStringList{QStringLiteral("Søren")};
    // Upper case alone does not ask for accents, but "Ë" does, so Zoe is left out.
    QTest::newRow("an accent typed asks for it") << "ZOË" << QStringList{QStringLiteral("Zoë")};
    QTest::newRow("a stroke typed asks for it") << "ł" << QStringList{QStringLiteral("Łucja")};
    QTest::newRow("plain letters find both")
        << "luc" << QStringList{QStringLiteral("Lucy"), QStringLiteral("Łucja")};
}

void TestAnimalsPage::searchIgnoresCaseAndAccents()
{
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    // Zoë is stored before Zoe and Łucja before Lucy, the opposite of the expected order, so the
    // rows must come from sorting and not from storage.
    for (const char *name : {"Łucja", "Zoë", "Dvořák", "Straße", "Æsa", "Søren", "Lucy", "Zoe"})
        insert({{QString::fromUtf8(name)}});
    const OpenPage open = openPage();

    open.type(search);

    QCOMPARE(open.names(), shown);
}

// Registers whose lower-cased names all stay within Latin-1 and registers with a name beyond it
// are searched and sorted alike: by UTF-16 code units after lower-casing.
void TestAnimalsPage::namesBeyondAsciiSearchAndSort_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");

    // Lower-cased, the first letters are ż (0x17C), ł (0x142), a and l (0x6C). That puts Luna
    // before Łucja and Żaba last, unlike a Polish dictionary, where only the code units differ
    // from the alphabet's own rules.
    const QStringList polish{QStringLiteral("Żaba"), QStringLiteral("Łucja"), QStringLiteral("ala"),
                             QStringLiteral("Luna")};
    QTest::newRow("Polish, sorted") << polish << QStringLiteral("")
                                    << QStringList{QStringLiteral("ala"), QStringLiteral("Luna"),
                                                   QStringLiteral("Łucja"), QStringLiteral("Żaba")};
    QTest::newRow("Polish, upper case found")
        << polish << QStringLiteral("Ł") << QStringList{QStringLiteral("Łucja")};
    QTest::newRow("Polish, a letter in the middle")
        << polish << QStringLiteral("aB") << QStringList{QStringLiteral("Żaba")};
    // "Ÿ" is 0x178 and lies beyond Latin-1, but its lower case "ÿ" is 0xFF, the last code within
    // it. Whether a register fits Latin-1 can thus be told only after lower-casing.
    const QStringList latin1{QStringLiteral("Ÿvonne"), QStringLiteral("zed"),
                             QStringLiteral("Émile"), QStringLiteral("Bella")};
    QTest::newRow("Latin-1 once lower-cased, sorted")
        << latin1 << QStringLiteral("")
        << QStringList{QStringLiteral("Bella"), QStringLiteral("zed"), QStringLiteral("Émile"),
                       QStringLiteral("Ÿvonne")};
    QTest::newRow("Latin-1, its last letter found")
        << latin1 << QStringLiteral("Ÿ") << QStringList{QStringLiteral("Ÿvonne")};
    // "ł" is 0x142, which no name in this register can hold. It must find nothing and not be cut
    // down to one byte that might match.
    QTest::newRow("Latin-1, a letter beyond it finds nothing") << latin1 << "ł" << QStringList{};
    QTest::newRow("Japanese after every Latin name")
        << QStringList{QStringLiteral("佐藤"), QStringLiteral("Émile"), QStringLiteral("Sato")}
        << QStringLiteral("")
        << QStringList{QStringLiteral("Sato"), QStringLiteral("Émile"), QStringLiteral("佐藤")};
    // "İ" is one code unit, but lower-cased it becomes "i" and a combining dot, so "İpek" grows
    // from four units to five. The search text is three units long: the letter, the dot and "p".
    QTest::newRow("dotted capital I grows when lower-cased")
        << QStringList{QStringLiteral("İpek"), QStringLiteral("Ida")} << QStringLiteral("i̇p")
        << QStringList{QStringLiteral("İpek")};
}

void TestAnimalsPage::namesBeyondAsciiSearchAndSort()
{
    QFETCH(QStringList, names);
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    for (const QString &name : names)
        insert({{name}});
    const OpenPage open = openPage();

    open.type(search);

    QCOMPARE(open.names(), shown);
}

void TestAnimalsPage::clearingANoMatchSearchShowsAllInTheCurrentOrder()
{
    insert({{QStringLiteral("Bella")}, {QStringLiteral("Abe")}, {QStringLiteral("Cleo")}});
    const OpenPage open = openPage();
    // Ascending by name is the order at the start, so choosing the name once turns it around. The
    // final check expects Cleo, Bella, Abe, which shows that the order outlives a search without
    // matches.
    open.chooseSort(AnimalSortKey::Name);
    auto *clear = open.search()->findChild<QAbstractButton *>(QStringLiteral("clearButton"));
    QVERIFY(!clear->isVisible());

    open.type(QStringLiteral("zz"));
    QCOMPARE(open.emptyText()->text(), QStringLiteral("No animals match your search."));
    QVERIFY(clear->isVisible());

    // Clearing by mouse must bring the rows back just as deleting the letters would.
    QTest::mouseClick(clear, Qt::LeftButton);

    QCOMPARE(open.search()->text(), QString());
    QVERIFY(!clear->isVisible());
    QCOMPARE(open.names(),
             (QStringList{QStringLiteral("Cleo"), QStringLiteral("Bella"), QStringLiteral("Abe")}));
}

void TestAnimalsPage::sortMenu_data()
{
    QTest::addColumn<QList<AnimalSortKey>>("choices");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<AnimalSortKey>("arrowKey");
    QTest::addColumn<Qt::SortOrder>("arrow");

    const auto name = AnimalSortKey::Name;
    const auto dob = AnimalSortKey::DateOfBirth;
    // Code units after lower-casing: digits and spaces before letters, accents after z.
    const QStringList byName{QStringLiteral("10 Pip"), QStringLiteral("abe"), QStringLiteral("Bob"),
                             QStringLiteral("Zed"), QStringLiteral("Émile")};
    QStringList byNameReversed = byName;
    std::reverse(byNameReversed.begin(), byNameReversed.end());
    // From the dates that sortMenu inserts: 2019-12-31, 2020-01-01, 2020-03-04, then 2021-06-01 at
    // 00:00 and at 00:01. The last two share a day, so a sort by day alone could not tell 10 Pip
    // from Bob.
    const QStringList byBirth{QStringLiteral("Zed"), QStringLiteral("Émile"), QStringLiteral("abe"),
                              QStringLiteral("10 Pip"), QStringLiteral("Bob")};
    QStringList byBirthReversed = byBirth;
    std::reverse(byBirthReversed.begin(), byBirthReversed.end());

    QTest::newRow("at first") << QList<AnimalSortKey>{} << byName << name << Qt::AscendingOrder;
    // A single choice gives descending order, because the name is already the current key before
    // anything is chosen.
    QTest::newRow("name flips") << QList{name} << byNameReversed << name << Qt::DescendingOrder;
    QTest::newRow("name twice") << QList{name, name} << byName << name << Qt::AscendingOrder;
    QTest::newRow("date of birth") << QList{dob} << byBirth << dob << Qt::AscendingOrder;
    QTest::newRow("date of birth twice")
        << QList{dob, dob} << byBirthReversed << dob << Qt::DescendingOrder;
    // The first choice leaves the name descending. The new key must not take over that direction.
    QTest::newRow("another key starts ascending")
        << QList{name, dob} << byBirth << dob << Qt::AscendingOrder;
    // Dates end up descending after two choices, and going back to the name again starts
    // ascending.
    QTest::newRow("back to name, ascending")
        << QList{dob, dob, name} << byName << name << Qt::AscendingOrder;
}

void TestAnimalsPage::sortMenu()
{
    QFETCH(QList<AnimalSortKey>, choices);
    QFETCH(QStringList, shown);
    QFETCH(AnimalSortKey, arrowKey);
    QFETCH(Qt::SortOrder, arrow);
    // Dates of birth close together: the same day a minute apart, and across a year's end.
    insert(
        {{QStringLiteral("Bob"), QStringLiteral("m"), QStringLiteral("2021-06-01T00:01:00.000")},
         {QStringLiteral("Zed"), QStringLiteral("m"), QStringLiteral("2019-12-31T00:00:00.000")},
         {QStringLiteral("abe"), QStringLiteral("f"), QStringLiteral("2020-03-04T00:00:00.000")},
         {QStringLiteral("Émile"), QStringLiteral("u"), QStringLiteral("2020-01-01T00:00:00.000")},
         {QStringLiteral("10 Pip"), QStringLiteral("f"),
          QStringLiteral("2021-06-01T00:00:00.000")}});
    const OpenPage open = openPage();

    for (AnimalSortKey choice : choices)
        open.chooseSort(choice);

    QCOMPARE(open.names(), shown);
    // The arrow sits on one entry at a time: the current key shows its direction and the other key
    // shows none.
    const AnimalSortKey otherKey =
        arrowKey == AnimalSortKey::Name ? AnimalSortKey::DateOfBirth : AnimalSortKey::Name;
    QCOMPARE(open.sortMenu()->arrowOn(arrowKey), std::optional(arrow));
    QCOMPARE(open.sortMenu()->arrowOn(otherKey), std::optional<Qt::SortOrder>());
}

void TestAnimalsPage::namesDifferingOnlyInCaseSortTogether()
{
    // By bare code units the order would be BOB, Bob, Carl, alan, bob, since capitals come before
    // small letters.
    insert({{QStringLiteral("bob")},
            {QStringLiteral("Carl")},
            {QStringLiteral("alan")},
            {QStringLiteral("BOB")},
            {QStringLiteral("Bob")}});
    const OpenPage open = openPage();

    const QStringList shown = open.names();

    QCOMPARE(shown.size(), 5);
    QCOMPARE(shown.first(), QStringLiteral("alan"));
    QCOMPARE(shown.last(), QStringLiteral("Carl"));
    // The three are equal once lower-cased, so only their place between alan and Carl is checked,
    // not their order among themselves.
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(shown[row].toLower(), QStringLiteral("bob"));
}

void TestAnimalsPage::photoBox()
{
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString photo = m_folder.filePath(QStringLiteral("red.png"));
    QVERIFY(red.save(photo));
    // Its name ends like a picture's, but its content is text, so the file is found and then fails
    // to load as an image.
    const QString notAnImage = m_folder.filePath(QStringLiteral("notes.png"));
    QFile notes(notAnImage);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    // Closing writes out the buffered text before the page opens the file.
    notes.close();
    insert(
        {{QStringLiteral("A with photo"), QStringLiteral("f"), QStringLiteral("2020-01-01"), photo},
         {QStringLiteral("B deleted photo"), QStringLiteral("f"), QStringLiteral("2020-01-01"),
          m_folder.filePath(QStringLiteral("gone.png"))},
         {QStringLiteral("C unreadable photo"), QStringLiteral("f"), QStringLiteral("2020-01-01"),
          notAnImage},
         {QStringLiteral("D no photo")}});
    const OpenPage open = openPage();
    QCOMPARE(open.names().size(), 4);

    // Takes a new picture of the list on each call, so that a retry sees what has been painted
    // since. The names start with A to D, which makes the row numbers match the order of
    // insertion.
    const auto photoCentre = [&](int row) {
        const QRect rowRect = open.list()->visualRect(open.list()->model()->index(row, 0));
        const QImage shot = open.list()->viewport()->grab().toImage();
        return shot.pixelColor(AnimalRowDelegate::photoRect(rowRect).center());
    };
    // The thumbnail may be ready only after the row was first painted, hence the retries.
    QTRY_COMPARE(photoCentre(0), QColor(Qt::red));
    // The row without a photo gives the colour to compare with: a deleted file and an unreadable
    // one must look the same as no photo.
    const QColor background = photoCentre(3);
    QCOMPARE(photoCentre(1), background);
    QCOMPARE(photoCentre(2), background);
}

// Animals.name refuses NULL; a copy of the table without its constraints takes one.
const QStringList looseAnimalsTable{
    QStringLiteral("ALTER TABLE Animals RENAME TO StrictAnimals"),
    QStringLiteral("CREATE TABLE Animals AS SELECT * FROM StrictAnimals"),
};
// The loose copy has to go first, since it holds the name that the original table takes back.
const QStringList strictAnimalsTable{
    QStringLiteral("DROP TABLE Animals"),
    QStringLiteral("ALTER TABLE StrictAnimals RENAME TO Animals"),
};

// The arguments go into the statement as SQL, so a text brings its own quotes while NULL and
// numbers come bare. The date fills the second place and sireId the third. The id is fixed, so a
// register can take one such row.
QString brokenRow(const QString &name, const QString &sireId, const QString &dateOfBirth)
{
    return QStringLiteral("INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId)"
                          " VALUES (90, %1, 'f', %2, %3, 0)")
        .arg(name, dateOfBirth, sireId);
}

void TestAnimalsPage::damagedRegister_data()
{
    // Statements that do the damage, whether a byte in the file is changed as well, statements
    // that undo it, the names still listed, and the start of the text shown.
    QTest::addColumn<QStringList>("breakage");
    QTest::addColumn<bool>("flipPageByte");
    QTest::addColumn<QStringList>("repair");
    QTest::addColumn<QStringList>("shown");
    // Above the list, or where the empty register's text would be when nothing is listed.
    QTest::addColumn<QString>("problem");

    const QStringList both{QStringLiteral("Abe"), QStringLiteral("Bella")};
    // SQLite keeps a text it cannot turn into a number even in an integer column, so such a row
    // can exist. It costs only itself, and the other two animals stay listed.
    QTest::newRow("text in sireId")
        << QStringList{brokenRow(QStringLiteral("'Broken'"), QStringLiteral("'abc'"),
                                 QStringLiteral("'2020-01-01'"))}
        << false << QStringList{} << both
        << "1 animal could not be read and is not listed. First error: Animals.sireId: expected "
           "an integer or NULL, found 'abc'";
    // The table has to be swapped before the insert, because the original one refuses the NULL.
    QTest::newRow("NULL name") << looseAnimalsTable +
                                      QStringList{brokenRow(QStringLiteral("NULL"),
                                                            QStringLiteral("0"),
                                                            QStringLiteral("'2020-01-01'"))}
                               << false << strictAnimalsTable << both
                               << "1 animal could not be read and is not listed. First error: "
                                  "Animals.name: expected text, found NULL";
    QTest::newRow("date of birth yesterday")
        << QStringList{brokenRow(QStringLiteral("'Broken'"), QStringLiteral("0"),
                                 QStringLiteral("'yesterday'"))}
        << false << QStringList{} << both
        << "1 animal could not be read and is not listed. First error: Animals.dateOfBirth: "
           "'yesterday' is not an ISO 8601 date or date-time";
    // Both rows are counted, but the text quotes the row inserted first: 'soon' in its date, not
    // the 'x' in the other row's damId.
    QTest::newRow("two rows, the first one's error")
        << QStringList{brokenRow(QStringLiteral("'Broken'"), QStringLiteral("0"),
                                 QStringLiteral("'soon'")),
                       QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId)"
                                      " VALUES ('Worse', 'm', '2020-01-01', 0, 'x')")}
        << false << QStringList{} << both
        << "2 animals could not be read and are not listed. First error: Animals.dateOfBirth: "
           "'soon' is not an ISO 8601 date or date-time";
    // Here no row can be read at all, so no names are expected and the message takes the place of
    // the list.
    QTest::newRow("table renamed")
        << QStringList{QStringLiteral("ALTER TABLE Animals RENAME TO HiddenAnimals")} << false
        << QStringList{QStringLiteral("ALTER TABLE HiddenAnimals RENAME TO Animals")}
        << QStringList{} << "The animals could not be loaded: no such table: Animals";
    QTest::newRow("flipped byte in the table's page")
        << QStringList{} << true << QStringList{} << QStringList{}
        << "The animals could not be loaded: database disk image is malformed";
}

void TestAnimalsPage::damagedRegister()
{
    QFETCH(QStringList, breakage);
    QFETCH(bool, flipPageByte);
    QFETCH(QStringList, repair);
    QFETCH(QStringList, shown);
    QFETCH(QString, problem);
    insert({{QStringLiteral("Bella")}, {QStringLiteral("Abe")}});
    // Taken before any damage, so that the changed byte can be undone by putting the whole file
    // back.
    const QByteArray sound = databaseFileBytes();
    for (const QString &statement : breakage)
        execute(statement);
    if (flipPageByte)
        damageFirstPageOf(QStringLiteral("Animals"));
    // Taken after the damage and before the page opens, to be compared with the file after
    // loading.
    const QByteArray damaged = databaseFileBytes();

    const OpenPage open = openPage();
    const QByteArray afterLoad = databaseFileBytes();
    // Mending comes before the checks: a failed check returns at once, and the next test would
    // then start with a broken database. The page has its result already and keeps it.
    if (flipPageByte)
        restoreDatabaseFile(sound);
    for (const QString &statement : repair)
        execute(statement);

    // Loading a damaged register must not write to it.
    QVERIFY(afterLoad == damaged);
    QCOMPARE(open.names(), shown);
    auto *problemText = open.page->findChild<QLabel *>(QStringLiteral("loadProblem"));
    // The problem has two places, and only one is used: the empty list's text when nothing could
    // be listed, otherwise the line above the rows.
    if (shown.isEmpty()) {
        QVERIFY(open.emptyText()->isVisible());
        // Only the beginning is compared here, so the page may add more after the problem itself.
        QVERIFY2(open.emptyText()->text().startsWith(problem),
                 qPrintable(open.emptyText()->text()));
        QVERIFY(!problemText->isVisible());
    } else {
        QVERIFY(open.list()->isVisible());
        QVERIFY(problemText->isVisible());
        QCOMPARE(problemText->text(), problem);
    }
    QCOMPARE(TransientMessages::of(open.page)->currentMessage(), QString());
}

void TestAnimalsPage::closedEditorReloadsWithTheSameSearchAndOrder()
{
    insert({{QStringLiteral("Bella"), QStringLiteral("f"), QStringLiteral("2020-05-01")},
            {QStringLiteral("Abe"), QStringLiteral("m"), QStringLiteral("2018-01-01")},
            {QStringLiteral("Anna"), QStringLiteral("f"), QStringLiteral("2019-01-01")}});
    EditorDouble editor;
    OpenPage open = openPage(editor.factory());
    open.type(QStringLiteral("a"));
    // The first choice sorts by date ascending and the second turns it around, so the latest birth
    // comes first. All three names hold an "a".
    open.chooseSort(AnimalSortKey::DateOfBirth);
    open.chooseSort(AnimalSortKey::DateOfBirth);
    QCOMPARE(open.names(),
             (QStringList{QStringLiteral("Bella"), QStringLiteral("Anna"), QStringLiteral("Abe")}));

    open.clickRow(1);
    QCOMPARE(editor.openedFor, QStringList{QStringLiteral("Anna")});
    // The home page does not count towards the depth, so 1 means that just the editor is open.
    QCOMPARE(open.stack->depth(), 1);
    // Added while the editor is open. Alma holds an "a" and was born between Bella and Anna, so
    // she must appear in second place; Zed has no "a" and must stay out.
    insert({{QStringLiteral("Alma"), QStringLiteral("f"), QStringLiteral("2019-06-01")},
            {QStringLiteral("Zed"), QStringLiteral("m"), QStringLiteral("2021-01-01")}});
    // Created after the first load and before the editor closes, so it counts the reload alone and
    // cannot miss it.
    QSignalSpy loaded(open.page, &Animals::loadFinished);
    open.stack->pop();

    QTRY_COMPARE(loaded.count(), 1);
    QCOMPARE(open.names(), (QStringList{QStringLiteral("Bella"), QStringLiteral("Alma"),
                                        QStringLiteral("Anna"), QStringLiteral("Abe")}));
    QCOMPARE(open.search()->text(), QStringLiteral("a"));

    QVERIFY(open.addButton()->isVisible());
    QTest::mouseClick(open.addButton(), Qt::LeftButton);
    QCOMPARE(editor.openedFor, (QStringList{QStringLiteral("Anna"), QStringLiteral("<new>")}));
}

void TestAnimalsPage::failedReloadKeepsTheListAndSaysSo()
{
    insert({{QStringLiteral("Bella")}, {QStringLiteral("Abe")}});
    EditorDouble editor;
    OpenPage open = openPage(editor.factory());
    auto *problemText = open.page->findChild<QLabel *>(QStringLiteral("loadProblem"));
    QVERIFY(!problemText->isVisible());
    // An editor is opened only so that closing it sets off a reload, this time with the table
    // gone.
    QTest::mouseClick(open.addButton(), Qt::LeftButton);
    QCOMPARE(open.stack->depth(), 1);
    execute(QStringLiteral("ALTER TABLE Animals RENAME TO HiddenAnimals"));
    QSignalSpy loaded(open.page, &Animals::loadFinished);
    open.stack->pop();

    QTRY_COMPARE(loaded.count(), 1);
    // The name is put back before the rows are checked, since init deletes from Animals before the
    // next test.
    execute(QStringLiteral("ALTER TABLE HiddenAnimals RENAME TO Animals"));
    // These rows are from the first load: a failed one must not empty the list.
    QCOMPARE(open.names(), (QStringList{QStringLiteral("Abe"), QStringLiteral("Bella")}));
    QVERIFY(problemText->isVisible());
    QVERIFY(problemText->text().startsWith(QStringLiteral("The animals could not be loaded: ")));
    QCOMPARE(TransientMessages::of(open.page)->currentMessage(), QString());

    // The next load that reads the table clears the problem.
    QTest::mouseClick(open.addButton(), Qt::LeftButton);
    open.stack->pop();
    // The same spy goes on counting, so the second reload brings it to 2.
    QTRY_COMPARE(loaded.count(), 2);
    QVERIFY(!problemText->isVisible());
}

void TestAnimalsPage::typingMatchesAFreshFilter_data()
{
    QTest::addColumn<QList<AnimalSortKey>>("choices");
    // Typed one key at a time; "<" stands for Backspace.
    QTest::addColumn<QString>("keys");

    const auto name = AnimalSortKey::Name;
    const auto dob = AnimalSortKey::DateOfBirth;
    // Each letter can only narrow the rows and each Backspace can only widen them, down to an
    // empty text that shows everything.
    QTest::newRow("growing, then back to nothing") << QList<AnimalSortKey>{} << "bell<<<<";
    QTest::newRow("upper case") << QList<AnimalSortKey>{} << "BeL<L";
    QTest::newRow("leading space") << QList<AnimalSortKey>{} << " b<<bel";
    // "el" lies inside "bel" but not at its start. The third Backspace meets an empty field and
    // must change nothing.
    QTest::newRow("new text holds the old one elsewhere") << QList{name} << "el<<<bel";
    QTest::newRow("replaced letter") << QList{dob} << "bo<e";
    QTest::newRow("latest first") << QList{dob, dob} << "a<b";
    QTest::newRow("accents") << QList{name} << "É<Él";
    // Goes from folded to accented comparison and back. "e" finds Élan among others, "É" finds
    // Élan alone, and "la" finds it again by its plain letters.
    QTest::newRow("plain letters, then an accent") << QList{name} << "el<<e<Él<<<la";
}

// What the list should show, worked out plainly: every animal whose folded name holds the folded
// text (or, for a text typed with accents, whose lower-cased name holds the lower-cased text),
// sorted, those that compare equal in the order they were stored.
QStringList expectedNames(const QList<Seed> &stored, const QString &text, AnimalOrder order)
{
    // "BeL" gives "bel" either way and counts as plain. "É" folds to "e" but lower-cases to "é",
    // and that difference marks a text with accents.
    const bool withAccents = foldForSearch(text) != text.toLower();
    QList<Seed> shown;
    for (const Seed &animal : stored) {
        if (withAccents ? animal.name.toLower().contains(text.toLower())
                        : foldForSearch(animal.name).contains(foldForSearch(text)))
            shown.append(animal);
    }
    const auto key = [&order](const Seed &animal) {
        // Dates can be compared as text because the stored ones share one format, from year down
        // to milliseconds.
        return order.key == AnimalSortKey::Name ? animal.name.toLower() : animal.dateOfBirth;
    };
    std::stable_sort(shown.begin(), shown.end(), [&](const Seed &first, const Seed &second) {
        // Descending order swaps the operands and does not reverse the sorted list, so ties keep
        // the stored order both ways. Bella, Isabel, Bob and belle 2 share a date of birth and
        // stay in that sequence in either direction.
        return order.ascending ? key(first) < key(second) : key(second) < key(first);
    });
    QStringList names;
    for (const Seed &animal : shown)
        names.append(animal.name);
    return names;
}

void TestAnimalsPage::typingMatchesAFreshFilter()
{
    QFETCH(QList<AnimalSortKey>, choices);
    QFETCH(QString, keys);
    // Equal names and equal dates of birth, to show that ties keep the stored order.
    const QList<Seed> stored{
        {QStringLiteral("Bella"), QStringLiteral("f"), QStringLiteral("2020-01-02T00:00:00.000")},
        {QStringLiteral("Abe"), QStringLiteral("m"), QStringLiteral("2019-05-01T00:00:00.000")},
        {QStringLiteral("Isabel"), QStringLiteral("f"), QStringLiteral("2020-01-02T00:00:00.000")},
        {QStringLiteral("bella"), QStringLiteral("f"), QStringLiteral("2018-01-01T00:00:00.000")},
        {QStringLiteral("Mira Belle"), QStringLiteral("f"),
         QStringLiteral("2021-07-07T00:00:00.000")},
        {QStringLiteral("Bob"), QStringLiteral("m"), QStringLiteral("2020-01-02T00:00:00.000")},
        {QStringLiteral("Élan"), QStringLiteral("u"), QStringLiteral("2017-03-03T00:00:00.000")},
        {QStringLiteral("Bella"), QStringLiteral("f"), QStringLiteral("2016-01-01T00:00:00.000")},
        {QStringLiteral("belle 2"), QStringLiteral("f"), QStringLiteral("2020-01-02T00:00:00.000")},
        {QStringLiteral("Abel"), QStringLiteral("m"), QStringLiteral("2015-01-01T00:00:00.000")},
    };
    insert(stored);
    const OpenPage open = openPage();
    AnimalOrder order;
    for (AnimalSortKey choice : choices) {
        open.chooseSort(choice);
        // Follows the menu choice by choice from the same starting order, so the expected rows are
        // sorted as the page should sort them.
        order = order.afterChoosing(choice);
    }

    QString typed;
    for (const QChar key : keys) {
        if (key == u'<') {
            QTest::keyClick(open.search()->editor(), Qt::Key_Backspace);
            // On an empty text this does nothing, like Backspace in an empty field.
            typed.chop(1);
        } else {
            QTest::keyClicks(open.search()->editor(), QString(key));
            typed.append(key);
        }
        QCOMPARE(open.search()->text(), typed);
        // Compared after each key without waiting, so the rows must be up to date when the key
        // event returns.
        QCOMPARE(open.names(), expectedNames(stored, typed, order));
    }
}

void TestAnimalsPage::typingKeepsTheTopRowInPlace()
{
    // Makes 300 animals in one statement. The numbers are padded to three digits, so the order by
    // name is the order by number, and row 110 is Animal 111.
    execute(QStringLiteral(
        "WITH RECURSIVE number(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM number WHERE n < 300)"
        " INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId)"
        " SELECT printf('Animal %03d', n), 'f', '2020-01-01T00:00:00.000', 0, 0 FROM number"));
    const OpenPage open = openPage();
    QListView *list = open.list();
    // Asks the list anew each time, because an index kept from before a filter change may no
    // longer point at the same animal.
    const auto topRow = [list] {
        return list->indexAt(QPoint(0, 0));
    };
    // Stops 30 pixels into the row, so that the top row is cut off. Keeping the right animal on
    // top but snapping it to the edge would then be noticed.
    list->verticalScrollBar()->setValue(list->visualRect(list->model()->index(110, 0)).top() + 30);
    QCOMPARE(topRow().data().toString(), QStringLiteral("Animal 111"));
    const int offset = list->visualRect(topRow()).top();

    // 138 of the 300 numbers hold a "1". Of the 110 rows above Animal 111 only 30 remain, so the
    // scroll position has to change for this row to stay where it is.
    open.type(QStringLiteral("1"));

    QVERIFY(open.names().size() < 300);
    QCOMPARE(topRow().data().toString(), QStringLiteral("Animal 111"));
    QCOMPARE(list->visualRect(topRow()).top(), offset);

    // Backspace brings back rows above it; it stays where it was.
    QTest::keyClick(open.search()->editor(), Qt::Key_Backspace);

    QCOMPARE(open.names().size(), 300);
    QCOMPARE(topRow().data().toString(), QStringLiteral("Animal 111"));
    QCOMPARE(list->visualRect(topRow()).top(), offset);
}

void TestAnimalsPage::withoutAnEditorNothingOpens()
{
    insert({{QStringLiteral("Bella")}});
    const OpenPage open = openPage();

    // Without a factory the page offers no way to add an animal, and neither a click nor Return on
    // a row may open anything, so the stack stays at its home page.
    QVERIFY(!open.addButton()->isVisible());
    open.clickRow(0);
    QTest::keyClick(open.list(), Qt::Key_Return);

    QCOMPARE(open.stack->depth(), 0);
}

QTEST_MAIN(TestAnimalsPage)
#include "tst_animals_page.moc"
