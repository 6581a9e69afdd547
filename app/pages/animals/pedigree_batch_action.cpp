/*
 * Ties the print button to the list's selection and starts a batch for the selected animals. An
 * event filter notes whether a click was meant to extend the selection, which the page asks before
 * it opens a row. One flag keeps a second batch from starting and the button disabled while one
 * runs.
 */
#include "pages/animals/pedigree_batch_action.h"

#include "database/models/animal.h"
#include "pages/animals/animal_list_model.h"
#include "pages/animals/pedigree_batch.h"
#include "toolkit/detached_task.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

PedigreeBatchAction::PedigreeBatchAction(QListView *list, AnimalListModel *model,
                                         QAbstractButton *button, DatabaseHelper &database)
    : QObject(list), m_list(list), m_model(model), m_button(button), m_database(database)
{
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Mouse events of an item view go to its viewport, not to the list itself.
    m_list->viewport()->installEventFilter(this);
    m_button->setObjectName(QStringLiteral("printPedigreesButton"));
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PedigreeBatchAction::updateButton);
    // A selection model cleared by a reset does not emit selectionChanged, so the button would
    // stay enabled without this.
    connect(m_model, &QAbstractItemModel::modelReset, this, &PedigreeBatchAction::updateButton);
    connect(m_button, &QAbstractButton::clicked, this,
            [this] { runDetached(_printSelected(), QStringLiteral("Printing pedigrees")); });
    updateButton();
}

// Sees the release before the list turns it into clicked, so isSelectingClick() is up to date by
// then. The event is passed on, as the list still has to select.
bool PedigreeBatchAction::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_selectingClick = mouse->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    }
    return QObject::eventFilter(watched, event);
}

void PedigreeBatchAction::updateButton()
{
    m_button->setEnabled(!m_isPrinting && m_list->selectionModel()->hasSelection());
}

QCoro::Task<> PedigreeBatchAction::_printSelected()
{
    if (m_isPrinting)
        co_return;
    // In the list's order, whatever order they were picked in.
    QModelIndexList rows = m_list->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    // Ids are collected before the wait, because rows and indexes can change while the batch runs.
    // Records without an id are left out.
    QList<qint64> ids;
    for (const QModelIndex &row : std::as_const(rows)) {
        if (const std::optional<qint64> id = m_model->animalAt(row.row()).id)
            ids.append(*id);
    }
    if (ids.isEmpty())
        co_return;

    // The list, and this object with it, may be destroyed while the batch runs.
    QPointer self(this);
    m_isPrinting = true;
    updateButton();
    co_await printPedigrees(m_list, m_database, ids);
    if (!self)
        co_return;
    m_isPrinting = false;
    updateButton();
}
