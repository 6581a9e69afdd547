/*
 * Shows the breeds in a stack of four views (loading, empty, failed, list) and runs loading,
 * deleting and editing on top of it. reload() starts _fetchBreeds(), which stores the outcome in
 * m_loadFailed and m_loadProblem, replaces the rows on success and then calls setLoading(false),
 * where the view is chosen. Rows lead to openEditor() or _deleteBreed(), the add button to
 * openEditor(); a closed editor and a finished deletion both cause another reload. The coroutines
 * can outlast the page, so they watch it through a QPointer.
 */
#include "breeds_page.h"

#include "database/database_helper.h"
#include "database/models/breed.h"
#include "pages/breeds/breed_row.h"
#include "pages/breeds/offered_breeds.h"
#include "toolkit/confirm_deletion.h"
#include "toolkit/editor_launcher.h"
#include "toolkit/floating_action_button.h"
#include "toolkit/icons.h"
#include "toolkit/detached_task.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/page_work.h"
#include "toolkit/progress_indicator.h"
#include "toolkit/theme.h"
#include "toolkit/title_bar.h"
#include "toolkit/transient_messages.h"
#include "toolkit/typography.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QLabel *makeHintLine(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(Typography::font(Typography::Role::BodyLarge));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::scheme().outline);
    label->setPalette(palette);
    return label;
}

QString deletionQuestion(const QString &breedName)
{
    return QStringLiteral("Are you sure you want to delete \"") + breedName +
           QStringLiteral("\"? This will:\n"
                          "\u2022 Reset all animals of this breed to \"No Breed\"\n"
                          "\u2022 Delete all custom field values for these animals\n"
                          "\u2022 Delete all custom field definitions for this breed");
}

} // namespace

BreedsPage::BreedsPage(DatabaseHelper &database, QWidget *parent)
    : QWidget(parent), m_database(database), m_body(new QStackedWidget), m_loadingView(new QWidget),
      m_emptyView(new QWidget), m_failedView(makeHintLine({})), m_problemText(new QLabel),
      m_listView(new QScrollArea), m_editorLauncher(new EditorLauncher(this))
{
    setObjectName(QStringLiteral("breedsPage"));
    setAutoFillBackground(true);

    auto *loadingLayout = new QVBoxLayout(m_loadingView);
    auto *progress = new ProgressIndicator;
    progress->setObjectName(QStringLiteral("loadingIndicator"));
    loadingLayout->addWidget(progress, 0, Qt::AlignCenter);

    m_emptyView->setObjectName(QStringLiteral("emptyView"));
    auto *emptyLayout = new QVBoxLayout(m_emptyView);
    emptyLayout->setContentsMargins(16, 16, 16, 16);
    emptyLayout->setSpacing(4);
    emptyLayout->addStretch();
    emptyLayout->addWidget(makeHintLine(QStringLiteral("No breeds found.")));
    emptyLayout->addWidget(makeHintLine(QStringLiteral("Tap + to add a breed.")));
    emptyLayout->addStretch();

    m_listView->setObjectName(QStringLiteral("breedList"));
    // The keyboard goes to the controls it scrolls, never to the area itself: a stop there would
    // be a nameless one for a screen reader.
    m_listView->setFocusPolicy(Qt::NoFocus);
    m_listView->setFrameShape(QFrame::NoFrame);
    m_listView->setWidgetResizable(true);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_failedView->setObjectName(QStringLiteral("loadFailure"));
    // makeHintLine() gave this label the muted hint colour; a failure is shown in the error colour
    // instead.
    QPalette failedPalette = m_failedView->palette();
    failedPalette.setColor(QPalette::WindowText, Theme::scheme().error);
    m_failedView->setPalette(failedPalette);
    m_failedView->setContentsMargins(16, 16, 16, 16);
    m_problemText->setObjectName(QStringLiteral("loadProblem"));
    m_problemText->setWordWrap(true);
    m_problemText->setContentsMargins(16, 12, 16, 0);
    m_problemText->setFont(Typography::font(Typography::Role::BodyMedium));
    QPalette problemPalette = m_problemText->palette();
    problemPalette.setColor(QPalette::WindowText, Theme::scheme().error);
    m_problemText->setPalette(problemPalette);
    m_problemText->hide();

    m_body->addWidget(m_loadingView);
    m_body->addWidget(m_emptyView);
    m_body->addWidget(m_failedView);
    m_body->addWidget(m_listView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TitleBar(QStringLiteral("Breeds")));
    layout->addWidget(m_problemText);
    layout->addWidget(m_body, 1);

    // A child of the page but in no layout, so it can float over the list; it stays hidden until
    // setEditorFactory() gets a factory that can be called.
    m_addButton =
        new FloatingActionButton(Icons::icon(Icons::Shape::Add, Theme::scheme().onPrimaryContainer),
                                 QStringLiteral("Add New Breed"), this);
    m_addButton->setObjectName(QStringLiteral("addBreedButton"));
    m_addButton->setShape(FloatingActionButton::Shape::Circular);
    m_addButton->hide();
    connect(m_addButton, &QAbstractButton::clicked, this, [this] { openEditor(std::nullopt); });

    // Puts an empty row container in place before the first load, so the list view has a widget
    // even when that load fails.
    showBreeds({});
    setLoading(true);
    connect(m_editorLauncher, &EditorLauncher::editorClosed, this, &BreedsPage::reload);
    reload();
}

BreedsPage::~BreedsPage() = default;

void BreedsPage::setEditorFactory(EditorFactory factory)
{
    // Rows built before this call are updated here, and later ones read m_editorFactory in
    // showBreeds(), so the factory may be set before or after the first load. An empty function
    // hides the button and makes the rows unopenable again.
    m_editorFactory = std::move(factory);
    m_addButton->setVisible(static_cast<bool>(m_editorFactory));
    const auto rows = findChildren<BreedRow *>();
    for (BreedRow *row : rows)
        row->setOpenable(static_cast<bool>(m_editorFactory));
}

// A failed load with nothing listed says so where the empty list's hint would be; any other
// problem stands above the list, so a damaged file never looks empty or whole.
void BreedsPage::setLoading(bool loading)
{
    m_isLoading = loading;
    if (loading) {
        m_problemText->hide();
        m_body->setCurrentWidget(m_loadingView);
        return;
    }
    // The rows in the list are counted, not those just loaded, because a failed load leaves the
    // earlier rows in place. With 3 rows listed, a failed reload keeps the list and puts the
    // problem above it; with none, the failed view takes over. Unreadable rows alone do not set
    // m_loadFailed, so 0 readable and 2 unreadable rows give the empty hint with the problem
    // above.
    const bool empty = findChildren<BreedRow *>().isEmpty();
    const bool failedEmpty = empty && m_loadFailed;
    m_problemText->setText(m_loadProblem.value_or(QString()));
    m_problemText->setVisible(m_loadProblem && !failedEmpty);
    // failedEmpty implies m_loadFailed, which _fetchBreeds() sets together with a problem text, so
    // the optional holds a value here.
    m_failedView->setText(failedEmpty ? *m_loadProblem : QString());
    if (failedEmpty)
        m_body->setCurrentWidget(m_failedView);
    else
        m_body->setCurrentWidget(empty ? m_emptyView : static_cast<QWidget *>(m_listView));
}

// Replaces the rows; the scroll area deletes those shown before.
void BreedsPage::showBreeds(const QList<Breed> &breeds)
{
    auto *rows = new QWidget;
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 8, 0, 88); // the last row can scroll clear of the button
    rowsLayout->setSpacing(0);
    for (const Breed &breed : breeds) {
        auto *row = new BreedRow(breed.name, breed.description.value_or(QString()));
        row->setOpenable(static_cast<bool>(m_editorFactory));
        // Each handler keeps its own copy of the breed, since the list passed in may be gone by
        // the time of a click.
        connect(row, &BreedRow::openRequested, this, [this, breed] { openEditor(breed); });
        connect(row, &BreedRow::deleteRequested, this, [this, breed] {
            runDetached(_deleteBreed(breed), QStringLiteral("Deleting a breed"));
        });
        rowsLayout->addWidget(row);
    }
    rowsLayout->addStretch();
    m_listView->setWidget(rows);
}

QCoro::Task<> BreedsPage::_fetchBreeds()
{
    // The page can be destroyed during the wait; after it, no member may be touched until self is
    // checked.
    QPointer self(this);
    setLoading(true);
    auto loaded = attempt(m_database.breeds());
    WorkOutcome<DecodedRecords<Breed>> outcome = co_await std::move(loaded);
    if (!self)
        co_return;

    m_loadFailed = outcome.hasFailed();
    if (m_loadFailed) {
        m_loadProblem = QStringLiteral("The breeds could not be loaded: ") + outcome.failure();
    } else {
        const OfferedBreeds offered = offeredBreeds(std::move(outcome.value()));
        m_loadProblem = offered.unreadable;
        // Must come before setLoading(false), which counts the rows to choose the view.
        showBreeds(offered.breeds);
    }
    setLoading(false);
    if (m_loadFailed)
        showTransientMessage(this, QStringLiteral("Error loading breeds: ") + outcome.failure());
}

// The breed is taken by value so that it lives in the coroutine's frame across the waits, whatever
// becomes of the row that asked.
QCoro::Task<> BreedsPage::_deleteBreed(Breed breed)
{
    QPointer self(this);
    const bool confirmed = co_await confirmDeletion(this, QStringLiteral("Delete Breed"),
                                                    deletionQuestion(breed.name));
    if (!confirmed || !self)
        co_return;

    auto deleted = whileBusy(this, QStringLiteral("Error deleting breed: "),
                             m_database.deleteBreed(breed.id.value()));
    // Unless this yields true, the list is left as it is, with no reload and no success message.
    if (!co_await std::move(deleted))
        co_return;
    reload();
    showTransientMessage(this, QStringLiteral("Breed deleted successfully"));
}

void BreedsPage::openEditor(std::optional<Breed> breed)
{
    if (!m_editorFactory)
        return;
    // The pointer leads into the lambda's own copy of the breed, so the factory must copy what the
    // editor needs later; null asks for a new breed.
    m_editorLauncher->open([this, breed] { return m_editorFactory(breed ? &*breed : nullptr); });
}

void BreedsPage::reload()
{
    runDetached(_fetchBreeds(), QStringLiteral("Loading the breeds"));
}
