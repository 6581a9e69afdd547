#pragma once

#include "csv/csv_columns.h"
#include "csv/csv_reader.h"
#include "database/register_exchange.h"

#include <QList>
#include <QWidget>

#include <memory>

class QComboBox;
class QGridLayout;

// The import's second step: each column of the file with its first value and a choice of what it
// holds, set first by its header (in any of the four languages) and offering every custom field
// of the register by its bare name and as "Breed / Field".
class CsvColumnsStep final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CsvColumnsStep)

public:
    explicit CsvColumnsStep(QWidget *parent = nullptr);

    // The columns of table, matched anew; none without a table.
    void setTable(std::shared_ptr<const CsvTable> table, const RegisterSnapshot &snapshot);
    QList<CsvColumnMapping> columns() const;
    void focusFirst();

signals:
    void columnsChanged();

private:
    QGridLayout *m_grid;
    QList<QComboBox *> m_boxes;
};
