#include "pages/animals/coi_column.h"

#include "database/database_helper.h"
#include "database/off_thread.h"
#include "platform/freed_memory.h"
#include "toolkit/detached_task.h"

#include <QPointer>

#include <algorithm>

CoiColumn::CoiColumn(DatabaseHelper &database, QObject *parent)
    : QObject(parent), m_database(database)
{}

CoiColumn::~CoiColumn() = default;

std::optional<double> CoiColumn::coi(qint64 id) const
{
    if (!m_computed)
        return std::nullopt;
    const int index = m_computed->figures.graph().indexOf(id);
    if (index == PedigreeGraph::none)
        return std::nullopt;
    return m_computed->figures.coiAt(index);
}

void CoiColumn::refresh()
{
    runDetached(_compute(), QStringLiteral("Computing the coefficients of inbreeding"));
}

QCoro::Task<> CoiColumn::_compute()
{
    QPointer self(this);
    ++m_running;
    std::shared_ptr<const Computed> previous = m_computed;
    // Counted down however the computation ends, also when this column has gone meanwhile.
    struct Running
    {
        QPointer<CoiColumn> column;
        ~Running()
        {
            if (column)
                --column->m_running;
        }
    } running{self};
    std::vector<ParentLink> links = co_await m_database.parentIds();
    auto updating = offThread([previous = std::move(previous), links = std::move(links)]() mutable {
        std::shared_ptr<const Computed> result = update(std::move(previous), std::move(links));
        // The computation's scratch space is several times what the figures keep.
        returnFreedMemory();
        return result;
    });
    std::shared_ptr<const Computed> updated = co_await std::move(updating);
    if (!self)
        co_return;
    m_computed = std::move(updated);
    emit computed();
}

std::shared_ptr<const CoiColumn::Computed>
CoiColumn::update(std::shared_ptr<const Computed> previous, std::vector<ParentLink> links)
{
    // Both are by ascending id. An animal gone since is no edit the register can follow (its
    // offspring now have an unknown parent): then everything is computed anew.
    bool followable = previous != nullptr;
    std::vector<const ParentLink *> changed;
    std::vector<const ParentLink *> added;
    if (followable) {
        const PedigreeGraph &before = previous->figures.graph();
        int index = 0;
        for (const ParentLink &link : links) {
            if (index < before.size() && before.id(index) < link.id) {
                followable = false;
                break;
            }
            if (index < before.size() && before.id(index) == link.id) {
                if (before.sireId(index) != link.sireId || before.damId(index) != link.damId)
                    changed.push_back(&link);
                ++index;
            } else {
                added.push_back(&link);
                // A parent added after its offspring was unknown when the offspring was added.
                if (link.sireId > link.id || link.damId > link.id)
                    changed.push_back(&link);
            }
        }
        followable = followable && index == before.size();
    }

    auto computed = std::make_shared<Computed>();
    if (!followable) {
        computed->figures = InbreedingRegister(links);
    } else {
        computed->figures = previous->figures;
        // Added first, so that a changed animal may name a new one as a parent.
        for (const ParentLink *link : added)
            computed->figures.addAnimal(*link);
        for (const ParentLink *link : changed)
            computed->figures.changeParents(link->id, link->sireId, link->damId);
    }
    return computed;
}
