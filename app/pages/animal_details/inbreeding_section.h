#pragma once

#include "database/models/animal.h"
#include "pages/inbreeding/common_ancestor_list.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>

class Button;
class DatabaseHelper;
class QLabel;

// The stored animal's inbreeding in its editor: its coefficient over all generations and over
// five, how complete its five-generation pedigree is, and "Details" with the common ancestors of
// its parents, each of which opens in the editor. An animal on or below a loop of wrong parent
// links gets a note in place of the numbers. The figures are those of the register as stored
// when the editor opened.
class InbreedingSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InbreedingSection)

public:
    // Builds the editor for a common ancestor.
    using EditorFactory = std::function<QWidget *(const Animal &animal)>;

    InbreedingSection(DatabaseHelper &database, qint64 animalId, EditorFactory editorFactory,
                      QWidget *parent = nullptr);

    QList<QWidget *> tabStops() const;
    bool isComputing() const { return m_computing; }

signals:
    // The figures, the note or the failure are shown.
    void figuresShown();

private:
    QCoro::Task<> _computeFigures();
    QCoro::Task<> _showDetails();
    QCoro::Task<> _openAncestor(qint64 id);

    DatabaseHelper &m_database;
    qint64 m_animalId;
    EditorFactory m_editorFactory;
    bool m_computing = true;
    QList<AncestorShare> m_commonAncestors;
    std::optional<QString> m_commonAncestorsNote;

    QLabel *m_coi;
    QLabel *m_coiFiveGenerations;
    QLabel *m_completeness;
    QLabel *m_note;
    QWidget *m_numbers;
    Button *m_detailsButton;
};
