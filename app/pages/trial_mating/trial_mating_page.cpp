/*
 * Lets the user choose a sire and a dam and shows the inbreeding figures of a litter from them.
 * Each change of the pair goes through pairChanged, which either shows the hint or starts
 * _computeFigures. The figures come from m_register, loaded on first need and kept for later pairs
 * until an editor closes; then it is dropped and both parents are read again. The pair can change
 * while a coroutine waits, so each run compares m_pairGeneration, or the animal's id, before it
 * uses its result. Common ancestors open in the editor, and the pair's pedigree can be printed.
 */
#include "pages/trial_mating/trial_mating_page.h"

#include "database/database_helper.h"
#include "l10n/inbreeding_texts.h"
#include "pages/animal_details/parent_search_field.h"
#include "pages/animal_details/pedigree_output.h"
#include "pages/inbreeding/common_ancestor_list.h"
#include "pages/inbreeding/mating_figures.h"
#include "pages/inbreeding/register_figures.h"
#include "pages/trial_mating/planned_litter_pedigree.h"
#include "toolkit/button.h"
#include "toolkit/card.h"
#include "toolkit/detached_task.h"
#include "toolkit/editor_launcher.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/page_work.h"
#include "toolkit/text_label.h"
#include "toolkit/theme.h"
#include "toolkit/title_bar.h"
#include "toolkit/transient_messages.h"
#include "toolkit/typography.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Tests whether a figure is present, not whether it is above zero: 0.0 is shown as a percentage,
// and only a missing figure becomes a dash.
QString figureText(const std::optional<double> &fraction)
{
    return fraction ? percentText(*fraction) : u"–"_s;
}

} // namespace

TrialMatingPage::TrialMatingPage(DatabaseHelper &database, EditorFactory editorFactory,
                                 QWidget *parent)
    : QWidget(parent), m_database(database), m_editorFactory(std::move(editorFactory)),
      m_editorLauncher(new EditorLauncher(this))
{
    setObjectName(u"trialMatingPage"_s);
    setAutoFillBackground(true);
    const InbreedingTexts &texts = InbreedingTexts::current();

    auto *titleBar = new TitleBar(texts.trialMating);
    auto *scrollArea = new QScrollArea;
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidget(buildForm());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addWidget(scrollArea, 1);
    // Possible only after buildForm has created m_sireField. Focus given to the page lands in the
    // sire's text editor.
    setFocusProxy(m_sireField->findChild<OutlinedTextField *>()->editor());

    // The sire or dam may have been renamed, re-parented or deleted in the editor.
    connect(m_editorLauncher, &EditorLauncher::editorClosed, this, [this] {
        // Dropped before the refresh so that _computeFigures loads the register anew; otherwise
        // changed parentage would not reach the figures.
        m_register.reset();
        runDetached(_refreshParents(), u"Refreshing the trial mating"_s);
    });
    // Needs the labels and the button from buildForm, and brings the page into its starting state
    // with no pair chosen.
    showHint();
}

TrialMatingPage::~TrialMatingPage() = default;

QWidget *TrialMatingPage::buildForm()
{
    const InbreedingTexts &texts = InbreedingTexts::current();
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);

    m_sireField = buildParentField(texts.sireLabel, u"m"_s, &TrialMatingPage::m_sire);
    m_sireField->setObjectName(u"sireField"_s);
    m_damField = buildParentField(texts.damLabel, u"f"_s, &TrialMatingPage::m_dam);
    m_damField->setObjectName(u"damField"_s);
    layout->addWidget(m_sireField);
    layout->addWidget(m_damField);
    layout->addWidget(buildFigures());

    m_printButton = new Button(texts.printPedigree);
    m_printButton->setObjectName(u"printPedigreeButton"_s);
    connect(m_printButton, &QAbstractButton::clicked, this, &TrialMatingPage::printPressed);
    layout->addWidget(m_printButton);
    layout->addStretch();

    // The order is each parent's text editor followed by its list of matches, then the common
    // ancestors and the print button. It is set once all of them sit in the form, as setTabOrder
    // needs both widgets in the same window.
    QList<QWidget *> stops;
    for (ParentSearchField *field : {m_sireField, m_damField}) {
        stops.append(field->findChild<OutlinedTextField *>()->editor());
        stops.append(field->findChild<QListWidget *>());
    }
    stops.append({m_commonAncestors, m_printButton});
    for (qsizetype index = 1; index < stops.size(); ++index)
        setTabOrder(stops[index - 1], stops[index]);
    return form;
}

// Creates the labels empty or with fixed texts. showFigures and showHint later decide what is
// filled and visible; m_figures groups everything that is hidden while there is no result.
QWidget *TrialMatingPage::buildFigures()
{
    const InbreedingTexts &texts = InbreedingTexts::current();
    auto *card = new Card(Card::Style::Outlined);
    card->setObjectName(u"matingFigures"_s);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    m_pairName = makePlainLabel({}, Typography::Role::TitleMedium, u"pairName"_s);
    m_hint = makePlainLabel(texts.chooseParents, Typography::Role::BodyMedium, u"matingHint"_s);
    layout->addWidget(m_pairName);
    layout->addWidget(m_hint);

    m_figures = new QWidget;
    auto *figures = new QVBoxLayout(m_figures);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(12);
    auto *numbers = new QFormLayout;
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->setRowWrapPolicy(QFormLayout::WrapLongRows);
    m_coi = makePlainLabel({}, Typography::Role::TitleMedium, u"coiAllGenerations"_s);
    m_coiFiveGenerations =
        makePlainLabel({}, Typography::Role::TitleMedium, u"coiFiveGenerations"_s);
    m_relationship = makePlainLabel({}, Typography::Role::TitleMedium, u"relationship"_s);
    numbers->addRow(makePlainLabel(texts.litterCoi, Typography::Role::TitleSmall));
    numbers->addRow(makePlainLabel(texts.allGenerations, Typography::Role::BodyMedium, {}, false),
                    m_coi);
    numbers->addRow(makePlainLabel(texts.fiveGenerations, Typography::Role::BodyMedium, {}, false),
                    m_coiFiveGenerations);
    numbers->addRow(makePlainLabel(texts.relationship, Typography::Role::BodyMedium, {}, false),
                    m_relationship);
    figures->addLayout(numbers);

    m_loopNote = makePlainLabel({}, Typography::Role::BodyMedium, u"loopNote"_s);
    QPalette palette = m_loopNote->palette();
    palette.setColor(QPalette::WindowText, Theme::scheme().error);
    m_loopNote->setPalette(palette);
    figures->addWidget(m_loopNote);

    figures->addWidget(makePlainLabel(texts.commonAncestors, Typography::Role::TitleSmall));
    m_noCommonAncestors = makePlainLabel(texts.noCommonAncestors, Typography::Role::BodyMedium,
                                         u"noCommonAncestors"_s);
    figures->addWidget(m_noCommonAncestors);
    m_commonAncestorsNote =
        makePlainLabel({}, Typography::Role::BodySmall, u"commonAncestorsNote"_s);
    figures->addWidget(m_commonAncestorsNote);
    m_commonAncestors = new CommonAncestorList;
    connect(m_commonAncestors, &CommonAncestorList::animalChosen, this,
            &TrialMatingPage::openAnimal);
    figures->addWidget(m_commonAncestors);
    layout->addWidget(m_figures);
    return card;
}

// Serves both sides: chosen points to the member, m_sire or m_dam, that this field fills, and sex
// limits the search to animals fit for that side.
ParentSearchField *TrialMatingPage::buildParentField(const QString &label, const QString &sex,
                                                     std::optional<Animal> TrialMatingPage::*chosen)
{
    auto *field = new ParentSearchField(
        label, [&database = m_database, sex](QString text) -> QCoro::Task<QList<Animal>> {
            // An empty text gives no matches without asking the database.
            if (text.isEmpty())
                co_return QList<Animal>();
            co_return co_await database.searchAnimals(text, sex);
        });
    connect(field, &ParentSearchField::parentChosen, this, [this, chosen](const Animal &animal) {
        this->*chosen = animal;
        pairChanged();
    });
    // An emptied field leaves that side unchosen, so no figures stand for a name not shown.
    connect(field, &ParentSearchField::textEdited, this, [this, chosen](const QString &text) {
        // The second condition keeps an already unchosen side from starting another round of
        // pairChanged.
        if (text.isEmpty() && this->*chosen) {
            this->*chosen = std::nullopt;
            pairChanged();
        }
    });
    return field;
}

// The one way into new figures after a choice, a cleared field or a refresh. The counter goes up
// even when the pair is incomplete, so a computation still waiting for the old pair cannot show
// its result afterwards.
void TrialMatingPage::pairChanged()
{
    ++m_pairGeneration;
    if (!m_sire || !m_dam) {
        showHint();
        return;
    }
    runDetached(_computeFigures(), u"Computing the trial mating"_s);
}

void TrialMatingPage::showHint()
{
    m_pairName->hide();
    // Set again each time because _computeFigures puts the "computing" text into the same label.
    m_hint->setText(InbreedingTexts::current().chooseParents);
    m_hint->show();
    m_figures->hide();
    m_printButton->setEnabled(false);
    emit figuresShown();
}

// Requires both parents to be chosen, as it reads their names without a check; _computeFigures
// makes sure of that just before the call.
void TrialMatingPage::showFigures(const MatingFigures &figures)
{
    const InbreedingTexts &texts = InbreedingTexts::current();
    m_pairName->setText(texts.plannedLitterHeading.arg(m_sire->name, m_dam->name));
    m_pairName->show();
    m_hint->hide();
    m_coi->setText(figureText(figures.coi));
    m_coiFiveGenerations->setText(figureText(figures.coiFiveGenerations));
    m_relationship->setText(figureText(figures.relationship));
    m_loopNote->setText(figures.loopNote.value_or(QString()));
    m_loopNote->setVisible(figures.loopNote.has_value());
    m_commonAncestors->setAncestors(figures.commonAncestors);
    m_commonAncestors->setVisible(!figures.commonAncestors.isEmpty());
    // An empty list alone is not enough: with a loop note present, the list may be empty because
    // of the loop, so the page does not claim that there are no common ancestors.
    m_noCommonAncestors->setVisible(figures.commonAncestors.isEmpty() && !figures.loopNote);
    m_commonAncestorsNote->setText(figures.commonAncestorsNote.value_or(QString()));
    m_commonAncestorsNote->setVisible(figures.commonAncestorsNote.has_value());
    m_figures->show();
    // The pair may be changed during a print; the button then stays disabled until that print
    // ends.
    m_printButton->setEnabled(!m_isPrinting);
    emit figuresShown();
}

// Escape that nothing on the page took (an open list of animals closes first) leaves the page.
void TrialMatingPage::keyPressEvent(QKeyEvent *event)
{
    if (!NavigationStack::leaveOnEscape(this, event))
        QWidget::keyPressEvent(event);
}

void TrialMatingPage::printPressed()
{
    // Also guards _printPedigree, which reads both parents' ids without a check of its own.
    if (m_isPrinting || !m_sire || !m_dam)
        return;
    runDetached(_printPedigree(), u"Printing the planned litter's pedigree"_s);
}

void TrialMatingPage::openAnimal(qint64 id)
{
    // Without a factory there is no editor to show, and a second one is not started while one is
    // open.
    if (m_editorFactory && !m_editorLauncher->isEditorOpen())
        runDetached(_openAnimal(id), u"Opening a common ancestor"_s);
}

QCoro::Task<> TrialMatingPage::_computeFigures()
{
    QPointer self(this);
    // Taken before the first wait. Say the pair A and B starts a run with generation 2 and the dam
    // is changed to C while the register loads: the counter is then 3, so the first run stops
    // below and the run for A and C shows its figures.
    const quint64 generation = m_pairGeneration;
    if (!m_register) {
        m_hint->setText(InbreedingTexts::current().computing);
        m_hint->show();
        auto loading = whileBusy(this, InbreedingTexts::current().errorComputing,
                                 loadRegisterFigures(m_database));
        std::optional<std::shared_ptr<const RegisterFigures>> loaded = co_await std::move(loading);
        if (!self)
            co_return;
        // The load failed, so the hint replaces the "computing" text. m_register stays empty and
        // the next change of the pair tries again.
        if (!loaded) {
            showHint();
            co_return;
        }
        // Stored before the generation is compared: the register does not depend on the pair, so a
        // run that has been overtaken still leaves it for later ones.
        m_register = std::move(*loaded);
    }
    if (generation != m_pairGeneration || !m_sire || !m_dam)
        co_return;
    showFigures(matingFigures(*m_register, *m_sire->id, *m_dam->id));
}

// Reads the chosen parents one after the other and calls pairChanged once at the end, so the
// figures are computed for both refreshed animals together. A side with nothing chosen is skipped.
QCoro::Task<> TrialMatingPage::_refreshParents()
{
    QPointer self(this);
    for (auto [chosen, field] : {std::pair{&TrialMatingPage::m_sire, m_sireField},
                                 std::pair{&TrialMatingPage::m_dam, m_damField}}) {
        if (!(this->*chosen))
            continue;
        // Remembered before the wait, to recognise afterwards whether the same animal is still
        // chosen.
        const qint64 id = *(this->*chosen)->id;
        auto reading = attempt(m_database.animal(id));
        WorkOutcome<std::optional<Animal>> read = co_await std::move(reading);
        if (!self)
            co_return;
        // A failed read keeps the pair as it was, and a parent chosen meanwhile stays chosen;
        // the figures below are computed afresh either way.
        if (read.hasFailed() || !(this->*chosen) || (this->*chosen)->id != id)
            continue;
        // A successful read without an animal means it was deleted: the side becomes unchosen, its
        // field is emptied, and pairChanged falls back to the hint.
        this->*chosen = read.value();
        field->setText(read.value() ? read.value()->name : QString());
    }
    pairChanged();
}

QCoro::Task<> TrialMatingPage::_openAnimal(qint64 id)
{
    QPointer self(this);
    auto reading =
        whileBusy(this, InbreedingTexts::current().errorLoadingAnimal, m_database.animal(id));
    const std::optional<std::optional<Animal>> animal = co_await std::move(reading);
    // Three reasons to stop: the page is gone, the read failed, or the register no longer holds
    // the animal.
    if (!self || !animal || !*animal)
        co_return;
    // The closure keeps its own copy of the animal, so it does not depend on this coroutine's
    // frame.
    m_editorLauncher->open([this, stored = **animal] { return m_editorFactory(stored); });
}

QCoro::Task<> TrialMatingPage::_printPedigree()
{
    QPointer self(this);
    const InbreedingTexts &texts = InbreedingTexts::current();
    // The ids are read here, before the wait, so a pair changed meanwhile does not alter the
    // document being written.
    auto printing = whileBusy(this, texts.errorGeneratingPedigree,
                              writePlannedLitterPedigree(m_database, *m_sire->id, *m_dam->id),
                              [this](bool busy) {
                                  m_isPrinting = busy;
                                  // Both parents are checked again when the work ends, because a
                                  // field may have been emptied during the print.
                                  m_printButton->setEnabled(!busy && m_sire && m_dam);
                              });
    const std::optional<QString> path = co_await std::move(printing);
    if (!self || !path)
        co_return;
    showTransientMessage(this, texts.pedigreeSavedTo + *path, TransientMessages::longDuration);
    // Opening is a separate step with its own error text: if it fails, the file is already written
    // and its path has been shown. No busy callback is passed, so the print button is usable
    // meanwhile.
    co_await whileBusy(this, texts.errorOpeningPedigree, openWithSystem(*path));
}
