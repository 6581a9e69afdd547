/*
 * Sorts the ancestors, keeps the sorted list and builds one row from each, with the animal's id
 * stored in the row so that choosing it can report which animal was meant. The height asked for
 * follows from the kept list, so each new list also makes the layout ask again.
 */
#include "pages/inbreeding/common_ancestor_list.h"

#include "l10n/inbreeding_texts.h"
#include "toolkit/typography.h"

#include <QHeaderView>

#include <algorithm>

using namespace Qt::StringLiterals;

CommonAncestorList::CommonAncestorList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(u"commonAncestors"_s);
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFont(Typography::font(Typography::Role::BodyLarge));
    setCursor(Qt::PointingHandCursor);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    const auto chosen = [this](QTreeWidgetItem *item) {
        // The id is kept in column 0 only, so it is read from there whichever column was clicked.
        if (item)
            emit animalChosen(item->data(0, Qt::UserRole).toLongLong());
    };
    connect(this, &QTreeWidget::itemClicked, this, chosen);
    connect(this, &QTreeWidget::itemActivated, this, chosen);
}

void CommonAncestorList::setAncestors(QList<AncestorShare> ancestors)
{
    // Ancestors with equal contributions keep the order in which they were given.
    std::stable_sort(ancestors.begin(), ancestors.end(),
                     [](const AncestorShare &left, const AncestorShare &right) {
                         return left.contribution > right.contribution;
                     });
    m_ancestors = std::move(ancestors);
    clear();
    for (const AncestorShare &ancestor : std::as_const(m_ancestors)) {
        auto *item = new QTreeWidgetItem(this, {ancestor.name, percentText(ancestor.contribution)});
        item->setData(0, Qt::UserRole, ancestor.id);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    updateGeometry();
}

// Tall enough for every row up to eight, so a short list needs no scrolling inside the page.
QSize CommonAncestorList::sizeHint() const
{
    // An empty list still takes the height of one row, 3 ancestors take three and 20 take eight.
    const int rows = std::clamp(int(m_ancestors.size()), 1, 8);
    // Without rows sizeHintForRow() returns -1, and the font's height plus 8 takes its place.
    const int rowHeight = std::max(sizeHintForRow(0), fontMetrics().height() + 8);
    return {QTreeWidget::sizeHint().width(), rows * rowHeight + 2 * frameWidth()};
}
