#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

// What the kit's widgets tell assistive technology (Orca, Narrator) beyond what Qt's own
// widgets do. Linking the kit also installs the interfaces of the bar of destinations (page
// tabs) and of the transient messages (alerts).
namespace Accessibility {

// A field's label as a screen reader says it: "Name *" is "Name, required".
QString spokenLabel(const QString &label);

// For a plain widget that acts as a control (a row that opens on a click): what a screen reader
// calls it. Set before the widget is first shown.
void setRole(QWidget *widget, QAccessible::Role role);

} // namespace Accessibility
