#pragma once

#include "pedigree/pedigree_preferences.h"
#include "toolkit/appearance_preferences.h"
#include "toolkit/form_validator.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class AppearanceSection;
class Button;
class DataSection;
class DatabaseHelper;
class OutlinedTextField;
class QStackedLayout;
class QVBoxLayout;

// The breeder's details printed on every pedigree: the one row of "BreederSettings". The page
// shows the first row the table yields; its first save inserts a row when there is none, and
// every later save updates that row.
class SettingsPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsPage)

public:
    // The "Pedigree" section shows where pedigree preferences are handed in.
    explicit SettingsPage(DatabaseHelper &database,
                          std::optional<PedigreePreferences> pedigreePreferences = std::nullopt,
                          QWidget *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    // What the animal list was last filtered with, for the export of the animals it showed.
    void setListSearchText(std::function<QString()> searchText);
    // Shows the "Appearance" section at the end of the form; whoever applies the choice listens
    // to the section.
    AppearanceSection *addAppearanceSection(AppearancePreferences preferences);

private:
    QWidget *buildForm();
    QCoro::Task<> _loadSettings();
    QCoro::Task<> _saveSettings();
    // After a restore the form shows the restored register's breeder.
    void reloadAfterRestore();

    DatabaseHelper &m_database;
    DataSection *m_dataSection = nullptr;
    QVBoxLayout *m_formLayout = nullptr;
    std::optional<PedigreePreferences> m_pedigreePreferences;
    bool m_isLoading = true;
    // A failed load leaves the page without knowing whether a row exists; the next save looks
    // again before it inserts, so the table never gains a second row that no page would show.
    bool m_loadFailed = false;
    bool m_isSaving = false;
    std::optional<qint64> m_settingsId;

    QStackedLayout *m_layout;
    OutlinedTextField *m_nameController;
    OutlinedTextField *m_emailController;
    OutlinedTextField *m_phoneController;
    OutlinedTextField *m_addressController;
    OutlinedTextField *m_websiteController;
    Button *m_saveButton;
    FormValidator m_formKey;
};
