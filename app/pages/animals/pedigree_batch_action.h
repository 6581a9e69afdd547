#pragma once

#include <QCoroTask>
#include <QObject>

class AnimalListModel;
class DatabaseHelper;
class QAbstractButton;
class QListView;

// "Print Pedigrees" for the animals selected in the list (Ctrl- and Shift-clicks, Ctrl+A). A
// plain click or Enter still opens the animal; a click that extends the selection does not.
class PedigreeBatchAction final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PedigreeBatchAction)

public:
    PedigreeBatchAction(QListView *list, AnimalListModel *model, QAbstractButton *button,
                        DatabaseHelper &database);

    // Whether the click the list reports now was made to select rather than to open.
    bool isSelectingClick() const { return m_selectingClick; }
    bool isPrinting() const { return m_isPrinting; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> _printSelected();
    void updateButton();

    QListView *m_list;
    AnimalListModel *m_model;
    QAbstractButton *m_button;
    DatabaseHelper &m_database;
    bool m_selectingClick = false;
    bool m_isPrinting = false;
};
