#pragma once

#include <QCoroTask>
#include <QDate>
#include <QException>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class DatabaseHelper;

// What an exchange with a spreadsheet needs of the register, read at one point in its history:
// every animal with the names of the things it points at left to the caller.
struct RegisterSnapshot
{
    struct Animal
    {
        qint64 id = 0;
        QString name;
        QString sex;
        // Invalid when the stored text is no date.
        QDate dateOfBirth;
        qint64 sireId = 0;
        qint64 damId = 0;
        std::optional<qint64> breedId;
    };
    struct Breed
    {
        qint64 id = 0;
        QString name;
    };
    struct Field
    {
        qint64 id = 0;
        qint64 breedId = 0;
        QString name;
    };
    struct Value
    {
        qint64 animalId = 0;
        qint64 fieldId = 0;
        QString text;
    };

    // Animals by id, breeds by name, fields by breed and display order, values by animal.
    QList<Animal> animals;
    QList<Breed> breeds;
    QList<Field> fields;
    QList<Value> values;
};

// Reads the whole register in one read on the database worker.
QCoro::Task<RegisterSnapshot> readRegisterSnapshot(DatabaseHelper &helper);

// Something an imported animal points at: nothing, a row already in the register, or an entry
// of the same import (by its index among the import's breeds, fields or animals).
struct ImportReference
{
    enum class Kind
    {
        None,
        Stored,
        Imported,
    };
    Kind kind = Kind::None;
    qint64 value = 0;

    static ImportReference stored(qint64 id) { return {Kind::Stored, id}; }
    static ImportReference imported(qint64 index) { return {Kind::Imported, index}; }
    friend bool operator==(const ImportReference &, const ImportReference &) = default;
};

// Animals, and the breeds and text fields they need, ready to be stored.
struct ImportBatch
{
    struct Field
    {
        ImportReference breed;
        QString name;
    };
    struct Value
    {
        ImportReference field;
        QString text;
    };
    struct Animal
    {
        QString name;
        // "m", "f" or "u".
        QString sex;
        QDate dateOfBirth;
        ImportReference breed;
        ImportReference sire;
        ImportReference dam;
        QList<Value> values;
    };

    QStringList breeds;
    QList<Field> fields;
    QList<Animal> animals;
};

// Shared between the page that started an import and the worker that runs it.
struct ImportControl
{
    std::atomic<bool> cancelled = false;
    // The share of the animals stored so far, in per mille.
    std::atomic<int> perMille = 0;
};

// An import stopped by its user; nothing of it was stored.
class ImportCancelled final : public QException
{
public:
    void raise() const override { throw *this; }
    ImportCancelled *clone() const override { return new ImportCancelled(*this); }
    const char *what() const noexcept override { return "the import was cancelled"; }
};

// Stores the whole batch in one transaction on the database worker: on any failure, or when
// control is cancelled, nothing of it is stored. Yields the ids given to the batch's animals,
// in its order.
QCoro::Task<QList<qint64>> storeImport(DatabaseHelper &helper, ImportBatch batch,
                                       std::shared_ptr<ImportControl> control);
