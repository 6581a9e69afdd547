#pragma once

#include "pedigree/pedigree_options.h"

#include <QCoroTask>
#include <QLocale>
#include <QString>

#include <memory>
#include <optional>

class DatabaseHelper;
class QSettings;

// How the user wants pedigrees laid out: paper, generations, the kennel's logo and the COI, kept in
// the application's settings on this computer (or, for tests, in a file of their own).
class PedigreePreferences
{
public:
    // The user's own settings.
    static PedigreePreferences forUser();
    // Settings kept in an INI file at path instead.
    static PedigreePreferences inFile(const QString &path);

    // The preferences the application was started with, bound once at start-up; none where
    // nothing was bound (tests of other pages, the command-line tools).
    static std::optional<PedigreePreferences> bound();
    static void bind(std::optional<PedigreePreferences> preferences);

    // The stored choices; a paper never chosen is the system's (paperForLocale()).
    PedigreeOptions options() const;
    bool hasPaper() const;
    void setPaper(PaperSize paper) const;
    void setGenerations(int generations) const;
    // Empty for no logo.
    void setLogoPath(const QString &path) const;
    void setPrintCoi(bool print) const;

private:
    explicit PedigreePreferences(QString file);
    std::unique_ptr<QSettings> open() const;

    QString m_file; // empty for the user's own settings
};

// Letter where the locale measures in US inches, A4 elsewhere.
PaperSize paperForLocale(const QLocale &locale);

// Once, before a paper is chosen: a register that already holds animals was printing on Letter and
// keeps it; a new one starts with the system's paper. Either way the choice is stored, so it does
// not change when the first animals are added.
QCoro::Task<> settleFirstPaper(DatabaseHelper &database, PedigreePreferences preferences,
                               QLocale system = QLocale::system());

// The options of the bound preferences, or the three-generation Letter page without them.
PedigreeOptions currentPedigreeOptions();
