#pragma once

#include "csv/csv_import_plan.h"
#include "csv/csv_reader.h"
#include "database/register_exchange.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class Button;
class CsvColumnsStep;
class DatabaseHelper;
class ModalDialog;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QTableWidget;

// The guided import of a CSV file, in the window: 1) the file, its encoding and separator;
// 2) what each column holds; 3) the first lines with every problem marked, and the questions the
// file raises (the order of its dates, breeds to create, animals already present); 4) the import
// with its progress, which Cancel or closing the dialog stops with nothing stored, then the
// report of every line left out.
class CsvImportDialog final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CsvImportDialog)

public:
    enum class Step
    {
        File,
        Columns,
        Preview,
        Import,
    };

    // Shows the dialog over anchor's window for the file at path holding bytes, to be checked
    // against the register as snapshot holds it; completes when it closes, with how many animals
    // were imported.
    static QCoro::Task<qsizetype> run(QWidget *anchor, DatabaseHelper &database, QString path,
                                      QByteArray bytes, RegisterSnapshot snapshot);

    ~CsvImportDialog() override;

    Step step() const { return m_step; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CsvImportDialog(DatabaseHelper &database, QString path, QByteArray bytes,
                    RegisterSnapshot snapshot);

    QWidget *buildFileStep();
    QWidget *buildColumnsStep();
    QWidget *buildPreviewStep();
    QWidget *buildImportStep();
    void addButtons(ModalDialog *dialog);

    void showStep(Step step);
    void goNext();
    void goBack();
    // Reads the file again with the encoding and separator chosen.
    void readTable();
    CsvImportOptions chosenOptions() const;
    QCoro::Task<> _plan();
    void showPlan();
    QCoro::Task<> _import();
    void showReport(const QString &summary);

    DatabaseHelper &m_database;
    QString m_path;
    QByteArray m_bytes;
    std::shared_ptr<const CsvTable> m_table;
    std::shared_ptr<const RegisterSnapshot> m_snapshot;
    std::optional<CsvImportPlan> m_plan;
    std::shared_ptr<ImportControl> m_control;
    // Counts the plans started, so that only the last one shows.
    int m_planGeneration = 0;
    std::shared_ptr<qsizetype> m_imported = std::make_shared<qsizetype>(0);
    Step m_step = Step::File;
    QPointer<ModalDialog> m_dialog;

    std::array<QWidget *, 4> m_steps;
    QComboBox *m_encodingBox;
    QComboBox *m_separatorBox;
    QLabel *m_fileSummary;
    CsvColumnsStep *m_columnsStep;
    QLabel *m_previewSummary;
    QComboBox *m_dateOrderBox;
    QLabel *m_dateOrderLabel;
    QCheckBox *m_createBreedsBox;
    QCheckBox *m_skipDuplicatesBox;
    QTableWidget *m_previewTable;
    QListWidget *m_problemList;
    QLabel *m_importStatus;
    QProgressBar *m_progressBar;
    QListWidget *m_reportList;
    QTimer m_progressTimer;
    Button *m_cancelButton = nullptr;
    Button *m_backButton = nullptr;
    Button *m_nextButton = nullptr;
};
