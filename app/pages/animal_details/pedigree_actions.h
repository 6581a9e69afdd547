#pragma once

#include <QCoroTask>
#include <QObject>

class DatabaseHelper;
class QWidget;
struct AnimalDetailsState;

// The pedigree of the animal in the editor: the options dialog, generating the document into the
// "pedigrees" folder of the documents folder, and opening the last one in the system's viewer.
//
// The page owns this object and the state. A generation run takes what it needs from the state
// before it first waits; if the page is closed while it runs, it still writes the file, deletes
// the previous one and stores the path in the animal's row, but changes nothing on the page,
// shows no message and opens nothing.
class PedigreeActions final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PedigreeActions)

public:
    PedigreeActions(QWidget *page, AnimalDetailsState &state, DatabaseHelper &database);

    // Opens "Pedigree Options" and returns at once; the chosen entry runs once it has closed.
    void _showPedigreeOptions();
    QCoro::Task<> _generatePedigree();
    QCoro::Task<> _openPedigree();

signals:
    // _pedigreePath of the state has changed; the page redraws what depends on it.
    void pedigreePathChanged();

private:
    QCoro::Task<> _runChosenOption();
    // Opens the file at `path` unless it is gone, reporting a refused request.
    QCoro::Task<> _openFile(QString path);

    QWidget *_page;
    AnimalDetailsState &_state;
    DatabaseHelper &m_database;
};
