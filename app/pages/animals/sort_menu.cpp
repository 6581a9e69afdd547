/*
 * Puts three sort keys into a menu and draws an arrow on the entry of the current one. Choosing an
 * entry only emits keyChosen(); the stored order changes when the owner answers with setOrder().
 * Painting and arrowOn() both read that one order, so the drawn arrow and the reported one agree.
 */
#include "sort_menu.h"

#include "l10n/inbreeding_texts.h"
#include "toolkit/icons.h"
#include "toolkit/theme.h"

#include <QPainter>

namespace {

constexpr int arrowSide = 16;
constexpr int arrowEndPadding = 16;

} // namespace

SortMenu::SortMenu(QWidget *parent)
    : QMenu(parent), _byName(addAction(QStringLiteral("Sort by Name"))),
      _byDateOfBirth(addAction(QStringLiteral("Sort by Date of Birth"))),
      m_byCoi(addAction(InbreedingTexts::current().sortByCoi))
{
    setObjectName(QStringLiteral("sortMenu"));
    _byName->setObjectName(QStringLiteral("sortByName"));
    _byDateOfBirth->setObjectName(QStringLiteral("sortByDateOfBirth"));
    m_byCoi->setObjectName(QStringLiteral("sortByCoi"));
    // Room at the end of every entry for the arrow, so the menu keeps its width when the key
    // changes.
    setStyleSheet(QStringLiteral("QMenu::item { padding-right: %1px; }")
                      .arg(arrowSide + 2 * arrowEndPadding));
    connect(_byName, &QAction::triggered, this, [this] { emit keyChosen(AnimalSortKey::Name); });
    connect(_byDateOfBirth, &QAction::triggered, this,
            [this] { emit keyChosen(AnimalSortKey::DateOfBirth); });
    connect(m_byCoi, &QAction::triggered, this, [this] { emit keyChosen(AnimalSortKey::Coi); });
}

void SortMenu::setOrder(AnimalOrder order)
{
    _order = order;
    // The arrow is drawn by paintEvent(), not held by an action, so a menu that is already open
    // needs this repaint to show the new order.
    update();
}

QAction *SortMenu::entry(AnimalSortKey key) const
{
    switch (key) {
    case AnimalSortKey::Name:
        return _byName;
    case AnimalSortKey::DateOfBirth:
        return _byDateOfBirth;
    case AnimalSortKey::Coi:
        return m_byCoi;
    }
    // Reached only by a value outside the cases above; paintEvent() then still has an entry to
    // place the arrow on.
    return _byName;
}

std::optional<Qt::SortOrder> SortMenu::arrowOn(AnimalSortKey key) const
{
    if (key != _order.key)
        return std::nullopt;
    return _order.ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
}

void SortMenu::paintEvent(QPaintEvent *event)
{
    // The entries are painted first, so the arrow lies on top of them.
    QMenu::paintEvent(event);
    const QRect entryRect = actionGeometry(entry(_order.key));
    // QRect::right() is the last pixel inside, hence the + 1. For an entry 200 wide and 32 high at
    // the origin, the arrow starts at x = 199 + 1 - 16 - 16 = 168 and y = 15 - 8 + 1 = 8, leaving
    // 16 pixels to its right and 8 above and below.
    const QRect arrow(entryRect.right() + 1 - arrowEndPadding - arrowSide,
                      entryRect.center().y() - arrowSide / 2 + 1, arrowSide, arrowSide);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Icons::paint(&painter, _order.ascending ? Icons::Shape::ArrowUp : Icons::Shape::ArrowDown,
                 arrow, Theme::scheme().onSurfaceVariant);
}
