/*
 * Builds one inbreeding register from the database's parent links, then looks up and formats
 * single animals' figures from it. The register is shared as const, so a batch of pedigrees can
 * use the same one.
 */
#include "pedigree_coi.h"

#include "inbreeding/inbreeding_register.h"

#include "database/database_helper.h"
#include "database/off_thread.h"

QCoro::Task<std::shared_ptr<const InbreedingRegister>> readInbreeding(DatabaseHelper &database)
{
    std::vector<ParentLink> links = co_await database.parentLinks();
    // The lambda owns the links, so the worker needs nothing from this coroutine's frame.
    auto computing = offThread([links = std::move(links)] {
        return std::shared_ptr<const InbreedingRegister>(
            std::make_shared<InbreedingRegister>(links));
    });
    co_return co_await std::move(computing);
}

std::optional<double> coiOf(const InbreedingRegister &inbreeding, qint64 animalId)
{
    if (!inbreeding.contains(animalId))
        return std::nullopt;
    return inbreeding.coi(animalId);
}

QString coiLine(std::optional<double> coi)
{
    if (!coi)
        return QStringLiteral("COI: unknown");
    // The figure is a fraction: 0.0625 prints as 6.25%. The last percent sign has no digit after
    // it, so arg() leaves it alone.
    return QStringLiteral("COI: %1%").arg(*coi * 100, 0, 'f', 2);
}
