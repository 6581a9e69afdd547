/*
 * Drives the editor's sire and dam fields with real key presses and mouse clicks, then checks what
 * the widgets show, what the page's animal holds and what is stored in the Animals table. One
 * database in a temporary folder serves the whole class, and the register is emptied before each
 * test, so a test meets only the animals it inserts itself. Search results may come after the key
 * press that asks for them, so a test waits for the list with a QTRY macro before it clicks in it
 * or sends it keys.
 */
#include "pages/animal_details/animal_details.h"
#include "pages/animal_details/parent_search_field.h"

#include "animal_editor_fixture.h"
#include "database_fixture.h"
#include "toolkit/icon_button.h"
#include "toolkit/outlined_text_field.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Keys by which the fixture's accessors tell the two parent fields apart.
const QString sire = QStringLiteral("sireField");
const QString dam = QStringLiteral("damField");

void typeInto(const OpenEditor &open, const QString &field, const QString &text)
{
    QTest::keyClicks(open.parentText(field)->editor(), text);
}

// Returns what a user could pick at this moment. A hidden list counts as empty even if it still
// holds items, so a match with expected names also proves that the list is open.
QStringList offered(const OpenEditor &open, const QString &field)
{
    QStringList names;
    QListWidget *list = open.parentResults(field);
    if (!list->isVisible())
        return names;
    for (int row = 0; row < list->count(); ++row)
        names.append(list->item(row)->text());
    return names;
}

void clickEntry(const OpenEditor &open, const QString &field, const QString &name)
{
    QListWidget *list = open.parentResults(field);
    const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
    // A missing or doubled name stops here, before first() is called on an empty list. The macro
    // returns from this helper only, so the calling test goes on to its next line.
    QCOMPARE(items.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
}

QStringList names(const QList<Animal> &animals)
{
    QStringList result;
    for (const Animal &animal : animals)
        result.append(animal.name);
    return result;
}

} // namespace

class TestAnimalParents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void chosenParentsAreSaved();
    void initialNamesAreLookedUpOnce_data();
    void initialNamesAreLookedUpOnce();
    void escapeClosesTheListBeforeThePage();
    void resultsBelowTheEdgeAreScrolledIntoView();

private:
    // Holds the database file, and is deleted together with the test object after the last test.
    QTemporaryDir m_folder;
};

void TestAnimalParents::initTestCase()
{
    QVERIFY(m_folder.isValid());
    openDatabaseIn(m_folder.path());
}

void TestAnimalParents::init()
{
    clearRegister();
}

void TestAnimalParents::chosenParentsAreSaved()
{
    // "be" is also in Bella and Bess, but a sire must be male, so only Ben and Bert may be
    // offered. For the dam, "b" is in all five names and leaves Abbey and Bella: the match may lie
    // inside the name, and Bess of unknown sex is offered in neither field.
    insertAnimal(QStringLiteral("Ben"), {}, 0, 0, QStringLiteral("m"));
    const qint64 bert = insertAnimal(QStringLiteral("Bert"), {}, 0, 0, QStringLiteral("m"));
    const qint64 bella = insertAnimal(QStringLiteral("Bella"), {}, 0, 0, QStringLiteral("f"));
    insertAnimal(QStringLiteral("Abbey"), {}, 0, 0, QStringLiteral("f"));
    insertAnimal(QStringLiteral("Bess"), {}, 0, 0, QStringLiteral("u"));
    const OpenEditor open = openEditor();

    typeInto(open, sire, QStringLiteral("be"));
    QTRY_COMPARE(offered(open, sire), (QStringList{QStringLiteral("Ben"), QStringLiteral("Bert")}));
    QCOMPARE(names(open.parentField(sire)->results()),
             (QStringList{QStringLiteral("Ben"), QStringLiteral("Bert")}));
    QCOMPARE(open.parentField(sire)->text(), QStringLiteral("be"));
    clickEntry(open, sire, QStringLiteral("Bert"));

    QCOMPARE(open.page->animal().sireId, bert);
    QCOMPARE(open.parentText(sire)->text(), QStringLiteral("Bert"));
    QCOMPARE(open.parentField(sire)->text(), QStringLiteral("Bert"));
    // Picking an entry writes "Bert" into the field. That text must not count as typing, which
    // would open the list again.
    QVERIFY(!open.parentResults(sire)->isVisible());
    QVERIFY(open.parentField(sire)->results().isEmpty());

    // By keyboard: Down into the list, Down again, Enter.
    typeInto(open, dam, QStringLiteral("b"));
    QTRY_COMPARE(offered(open, dam),
                 (QStringList{QStringLiteral("Abbey"), QStringLiteral("Bella")}));
    QTest::keyClick(open.parentText(dam)->editor(), Qt::Key_Down);
    // The first Down moved the focus from the editor into the list, so the remaining keys go to
    // whichever widget has the focus. This one steps from Abbey to Bella.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(open.page->animal().damId, bella);
    QCOMPARE(open.parentText(dam)->text(), QStringLiteral("Bella"));

    // Emptying the field or typing another name leaves the chosen sire as it is.
    const auto clearButtons = open.parentText(sire)->findChildren<IconButton *>();
    for (IconButton *button : clearButtons) {
        if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(open.parentText(sire)->text(), QString());
    QCOMPARE(open.parentField(sire)->text(), QString());
    typeInto(open, sire, QStringLiteral("Ben"));
    QTRY_COMPARE(offered(open, sire), QStringList{QStringLiteral("Ben")});
    // The field reads "Ben" and Ben is on offer, yet the id is still Bert's: only picking an entry
    // changes the parent.
    QCOMPARE(open.page->animal().sireId, bert);

    open.fillIn(QStringLiteral("Calf"), QStringLiteral("Male"), QDate(2023, 4, 1));
    open.save();

    QTRY_VERIFY(open.result->isFinished());
    const QList<RowMap> rows =
        select(QStringLiteral("SELECT sireId, damId FROM Animals WHERE name = 'Calf'"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(valueText(rows.first(), QStringLiteral("sireId")), QString::number(bert));
    QCOMPARE(valueText(rows.first(), QStringLiteral("damId")), QString::number(bella));
}

void TestAnimalParents::initialNamesAreLookedUpOnce_data()
{
    QTest::addColumn<bool>("sireRowGone");
    QTest::addColumn<QString>("sireShown");

    QTest::newRow("both stored") << false << "Ben";
    QTest::newRow("sire row deleted") << true << "";
}

void TestAnimalParents::initialNamesAreLookedUpOnce()
{
    QFETCH(bool, sireRowGone);
    QFETCH(QString, sireShown);
    const qint64 ben = insertAnimal(QStringLiteral("Ben"), {}, 0, 0, QStringLiteral("m"));
    const qint64 bella = insertAnimal(QStringLiteral("Bella"), {}, 0, 0, QStringLiteral("f"));
    const qint64 calf = insertAnimal(QStringLiteral("Calf"), {}, ben, bella);
    // The calf's row keeps the deleted animal's id as its sireId, an id for which no name can be
    // found.
    if (sireRowGone)
        execute(QStringLiteral("DELETE FROM Animals WHERE id = ?"), {ben});

    const OpenEditor open = openEditor(storedAnimal(calf));

    // The wait is on the dam because her name arrives in both data rows. An empty sire field looks
    // the same before and after the lookup, so it could not show that the lookup is over.
    QTRY_COMPARE(open.parentText(dam)->text(), QStringLiteral("Bella"));
    QCOMPARE(open.parentText(sire)->text(), sireShown);
    QVERIFY(!open.parentResults(sire)->isVisible());
    QVERIFY(!open.parentResults(dam)->isVisible());
    open.save();

    QTRY_VERIFY(open.result->isFinished());
    const Animal stored = storedAnimal(calf);
    // An empty sire field is not read as "no sire": saving writes back the id the calf came with,
    // even when that animal is gone.
    QCOMPARE(stored.sireId, std::optional(ben));
    QCOMPARE(stored.damId, std::optional(bella));
}

void TestAnimalParents::escapeClosesTheListBeforeThePage()
{
    insertAnimal(QStringLiteral("Ben"), {}, 0, 0, QStringLiteral("m"));
    const OpenEditor open = openEditor();
    typeInto(open, sire, QStringLiteral("B"));
    QTRY_COMPARE(offered(open, sire), QStringList{QStringLiteral("Ben")});

    QTest::keyClick(open.parentText(sire)->editor(), Qt::Key_Escape);

    QVERIFY(!open.parentResults(sire)->isVisible());
    QVERIFY(open.isOpen());
    QTest::keyClick(open.parentText(sire)->editor(), Qt::Key_Escape);
    QTRY_VERIFY(open.result->isFinished());
    // Ben is still the only animal, so leaving by Escape saved nothing.
    QCOMPARE(animalCount(), 1);
}

void TestAnimalParents::resultsBelowTheEdgeAreScrolledIntoView()
{
    for (const char *name : {"Bella", "Bess", "Betty", "Bonnie"})
        insertAnimal(QString::fromLatin1(name), {}, 0, 0, QStringLiteral("f"));
    const OpenEditor open = openEditor();
    // A low window, so that the form has to scroll and four results do not fit below a field at
    // its edge.
    open.stack->resize(480, 500);
    auto *area = open.page->findChild<QScrollArea *>(QStringLiteral("formScrollArea"));
    const QString dam = QStringLiteral("damField");
    // The dam field at the window's bottom edge, as a user scrolls to it.
    area->ensureWidgetVisible(open.parentText(dam), 0, 0);
    QTRY_VERIFY(open.parentText(dam)->visibleRegion().boundingRect().height() > 0);

    typeInto(open, dam, QStringLiteral("B"));

    QListWidget *list = open.parentResults(dam);
    QTRY_VERIFY(list->isVisible());
    // Measured in the viewport's coordinates, where a value above its height means hidden entries.
    // In a viewport 400 high, a list 120 high that starts at 300 ends at 420, and the form must
    // scroll by at least 20.
    const auto listBottom = [&] {
        return list->mapTo(area->viewport(), QPoint(0, list->height())).y();
    };
    QTRY_VERIFY2(
        listBottom() <= area->viewport()->height(),
        qPrintable(QStringLiteral("%1 > %2").arg(listBottom()).arg(area->viewport()->height())));
    // Scrolling too far would push the first results out at the top.
    QVERIFY(list->mapTo(area->viewport(), QPoint()).y() >= 0);
}

QTEST_MAIN(TestAnimalParents)
#include "tst_animal_parents.moc"
