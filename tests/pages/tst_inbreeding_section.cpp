/*
 * Checks the inbreeding figures an animal's page displays, against small pedigrees written as
 * strings. Each test seeds a family, opens the editor on one animal, waits for the section to
 * finish computing and then reads labels and the details button by object name. The details tests
 * go on to open the dialog, either following an ancestor to its own page or closing it again. All
 * tests share one database, which is cleared before every run, so names such as Gus can recur
 * between families.
 */
#include "pages/animal_details/animal_details.h"
#include "pages/animal_details/inbreeding_section.h"

#include "animal_editor_fixture.h"
#include "database_fixture.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/outlined_text_field.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// The space is U+00A0, so an expected text written with an ordinary space would not compare equal.
QString percent(const QString &number)
{
    return number + QStringLiteral("\u00a0%");
}

// Null when the page has no such section. The helpers below dereference the result, so they suit
// only pages of stored animals.
InbreedingSection *section(const OpenEditor &open)
{
    return open.page->findChild<InbreedingSection *>();
}

QString label(const OpenEditor &open, const QString &name)
{
    return section(open)->findChild<QLabel *>(name)->text();
}

// isVisible() is also false when a parent widget is hidden, so this tells whether the user can see
// the widget, not just its own flag.
bool isShown(const OpenEditor &open, const QString &name)
{
    return section(open)->findChild<QWidget *>(name)->isVisible();
}

QAbstractButton *detailsButton(const OpenEditor &open)
{
    return section(open)->findChild<QAbstractButton *>("inbreedingDetailsButton");
}

// Picks the first dialog that reports itself open, as finding a ModalDialog under the stack does
// not by itself mean it is open. Null means none is, which lets callers poll for both opening and
// closing.
ModalDialog *openDialog(const OpenEditor &open)
{
    for (ModalDialog *dialog : open.stack->findChildren<ModalDialog *>()) {
        if (dialog->isOpen())
            return dialog;
    }
    return nullptr;
}

QStringList ancestorRows(QTreeWidget *list)
{
    QStringList rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        rows.append(list->topLevelItem(row)->text(0) + " " + list->topLevelItem(row)->text(1));
    return rows;
}

// Each entry reads name:sex:sire:dam, where "-" is an unknown parent and "=", used in the loop
// tests, is the animal itself. Pup's parents Rex and Bella share both parents, so Gus and Gina
// each add (1/2)^3, together 25 %.
const QStringList fullSiblings{"Gus:m:-:-", "Gina:f:-:-", "Rex:m:Gus:Gina", "Bella:f:Gus:Gina",
                               "Pup:f:Rex:Bella"};

} // namespace

class TestInbreedingSection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void storedAnimalShowsItsFigures_data();
    void storedAnimalShowsItsFigures();
    void loopShowsANoteInsteadOfNumbers_data();
    void loopShowsANoteInsteadOfNumbers();
    void newAnimalHasNoSection();
    void detailsListCommonAncestorsAndOpenOne();
    void detailsWithoutCommonAncestorsSaySoAndClose();

private:
    QTemporaryDir m_folder;
};

void TestInbreedingSection::initTestCase()
{
    QVERIFY(m_folder.isValid());
    openDatabaseIn(m_folder.path());
}

// Qt Test calls this before each data row as well as each test function, so no row sees the
// animals of the one before.
void TestInbreedingSection::init()
{
    clearRegister();
}

void TestInbreedingSection::storedAnimalShowsItsFigures_data()
{
    QTest::addColumn<QStringList>("animals");
    QTest::addColumn<QString>("animal");
    QTest::addColumn<QString>("coi");
    QTest::addColumn<QString>("coiFiveGenerations");
    QTest::addColumn<QString>("completeness");

    // Parents and grandparents known: 2 + 4 of the 62 places of five generations.
    QTest::newRow("full-sib mating")
        << fullSiblings << "Pup" << percent("25.00") << percent("25.00") << percent("9.68");
    // No parents are known, so none of the 62 places is filled and there is no path to a common
    // ancestor.
    QTest::newRow("founder") << fullSiblings << "Gus" << percent("0.00") << percent("0.00")
                             << percent("0.00");
    // Parents 2 of 2, grandparents 2 of 4 (the sire's are unknown).
    QTest::newRow("sire mated to his daughter")
        << QStringList{"Gus:m:-:-", "Gina:f:-:-", "Fay:f:Gus:Gina", "Pup:m:Gus:Fay"} << "Pup"
        << percent("25.00") << percent("25.00") << percent("6.45");
    // Six generations of full-sib matings: the common ancestors beyond five are cut.
    QStringList deep{"M0:m:-:-", "F0:f:-:-"};
    // Each pass mates the previous brother and sister, so M1 and F1 come from the unrelated M0 and
    // F0, and M6 and F6 end the loop as Pup's parents.
    for (int generation = 1; generation <= 6; ++generation) {
        const QString sire = QString("M%1").arg(generation - 1);
        const QString dam = QString("F%1").arg(generation - 1);
        deep << QString("M%1:m:%2:%3").arg(generation).arg(sire, dam)
             << QString("F%1:f:%2:%3").arg(generation).arg(sire, dam);
    }
    deep << "Pup:m:M6:F6";
    // With full sibs each generation, F = (1 + 2 * F of the parents + F of the grandparents) / 4.
    // From M1 on this runs 0, 25, 37.5, 50, 59.375, 67.1875 and 73.4375 for Pup. Cut at five
    // generations, M2 and F2 count as unrelated founders, so Pup is two steps earlier in the
    // series, at 59.375. All 62 places are filled, hence 100 %.
    QTest::newRow("seven generations of full sibs")
        << deep << "Pup" << percent("73.44") << percent("59.38") << percent("100.00");
}

void TestInbreedingSection::storedAnimalShowsItsFigures()
{
    QFETCH(QStringList, animals);
    QFETCH(QString, animal);
    QFETCH(QString, coi);
    QFETCH(QString, coiFiveGenerations);
    QFETCH(QString, completeness);
    seedFamily(animals);

    const OpenEditor open = openEditor(storedAnimal(idOfAnimal(animal)));
    QVERIFY(section(open));
    // The figures arrive after the page opens, so the labels are read only once computing has
    // ended.
    QTRY_VERIFY_WITH_TIMEOUT(!section(open)->isComputing(), 10000);
    QCOMPARE(label(open, "coiAllGenerations"), coi);
    QCOMPARE(label(open, "coiFiveGenerations"), coiFiveGenerations);
    QCOMPARE(label(open, "completeness"), completeness);
    QVERIFY(!isShown(open, "inbreedingNote"));
    QVERIFY(detailsButton(open)->isEnabled());
}

void TestInbreedingSection::loopShowsANoteInsteadOfNumbers_data()
{
    QTest::addColumn<QStringList>("animals");
    QTest::addColumn<QString>("animal");
    QTest::addColumn<QString>("note");
    const QStringList ownSire{"Loopy:m:=:-", "Pup:f:Loopy:-", "Other:m:-:-"};
    QTest::newRow("its own sire") << ownSire << "Loopy"
                                  << "Cannot be computed: Loopy is its own ancestor";
    // Pup is not in the loop herself, yet her figures depend on Loopy, so the note must name Loopy
    // and not the animal on the page.
    QTest::newRow("below its sire's loop") << ownSire << "Pup"
                                           << "Cannot be computed: Loopy is its own ancestor";
    QTest::newRow("its own dam") << QStringList{"Ma:f:-:="} << "Ma"
                                 << "Cannot be computed: Ma is its own ancestor";
}

void TestInbreedingSection::loopShowsANoteInsteadOfNumbers()
{
    QFETCH(QStringList, animals);
    QFETCH(QString, animal);
    QFETCH(QString, note);
    seedFamily(animals);

    const OpenEditor open = openEditor(storedAnimal(idOfAnimal(animal)));
    QTRY_VERIFY_WITH_TIMEOUT(!section(open)->isComputing(), 10000);
    QCOMPARE(label(open, "inbreedingNote"), note);
    QVERIFY(isShown(open, "inbreedingNote"));
    // The figures have to be hidden, not merely left blank, so that no number stands beside the
    // note.
    QVERIFY(!isShown(open, "coiAllGenerations"));
    QVERIFY(!detailsButton(open)->isVisible());
}

void TestInbreedingSection::newAnimalHasNoSection()
{
    seedFamily(fullSiblings);
    const OpenEditor open = openEditor();
    QCOMPARE(open.title(), "New Animal");
    // The section must be absent altogether; a hidden one would still be found here and fail the
    // test.
    QVERIFY(!open.page->findChild<InbreedingSection *>());
    QVERIFY(!open.page->findChild<QWidget *>("coiAllGenerations"));
}

void TestInbreedingSection::detailsListCommonAncestorsAndOpenOne()
{
    // Gus is the sire of Rex, of Bella and of Bella's dam: one ancestor over two pairs of paths.
    seedFamily({"Gus:m:-:-", "Gina:f:-:-", "Hilda:f:Gus:-", "Rex:m:Gus:Gina", "Bella:f:Gus:Hilda",
                "Pup:f:Rex:Bella"});
    const OpenEditor open = openEditor(storedAnimal(idOfAnimal("Pup")));
    QTRY_VERIFY_WITH_TIMEOUT(detailsButton(open)->isEnabled(), 10000);
    // Rex to Gus to Bella gives (1/2)^3 = 12.5 %, and Rex to Gus to Hilda to Bella gives (1/2)^4 =
    // 6.25 %, in sum 18.75 %.
    QCOMPARE(label(open, "coiAllGenerations"), percent("18.75"));

    QTest::mouseClick(detailsButton(open), Qt::LeftButton);
    ModalDialog *dialog = nullptr;
    // The assignment sits inside the polled expression so that dialog keeps the pointer found by
    // the last attempt.
    QTRY_VERIFY_WITH_TIMEOUT((dialog = openDialog(open)) != nullptr, 5000);
    auto *list = dialog->findChild<QTreeWidget *>("commonAncestors");
    QVERIFY(list);
    // Both paths must be merged into a single row for Gus. Gina and Hilda each stand on one side
    // of the pedigree only, so they must not be listed.
    QCOMPARE(ancestorRows(list), (QStringList{"Gus " + percent("18.75")}));

    // An item view takes its mouse events on the viewport, and visualItemRect() is in viewport
    // coordinates, so the click goes there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(0)).center());
    QTRY_VERIFY_WITH_TIMEOUT(open.stack->currentPage() != open.page, 5000);
    auto *gus = qobject_cast<AnimalDetails *>(open.stack->currentPage());
    QVERIFY(gus);
    QCOMPARE(gus->animal().id, idOfAnimal("Gus"));
    QCOMPARE(gus->findChild<OutlinedTextField *>("nameField")->text(), "Gus");
    // Following an ancestor must also close the dialog, or it would stay over the new page.
    QVERIFY(!openDialog(open));
}

void TestInbreedingSection::detailsWithoutCommonAncestorsSaySoAndClose()
{
    seedFamily({"Gus:m:-:-", "Gina:f:-:-", "Pup:f:Gus:Gina"});
    const OpenEditor open = openEditor(storedAnimal(idOfAnimal("Pup")));
    QTRY_VERIFY_WITH_TIMEOUT(detailsButton(open)->isEnabled(), 10000);
    QCOMPARE(label(open, "coiAllGenerations"), percent("0.00"));

    // Opens the dialog from the keyboard, where the previous test used the mouse; Space presses a
    // button that has the focus.
    detailsButton(open)->setFocus();
    QTest::keyClick(detailsButton(open), Qt::Key_Space);
    ModalDialog *dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = openDialog(open)) != nullptr, 5000);
    // With nothing to list, the dialog carries a sentence instead of an empty tree.
    QVERIFY(!dialog->findChild<QTreeWidget *>("commonAncestors"));
    QStringList texts;
    for (QLabel *text : dialog->findChildren<QLabel *>())
        texts.append(text->text());
    QVERIFY2(texts.contains("The parents have no common ancestors."), qPrintable(texts.join('|')));

    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!openDialog(open), 5000);
    // Escape must close only the dialog and leave Pup's page current.
    QCOMPARE(open.stack->currentPage(), open.page.data());
}

QTEST_MAIN(TestInbreedingSection)
#include "tst_inbreeding_section.moc"
