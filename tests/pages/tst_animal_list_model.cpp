#include "pages/animals/animal_list_model.h"

#include "generated_names.h"
#include "register_list/animal_store.h"
#include "text/search_folding.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <numeric>

// The animal list's rows under Qt's own checks of an item model while it filters, sorts and
// loads again, each step held against a plain filter and stable sort of the same animals.
class TestAnimalListModel : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowEveryStep_data();
    void rowsFollowEveryStep();
};

namespace {

std::vector<Animal> generatedAnimals(const QString &script, int count, quint32 seed)
{
    const QList<QString> names = generatedNames(script, count, seed);
    QRandomGenerator random(seed);
    std::vector<Animal> animals;
    for (int index = 0; index < int(names.size()); ++index) {
        // Few dates, so that many animals share one.
        const QDateTime born(QDate(2015 + random.bounded(3), 1 + random.bounded(2), 1),
                             QTime(0, 0));
        animals.emplace_back(qint64(index + 1), names[index], 0, 0, QStringLiteral("f"), born,
                             std::nullopt, std::nullopt, std::nullopt);
    }
    return animals;
}

// Every animal whose name the text finds, in that order, those that compare equal in the order
// they were loaded.
QStringList expectedNames(const std::vector<Animal> &animals, const QString &typed,
                          AnimalOrder order)
{
    const NameSearch search(typed);
    std::vector<int> shown;
    for (int index = 0; index < int(animals.size()); ++index) {
        const QString &name = animals[size_t(index)].name;
        if ((search.withAccents ? name.toLower() : foldForSearch(name)).contains(search.text))
            shown.push_back(index);
    }
    const auto less = [&](int first, int second) {
        const Animal &a = animals[size_t(first)];
        const Animal &b = animals[size_t(second)];
        if (order.key == AnimalSortKey::Name) {
            const QString aName = a.name.toLower();
            const QString bName = b.name.toLower();
            return order.ascending ? aName < bName : bName < aName;
        }
        return order.ascending ? a.dateOfBirth < b.dateOfBirth : b.dateOfBirth < a.dateOfBirth;
    };
    std::stable_sort(shown.begin(), shown.end(), less);
    QStringList names;
    for (int index : shown)
        names.append(animals[size_t(index)].name);
    return names;
}

QStringList shownNames(const AnimalListModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.index(row, 0).data().toString());
    return names;
}

} // namespace

void TestAnimalListModel::rowsFollowEveryStep_data()
{
    QTest::addColumn<QString>("script");
    // One step a character: a letter is typed, "<" is Backspace, "N" and "D" choose the sort by
    // name and by date of birth (the current one again turns it around), "L" loads the register
    // again with a tenth of the animals gone.
    QTest::addColumn<QString>("steps");

    QTest::newRow("latin") << QStringLiteral("Bel bel BEL la Max ax Luna of Ash ford 0 1")
                           << QStringLiteral("bel<<DlNN<<L ax<D<<");
    QTest::newRow("accents") << QStringLiteral("Zoë zoe Łu łu cja Dvořák Straße Ø ø Bel")
                             << QStringLiteral("zoDe<<ëL<<<lucNja<<<<ssD");
    QTest::newRow("japanese") << QStringLiteral("佐 藤 さ く ら サ ク ラ 太 郎 𠮷")
                              << QStringLiteral("さDく<<L佐N<");
}

void TestAnimalListModel::rowsFollowEveryStep()
{
    QFETCH(QString, script);
    QFETCH(QString, steps);
    std::vector<Animal> animals = generatedAnimals(script, 3000, 20261217);
    AnimalListModel model;
    const QAbstractItemModelTester tester(&model,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setStore(AnimalStore::build(animals));
    QString typed;
    AnimalOrder order;
    QRandomGenerator random(7);

    for (const QChar step : steps) {
        if (step == u'<') {
            typed.chop(1);
        } else if (step == u'N' || step == u'D') {
            order = order.afterChoosing(step == u'N' ? AnimalSortKey::Name
                                                     : AnimalSortKey::DateOfBirth);
            model.setOrder(order);
        } else if (step == u'L') {
            std::vector<Animal> kept;
            for (const Animal &animal : animals) {
                if (random.bounded(10) != 0)
                    kept.push_back(animal);
            }
            animals = std::move(kept);
            model.setStore(AnimalStore::build(animals));
        } else {
            typed.append(step);
        }
        if (step == u'<' || step.isLetterOrNumber() || step == u' ')
            model.setSearchText(typed);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(model.loadedCount(), int(animals.size()));
        QCOMPARE(shownNames(model), expectedNames(animals, typed, order));
    }
}

QTEST_MAIN(TestAnimalListModel)
#include "tst_animal_list_model.moc"
