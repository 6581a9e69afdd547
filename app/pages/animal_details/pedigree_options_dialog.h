#pragma once

#include <QCoroTask>

#include <optional>

class QWidget;

enum class PedigreeOption
{
    OpenExisting,
    Generate,
};

// Asks in the "Pedigree Options" dialog whether to open the last pedigree (offered only when
// there is one) or to generate a new one; nothing when the dialog is dismissed.
QCoro::Task<std::optional<PedigreeOption>> choosePedigreeOption(QWidget *anchor, bool hasPedigree);
