/*
 * Lets the user say what each column of a CSV table holds. setTable() rebuilds a grid with a
 * title, a sample and a combo box per column, preset from the header names; columns() reads the
 * choices back from the boxes. Each entry carries its meaning in two data roles, the kind of
 * column and the custom field's name, so the shown text is free to differ. m_boxes is in column
 * order, which makes a position in columns() the column's index.
 */
#include "csv_columns_step.h"

#include "toolkit/typography.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int roleData = Qt::UserRole;
constexpr int fieldData = Qt::UserRole + 1;

QString columnLabel(CsvColumn column)
{
    switch (column) {
    case CsvColumn::Id:
        return QStringLiteral("Id");
    case CsvColumn::Name:
        return QStringLiteral("Name");
    case CsvColumn::Sex:
        return QStringLiteral("Sex");
    case CsvColumn::DateOfBirth:
        return QStringLiteral("Date of Birth");
    case CsvColumn::SireId:
        return QStringLiteral("Sire Id");
    case CsvColumn::SireName:
        return QStringLiteral("Sire Name");
    case CsvColumn::DamId:
        return QStringLiteral("Dam Id");
    case CsvColumn::DamName:
        return QStringLiteral("Dam Name");
    case CsvColumn::Breed:
        return QStringLiteral("Breed");
    // Custom fields get their own text in setTable(); here they just share the way out with
    // Ignore.
    case CsvColumn::Ignore:
    case CsvColumn::CustomField:
        break;
    }
    return QStringLiteral("Ignore");
}

QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(Typography::font(Typography::Role::TitleSmall));
    return label;
}

} // namespace

CsvColumnsStep::CsvColumnsStep(QWidget *parent) : QWidget(parent), m_grid(new QGridLayout)
{
    setObjectName(QStringLiteral("columnsStep"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *intro = new QLabel(QStringLiteral("Choose what each column of the file holds. Columns "
                                            "set to \"Ignore\" are not imported."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_grid->setColumnStretch(2, 1);
    layout->addLayout(m_grid);
    layout->addStretch();
}

void CsvColumnsStep::focusFirst()
{
    if (!m_boxes.isEmpty())
        m_boxes.front()->setFocus();
}

void CsvColumnsStep::setTable(std::shared_ptr<const CsvTable> table,
                              const RegisterSnapshot &snapshot)
{
    // Taking an item from a layout deletes neither it nor its widget, so both are deleted here,
    // headings included.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The boxes are gone now; left in the list, they would be followed by focusFirst() and
    // columns(). With a null table both then work on an empty list.
    m_boxes.clear();
    if (!table)
        return;
    m_grid->addWidget(heading(QStringLiteral("Column")), 0, 0);
    m_grid->addWidget(heading(QStringLiteral("First line")), 0, 1);
    m_grid->addWidget(heading(QStringLiteral("Holds")), 0, 2);

    // The fields of the register, by the names a column may give them.
    QStringList fieldTitles;
    QHash<qint64, QString> breedNames;
    for (const RegisterSnapshot::Breed &breed : snapshot.breeds)
        breedNames.insert(breed.id, breed.name);
    for (const RegisterSnapshot::Field &field : snapshot.fields) {
        if (!fieldTitles.contains(field.name))
            fieldTitles.append(field.name);
    }
    // A field name shared by two breeds appears once bare and then once per breed: Weight in A and
    // B gives "Weight", "A / Weight" and "B / Weight".
    for (const RegisterSnapshot::Field &field : snapshot.fields)
        fieldTitles.append(breedNames.value(field.breedId) + QStringLiteral(" / ") + field.name);

    const QList<CsvColumnMapping> matched = matchCsvHeaders(table->header);
    const QStringList firstLine =
        table->rows.isEmpty() ? QStringList() : table->rows.front().fields;
    // Grid row 0 holds the headings, so column 0 goes to row 1. The first line may be shorter than
    // the header; its missing samples are left blank. matched is indexed alongside, so it needs an
    // entry per header.
    for (qsizetype column = 0; column < table->header.size(); ++column) {
        const int row = int(column) + 1;
        auto *title = new QLabel(table->header[column]);
        auto *sample = new QLabel(column < firstLine.size() ? firstLine[column] : QString());
        sample->setObjectName(QStringLiteral("columnSample%1").arg(column));
        sample->setForegroundRole(QPalette::PlaceholderText);
        auto *box = new QComboBox;
        box->setObjectName(QStringLiteral("columnBox%1").arg(column));
        for (const CsvColumn choice : csvColumnChoices()) {
            box->addItem(columnLabel(choice), int(choice));
            box->setItemData(box->count() - 1, QString(), fieldData);
        }
        QStringList customs = fieldTitles;
        // A custom field that the header match names but the register lacks is put first, so that
        // the preset below finds an entry for it.
        if (matched[column].column == CsvColumn::CustomField &&
            !customs.contains(matched[column].customField))
            customs.prepend(matched[column].customField);
        for (const QString &field : std::as_const(customs)) {
            box->addItem(QStringLiteral("Custom field: %1").arg(field),
                         int(CsvColumn::CustomField));
            box->setItemData(box->count() - 1, field, fieldData);
        }
        // Custom field entries share one kind, so the name must match as well. The signal is
        // connected only after this, so presetting a box does not emit columnsChanged.
        for (int index = 0; index < box->count(); ++index) {
            if (box->itemData(index, roleData).toInt() == int(matched[column].column) &&
                box->itemData(index, fieldData).toString() == matched[column].customField)
                box->setCurrentIndex(index);
        }
        title->setBuddy(box);
        connect(box, &QComboBox::currentIndexChanged, this, &CsvColumnsStep::columnsChanged);
        m_grid->addWidget(title, row, 0);
        m_grid->addWidget(sample, row, 1);
        m_grid->addWidget(box, row, 2);
        m_boxes.append(box);
    }
}

QList<CsvColumnMapping> CsvColumnsStep::columns() const
{
    QList<CsvColumnMapping> columns;
    for (const QComboBox *box : m_boxes)
        columns.append({CsvColumn(box->currentData(roleData).toInt()),
                        box->currentData(fieldData).toString()});
    return columns;
}
