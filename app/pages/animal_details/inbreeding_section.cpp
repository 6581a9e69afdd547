/*
 * Shows one stored animal's inbreeding figures and leads from them to its ancestors' editors. The
 * constructor builds the labels in a waiting state and queues the computation, which loads the
 * register's figures, reduces them to a small struct and ends in one of three states: failure
 * text, loop note or numbers. Only the last enables the details button, whose dialog reads the
 * common ancestors kept from that run. An ancestor chosen there is read from the database and its
 * editor pushed on the navigation stack. Each coroutine checks after its wait that the section
 * still exists before touching it.
 */
#include "pages/animal_details/inbreeding_section.h"

#include "database/database_helper.h"
#include "l10n/inbreeding_texts.h"
#include "pages/inbreeding/mating_figures.h"
#include "pages/inbreeding/register_figures.h"
#include "toolkit/button.h"
#include "toolkit/detached_task.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/page_work.h"
#include "toolkit/text_label.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Used for both the short coefficient and the completeness, so the two figures describe the same
// depth of pedigree.
constexpr int shortGenerations = 5;

// The share of the places of the first generations that hold a known animal: each generation
// weighs as many places as it has.
double knownShare(const PedigreeCompleteness &completeness)
{
    // The first generation has 2 places and each further one twice as many. Shares of 1.0 and 0.5
    // give 2 + 2 known places out of 2 + 4, so 0.67, where a plain mean of the shares would give
    // 0.75.
    double known = 0;
    double places = 0;
    double generationPlaces = 2;
    for (const double share : completeness.byGeneration) {
        known += share * generationPlaces;
        places += generationPlaces;
        generationPlaces *= 2;
    }
    // Without any generation there are no places, and the result is 0 instead of a division by
    // zero.
    return places > 0 ? known / places : 0;
}

// What the section shows, computed from the register's figures.
struct AnimalFigures
{
    std::optional<double> coi;
    std::optional<double> coiFiveGenerations;
    double completeness = 0;
    std::optional<QString> note;
    QList<AncestorShare> commonAncestors;
    std::optional<QString> commonAncestorsNote;
};

// Reduces the register to what the labels need. An id the register does not hold gives the
// defaults: no coefficients, no note and a completeness of 0, which the section shows as blank
// coefficients beside a zero percentage.
AnimalFigures animalFigures(const RegisterFigures &computed, qint64 id)
{
    AnimalFigures shown;
    const InbreedingRegister &figures = computed.figures;
    if (!figures.contains(id))
        return shown;
    const AnimalInbreeding animal = figures.animal(id);
    // A loop ends the work here, so the note is never accompanied by coefficients. The animal's
    // own id goes to the note only when it is itself part of the loop, not when the loop lies
    // among its ancestors.
    if (animal.loop != LoopFindings::none) {
        shown.note =
            computed.loopNote(animal.loop, animal.onLoop ? std::optional(id) : std::nullopt);
        return shown;
    }
    shown.coi = animal.coi;
    shown.coiFiveGenerations = figures.coi(id, shortGenerations);
    shown.completeness = knownShare(figures.completeness(id, shortGenerations));

    const PedigreeGraph &graph = figures.graph();
    // The graph is walked by index, not by animal id, so ids are translated on the way in and back
    // again for the parents.
    const int index = graph.indexOf(id);
    const int sire = graph.sire(index);
    const int dam = graph.dam(index);
    // Common ancestors need two known parents. With one or none the list stays empty, and the
    // details dialog then says that there are none.
    if (sire != PedigreeGraph::none && dam != PedigreeGraph::none) {
        MatingFigures parents = matingFigures(computed, graph.id(sire), graph.id(dam));
        shown.commonAncestors = std::move(parents.commonAncestors);
        shown.commonAncestorsNote = std::move(parents.commonAncestorsNote);
    }
    return shown;
}

} // namespace

InbreedingSection::InbreedingSection(DatabaseHelper &database, qint64 animalId,
                                     EditorFactory editorFactory, QWidget *parent)
    : QWidget(parent), m_database(database), m_animalId(animalId),
      m_editorFactory(std::move(editorFactory))
{
    setObjectName(u"inbreedingSection"_s);
    const InbreedingTexts &texts = InbreedingTexts::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(makePlainLabel(texts.animalCoi, Typography::Role::TitleLarge));

    m_numbers = new QWidget;
    auto *numbers = new QFormLayout(m_numbers);
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->setRowWrapPolicy(QFormLayout::WrapLongRows);
    m_coi = makePlainLabel({}, Typography::Role::TitleMedium, u"coiAllGenerations"_s);
    m_coiFiveGenerations =
        makePlainLabel({}, Typography::Role::TitleMedium, u"coiFiveGenerations"_s);
    m_completeness = makePlainLabel({}, Typography::Role::TitleMedium, u"completeness"_s);
    numbers->addRow(makePlainLabel(texts.allGenerations, Typography::Role::BodyLarge, {}, false),
                    m_coi);
    numbers->addRow(makePlainLabel(texts.fiveGenerations, Typography::Role::BodyLarge, {}, false),
                    m_coiFiveGenerations);
    numbers->addRow(makePlainLabel(texts.completeness, Typography::Role::BodyLarge, {}, false),
                    m_completeness);
    layout->addWidget(m_numbers);

    // The note starts with the computing text and stands in for the hidden numbers; later it holds
    // the failure or the loop note, or is hidden once the numbers appear.
    m_note = makePlainLabel(texts.computing, Typography::Role::BodyLarge, u"inbreedingNote"_s);
    layout->addWidget(m_note);
    m_numbers->hide();

    m_detailsButton = new Button(texts.details, Button::Kind::Outlined);
    m_detailsButton->setObjectName(u"inbreedingDetailsButton"_s);
    // Disabled until the numbers are in, because the dialog would otherwise read a list that has
    // not been filled and report no common ancestors.
    m_detailsButton->setEnabled(false);
    connect(m_detailsButton, &QAbstractButton::clicked, this,
            [this] { runDetached(_showDetails(), u"Showing the common ancestors"_s); });
    layout->addWidget(m_detailsButton, 0, Qt::AlignLeft);

    // From the event loop, once the editor is on its stack, where a failure is shown.
    QMetaObject::invokeMethod(
        this, [this] { runDetached(_computeFigures(), u"Computing the inbreeding"_s); },
        Qt::QueuedConnection);
}

QList<QWidget *> InbreedingSection::tabStops() const
{
    return {m_detailsButton};
}

QCoro::Task<> InbreedingSection::_computeFigures()
{
    QPointer self(this);
    const qint64 id = m_animalId;
    auto loading =
        whileBusy(this, InbreedingTexts::current().errorComputing, loadRegisterFigures(m_database));
    const std::optional<std::shared_ptr<const RegisterFigures>> loaded =
        co_await std::move(loading);
    if (!self)
        co_return;
    // Cleared before any of the signals below, so a slot that asks isComputing() gets false
    // however the computation ended.
    m_computing = false;
    // An empty result means that loading failed. The note takes the error text and the details
    // button stays visible but disabled.
    if (!loaded) {
        m_note->setText(InbreedingTexts::current().errorComputing.trimmed());
        emit figuresShown();
        co_return;
    }
    const AnimalFigures figures = animalFigures(**loaded, id);
    if (figures.note) {
        QPalette palette = m_note->palette();
        palette.setColor(QPalette::WindowText, Theme::scheme().error);
        m_note->setPalette(palette);
        m_note->setText(*figures.note);
        m_detailsButton->hide();
        emit figuresShown();
        co_return;
    }
    m_note->hide();
    m_coi->setText(figures.coi ? percentText(*figures.coi) : QString());
    m_coiFiveGenerations->setText(
        figures.coiFiveGenerations ? percentText(*figures.coiFiveGenerations) : QString());
    m_completeness->setText(percentText(figures.completeness));
    m_numbers->show();
    // Kept in members because the local figures are gone by the time the button is clicked.
    m_commonAncestors = figures.commonAncestors;
    m_commonAncestorsNote = figures.commonAncestorsNote;
    m_detailsButton->setEnabled(true);
    emit figuresShown();
}

QCoro::Task<> InbreedingSection::_showDetails()
{
    QPointer self(this);
    const InbreedingTexts &texts = InbreedingTexts::current();
    auto *dialog = new ModalDialog(this);
    dialog->setObjectName(u"commonAncestorsDialog"_s);
    dialog->setTitle(texts.commonAncestors);
    if (m_commonAncestors.isEmpty()) {
        dialog->setText(texts.noCommonAncestors);
    } else {
        if (m_commonAncestorsNote)
            dialog->setText(*m_commonAncestorsNote);
        auto *list = new CommonAncestorList;
        list->setAncestors(m_commonAncestors);
        // Choosing an entry ends the dialog with that animal's id as its answer, which resumes the
        // wait below.
        connect(list, &CommonAncestorList::animalChosen, dialog,
                [dialog](qint64 id) { dialog->finish(id); });
        dialog->setContent(list);
    }
    // The close button answers with an invalid QVariant, which is how the check below tells it
    // from a chosen id.
    dialog->addAnswerButton(texts.close, {})->setObjectName(u"closeButton"_s);
    const std::optional<QVariant> answer = co_await dialog->exec();
    if (!self || !answer || !answer->isValid())
        co_return;
    co_await _openAncestor(answer->toLongLong());
}

QCoro::Task<> InbreedingSection::_openAncestor(qint64 id)
{
    QPointer self(this);
    auto reading =
        whileBusy(this, InbreedingTexts::current().errorLoadingAnimal, m_database.animal(id));
    const std::optional<std::optional<Animal>> animal = co_await std::move(reading);
    // The outer optional is empty when the read failed, the inner one when no animal has this id.
    // An empty factory also ends here, since calling an empty std::function throws.
    if (!self || !animal || !*animal || !m_editorFactory)
        co_return;
    // The stack is looked up after the wait, from where the section sits now. The editor is built
    // only once a stack is found, so none is created without a place to go.
    if (NavigationStack *stack = NavigationStack::of(this))
        co_await stack->push(m_editorFactory(**animal));
}
