#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

class DatabaseHelper;
class ParentSearchField;

// The "Parents" of the animal editor: a sire field offering males and a dam field offering
// females. It keeps the chosen parents' ids (0 for none); typing in a field or emptying it
// leaves the chosen parent as it is.
class ParentFields final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ParentFields)

public:
    // Starts with the parents of the animal in the editor; their names are looked up once the
    // event loop runs.
    ParentFields(DatabaseHelper &database, qint64 sireId, qint64 damId, QWidget *parent = nullptr);

    qint64 sireId() const { return _sireId; }
    qint64 damId() const { return _damId; }
    // The inputs that take the keyboard, top to bottom.
    QList<QWidget *> tabStops() const;

private:
    // One parent field offering animals of sex; a choice sets the id at parentId.
    ParentSearchField *_buildSearchableDropdown(const QString &label,
                                                qint64 ParentFields::*parentId, const QString &sex);
    QCoro::Task<> _loadInitialParentNames();

    DatabaseHelper &m_database;
    qint64 _sireId;
    qint64 _damId;
    ParentSearchField *m_sireField;
    ParentSearchField *m_damField;
};
