#include "register_list/animal_store.h"

#include "row_printing.h"

#include <QTest>

// The list keeps its records in a compact form; what it gives back must be what was decoded.
class TestAnimalStore : public QObject
{
    Q_OBJECT

private slots:
    void givesBackEveryRecordAsDecoded();
    void descendingOrdersKeepTiesInTheDatabasesOrder();
};

void TestAnimalStore::givesBackEveryRecordAsDecoded()
{
    const QDateTime born(QDate(2020, 5, 17), QTime(0, 0));
    std::vector<Animal> animals;
    // Every combination of the optional values, and more different sex codes than are shared:
    // only a damaged register holds such codes, but they are shown as stored.
    for (int index = 0; index < 600; ++index) {
        const auto maybe = [index](int bit, auto value) {
            return (index & bit) ? std::optional(value) : std::nullopt;
        };
        // A code may be missing, too, and a record's code is often the very text of the one before.
        const QString sex = index == 0    ? QString()
                            : index == 1  ? QStringLiteral("")
                            : index < 300 ? QString::number(index)
                                          : QStringLiteral("f");
        animals.emplace_back(maybe(1, qint64(index) << 40), QStringLiteral("Name %1").arg(index),
                             maybe(2, qint64(index + 1)), maybe(4, qint64(-index)), sex,
                             born.addDays(index % 7),
                             maybe(8, QStringLiteral("/photos/%1.jpg").arg(index)),
                             maybe(16, QStringLiteral("/pedigrees/%1.pdf").arg(index)),
                             maybe(32, qint64(index % 5)));
    }
    const std::vector<Animal> decoded = animals;

    const std::shared_ptr<const AnimalStore> store = AnimalStore::build(std::move(animals));

    QCOMPARE(store->size(), 600);
    for (int index = 0; index < store->size(); ++index) {
        const Animal &expected = decoded[size_t(index)];
        QCOMPARE(store->animal(index).toMap(), expected.toMap());
        QCOMPARE(store->sex(index), expected.sex);
        QCOMPARE(store->photoPath(index), expected.photoPath.value_or(QString()));
        QCOMPARE(store->id(index), expected.id);
    }
}

void TestAnimalStore::descendingOrdersKeepTiesInTheDatabasesOrder()
{
    const QDateTime early(QDate(2019, 1, 1), QTime(0, 0));
    const QDateTime late(QDate(2021, 1, 1), QTime(0, 0));
    std::vector<Animal> animals;
    const QList<std::pair<QString, QDateTime>> seeds{{QStringLiteral("bob"), late},
                                                     {QStringLiteral("Amy"), early},
                                                     {QStringLiteral("BOB"), early},
                                                     {QStringLiteral("amy"), late},
                                                     {QStringLiteral("Bob"), late}};
    for (const auto &[name, born] : seeds) {
        animals.emplace_back(std::nullopt, name, 0, 0, QStringLiteral("m"), born, std::nullopt,
                             std::nullopt, std::nullopt);
    }

    const std::shared_ptr<const AnimalStore> store = AnimalStore::build(std::move(animals));

    using Key = AnimalSortKey;
    QCOMPARE(store->ordered({Key::Name, true}), (std::vector<int>{1, 3, 0, 2, 4}));
    QCOMPARE(store->ordered({Key::Name, false}), (std::vector<int>{0, 2, 4, 1, 3}));
    QCOMPARE(store->ordered({Key::DateOfBirth, true}), (std::vector<int>{1, 2, 0, 3, 4}));
    QCOMPARE(store->ordered({Key::DateOfBirth, false}), (std::vector<int>{0, 3, 4, 1, 2}));
}

QTEST_GUILESS_MAIN(TestAnimalStore)
#include "tst_animal_store.moc"
