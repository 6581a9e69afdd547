#pragma once

#include "database/models/custom_field.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class DatabaseHelper;
class QLabel;
class QVBoxLayout;

// The custom fields of a saved breed, below the breed editor's form: a heading with an add
// button, then a card per field in display order (or, while they load, a progress indicator;
// with none, a hint). Fields are added and changed in the definition dialog and deleted, with
// the values animals hold for them, after a confirmation.
class CustomFieldSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomFieldSection)

public:
    enum class Start
    {
        Load,  // a stored breed: its fields are read at once
        Empty, // a breed just inserted, which has none yet
    };

    CustomFieldSection(DatabaseHelper &database, qint64 breedId, Start start,
                       QWidget *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    // Tab leads from `previous` to the add button and on through the cards, in the order shown.
    void placeInTabOrderAfter(QWidget *previous);

private:
    QCoro::Task<> _loadCustomFields();
    QCoro::Task<> _addCustomField();
    QCoro::Task<> _editCustomField(CustomField field);
    QCoro::Task<> _showCustomFieldDialog(std::optional<CustomField> field = std::nullopt);
    QCoro::Task<> _deleteCustomField(CustomField field);
    void setLoading(bool loading);
    void showCards();
    void applyTabOrder();
    void keepFocusOutOfCards();

    DatabaseHelper &m_database;
    const qint64 _breedId;
    QList<CustomField> m_customFields;
    bool m_isLoading = false;

    QPointer<QWidget> m_previousInTabOrder;
    QWidget *m_addButton;
    QWidget *m_loadingView;
    QLabel *m_emptyView;
    QWidget *m_cards;
    QVBoxLayout *m_cardsLayout;
};
