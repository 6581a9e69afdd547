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
    : QWidget(parent), m_database(database), _body(new QStackedWidget), _loadingView(new QWidget),
      _emptyView(new QWidget), _failedView(makeHintLine({})), _problemText(new QLabel),
      _listView(new QScrollArea), _editorLauncher(new EditorLauncher(this))
{
    setObjectName(QStringLiteral("breedsPage"));
    setAutoFillBackground(true);

    auto *loadingLayout = new QVBoxLayout(_loadingView);
    auto *progress = new ProgressIndicator;
    progress->setObjectName(QStringLiteral("loadingIndicator"));
    loadingLayout->addWidget(progress, 0, Qt::AlignCenter);

    _emptyView->setObjectName(QStringLiteral("emptyView"));
    auto *emptyLayout = new QVBoxLayout(_emptyView);
    emptyLayout->setContentsMargins(16, 16, 16, 16);
    emptyLayout->setSpacing(4);
    emptyLayout->addStretch();
    emptyLayout->addWidget(makeHintLine(QStringLiteral("No breeds found.")));
    emptyLayout->addWidget(makeHintLine(QStringLiteral("Tap + to add a breed.")));
    emptyLayout->addStretch();

    _listView->setObjectName(QStringLiteral("breedList"));
    _listView->setFrameShape(QFrame::NoFrame);
    _listView->setWidgetResizable(true);
    _listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    _failedView->setObjectName(QStringLiteral("loadFailure"));
    QPalette failedPalette = _failedView->palette();
    failedPalette.setColor(QPalette::WindowText, Theme::scheme().error);
    _failedView->setPalette(failedPalette);
    _failedView->setContentsMargins(16, 16, 16, 16);
    _problemText->setObjectName(QStringLiteral("loadProblem"));
    _problemText->setWordWrap(true);
    _problemText->setContentsMargins(16, 12, 16, 0);
    _problemText->setFont(Typography::font(Typography::Role::BodyMedium));
    QPalette problemPalette = _problemText->palette();
    problemPalette.setColor(QPalette::WindowText, Theme::scheme().error);
    _problemText->setPalette(problemPalette);
    _problemText->hide();

    _body->addWidget(_loadingView);
    _body->addWidget(_emptyView);
    _body->addWidget(_failedView);
    _body->addWidget(_listView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TitleBar(QStringLiteral("Breeds")));
    layout->addWidget(_problemText);
    layout->addWidget(_body, 1);

    _addButton =
        new FloatingActionButton(Icons::icon(Icons::Shape::Add, Theme::scheme().onPrimaryContainer),
                                 QStringLiteral("Add New Breed"), this);
    _addButton->setObjectName(QStringLiteral("addBreedButton"));
    _addButton->setShape(FloatingActionButton::Shape::Circular);
    _addButton->hide();
    connect(_addButton, &QAbstractButton::clicked, this, [this] { openEditor(std::nullopt); });

    showBreeds({});
    setLoading(true);
    connect(_editorLauncher, &EditorLauncher::editorClosed, this, &BreedsPage::reload);
    reload();
}

BreedsPage::~BreedsPage() = default;

void BreedsPage::setEditorFactory(EditorFactory factory)
{
    _editorFactory = std::move(factory);
    _addButton->setVisible(static_cast<bool>(_editorFactory));
    const auto rows = findChildren<BreedRow *>();
    for (BreedRow *row : rows)
        row->setOpenable(static_cast<bool>(_editorFactory));
}

// A failed load with nothing listed says so where the empty list's hint would be; any other
// problem stands above the list, so a damaged file never looks empty or whole.
void BreedsPage::setLoading(bool loading)
{
    _isLoading = loading;
    if (loading) {
        _problemText->hide();
        _body->setCurrentWidget(_loadingView);
        return;
    }
    const bool empty = findChildren<BreedRow *>().isEmpty();
    const bool failedEmpty = empty && _loadFailed;
    _problemText->setText(_loadProblem.value_or(QString()));
    _problemText->setVisible(_loadProblem && !failedEmpty);
    _failedView->setText(failedEmpty ? *_loadProblem : QString());
    if (failedEmpty)
        _body->setCurrentWidget(_failedView);
    else
        _body->setCurrentWidget(empty ? _emptyView : static_cast<QWidget *>(_listView));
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
        row->setOpenable(static_cast<bool>(_editorFactory));
        connect(row, &BreedRow::openRequested, this, [this, breed] { openEditor(breed); });
        connect(row, &BreedRow::deleteRequested, this, [this, breed] {
            runDetached(_deleteBreed(breed), QStringLiteral("Deleting a breed"));
        });
        rowsLayout->addWidget(row);
    }
    rowsLayout->addStretch();
    _listView->setWidget(rows);
}

QCoro::Task<> BreedsPage::_fetchBreeds()
{
    QPointer self(this);
    setLoading(true);
    auto loaded = attempt(m_database.breeds());
    WorkOutcome<DecodedRecords<Breed>> outcome = co_await std::move(loaded);
    if (!self)
        co_return;

    _loadFailed = outcome.hasFailed();
    if (_loadFailed) {
        _loadProblem = QStringLiteral("The breeds could not be loaded: ") + outcome.failure();
    } else {
        const OfferedBreeds offered = offeredBreeds(std::move(outcome.value()));
        _loadProblem = offered.unreadable;
        showBreeds(offered.breeds);
    }
    setLoading(false);
    if (_loadFailed)
        showTransientMessage(this, QStringLiteral("Error loading breeds: ") + outcome.failure());
}

QCoro::Task<> BreedsPage::_deleteBreed(Breed breed)
{
    QPointer self(this);
    const bool confirmed = co_await confirmDeletion(this, QStringLiteral("Delete Breed"),
                                                    deletionQuestion(breed.name));
    if (!confirmed || !self)
        co_return;

    auto deleted = whileBusy(this, QStringLiteral("Error deleting breed: "),
                             m_database.deleteBreed(breed.id.value()));
    if (!co_await std::move(deleted))
        co_return;
    reload();
    showTransientMessage(this, QStringLiteral("Breed deleted successfully"));
}

void BreedsPage::openEditor(std::optional<Breed> breed)
{
    if (!_editorFactory)
        return;
    _editorLauncher->open([this, breed] { return _editorFactory(breed ? &*breed : nullptr); });
}

void BreedsPage::reload()
{
    runDetached(_fetchBreeds(), QStringLiteral("Loading the breeds"));
}
