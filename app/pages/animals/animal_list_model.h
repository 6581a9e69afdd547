#pragma once

#include "database/models/animal.h"
#include "register_list/animal_order.h"
#include "text/search_folding.h"

#include <QAbstractListModel>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class AnimalStore;
class CoiColumn;

// The rows of the animal list: every loaded animal whose name holds the search text, blind to
// case and accents (foldForSearch()), in the chosen order. The rows are positions in one loaded
// store, which never changes, so a keystroke walks the store's order once instead of copying and
// sorting records; a text that extends the previous one only narrows the rows already shown. A new
// search text or a new load is reported as a change of layout, so a view keeps the rows that stay
// where it has them; a new order resets the rows.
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
        CoiRole,                         // "COI 12.50 %"; empty until computed
    };

    explicit AnimalListModel(QObject *parent = nullptr);
    ~AnimalListModel() override;

    // Replaces the loaded animals, then filters and sorts them.
    void setStore(std::shared_ptr<const AnimalStore> store);

    // How many animals were loaded, whether shown or not.
    int loadedCount() const;

    QString searchText() const { return _searchText; }
    // Filters again from the loaded animals.
    void setSearchText(const QString &text);

    AnimalOrder order() const { return _order; }
    // Sorts the shown animals again; the filter is not re-run.
    void setOrder(AnimalOrder order);

    Animal animalAt(int row) const;

    // The coefficients to show and sort by; the model does not own them.
    void setCoiColumn(const CoiColumn *column);
    // The column has new figures: redrawn, and sorted again when sorted by them.
    void coiChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // Filters the animals of `store` (the loaded one, or one replacing it) with the search text.
    void _filterAnimals(std::shared_ptr<const AnimalStore> store);
    // Tells views that _shown became `shown`, drawn from `store`; persistent indexes follow
    // their animal (by id across loads).
    void replaceShown(std::shared_ptr<const AnimalStore> store, std::vector<int> shown);
    // Every animal of store in the chosen order.
    std::vector<int> ordered(const AnimalStore &store) const;
    // Each animal's coefficient by its index in store; looked up once per store and figures.
    // By store index; NaN where there is none. Single precision, as the column keeps them.
    const std::vector<float> &coiOf(const AnimalStore &store) const;

    std::shared_ptr<const AnimalStore> _store;
    std::vector<int> _shown;
    // The search that _shown was filtered with, while _shown holds every animal of _store that
    // it finds.
    std::optional<NameSearch> _shownFilter;
    QString _searchText;
    AnimalOrder _order;
    const CoiColumn *m_coiColumn = nullptr;
    mutable const AnimalStore *m_coiStore = nullptr;
    mutable std::vector<float> m_storeCoi;
};
