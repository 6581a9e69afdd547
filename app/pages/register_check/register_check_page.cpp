/*
 * Shows the outcome of a register check in a stack of four views: running, nothing found, failed,
 * or the list of findings. The constructor starts the first check, and closing the editor or
 * finding an animal gone starts another; each goes through recheck and _check, which counts the
 * running checks and lets only the last to finish choose the view. A row carries an animal's id,
 * and openRow follows it to a fresh read and then the editor. Both coroutines hold a QPointer to
 * the page, because it may be deleted while they wait.
 */
#include "register_check_page.h"

#include "database/database_helper.h"
#include "database/models/animal.h"
#include "l10n/check_phrases.h"
#include "register_check/finding_text.h"
#include "register_check/register_check.h"
#include "toolkit/detached_task.h"
#include "toolkit/editor_launcher.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/page_work.h"
#include "toolkit/progress_indicator.h"
#include "toolkit/theme.h"
#include "toolkit/title_bar.h"
#include "toolkit/transient_messages.h"
#include "toolkit/typography.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Where a row keeps the id of the animal it opens.
constexpr int animalIdRole = Qt::UserRole;

// The item is made without a parent; the list that showFindings adds it to takes ownership.
QListWidgetItem *headingItem(const QString &text)
{
    auto *item = new QListWidgetItem(text);
    // Not a row to stop at: the cursor keys pass over it.
    item->setFlags(Qt::NoItemFlags);
    const QFont font = Typography::font(Typography::Role::TitleMedium);
    item->setFont(font);
    item->setForeground(Theme::scheme().primary);
    // Room above the heading sets its group apart from the one before.
    constexpr int roomAbove = 20;
    const QFontMetrics metrics(font);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // With the text aligned to the bottom, a font 24 high gives a row of 44 with the spare 20 all
    // above it.
    item->setSizeHint(QSize(metrics.horizontalAdvance(text) + 8, metrics.height() + roomAbove));
    return item;
}

QListWidgetItem *findingItem(const Finding &finding, bool openable)
{
    auto *item = new QListWidgetItem(findingText(finding));
    item->setFont(Typography::font(Typography::Role::BodyMedium));
    item->setForeground(Theme::scheme().onSurface);
    if (openable && !finding.animals.empty()) {
        // A finding may name several animals; its row opens the first of them.
        item->setData(animalIdRole, finding.animals.front().id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    } else {
        // Still enabled, so it is drawn as normal text, but it cannot be selected and has no id
        // for openRow to follow.
        item->setFlags(Qt::ItemIsEnabled);
    }
    return item;
}

} // namespace

RegisterCheckPage::RegisterCheckPage(DatabaseHelper &database, EditorFactory editorFactory,
                                     QWidget *parent)
    : QWidget(parent), m_database(database), m_editorFactory(std::move(editorFactory)),
      m_editorLauncher(new EditorLauncher(this)), m_body(new QStackedWidget),
      m_checkingView(buildCheckingView()), m_cleanText(buildMessage(u"noProblemsText"_s)),
      m_failureText(buildMessage(u"checkFailure"_s)), m_list(new QListWidget)
{
    setObjectName(u"registerCheckPage"_s);
    setAutoFillBackground(true);

    m_cleanText->setText(checkPhrase(CheckPhrase::NoProblems));
    QPalette failurePalette = m_failureText->palette();
    failurePalette.setColor(QPalette::WindowText, Theme::scheme().error);
    m_failureText->setPalette(failurePalette);

    m_list->setObjectName(u"findingList"_s);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWordWrap(true);
    m_list->setSpacing(4);
    // Rows wrap, so each is measured; a large register's many findings are laid out a batch at
    // a time between events rather than all at once.
    m_list->setLayoutMode(QListView::Batched);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The page fills the background; the list lets it show through.
    m_list->viewport()->setAutoFillBackground(false);
    if (m_editorFactory)
        m_list->setCursor(Qt::PointingHandCursor);
    // Styles that activate on a single click report a click twice; the open guard keeps it to
    // one editor.
    connect(m_list, &QListWidget::itemClicked, this, &RegisterCheckPage::openRow);
    connect(m_list, &QListWidget::itemActivated, this, &RegisterCheckPage::openRow);

    m_body->addWidget(m_checkingView);
    m_body->addWidget(m_cleanText);
    m_body->addWidget(m_failureText);
    // The list sits in a holder for the sake of its left margin, and this holder, not the list, is
    // the stack's page.
    auto *listArea = new QWidget;
    auto *listLayout = new QVBoxLayout(listArea);
    listLayout->setContentsMargins(12, 0, 0, 0);
    listLayout->addWidget(m_list);
    m_body->addWidget(listArea);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TitleBar(checkPhrase(CheckPhrase::Title)));
    layout->addWidget(m_body, 1);

    connect(m_editorLauncher, &EditorLauncher::editorClosed, this, &RegisterCheckPage::recheck);
    // Last, because the check runs at once up to its first wait and switches m_body, which must
    // have its pages by then.
    recheck();
}

RegisterCheckPage::~RegisterCheckPage() = default;

QWidget *RegisterCheckPage::buildCheckingView()
{
    auto *view = new QWidget;
    view->setObjectName(u"checkingView"_s);
    auto *layout = new QVBoxLayout(view);
    layout->addStretch();
    auto *progress = new ProgressIndicator;
    progress->setObjectName(u"checkingIndicator"_s);
    layout->addWidget(progress, 0, Qt::AlignCenter);
    QLabel *text = buildMessage(u"checkingText"_s);
    text->setText(checkPhrase(CheckPhrase::Checking));
    layout->addWidget(text);
    layout->addStretch();
    return view;
}

// Shared by the three text views. The constructor recolours the failure text afterwards.
QLabel *RegisterCheckPage::buildMessage(const QString &objectName)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(16, 16, 16, 16);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(Typography::font(Typography::Role::BodyLarge));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::scheme().outline);
    label->setPalette(palette);
    return label;
}

// Rebuilds the list from scratch. Neighbouring findings of one kind share a heading, so the
// findings must come ordered by kind, or a heading would appear twice.
void RegisterCheckPage::showFindings(const RegisterFindings &found)
{
    if (found.isEmpty()) {
        // Emptying the list also drops its current row, so the findings of a later check start
        // without one.
        m_list->clear();
        m_body->setCurrentWidget(m_cleanText);
        return;
    }
    // Back at the row the breeder was on, as near as the new findings allow.
    const int currentRow = m_list->currentRow();
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    const bool openable = static_cast<bool>(m_editorFactory);
    const std::vector<Finding> &findings = found.findings;
    for (auto group = findings.begin(); group != findings.end();) {
        // The end is the first finding of another kind, so end - group is the size of the group.
        // Kinds A, A, B give a heading counting 2 with two rows, then a heading counting 1 with
        // one row.
        const auto end = std::find_if(group, findings.end(), [&group](const Finding &finding) {
            return finding.kind != group->kind;
        });
        m_list->addItem(headingItem(findingHeading(group->kind, end - group)));
        for (auto finding = group; finding != end; ++finding)
            m_list->addItem(findingItem(*finding, openable));
        group = end;
    }
    m_list->setUpdatesEnabled(true);
    // The row number counts headings too, and is -1 when no row was current. Row 9 in a list that
    // now has 6 rows becomes row 5.
    if (currentRow >= 0)
        m_list->setCurrentRow(std::min(currentRow, m_list->count() - 1));
    // The stack knows the holder around the list, so that is what has to be made current.
    m_body->setCurrentWidget(m_list->parentWidget());
}

void RegisterCheckPage::recheck()
{
    runDetached(_check(), u"Checking the register"_s);
}

// Checks may overlap. With two running, the first to end lowers the count to 1 and its outcome is
// dropped; the second brings it to 0 and is shown.
QCoro::Task<> RegisterCheckPage::_check()
{
    QPointer self(this);
    ++m_checksRunning;
    m_body->setCurrentWidget(m_checkingView);
    auto checking = attempt(checkRegister(m_database));
    WorkOutcome<RegisterFindings> outcome = co_await std::move(checking);
    // The page was deleted while the check ran, so no member may be touched from here on.
    if (!self)
        co_return;
    --m_checksRunning;
    // A check still running will show its own findings, which are newer.
    if (m_checksRunning == 0) {
        if (outcome.hasFailed()) {
            m_failureText->setText(checkPhrase(CheckPhrase::CheckFailed) + outcome.failure());
            m_body->setCurrentWidget(m_failureText);
        } else {
            showFindings(outcome.value());
        }
    }
    // Sent for a dropped outcome too, so isChecking() can still be true when a receiver asks.
    emit checkFinished();
}

void RegisterCheckPage::openRow(QListWidgetItem *item)
{
    // Headings and findings without an animal give an invalid QVariant here, as does a null item.
    const QVariant animalId = item ? item->data(animalIdRole) : QVariant();
    if (!animalId.isValid() || m_opening || m_editorLauncher->isEditorOpen())
        return;
    runDetached(_openAnimal(animalId.toLongLong()), u"Opening an animal of the register check"_s);
}

// The editor is handed the animal as it is stored now, not as the check read it.
QCoro::Task<> RegisterCheckPage::_openAnimal(qint64 animalId)
{
    QPointer self(this);
    // Covers the time between the click and the editor's opening, when a second click would
    // otherwise start a second read.
    m_opening = true;
    auto reading = attempt(m_database.animal(animalId));
    WorkOutcome<std::optional<Animal>> outcome = co_await std::move(reading);
    if (!self)
        co_return;
    m_opening = false;
    if (outcome.hasFailed()) {
        showTransientMessage(this, checkPhrase(CheckPhrase::OpenFailed) + outcome.failure());
        co_return;
    }
    const std::optional<Animal> &animal = outcome.value();
    if (!animal) {
        // Deleted since the check ran: its findings go with it.
        recheck();
        co_return;
    }
    // The factory is set here, since rows get an id only when there is one. The pointer it
    // receives leads into the lambda's own copy of the animal and is good only while that lambda
    // lives.
    m_editorLauncher->open([this, stored = *animal] { return m_editorFactory(&stored); });
}

// A key that leaveOnEscape does not take goes to the base class, which ignores it so that the
// parent widget can have it.
void RegisterCheckPage::keyPressEvent(QKeyEvent *event)
{
    if (!NavigationStack::leaveOnEscape(this, event))
        QWidget::keyPressEvent(event);
}
