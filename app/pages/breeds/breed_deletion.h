#pragma once

#include <QCoroTask>

// Deletes the breed with `breedId` and what depends on it, each statement awaited before the
// next: the custom field values of the breed's animals, the animals' link to the breed (the
// animals stay, without a breed), the breed's custom field definitions, and the breed's row.
// The statements are not one transaction: a failure leaves those before it done and throws, and
// running the deletion again completes the work.
QCoro::Task<> deleteBreedAndDependents(qint64 breedId);
