#pragma once

#include "database/models/animal.h"
#include "pages/animals/animal_order.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

// The rows of the animal list: every loaded animal whose name contains the search text, in the
// chosen order. Filtering and sorting run in memory over all loaded animals; the database order
// of the loaded animals is kept, so a filter always starts from it.
class AnimalListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnimalListModel)

public:
    enum Role
    {
        // Qt::DisplayRole holds the name.
        SubtitleRole = Qt::UserRole + 1, // "Female, 03-07-2021"
        PhotoPathRole,                   // the photo's path, or an empty text
    };

    explicit AnimalListModel(QObject *parent = nullptr);

    // Replaces the loaded animals, then filters and sorts them.
    void setAnimals(const QList<Animal> &animals);

    QString searchText() const { return _searchText; }
    // Filters again from the loaded animals.
    void setSearchText(const QString &text);

    AnimalOrder order() const { return _order; }
    // Sorts the shown animals again; the filter is not re-run.
    void setOrder(AnimalOrder order);

    const Animal &animalAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // The record with its name lower-cased once, rather than on every comparison.
    struct ListedAnimal
    {
        Animal animal;
        QString foldedName;
    };

    void _filterAnimals();
    void _sortAnimals();

    QList<ListedAnimal> _loadedAnimals;
    QList<ListedAnimal> _shownAnimals;
    QString _searchText;
    AnimalOrder _order;
};
