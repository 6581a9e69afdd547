#pragma once

#include "backup/progress_meter.h"

#include <QCoroTask>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class Button;
class DatabaseHelper;
class QLabel;
class QProgressBar;

// The "Data" part of the settings page: where the register's database lies, its size, how many
// animals it holds and when it was last backed up on this computer, with "Back Up…" and
// "Restore…", and "Export…" and "Import…" of the animals as CSV. The work runs off the UI
// thread; a progress bar follows it.
class DataSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataSection)

public:
    explicit DataSection(DatabaseHelper &database, QWidget *parent = nullptr);

    bool isBusy() const { return m_isBusy; }
    // What the animal list was last filtered with; with a filter, "Export…" offers to write only
    // the animals the list showed.
    void setListSearchText(std::function<QString()> searchText);

signals:
    // A restore has replaced the register; what was read from the old one is out of date.
    void registerReplaced();

private:
    QCoro::Task<> _loadInfo();
    QCoro::Task<> _backUp();
    QCoro::Task<> _restore();
    QCoro::Task<> _exportCsv();
    QCoro::Task<> _importCsv();
    // With a filter in the list: the filter, nothing for every animal; no answer when cancelled.
    QCoro::Task<std::optional<std::optional<QString>>> chooseAnimalsToExport();
    // What follows the busy state of work that shows status and the bar while it runs.
    std::function<void(bool)> busyShowing(const QString &status);
    // Reports a share done into m_progress, from any thread.
    ProgressMeter::Report progressReport() const;
    // Disables both buttons and shows the bar with status while busy.
    void setBusy(bool busy, const QString &status = {});
    void showLastBackup();

    DatabaseHelper &m_database;
    bool m_isBusy = false;
    QLabel *m_locationLabel;
    QLabel *m_sizeLabel;
    QLabel *m_animalsLabel;
    QLabel *m_lastBackupLabel;
    QLabel *m_statusLabel;
    QProgressBar *m_progressBar;
    Button *m_backUpButton;
    Button *m_restoreButton;
    Button *m_exportButton;
    Button *m_importButton;
    std::function<QString()> m_listSearchText;
    // Written by the working thread in per mille, read by m_progressTimer on the UI thread.
    std::shared_ptr<std::atomic<int>> m_progress;
    QTimer m_progressTimer;
};
