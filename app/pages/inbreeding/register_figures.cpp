/*
 * Reads the parent links, then builds the name table and the coefficients from them in one
 * off-thread step. The result is shared and const, so its holders read it without changing it, and
 * loopNote looks its names up in that same table.
 */
#include "pages/inbreeding/register_figures.h"

#include "database/database_helper.h"
#include "database/off_thread.h"
#include "l10n/inbreeding_texts.h"
#include "platform/freed_memory.h"

QString RegisterFigures::loopNote(int loop, std::optional<qint64> animalOnLoop) const
{
    const ParentLoop &found = figures.loops().at(size_t(loop));
    // front() is evaluated even when animalOnLoop is given, so a loop's cycle must hold at least
    // one id.
    const qint64 named = animalOnLoop.value_or(found.cycle.front());
    return InbreedingTexts::current().ownAncestor.arg(nameOf(named));
}

QCoro::Task<std::shared_ptr<const RegisterFigures>> loadRegisterFigures(DatabaseHelper &database)
{
    std::vector<ParentLink> links = co_await database.parentLinks();
    auto computed = offThread([links = std::move(links)] {
        auto computed = std::make_shared<RegisterFigures>();
        computed->names.reserve(qsizetype(links.size()));
        for (const ParentLink &link : links)
            computed->names.insert(link.id, link.name);
        computed->figures = InbreedingRegister(links);
        // The computation's scratch space is several times what the figures keep.
        returnFreedMemory();
        return std::shared_ptr<const RegisterFigures>(std::move(computed));
    });
    co_return co_await std::move(computed);
}
