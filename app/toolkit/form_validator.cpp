/*
 * Runs the validators of the registered fields in the order they were added.
 */
#include "toolkit/form_validator.h"

#include "toolkit/outlined_text_field.h"

void FormValidator::addField(OutlinedTextField *field)
{
    m_fields.append(field);
}

bool FormValidator::validate()
{
    OutlinedTextField *firstFailed = nullptr;
    for (const QPointer<OutlinedTextField> &field : std::as_const(m_fields)) {
        // validate() stands before the test of firstFailed so that later fields are still checked
        // after a failure. Destroyed fields read as null and are skipped.
        if (field && !field->validate() && !firstFailed) {
            firstFailed = field;
        }
    }
    if (firstFailed) {
        firstFailed->setFocus(Qt::OtherFocusReason);
    }
    return !firstFailed;
}
