/*
 * Runs one editor at a time as a detached coroutine: it sets the flag, creates the editor, pushes
 * it and waits for the push to finish, then clears the flag and emits editorClosed. Page, stack
 * and launcher are held by QPointer because they may be destroyed during the wait.
 */
#include "toolkit/editor_launcher.h"

#include "toolkit/detached_task.h"
#include "toolkit/navigation_stack.h"

#include <QCoroTask>

namespace {

// Holds the launcher's flag for the time an editor is open, also when opening throws.
class OpenEditorFlag
{
public:
    explicit OpenEditorFlag(bool &flag, QPointer<EditorLauncher> launcher)
        : _flag(flag), _launcher(std::move(launcher))
    {
        _flag = true;
    }
    ~OpenEditorFlag()
    {
        // The flag is a member of the launcher, so it may be written only while the launcher
        // lives.
        if (_launcher)
            _flag = false;
    }
    Q_DISABLE_COPY_MOVE(OpenEditorFlag)

private:
    bool &_flag;
    QPointer<EditorLauncher> _launcher;
};

} // namespace

EditorLauncher::EditorLauncher(QWidget *page) : QObject(page), _page(page) {}

void EditorLauncher::open(const std::function<QWidget *()> &createEditor)
{
    NavigationStack *stack = _page ? NavigationStack::of(_page) : nullptr;
    if (_isEditorOpen || !stack)
        return;

    // The values go in as parameters, not captures: a coroutine keeps its parameters, while the
    // lambda object is gone after this statement.
    runDetached(
        [](QPointer<EditorLauncher> self, bool &flag, QPointer<NavigationStack> stack,
           std::function<QWidget *()> createEditor) -> QCoro::Task<> {
            {
                OpenEditorFlag open(flag, self);
                QWidget *editor = createEditor();
                if (!editor || !stack)
                    co_return;
                co_await stack->push(editor);
            }
            // The scope above has ended, so a slot of editorClosed can open the next editor at
            // once.
            if (self)
                emit self->editorClosed();
        }(this, _isEditorOpen, stack, createEditor),
        QStringLiteral("Opening the editor"));
}
