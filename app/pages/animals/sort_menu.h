#pragma once

#include "register_list/animal_order.h"

#include <QMenu>

#include <optional>

// The "Sort By" menu of the animal list: "Sort by Name", "Sort by Date of Birth" and "Sort by
// COI". The entry
// of the current key carries an arrow at its right end, up for ascending and down for
// descending.
class SortMenu final : public QMenu
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SortMenu)

public:
    explicit SortMenu(QWidget *parent = nullptr);

    AnimalOrder order() const { return _order; }
    void setOrder(AnimalOrder order);

    QAction *entry(AnimalSortKey key) const;
    // The arrow on the entry of `key`, or none.
    std::optional<Qt::SortOrder> arrowOn(AnimalSortKey key) const;

signals:
    void keyChosen(AnimalSortKey key);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QAction *_byName;
    QAction *_byDateOfBirth;
    QAction *m_byCoi;
    AnimalOrder _order;
};
