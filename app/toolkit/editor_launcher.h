#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Opens the editor of a list on the navigation stack of the list's page, one at a time, and
// tells the list when the editor has been closed so that it can reload. Shared by the lists,
// so each of them keeps a second editor from opening in the same way.
class EditorLauncher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorLauncher)

public:
    // `page` is the list page whose stack the editors open on; it owns the launcher.
    explicit EditorLauncher(QWidget *page);

    // Builds an editor with createEditor and pushes it, unless an editor is open already or
    // the page lies on no navigation stack. editorClosed follows once it has been closed,
    // however it was closed. A failure is written to standard output and leaves the launcher
    // ready to open the next editor.
    void open(const std::function<QWidget *()> &createEditor);

    bool isEditorOpen() const { return _isEditorOpen; }

signals:
    void editorClosed();

private:
    QPointer<QWidget> _page;
    bool _isEditorOpen = false;
};
