/*
 * Keeps up to two translators installed in the application, one for the kit's texts and one for
 * Qt's, and swaps both on each call. A static holder owns them, because QCoreApplication does not
 * take ownership of an installed translator.
 */
#include "toolkit/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

struct InstalledTranslators
{
    std::unique_ptr<QTranslator> toolkit;
    std::unique_ptr<QTranslator> qt;
};

InstalledTranslators &installed()
{
    static InstalledTranslators translators;
    return translators;
}

// Loads a translator of `name` for `locale` from `folder`, or nothing when it has none.
std::unique_ptr<QTranslator> load(const QLocale &locale, const QString &name, const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    // This overload also tries less specific forms of the locale's name, so a regional locale can
    // be served by a file for its language.
    if (!translator->load(locale, name, QStringLiteral("_"), folder)) {
        return nullptr;
    }
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

bool ToolkitTranslations::install(const QLocale &locale)
{
    InstalledTranslators &translators = installed();
    // Removal comes before the English check and the loading, so a locale without translations
    // falls back to the source texts, not to the previous language.
    for (auto *translator : {translators.toolkit.get(), translators.qt.get()}) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
        }
    }
    translators.toolkit.reset();
    translators.qt.reset();
    if (locale.language() == QLocale::English) {
        return true;
    }
    translators.toolkit = load(locale, QStringLiteral("toolkit"), QStringLiteral(":/i18n/toolkit"));
    translators.qt =
        load(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return translators.toolkit != nullptr;
}
