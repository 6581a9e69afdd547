/*
 * Keeps the pedigree choices in QSettings and turns them into PedigreeOptions. An object holds
 * only a file path: each read or write opens its own QSettings, so copies of one object share the
 * same stored values. Readers go through the object given to bind(); settleFirstPaper() stores a
 * paper when none has been chosen.
 */
#include "pedigree_preferences.h"

#include "database/database_helper.h"

#include <QSettings>

namespace {

const QString paperKey = QStringLiteral("pedigree/paper");
const QString generationsKey = QStringLiteral("pedigree/generations");
const QString logoKey = QStringLiteral("pedigree/logo");
const QString coiKey = QStringLiteral("pedigree/printCoi");

// A local static is built on first use, so it does not depend on the order in which other globals
// are initialised.
std::optional<PedigreePreferences> &boundPreferences()
{
    static std::optional<PedigreePreferences> preferences;
    return preferences;
}

} // namespace

PedigreePreferences::PedigreePreferences(QString file) : m_file(std::move(file))
{}

PedigreePreferences PedigreePreferences::forUser()
{
    return PedigreePreferences(QString());
}

PedigreePreferences PedigreePreferences::inFile(const QString &path)
{
    return PedigreePreferences(path);
}

std::optional<PedigreePreferences> PedigreePreferences::bound()
{
    return boundPreferences();
}

void PedigreePreferences::bind(std::optional<PedigreePreferences> preferences)
{
    boundPreferences() = std::move(preferences);
}

std::unique_ptr<QSettings> PedigreePreferences::open() const
{
    if (m_file.isEmpty())
        return std::make_unique<QSettings>(QStringLiteral("Kestrova"), QStringLiteral("Kestrova"));
    return std::make_unique<QSettings>(m_file, QSettings::IniFormat);
}

PedigreeOptions PedigreePreferences::options() const
{
    const std::unique_ptr<QSettings> settings = open();
    PedigreeOptions options;
    // An absent or unknown name gives no paper, so the system's locale decides at each call until
    // one is stored.
    options.paper = paperSizeNamed(settings->value(paperKey).toString())
                        .value_or(paperForLocale(QLocale::system()));
    // A value edited by hand to something no page shows falls back to the default.
    const int generations = settings->value(generationsKey).toInt();
    // An absent value reads as 0, outside 3 to 5, so the default of 3 stays.
    if (isSupportedGenerationCount(generations))
        options.generations = generations;
    options.logoPath = settings->value(logoKey).toString();
    options.printCoi = settings->value(coiKey, false).toBool();
    return options;
}

bool PedigreePreferences::hasPaper() const
{
    // A stored name that paperSizeNamed() does not know counts as no choice, so settleFirstPaper()
    // replaces it.
    return paperSizeNamed(open()->value(paperKey).toString()).has_value();
}

void PedigreePreferences::setPaper(PaperSize paper) const
{
    open()->setValue(paperKey, paperSizeName(paper));
}

void PedigreePreferences::setGenerations(int generations) const
{
    // Stored without a range check; options() ignores a count it cannot use.
    open()->setValue(generationsKey, generations);
}

void PedigreePreferences::setLogoPath(const QString &path) const
{
    const std::unique_ptr<QSettings> settings = open();
    if (path.isEmpty())
        settings->remove(logoKey);
    else
        settings->setValue(logoKey, path);
}

void PedigreePreferences::setPrintCoi(bool print) const
{
    open()->setValue(coiKey, print);
}

PaperSize paperForLocale(const QLocale &locale)
{
    // Britain measures in inches on paper but prints on A4; Letter is the paper of the US system.
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? PaperSize::Letter
                                                                   : PaperSize::A4;
}

// The preferences and locale are taken by value so they survive the suspension; the database is a
// reference and must outlive the task.
QCoro::Task<> settleFirstPaper(DatabaseHelper &database, PedigreePreferences preferences,
                               QLocale system)
{
    if (preferences.hasPaper())
        co_return;
    const RegisterCounts counts = co_await database.registerCounts();
    // Checked again because a paper may have been chosen while the count was awaited, and that
    // choice must not be overwritten.
    if (preferences.hasPaper())
        co_return;
    preferences.setPaper(counts.animals > 0 ? PaperSize::Letter : paperForLocale(system));
}

PedigreeOptions currentPedigreeOptions()
{
    const std::optional<PedigreePreferences> preferences = PedigreePreferences::bound();
    return preferences ? preferences->options() : PedigreeOptions();
}
