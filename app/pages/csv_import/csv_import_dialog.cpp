/*
 * Walks one CSV file through four steps, each turning the previous result into the next: the bytes
 * become a table, the table and the column choices a plan, and the plan's batch the stored
 * animals. run() puts the content into a modal dialog, and showStep() is the one place that
 * switches steps and sets the buttons. Planning and storing are coroutines that may finish after
 * the user has moved on or closed the dialog, so each checks that before touching a member again.
 * The table and the snapshot are shared and constant, which lets a plan read them off the thread
 * while the dialog goes on. The number imported is shared too, and outlives the content.
 */
#include "csv_import_dialog.h"

#include "csv_columns_step.h"

#include "csv/csv_error.h"
#include "database/database_helper.h"
#include "database/off_thread.h"
#include "text/count_text.h"
#include "toolkit/button.h"
#include "toolkit/detached_task.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/page_work.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int previewRows = 20;
// The list of problems shows this many; the count above it tells how many there are in all.
constexpr int listedProblems = 500;
constexpr int maximumProblemsWidth = 280;

const std::pair<CsvEncoding, const char *> encodings[] = {
    {CsvEncoding::Utf8, "UTF-8"},
    {CsvEncoding::Utf16LittleEndian, "UTF-16 LE"},
    {CsvEncoding::Utf16BigEndian, "UTF-16 BE"},
    {CsvEncoding::Windows1252, "Windows-1252 (Western European)"}};
const std::pair<QChar, const char *> separators[] = {
    {u',', "Comma ( , )"}, {u';', "Semicolon ( ; )"}, {u'\t', "Tab"}};

QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(Typography::font(Typography::Role::TitleSmall));
    return label;
}

QLabel *wrapping(const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

// Asks for the width of its columns, so that the dialog widens to show the file's columns where the
// window has the room, and only for its least height, so that the lines and the problems under
// them fit a 720-pixel window without the whole step scrolling.
class PreviewTable final : public QTableWidget
{
public:
    // The width is the sum of the columns, the frame on both sides and the scroll bar: columns of
    // 700 pixels, a frame of 1 and a bar of 15 ask for 717. The row header is not counted, because
    // showPlan() hides it.
    QSize sizeHint() const override
    {
        const int width = horizontalHeader()->length() + 2 * frameWidth() +
                          verticalScrollBar()->sizeHint().width();
        return {std::max(width, QTableWidget::sizeHint().width()), minimumHeight()};
    }
};

class ProblemList final : public QListWidget
{
public:
    QSize sizeHint() const override { return {QListWidget::sizeHint().width(), minimumHeight()}; }
};

QString issueLine(const CsvImportIssue &issue)
{
    const QString kind = issue.kind == CsvImportIssue::Kind::Refused   ? QStringLiteral("left out")
                         : issue.kind == CsvImportIssue::Kind::Skipped ? QStringLiteral("skipped")
                                                                       : QStringLiteral("note");
    return QStringLiteral("Line %1, %2: %3").arg(issue.line).arg(kind, issue.text);
}

} // namespace

// The path, bytes and snapshot are taken by value because the coroutine outlasts the call that
// starts it. The database is kept by reference and must live until the dialog has closed.
QCoro::Task<qsizetype> CsvImportDialog::run(QWidget *anchor, DatabaseHelper &database, QString path,
                                            QByteArray bytes, RegisterSnapshot snapshot)
{
    auto *dialog = new ModalDialog(anchor);
    dialog->setObjectName(QStringLiteral("csvImportDialog"));
    dialog->setTitle(QStringLiteral("Import Animals"));
    dialog->setMaximumDialogWidth(960);
    auto *content =
        new CsvImportDialog(database, std::move(path), std::move(bytes), std::move(snapshot));
    // Must be set before showStep(), which titles the dialog through it, just as addButtons() must
    // come first because showStep() uses the three buttons without checking them.
    content->m_dialog = dialog;
    dialog->setContent(content);
    content->addButtons(dialog);
    content->showStep(Step::File);
    // Kept apart from the content, which goes with the dialog.
    const std::shared_ptr<qsizetype> imported = content->m_imported;
    auto shown = dialog->exec();
    co_await std::move(shown);
    // Still 0 when the dialog was closed early, or when the import failed or was cancelled.
    co_return *imported;
}

// The order matters: the steps create the boxes, detection then selects in them, and only after
// that are their signals connected. The file is thus parsed once by the call at the end and not
// again for each box that detection sets.
CsvImportDialog::CsvImportDialog(DatabaseHelper &database, QString path, QByteArray bytes,
                                 RegisterSnapshot snapshot)
    : m_database(database), m_path(std::move(path)), m_bytes(std::move(bytes)),
      m_snapshot(std::make_shared<const RegisterSnapshot>(std::move(snapshot))), m_steps{}
{
    setObjectName(QStringLiteral("csvImport"));
    setMinimumWidth(720);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // One above the other with only the current one shown, rather than a stacked widget, so that
    // the dialog takes the height its wrapped texts need at its width.
    m_steps = {buildFileStep(), buildColumnsStep(), buildPreviewStep(), buildImportStep()};
    for (QWidget *step : m_steps)
        layout->addWidget(step);

    // An encoding that is not among the choices leaves the box on its first entry.
    const CsvEncoding encoding = detectCsvEncoding(m_bytes);
    for (int index = 0; index < m_encodingBox->count(); ++index) {
        if (m_encodingBox->itemData(index).toInt() == int(encoding))
            m_encodingBox->setCurrentIndex(index);
    }
    // The separator is looked for in the decoded text, so it depends on the encoding found above.
    // If decoding fails, the box stays on the comma.
    try {
        const QChar separator = detectCsvSeparator(decodeCsvText(m_bytes, encoding));
        for (int index = 0; index < m_separatorBox->count(); ++index) {
            if (m_separatorBox->itemData(index).toChar() == separator)
                m_separatorBox->setCurrentIndex(index);
        }
    } catch (const CsvError &) {
        // readTable() says what is wrong with the file.
    }
    connect(m_encodingBox, &QComboBox::currentIndexChanged, this, &CsvImportDialog::readTable);
    connect(m_separatorBox, &QComboBox::currentIndexChanged, this, &CsvImportDialog::readTable);
    // The import only writes its progress into the shared control; this timer reads it ten times a
    // second on the dialog's own thread, so no widget is touched from elsewhere.
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_control)
            m_progressBar->setValue(m_control->perMille.load());
    });
    readTable();
}

// The flag is in the shared control, of which _import() keeps its own pointer, so it can still be
// read after the dialog is gone.
CsvImportDialog::~CsvImportDialog()
{
    // A dialog closed while it imports stops the import; nothing of it is stored.
    if (m_control)
        m_control->cancelled = true;
}

QWidget *CsvImportDialog::buildFileStep()
{
    auto *step = new QWidget;
    step->setObjectName(QStringLiteral("fileStep"));
    auto *layout = new QGridLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setColumnStretch(1, 1);
    auto *file = new QLabel(QDir::toNativeSeparators(m_path));
    file->setObjectName(QStringLiteral("fileLabel"));
    file->setWordWrap(true);
    layout->addWidget(heading(QStringLiteral("File")), 0, 0);
    layout->addWidget(file, 0, 1);

    m_encodingBox = new QComboBox;
    m_encodingBox->setObjectName(QStringLiteral("encodingBox"));
    // The value travels as the item's data, and readTable() casts it back; the order of the
    // entries therefore carries no meaning beyond which one is first.
    for (const auto &[encoding, name] : encodings)
        m_encodingBox->addItem(QString::fromUtf8(name), int(encoding));
    m_separatorBox = new QComboBox;
    m_separatorBox->setObjectName(QStringLiteral("separatorBox"));
    for (const auto &[separator, name] : separators)
        m_separatorBox->addItem(QString::fromUtf8(name), separator);
    auto *encodingLabel = heading(QStringLiteral("Encoding"));
    encodingLabel->setBuddy(m_encodingBox);
    auto *separatorLabel = heading(QStringLiteral("Separator"));
    separatorLabel->setBuddy(m_separatorBox);
    layout->addWidget(encodingLabel, 1, 0);
    layout->addWidget(m_encodingBox, 1, 1);
    layout->addWidget(separatorLabel, 2, 0);
    layout->addWidget(m_separatorBox, 2, 1);
    m_fileSummary = wrapping("fileSummary");
    layout->addWidget(m_fileSummary, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
    return step;
}

QWidget *CsvImportDialog::buildColumnsStep()
{
    m_columnsStep = new CsvColumnsStep;
    // Showing the same step again works out anew whether Next is allowed. A change arriving while
    // another step is shown is ignored, as it would otherwise pull the user to the columns.
    connect(m_columnsStep, &CsvColumnsStep::columnsChanged, this, [this] {
        if (m_step == Step::Columns)
            showStep(Step::Columns);
    });
    return m_columnsStep;
}

QWidget *CsvImportDialog::buildPreviewStep()
{
    auto *step = new QWidget;
    step->setObjectName(QStringLiteral("previewStep"));
    auto *layout = new QVBoxLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    m_previewSummary = wrapping("previewSummary");
    layout->addWidget(m_previewSummary);

    auto *dateRow = new QHBoxLayout;
    m_dateOrderLabel = new QLabel(QStringLiteral("Dates such as 03/04/2020 are written as"));
    m_dateOrderBox = new QComboBox;
    m_dateOrderBox->setObjectName(QStringLiteral("dateOrderBox"));
    // This entry must stay first: showPlan() takes index 0 to mean that the question has not been
    // answered.
    m_dateOrderBox->addItem(QStringLiteral("Choose…"), int(CsvDateOrder::Unknown));
    m_dateOrderBox->addItem(QStringLiteral("Day/Month/Year (3 April 2020)"),
                            int(CsvDateOrder::DayFirst));
    m_dateOrderBox->addItem(QStringLiteral("Month/Day/Year (March 4, 2020)"),
                            int(CsvDateOrder::MonthFirst));
    m_dateOrderLabel->setBuddy(m_dateOrderBox);
    dateRow->addWidget(m_dateOrderLabel);
    dateRow->addWidget(m_dateOrderBox);
    dateRow->addStretch();
    layout->addLayout(dateRow);
    m_createBreedsBox = new QCheckBox;
    m_createBreedsBox->setObjectName(QStringLiteral("createBreedsBox"));
    m_createBreedsBox->setChecked(true);
    layout->addWidget(m_createBreedsBox);
    m_skipDuplicatesBox = new QCheckBox;
    m_skipDuplicatesBox->setObjectName(QStringLiteral("skipDuplicatesBox"));
    m_skipDuplicatesBox->setChecked(true);
    layout->addWidget(m_skipDuplicatesBox);
    // Each changed answer starts a complete new plan. The boxes get their first values before they
    // are connected, so building the step starts none.
    const auto replan = [this] {
        runDetached(_plan(), QStringLiteral("Checking the file"));
    };
    connect(m_dateOrderBox, &QComboBox::currentIndexChanged, this, replan);
    connect(m_createBreedsBox, &QCheckBox::toggled, this, replan);
    connect(m_skipDuplicatesBox, &QCheckBox::toggled, this, replan);

    m_previewTable = new PreviewTable;
    m_previewTable->setObjectName(QStringLiteral("previewTable"));
    m_previewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table's size hint returns this as its height, so it is the height asked for and not just
    // a lower limit.
    m_previewTable->setMinimumHeight(200);
    layout->addWidget(m_previewTable);
    layout->addWidget(heading(QStringLiteral("Problems")));
    m_problemList = new ProblemList;
    m_problemList->setObjectName(QStringLiteral("problemList"));
    m_problemList->setMinimumHeight(120);
    m_problemList->setWordWrap(true);
    layout->addWidget(m_problemList);
    return step;
}

QWidget *CsvImportDialog::buildImportStep()
{
    auto *step = new QWidget;
    step->setObjectName(QStringLiteral("importStep"));
    auto *layout = new QVBoxLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    m_importStatus = wrapping("importStatus");
    layout->addWidget(m_importStatus);
    m_progressBar = new QProgressBar;
    m_progressBar->setObjectName(QStringLiteral("importProgress"));
    // The range is in thousandths to match the control's perMille, so 250 is a quarter of the way.
    m_progressBar->setRange(0, 1000);
    m_progressBar->setTextVisible(false);
    layout->addWidget(m_progressBar);
    m_reportList = new QListWidget;
    m_reportList->setObjectName(QStringLiteral("reportList"));
    m_reportList->setMinimumHeight(200);
    m_reportList->setWordWrap(true);
    // Stays hidden during the import; showReport() shows it if there is something to list.
    m_reportList->hide();
    layout->addWidget(m_reportList);
    layout->addStretch();
    return step;
}

void CsvImportDialog::addButtons(ModalDialog *dialog)
{
    m_cancelButton = dialog->addButton(QStringLiteral("Cancel"));
    m_cancelButton->setObjectName(QStringLiteral("importCancelButton"));
    m_backButton = dialog->addButton(QStringLiteral("Back"));
    m_backButton->setObjectName(QStringLiteral("importBackButton"));
    m_nextButton = dialog->addButton(QStringLiteral("Next"), Button::Kind::Filled);
    m_nextButton->setObjectName(QStringLiteral("importNextButton"));
    // Cancel means two things. While an import runs it only raises the flag, and the dialog stays
    // open until the store has ended and _import() reports; at other times it closes the dialog.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        if (m_control)
            m_control->cancelled = true;
        else if (m_dialog)
            m_dialog->dismiss();
    });
    connect(m_backButton, &QPushButton::clicked, this, &CsvImportDialog::goBack);
    connect(m_nextButton, &QPushButton::clicked, this, &CsvImportDialog::goNext);
}

// Enter acts as Next from wherever a child widget leaves the key unhandled. Both checks are
// needed: the button is disabled while a plan is being made and hidden while the import runs, and
// Enter must not get past either.
void CsvImportDialog::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_nextButton &&
        m_nextButton->isVisible() && m_nextButton->isEnabled()) {
        m_nextButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// May be called for the step already shown, to refresh its buttons. The panels and the titles are
// both indexed by the value of Step, so a new step needs its place in the enum, in m_steps and in
// the titles alike.
void CsvImportDialog::showStep(Step step)
{
    m_step = step;
    for (qsizetype index = 0; index < qsizetype(m_steps.size()); ++index)
        m_steps[index]->setVisible(index == qsizetype(step));
    static const char *const titles[] = {"Import Animals: the File", "Import Animals: the Columns",
                                         "Import Animals: Check the Lines",
                                         "Import Animals: Importing"};
    if (m_dialog)
        m_dialog->setTitle(QString::fromUtf8(titles[int(step)]));
    m_backButton->setVisible(step == Step::Columns || step == Step::Preview);
    m_nextButton->setText(step == Step::Preview ? QStringLiteral("Import")
                                                : QStringLiteral("Next"));
    m_cancelButton->setVisible(true);
    switch (step) {
    case Step::File:
        // A file that could not be read leaves no table, and one with only a header has no rows;
        // neither can go further.
        m_nextButton->setEnabled(m_table && !m_table->rows.isEmpty());
        m_encodingBox->setFocus();
        break;
    case Step::Columns: {
        const QList<CsvColumnMapping> columns = m_columnsStep->columns();
        // At least one column must hold the name; the other columns may be left without a meaning.
        m_nextButton->setEnabled(std::any_of(columns.cbegin(), columns.cend(), [](const auto &c) {
            return c.column == CsvColumn::Name;
        }));
        m_columnsStep->focusFirst();
        break;
    }
    case Step::Preview:
        // Planned anew on every entry, since the columns may have changed after going back.
        // _plan() disables Next before it first waits, so an earlier plan cannot be imported
        // meanwhile.
        runDetached(_plan(), QStringLiteral("Checking the file"));
        break;
    case Step::Import:
        m_nextButton->hide();
        break;
    }
}

void CsvImportDialog::goNext()
{
    switch (m_step) {
    case Step::File:
        showStep(Step::Columns);
        break;
    case Step::Columns:
        showStep(Step::Preview);
        break;
    case Step::Preview:
        // _import() switches to the last step itself, once it has made sure that there is a plan.
        runDetached(_import(), QStringLiteral("Importing the animals"));
        break;
    case Step::Import:
        // Here the button reads Done. The value given to finish() is empty because run() returns
        // the shared count instead.
        if (m_dialog)
            m_dialog->finish(QVariant());
        break;
    }
}

// Going back keeps the table and the column choices; only readTable() replaces them. A plan still
// running is dropped when it ends, because the step is no longer Preview.
void CsvImportDialog::goBack()
{
    if (m_step == Step::Columns)
        showStep(Step::File);
    else if (m_step == Step::Preview)
        showStep(Step::Columns);
}

// Runs for the first time from the constructor, before there are buttons, and then on each change
// of encoding or separator. It starts from the original bytes each time, so a wrong choice can be
// undone without loss.
void CsvImportDialog::readTable()
{
    const auto encoding = CsvEncoding(m_encodingBox->currentData().toInt());
    const QChar separator = m_separatorBox->currentData().toChar();
    try {
        const QString text = decodeCsvText(m_bytes, encoding);
        // A new table replaces the pointer instead of changing the old one, which a plan on
        // another thread may still be reading.
        m_table = std::make_shared<const CsvTable>(parseCsv(text, separator));
        m_fileSummary->setText(
            m_table->rows.isEmpty()
                ? QStringLiteral("The file has a header line but no animals.")
                : QStringLiteral("%1 of animals in %2: %3")
                      .arg(countOf(m_table->rows.size(), u"line", u"lines", QLocale()),
                           countOf(m_table->header.size(), u"column", u"columns", QLocale()),
                           m_table->header.join(QStringLiteral(", "))));
    } catch (const CsvError &error) {
        // Without this the table of the previous choice would stay and could be imported under the
        // error message.
        m_table.reset();
        m_fileSummary->setText(QStringLiteral("This file cannot be imported: ") + error.message());
    }
    // Also called with no table after an error, which empties the step. After a successful read
    // the columns are matched again, so choices made there by hand are replaced.
    m_columnsStep->setTable(m_table, *m_snapshot);
    if (m_nextButton && m_step == Step::File)
        m_nextButton->setEnabled(m_table && !m_table->rows.isEmpty());
}

CsvImportOptions CsvImportDialog::chosenOptions() const
{
    CsvImportOptions options;
    options.dateOrder = CsvDateOrder(m_dateOrderBox->currentData().toInt());
    options.createMissingBreeds = m_createBreedsBox->isChecked();
    options.skipDuplicates = m_skipDuplicatesBox->isChecked();
    return options;
}

// Makes the plan away from the dialog's thread and shows it only if it is still wanted. Until then
// there is no plan, so _import() would refuse to start.
QCoro::Task<> CsvImportDialog::_plan()
{
    if (!m_table)
        co_return;
    QPointer self(this);
    // With two quick changes the first run holds 1 and the second 2; when the first ends the
    // counter is already 2 and its result is dropped, whichever finishes first.
    const int generation = ++m_planGeneration;
    m_plan.reset();
    m_nextButton->setEnabled(false);
    m_previewSummary->setText(QStringLiteral("Checking the file…"));
    // The columns and options are read from the widgets here, while the lambda is built. The
    // worker then uses only its own captures and never the dialog.
    auto planned = offThread(
        [table = m_table, snapshot = m_snapshot, columns = m_columnsStep->columns(),
         options = chosenOptions()] { return planCsvImport(*table, columns, *snapshot, options); });
    CsvImportPlan plan = co_await std::move(planned);
    // The pointer must be tested first, as the other two conditions read members of a dialog that
    // may have been destroyed during the wait.
    if (!self || generation != m_planGeneration || m_step != Step::Preview)
        co_return;
    m_plan = std::move(plan);
    showPlan();
}

// Needs both m_plan and m_table, which _plan() has ensured. Issues are gathered by line first,
// since one line may have several and the table shows them joined in one cell.
void CsvImportDialog::showPlan()
{
    const CsvImportPlan &plan = *m_plan;
    qsizetype notes = 0;
    QHash<qsizetype, QStringList> problemsOfLine;
    QHash<qsizetype, bool> refusedLine;
    m_problemList->clear();
    for (const CsvImportIssue &issue : plan.issues) {
        notes += issue.kind == CsvImportIssue::Kind::Warning;
        problemsOfLine[issue.line].append(issue.text);
        if (issue.kind != CsvImportIssue::Kind::Warning)
            refusedLine[issue.line] = true;
        // Only the list is cut off: with 700 issues it shows 500, while the notes and the marks in
        // the table take in all 700.
        if (m_problemList->count() < listedProblems)
            m_problemList->addItem(issueLine(issue));
    }
    // Once an order has been chosen the question stays visible even if the new plan finds no
    // ambiguity, so that the answer can still be changed.
    const bool askDate = plan.dateOrderAmbiguous || m_dateOrderBox->currentIndex() > 0;
    m_dateOrderLabel->setVisible(askDate);
    m_dateOrderBox->setVisible(askDate);
    const bool breedsMissing = !plan.missingBreeds.isEmpty();
    m_createBreedsBox->setVisible(breedsMissing);
    m_createBreedsBox->setText(QStringLiteral("Create the breeds not yet in the register: %1")
                                   .arg(plan.missingBreeds.join(QStringLiteral(", "))));
    // Whether the question appears depends on the duplicates found, while the sentence in the
    // summary depends on those actually skipped.
    m_skipDuplicatesBox->setVisible(plan.duplicates > 0);
    m_skipDuplicatesBox->setText(
        QStringLiteral("Leave out the %1 already in the register (same name and date of birth)")
            .arg(countOf(plan.duplicates, u"animal", u"animals")));

    // One text: every count in it written as the locale writes numbers.
    const QLocale locale;
    QString summary = QStringLiteral("%1 will be imported.")
                          .arg(countOf(plan.batch.animals.size(), u"animal", u"animals", locale));
    if (plan.refusedLines > 0)
        summary += QStringLiteral(" %1 left out for the problems listed below.")
                       .arg(countOf(plan.refusedLines, u"line is", u"lines are", locale));
    if (plan.skippedDuplicates > 0)
        summary += QStringLiteral(" %1 left out.")
                       .arg(countOf(plan.skippedDuplicates, u"animal already in the register is",
                                    u"animals already in the register are", locale));
    if (notes > 0)
        summary += QStringLiteral(" %1.").arg(countOf(notes, u"note", u"notes", locale));
    if (plan.dateOrderAmbiguous && m_dateOrderBox->currentIndex() == 0)
        summary += QStringLiteral(" Every date with slashes reads both as day/month and as "
                                  "month/day: choose how the file writes them.");
    m_previewSummary->setText(summary);

    const QStringList &header = m_table->header;
    const int rows = int(std::min<qsizetype>(previewRows, m_table->rows.size()));
    // Clearing removes the items and header texts but keeps the table's size, so the size is set
    // afresh below.
    m_previewTable->clear();
    m_previewTable->setRowCount(rows);
    // The two extra columns are the line number in front and the problems at the end, so a file of
    // 5 columns gives 7.
    m_previewTable->setColumnCount(int(header.size()) + 2);
    QStringList titles{QStringLiteral("Line")};
    titles += header;
    titles.append(QStringLiteral("Problems"));
    m_previewTable->setHorizontalHeaderLabels(titles);
    m_previewTable->verticalHeader()->hide();
    const ColorScheme &scheme = Theme::scheme();
    for (int row = 0; row < rows; ++row) {
        const CsvRecord &record = m_table->rows[row];
        QStringList cells{QString::number(record.line)};
        cells += record.fields;
        // Fits a record to the header, so that the problems land in the last column. With 4 header
        // columns, a record of 3 fields gives 4 cells with the line number, is filled up to 5 and
        // gets the problems as the sixth; surplus fields are cut.
        cells.resize(header.size() + 1);
        cells.append(problemsOfLine.value(record.line).join(QStringLiteral("; ")));
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            // A line left out or skipped takes the error colours even if it has notes as well; the
            // other colours are for lines with notes only.
            if (refusedLine.value(record.line)) {
                item->setBackground(scheme.errorContainer);
                item->setForeground(scheme.onErrorContainer);
            } else if (problemsOfLine.contains(record.line)) {
                item->setBackground(scheme.tertiaryContainer);
                item->setForeground(scheme.onTertiaryContainer);
            }
            if (column == cells.size() - 1)
                item->setToolTip(cells[column]);
            m_previewTable->setItem(row, column, item);
        }
    }
    m_previewTable->resizeColumnsToContents();
    // A long problem would push the file's own columns out of sight; it is read in full in the
    // list below the table or in the cell's tooltip.
    const int problemsColumn = m_previewTable->columnCount() - 1;
    if (m_previewTable->columnWidth(problemsColumn) > maximumProblemsWidth)
        m_previewTable->setColumnWidth(problemsColumn, maximumProblemsWidth);
    // The size hint follows the widths just set, and the layout has to be told to ask for it
    // again.
    m_previewTable->updateGeometry();
    m_nextButton->setEnabled(!plan.batch.animals.isEmpty());
}

// Does nothing without a finished plan or while an import is already running, so a second press
// cannot store the animals twice.
QCoro::Task<> CsvImportDialog::_import()
{
    if (!m_plan || m_control)
        co_return;
    QPointer self(this);
    showStep(Step::Import);
    m_control = std::make_shared<ImportControl>();
    // This copy is needed after the wait: m_control is reset before the report, which still has to
    // ask whether the import was cancelled.
    const std::shared_ptr<ImportControl> control = m_control;
    m_importStatus->setText(
        QStringLiteral("Importing %1…")
            .arg(countOf(m_plan->batch.animals.size(), u"animal", u"animals", QLocale())));
    m_progressBar->setValue(0);
    m_progressBar->show();
    m_progressTimer.start();
    // A failure comes back as part of the outcome and not as an exception here, so the clearing up
    // below runs in both cases. No new plan can replace m_plan meanwhile, as the step is no longer
    // Preview.
    auto stored = attempt(storeImport(m_database, m_plan->batch, control));
    WorkOutcome<QList<qint64>> outcome = co_await std::move(stored);
    if (!self)
        co_return;
    m_progressTimer.stop();
    // From here on neither Cancel nor closing the dialog counts as stopping an import.
    m_control.reset();
    m_progressBar->hide();
    if (outcome.hasFailed()) {
        // The flag only chooses the wording of a failure. If Cancel came too late and the store
        // succeeded, the animals are in the register and are reported as imported.
        showReport(control->cancelled ? QStringLiteral("The import was cancelled. Nothing was "
                                                       "stored.")
                                      : QStringLiteral("The import failed, and nothing was "
                                                       "stored: ") +
                                            outcome.failure());
        co_return;
    }
    *m_imported = outcome.value().size();
    // The count is set before the report, which reads it, and run() gets it however the dialog is
    // then closed.
    showReport(
        QStringLiteral("%1 imported.").arg(countOf(*m_imported, u"animal", u"animals", QLocale())));
}

// Ends every import, whether stored, failed or cancelled, and takes the issues from the plan that
// was used. Unlike the list in the preview, this one has no limit.
void CsvImportDialog::showReport(const QString &summary)
{
    qsizetype leftOut = 0;
    m_reportList->clear();
    for (const CsvImportIssue &issue : m_plan->issues) {
        leftOut += issue.kind != CsvImportIssue::Kind::Warning;
        m_reportList->addItem(issueLine(issue));
    }
    // The extra sentence needs something imported: after a failure the count is 0, and speaking of
    // lines left out would suggest that the rest was stored. Notes are listed but not counted
    // here.
    m_importStatus->setText(
        leftOut > 0 && *m_imported > 0
            ? summary + QStringLiteral(" %1 left out; each is listed below with its reason.")
                            .arg(countOf(leftOut, u"line was", u"lines were", QLocale()))
            : summary);
    m_reportList->setVisible(m_reportList->count() > 0);
    // Nothing is left to cancel, so Next becomes Done; the step is still Import, which makes
    // goNext() close the dialog.
    m_cancelButton->hide();
    m_nextButton->setText(QStringLiteral("Done"));
    m_nextButton->setEnabled(true);
    m_nextButton->show();
    m_nextButton->setFocus();
}
