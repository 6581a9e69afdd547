/*
 * Shows the real pages over a test database and reads them through Qt's accessibility interfaces,
 * as a screen reader would. initTestCase opens the database and installs catchEvent, which records
 * events in the list behind caughtEvents; init refills the register and empties that list before
 * each test. One test walks the whole tree of every page for controls without a name or role, and
 * the others check the exact words, roles, actions and events of single controls. Checks of events
 * need an active accessibility bridge and are skipped without one.
 */
#include "main/my_home_page.h"
#include "pages/animal_details/animal_details.h"
#include "pages/animals/animals_page.h"
#include "pages/breed_details/breed_details.h"
#include "pages/breeds/breeds_page.h"
#include "pages/settings/settings_page.h"

#include "animal_editor_fixture.h"
#include "database_fixture.h"
#include "toolkit/date_field.h"
#include "toolkit/navigation_bar.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/transient_messages.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// What Qt would hand a screen reader, caught instead of sent.
QList<std::pair<QAccessible::Event, QString>> &caughtEvents()
{
    // Qt takes the update handler as a plain function pointer, which can carry no state, so the
    // list lives in a static that both the handler and the tests reach.
    static QList<std::pair<QAccessible::Event, QString>> events;
    return events;
}

void catchEvent(QAccessibleEvent *event)
{
    // An event may have no interface to speak for it; it is still recorded, with an empty name.
    // The name is read now, as it stands when the event is sent.
    QAccessibleInterface *subject = event->accessibleInterface();
    caughtEvents().append({event->type(), subject ? subject->text(QAccessible::Name) : QString()});
}

QString describe(QAccessibleInterface *node)
{
    // Parts that are not objects of their own, as the rows of a list are, have no class or object
    // name to give and appear as (part) "".
    QObject *object = node->object();
    return QStringLiteral("%1 \"%2\"")
        .arg(object ? QString::fromLatin1(object->metaObject()->className())
                    : QStringLiteral("(part)"),
             object ? object->objectName() : QString());
}

// Every control in the tree that takes the keyboard and is on screen, with what a screen reader
// would be missing of it.
void walk(QAccessibleInterface *node, QStringList &unnamed, int &focusable)
{
    // A hidden or off-screen node ends the walk of its whole branch, so nothing beneath it is
    // counted or reported.
    const QAccessible::State state = node->state();
    if (state.invisible || state.offscreen)
        return;
    // A disabled control is not counted itself, but its children are still visited below.
    if (state.focusable && !state.disabled) {
        ++focusable;
        const QAccessible::Role role = node->role();
        // A name of spaces alone counts as none. A control that lacks both name and role is listed
        // twice, once for each.
        if (node->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(describe(node) + QStringLiteral(" has no name"));
        // Client is the role Qt gives a plain widget that states no other, so it tells a listener
        // nothing about the control.
        if (role == QAccessible::NoRole || role == QAccessible::Client)
            unnamed.append(describe(node) + QStringLiteral(" has no role"));
    }
    for (int index = 0; index < node->childCount(); ++index) {
        if (QAccessibleInterface *child = node->child(index))
            walk(child, unnamed, focusable);
    }
}

// Qt owns and caches the interface, so callers must not delete it; it is gone once its widget is.
QAccessibleInterface *interfaceOf(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyControlHasANameAndARole_data();
    void everyControlHasANameAndARole();
    void fieldsAreNamedByTheirLabels();
    void navigationBarOffersItsPagesAsTabs();
    void listRowsSayWhatTheyShow();
    void messagesAreAlerts();

private:
    QTemporaryDir m_folder;
    // Ids of the rows that init inserts, new for each test.
    qint64 m_animal = 0;
    qint64 m_breed = 0;
};

void TestAccessibility::initTestCase()
{
    QVERIFY(m_folder.isValid());
    openDatabaseIn(m_folder.path());
    // The handler is global to the process and stays in place for all the tests.
    QAccessible::installUpdateHandler(catchEvent);
}

void TestAccessibility::init()
{
    clearRegister();
    caughtEvents().clear();
    // The breed comes first because its fields and the animal are stored with its id.
    m_breed = insertBreed(QStringLiteral("Angus"));
    // One field of each of three kinds, so the animal editor has a text, a date and a drop-down
    // control beyond its fixed ones. The choices of the drop-down are one string, divided by a
    // bar.
    insertField(m_breed, QStringLiteral("Colour"), QStringLiteral("text"), 0);
    insertField(m_breed, QStringLiteral("Weaned"), QStringLiteral("date"), 1);
    insertField(m_breed, QStringLiteral("Horns"), QStringLiteral("dropdown"), 2,
                QStringLiteral("Polled|Horned"));
    m_animal = insertAnimal(QStringLiteral("Bella 482"), m_breed);
    // A known birth date, which the tests below expect as 03/07/2021 in the editor and as
    // 03-07-2021 in the list.
    execute(
        QStringLiteral("UPDATE Animals SET dateOfBirth = '2021-03-07T00:00:00.000' WHERE id = ?"),
        {m_animal});
}

void TestAccessibility::everyControlHasANameAndARole_data()
{
    QTest::addColumn<QString>("page");
    // At least this many controls take the keyboard once the page has loaded.
    QTest::addColumn<int>("controls");
    QTest::newRow("animal list") << QStringLiteral("animal list") << 4;
    QTest::newRow("animal editor") << QStringLiteral("animal editor") << 12;
    QTest::newRow("breed list") << QStringLiteral("breed list") << 3;
    QTest::newRow("breed editor") << QStringLiteral("breed editor") << 3;
    QTest::newRow("settings") << QStringLiteral("settings") << 6;
    QTest::newRow("shell") << QStringLiteral("shell") << 5;
}

void TestAccessibility::everyControlHasANameAndARole()
{
    QFETCH(QString, page);
    QFETCH(int, controls);
    DatabaseHelper &database = testDatabase();
    // The map holds functions rather than widgets, so only the page named by the data row is ever
    // built.
    const std::map<QString, std::function<QWidget *()>> pages{
        {QStringLiteral("animal list"),
         [&] {
             return new Animals(database);
         }},
        {QStringLiteral("animal editor"),
         [&] {
             return new AnimalDetails(database, storedAnimal(m_animal));
         }},
        {QStringLiteral("breed list"),
         [&] {
             // Openable rows, as the shell makes them.
             auto *breeds = new BreedsPage(database);
             breeds->setEditorFactory([](const Breed *) { return new QWidget; });
             return breeds;
         }},
        {QStringLiteral("breed editor"),
         [&] {
             return new BreedDetails(database, Breed(m_breed, QStringLiteral("Angus"), QString()));
         }},
        {QStringLiteral("settings"),
         [&] {
             return new SettingsPage(database);
         }},
        {QStringLiteral("shell"),
         [&] {
             return new MyHomePage(MyHomePage::defaultDestinations(database));
         }},
    };
    NavigationStack window(pages.at(page)());
    // Tall enough to give long forms room: controls off screen are left out of the walk and would
    // go unchecked.
    window.resize(1000, 2000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList missing;
    int focusable = 0;
    // Runs again on each retry while the page loads, so it starts from nothing every time.
    // Otherwise the counts of several passes would add up to the minimum too soon, and complaints
    // about a half-built page would remain.
    const auto walkTree = [&] {
        missing.clear();
        focusable = 0;
        walk(interfaceOf(&window), missing, focusable);
        return focusable >= controls;
    };
    // Waiting for the minimum count keeps an empty page, which has nothing unnamed in it, from
    // passing. The list of missing names then comes from the same walk that reached the count.
    QTRY_VERIFY2(walkTree(), qPrintable(QString::number(focusable)));
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
}

void TestAccessibility::fieldsAreNamedByTheirLabels()
{
    NavigationStack window(new AnimalDetails(testDatabase(), storedAnimal(m_animal)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *name = window.findChild<OutlinedTextField *>(QStringLiteral("nameField"));
    QAccessibleInterface *nameEditor = interfaceOf(name->editor());
    QCOMPARE(nameEditor->role(), QAccessible::EditableText);
    // The name says that the field is required, so a listener learns it before trying to save.
    QCOMPARE(nameEditor->text(QAccessible::Name), QStringLiteral("Name, required"));
    QCOMPARE(nameEditor->text(QAccessible::Description), QString());

    // A failed check is read with the field, and gone once the field passes.
    name->editor()->setFocus();
    // The field is emptied with keys, as a user would do it, and only the click on the save button
    // brings the message.
    QTest::keyClick(name->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name->editor(), Qt::Key_Delete);
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("saveAnimalButton")),
                      Qt::LeftButton);
    QTRY_COMPARE(nameEditor->text(QAccessible::Description), QStringLiteral("Name is required"));
    // One letter is enough to pass the check, and the next save must take the old message away.
    QTest::keyClicks(name->editor(), QStringLiteral("B"));
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("saveAnimalButton")),
                      Qt::LeftButton);
    QTRY_COMPARE(nameEditor->text(QAccessible::Description), QString());

    auto *dateField = window.findChild<DateField *>(QStringLiteral("dateOfBirthField"));
    QAccessibleInterface *date = interfaceOf(dateField->editor());
    QCOMPARE(date->role(), QAccessible::EditableText);
    QCOMPARE(date->text(QAccessible::Name), QStringLiteral("Date of Birth, required"));
    // Stored as 2021-03-07 and shown month first.
    QCOMPARE(date->text(QAccessible::Value), QStringLiteral("03/07/2021"));
    // A date that does not read is described by its message, as the name is.
    dateField->editor()->setFocus();
    dateField->editor()->selectAll();
    // There is no month 31, so this text is no date whichever of the first two numbers is taken as
    // the month.
    QTest::keyClicks(dateField->editor(), QStringLiteral("31/31/2021"));
    // Return ends the entry. The message must be there by the time the key press has been handled,
    // as the next line does not wait.
    QTest::keyClick(dateField->editor(), Qt::Key_Return);
    QCOMPARE(date->text(QAccessible::Description), QStringLiteral("Enter a date like 03/07/2021"));

    // The box is looked for inside breedField, so that another drop-down with an inner widget of
    // the same name cannot be taken for it.
    QWidget *breed = window.findChild<QWidget *>(QStringLiteral("breedField"))
                         ->findChild<QWidget *>(QStringLiteral("comboBox"));
    QAccessibleInterface *breedBox = interfaceOf(breed);
    QCOMPARE(breedBox->role(), QAccessible::ComboBox);
    // On Linux a drop-down is named by its choice and labelled through a relation, which is
    // what Orca reads before the choice.
    const auto labels = breedBox->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    // Each relation is a pair of an interface and the kind of relation; the interface is that of
    // the label.
    QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Breed"));
    // Waits, because the choice may appear only after the breeds have been read from the database.
    QTRY_COMPARE(breedBox->text(QAccessible::Value), QStringLiteral("Angus"));

    for (const char *parent : {"sireField", "damField"}) {
        auto *field = window.findChild<QWidget *>(QLatin1StringView(parent))
                          ->findChild<OutlinedTextField *>();
        // The name is compared with the field's own label, and the label must not be empty, since
        // two empty texts would be equal as well.
        QCOMPARE(interfaceOf(field->editor())->text(QAccessible::Name), field->label());
        QVERIFY(!field->label().isEmpty());
    }
}

void TestAccessibility::navigationBarOffersItsPagesAsTabs()
{
    MyHomePage home(MyHomePage::defaultDestinations(testDatabase()));
    home.resize(800, 600);
    home.show();
    QVERIFY(QTest::qWaitForWindowExposed(&home));
    auto *bar = home.findChild<NavigationBar *>(QStringLiteral("navigationBar"));
    QAccessibleInterface *tabs = interfaceOf(bar);
    QCOMPARE(tabs->role(), QAccessible::PageTabList);
    QCOMPARE(tabs->childCount(), 3);

    const QStringList names{QStringLiteral("Animals"), QStringLiteral("Breeds"),
                            QStringLiteral("Settings")};
    for (int index = 0; index < 3; ++index) {
        QAccessibleInterface *tab = tabs->child(index);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), names[index]);
        // The first page is the one selected at the start.
        QCOMPARE(tab->state().selected, index == 0);
        // A screen reader moves up and down the tree, so parent, child and index must agree, and
        // the bar must return the very same interface for a tab each time.
        QCOMPARE(tab->parent(), tabs);
        QCOMPARE(tabs->indexOfChild(tab), index);
        // Accessible rectangles are in screen coordinates, hence the mapping back into the bar.
        // childAt takes screen coordinates too, and must find the tab that lies at the point.
        QVERIFY(bar->rect().contains(bar->mapFromGlobal(tab->rect().center())));
        QCOMPARE(tabs->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
    }

    // A screen reader changes page with the tab's action.
    QAccessibleActionInterface *press = tabs->child(2)->actionInterface();
    // The interface is null for a node that offers no actions, so this stands before its first
    // use.
    QVERIFY(press);
    press->doAction(QAccessibleActionInterface::pressAction());
    // Read without waiting: the page has changed by the time the action returns.
    QCOMPARE(home.currentPage()->objectName(), QStringLiteral("settingsPage"));
    QVERIFY(tabs->child(2)->state().selected);
    QVERIFY(!tabs->child(0)->state().selected);

    // Arrow keys on the bar move the selection, and say so.
    if (!QAccessible::isActive())
        QSKIP("Qt sends accessibility events only to an active bridge: run on the AT-SPI bus "
              "(tst_accessibility_events)");
    // Settings, at index 2, is selected from the action above, so one press of the left arrow
    // leads to Breeds at index 1.
    bar->setFocus();
    // Clears what the tab's action and the change of focus sent, so that the events found below
    // come from the arrow key.
    caughtEvents().clear();
    QTest::keyClick(bar, Qt::Key_Left);
    QCOMPARE(home.currentPage()->objectName(), QStringLiteral("breedsPage"));
    QVERIFY(tabs->child(1)->state().selected);
    // The bar keeps the keyboard focus throughout, so the tab itself has to report both that it is
    // selected and that it is focused.
    QVERIFY(caughtEvents().contains(std::pair(QAccessible::Selection, QStringLiteral("Breeds"))));
    QVERIFY(caughtEvents().contains(std::pair(QAccessible::Focus, QStringLiteral("Breeds"))));
}

void TestAccessibility::listRowsSayWhatTheyShow()
{
    NavigationStack window(new Animals(testDatabase()));
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *list = window.findChild<QListView *>();
    QVERIFY(list);
    // The animals arrive after the page is shown; until then there is no row to look for.
    QTRY_COMPARE(list->model()->rowCount(), 1);
    QAccessibleInterface *rows = interfaceOf(list);
    QAccessibleInterface *row = nullptr;
    // A list may have children that are not rows, such as its scroll bars, so the first child with
    // the role of a list item is taken.
    for (int index = 0; index < rows->childCount() && !row; ++index) {
        if (rows->child(index)->role() == QAccessible::ListItem)
            row = rows->child(index);
    }
    QVERIFY(row);
    // The whole row is one name: the animal's name, its sex in words and its birth date, as the
    // row shows them.
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Bella 482, Female, born 03-07-2021"));
}

void TestAccessibility::messagesAreAlerts()
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Drops the events of the window's own opening.
    caughtEvents().clear();

    showTransientMessage(&window, QStringLiteral("Animal saved successfully"));

    TransientMessages *messages = TransientMessages::of(&window);
    QAccessibleInterface *bar = interfaceOf(messages);
    QCOMPARE(bar->role(), QAccessible::AlertMessage);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Animal saved successfully"));
    // The role and the text are checked first because they can be read without a bridge; only the
    // event needs one.
    if (!QAccessible::isActive())
        QSKIP("Qt sends accessibility events only to an active bridge: run on the AT-SPI bus "
              "(tst_accessibility_events)");
    QVERIFY(caughtEvents().contains(
        std::pair(QAccessible::Alert, QStringLiteral("Animal saved successfully"))));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
