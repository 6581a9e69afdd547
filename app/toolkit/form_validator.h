#pragma once

#include <QList>
#include <QPointer>

class OutlinedTextField;

// Validates the fields of a form together, on demand (when its save button is pressed), so that
// every failing field shows its message at once.
class FormValidator
{
public:
    void addField(OutlinedTextField *field);

    // Runs every field's validator and shows each message under its field; moves the focus to
    // the first field that failed. True when all passed.
    bool validate();

private:
    QList<QPointer<OutlinedTextField>> m_fields;
};
