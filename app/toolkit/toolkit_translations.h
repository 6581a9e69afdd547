#pragma once

#include <QLocale>

// The translations of the toolkit's own texts (the date picker's title and buttons, the back
// control's tooltip) and of Qt's standard controls (text field menus and the like).
class ToolkitTranslations
{
public:
    // Installs the translators for the language of `locale` in the application, replacing those
    // installed before. English needs none. Returns whether the toolkit's own texts are
    // translated; Qt's translations are taken from the system when it has them. Month and day
    // names come from QLocale, so the caller also makes `locale` the default QLocale.
    static bool install(const QLocale &locale);
};
