#pragma once

#include "database/models/animal.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Button;
class CommonAncestorList;
class DatabaseHelper;
class EditorLauncher;
class ParentSearchField;
class QLabel;
class QScrollArea;
struct MatingFigures;
struct RegisterFigures;

// A mating tried on paper: the user picks a sire and a dam with the editor's parent search and
// sees how inbred their litter would be, how closely they are related and through which common
// ancestors, each of which opens in the editor; "Print Pedigree" writes the litter's pedigree.
class TrialMatingPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrialMatingPage)

public:
    // Builds the animal editor for a stored animal.
    using EditorFactory = std::function<QWidget *(const Animal &animal)>;

    TrialMatingPage(DatabaseHelper &database, EditorFactory editorFactory,
                    QWidget *parent = nullptr);
    ~TrialMatingPage() override;

    std::optional<qint64> sireId() const { return m_sire ? m_sire->id : std::nullopt; }
    std::optional<qint64> damId() const { return m_dam ? m_dam->id : std::nullopt; }

signals:
    // The figures of the current pair are shown, or the hint when no pair is chosen.
    void figuresShown();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildForm();
    QWidget *buildFigures();
    ParentSearchField *buildParentField(const QString &label, const QString &sex,
                                        std::optional<Animal> TrialMatingPage::*chosen);
    void pairChanged();
    void showFigures(const MatingFigures &figures);
    void showHint();
    void printPressed();
    void openAnimal(qint64 id);

    QCoro::Task<> _computeFigures();
    QCoro::Task<> _refreshParents();
    QCoro::Task<> _openAnimal(qint64 id);
    QCoro::Task<> _printPedigree();

    DatabaseHelper &m_database;
    EditorFactory m_editorFactory;
    EditorLauncher *m_editorLauncher;
    std::optional<Animal> m_sire;
    std::optional<Animal> m_dam;
    // Computed when the first pair is complete, and again after an editor opened here closes.
    std::shared_ptr<const RegisterFigures> m_register;
    // Counts the changes of the pair; figures that arrive for an earlier pair are dropped.
    quint64 m_pairGeneration = 0;
    bool m_isPrinting = false;

    ParentSearchField *m_sireField = nullptr;
    ParentSearchField *m_damField = nullptr;
    QLabel *m_pairName = nullptr;
    QLabel *m_hint = nullptr;
    QWidget *m_figures = nullptr;
    QLabel *m_coi = nullptr;
    QLabel *m_coiFiveGenerations = nullptr;
    QLabel *m_relationship = nullptr;
    QLabel *m_loopNote = nullptr;
    QLabel *m_noCommonAncestors = nullptr;
    QLabel *m_commonAncestorsNote = nullptr;
    CommonAncestorList *m_commonAncestors = nullptr;
    Button *m_printButton = nullptr;
};
