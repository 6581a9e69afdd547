#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

class DatabaseHelper;
class QWidget;

// How a batch of pedigrees ended.
struct PedigreeBatchOutcome
{
    QString folder;
    int saved = 0;
    // "Name: what went wrong", one per animal that failed.
    QStringList failures;
    // Animals never started because the batch was cancelled.
    int notStarted = 0;
};

// "12 pedigrees saved to …", and what failed and what a cancel left out.
QString pedigreeBatchSummary(const PedigreeBatchOutcome &outcome);

// Writes the pedigree of each animal, one after another, as the editor writes one: into the
// pedigrees folder, replacing the animal's previous file and storing the new path in its row. A
// dialog over anchor's window shows the progress, offers Cancel and ends with the summary.
// Cancelling lets the pedigree under way finish (or fail) whole and starts no other; a failure
// of one animal is listed and the batch goes on. The dialog belongs to the window: if anchor's
// page is dropped meanwhile, the batch still runs to its end.
QCoro::Task<PedigreeBatchOutcome> printPedigrees(QWidget *anchor, DatabaseHelper &database,
                                                 QList<qint64> animalIds);
