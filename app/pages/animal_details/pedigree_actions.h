#pragma once

#include "database/models/animal.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class DatabaseHelper;
class QAbstractButton;
class QWidget;

// The pedigree of the animal in the editor: the options dialog, generating the document into the
// "pedigrees" folder of the documents folder, and opening the last one in the system's viewer.
// It keeps the path of the animal's last pedigree file.
//
// The page owns this object. A generation run takes the animal as the page holds it before it
// first waits; if the page is closed while it runs, it still writes the file, deletes the
// previous one and stores the path in the animal's row, but changes nothing on the page, shows
// no message and opens nothing.
class PedigreeActions final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PedigreeActions)

public:
    // trigger opens the options. pedigreePath is the animal's stored pedigree file; animal yields
    // the animal as the page's form holds it now, saved or not.
    PedigreeActions(QWidget *page, QAbstractButton *trigger, DatabaseHelper &database,
                    std::optional<QString> pedigreePath, std::function<Animal()> animal);

    // The animal's last pedigree file: stored before, or generated since.
    std::optional<QString> pedigreePath() const { return _pedigreePath; }

signals:
    // pedigreePath() has changed; the page redraws what depends on it.
    void pedigreePathChanged();
    // A generation run stored the animal's row as the form held it: `animal`.
    void animalStored(const Animal &animal);

private:
    // The tests take the steps one at a time, also those the options cannot reach.
    friend class TestPedigreeActions;

    // Opens "Pedigree Options" and returns at once; the chosen entry runs once it has closed.
    void _showPedigreeOptions();
    QCoro::Task<> _generatePedigree();
    QCoro::Task<> _openPedigree();
    QCoro::Task<> _runChosenOption();
    // Opens the file at `path` unless it is gone, reporting a refused request.
    QCoro::Task<> _openFile(QString path);

    QWidget *m_page;
    DatabaseHelper &m_database;
    std::optional<QString> _pedigreePath;
    std::function<Animal()> m_animal;
};
