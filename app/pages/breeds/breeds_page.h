#pragma once

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class Breed;
class DatabaseHelper;
class EditorLauncher;
class FloatingActionButton;
class QLabel;
class QScrollArea;
class QStackedWidget;

// The list of breeds by name. A breed is deleted together with what depends on it (the custom
// field values of its animals, the animals' link to it, its custom field definitions); the
// animals stay, without a breed. The list loads when the page is created, after a deletion and
// whenever an editor it opened is closed.
class BreedsPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BreedsPage)

public:
    // Builds the breed editor page: for `breed`, or for a new breed when it is null.
    using EditorFactory = std::function<QWidget *(const Breed *breed)>;

    explicit BreedsPage(DatabaseHelper &database, QWidget *parent = nullptr);
    ~BreedsPage() override;

    // The editor that a row and the add button open on the navigation stack. Until one is set
    // the page offers no way to open an editor: the add button is hidden and rows do not open.
    void setEditorFactory(EditorFactory factory);

    bool isLoading() const { return m_isLoading; }

private:
    void setLoading(bool loading);
    void showBreeds(const QList<Breed> &breeds);
    QCoro::Task<> _fetchBreeds();
    void reload();
    QCoro::Task<> _deleteBreed(Breed breed);
    void openEditor(std::optional<Breed> breed);

    DatabaseHelper &m_database;
    EditorFactory m_editorFactory;
    bool m_isLoading = true;
    // What went wrong in the last load: unreadable rows, or the whole load.
    std::optional<QString> m_loadProblem;
    bool m_loadFailed = false;

    QStackedWidget *m_body;
    QWidget *m_loadingView;
    QWidget *m_emptyView;
    QLabel *m_failedView;
    QLabel *m_problemText;
    QScrollArea *m_listView;
    EditorLauncher *m_editorLauncher;
    FloatingActionButton *m_addButton;
};
