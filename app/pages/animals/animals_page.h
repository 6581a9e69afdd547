#pragma once

#include <QCoroTask>
#include <QPersistentModelIndex>
#include <QWidget>

#include <functional>
#include <optional>

class Animal;
class AnimalListModel;
class DatabaseHelper;
class AnimalRowDelegate;
class CoiColumn;
class EditorLauncher;
class FloatingActionButton;
class IconButton;
class PhotoThumbnails;
class QLabel;
class QListView;
class QStackedWidget;
class SortMenu;

// The register of animals: every animal with its photo, name, sex and date of birth, filtered by
// name as the user types and sorted by name or date of birth in either direction. All of it is
// loaded when the page is created and again whenever an editor it opened is closed; filtering
// and sorting run in memory.
class Animals final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Animals)

public:
    // Builds the animal editor page: for `animal`, or for a new animal when it is null.
    using EditorFactory = std::function<QWidget *(const Animal *animal)>;

    explicit Animals(DatabaseHelper &database, QWidget *parent = nullptr);
    ~Animals() override;

    // The editor that a row and the add button open on the navigation stack. Until one is set
    // the page offers no way to open an editor: the add button is hidden and rows do not open.
    void setEditorFactory(EditorFactory factory);
    // The Trial Mating page that the title bar's action opens; the action shows once it is set.
    void setTrialMatingFactory(std::function<QWidget *()> factory);

    // Whether a load has not finished yet; true from creation until the first one ends.
    bool isLoading() const { return m_loadsRunning > 0; }

signals:
    // A load has ended, whether it read the animals or failed.
    void loadFinished();
    // The user changed the text the list is filtered with.
    void searchTextChanged(const QString &text);

private:
    QWidget *buildSearchField();
    QLabel *buildProblemText();
    void showRows();
    // Keep the animal at the top of the list where it was while the rows change under it.
    void rememberTopRow();
    void restoreTopRow();
    QCoro::Task<> _fetchAnimals();
    void reload();
    void openEditor(std::optional<Animal> animal);

    DatabaseHelper &m_database;
    EditorFactory m_editorFactory;
    std::function<QWidget *()> m_trialMatingFactory;
    int m_loadsRunning = 0;
    // What went wrong in the last load: unreadable rows, or the whole load.
    std::optional<QString> m_loadProblem;
    bool m_loadFailed = false;
    QPersistentModelIndex m_topRow;
    int m_topRowOffset = 0;

    AnimalListModel *m_model;
    CoiColumn *m_coiColumn;
    PhotoThumbnails *m_thumbnails;
    AnimalRowDelegate *m_rowDelegate;
    SortMenu *m_sortMenu;
    EditorLauncher *m_editorLauncher;
    QStackedWidget *m_body;
    QListView *m_list;
    QLabel *m_emptyText;
    QLabel *m_problemText;
    FloatingActionButton *m_addButton;
    IconButton *m_trialMatingButton;
};
