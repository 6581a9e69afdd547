#include "toolkit/form_column.h"

#include <QHBoxLayout>
#include <QWidget>

namespace FormColumn {

QWidget *centred(QWidget *form)
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("formColumn"));
    auto *layout = new QHBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    form->setMaximumWidth(widest);
    // The form takes the width first, up to its widest; the margins share what is left.
    QSizePolicy policy = form->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    form->setSizePolicy(policy);
    layout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    layout->addWidget(form);
    layout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    return column;
}

} // namespace FormColumn
