// The contract between the engine and the application library it loads.
#pragma once

#include <functional>

class QWidget;

// What the engine offers the application library while it runs.
class AppHost
{
public:
    virtual ~AppHost() = default;

    // Makes root the content of the engine's view, which takes ownership of it. The engine
    // draws its next frame with it.
    virtual void setRoot(QWidget *root) = 0;

    // Runs handler once, when the host shuts the view down as its window closes. The process
    // is still whole then; after it, the host may end the process at once, and no thread of the
    // application can be waited for (on Windows the system ends them all first).
    virtual void whenShutDown(std::function<void()> handler) = 0;

    // Gives the application the say when the user asks to close the window: handler is called
    // with an answer to give, at once or later (after asking the user). true closes the window
    // as before, false keeps it open as it was. A close asked for again while an answer is
    // awaited is not passed on. Without a handler the window closes at once.
    using CloseAnswer = std::function<void(bool mayClose)>;
    virtual void whenCloseRequested(std::function<void(CloseAnswer answer)> handler) = 0;
};

extern "C" {
// Binds the platform services the pages use; called once, before the main entry point.
using KvRegisterPluginsFunction = void (*)();
// Starts the application and returns at once; its start-up goes on in the event loop and
// ends by handing the root widget to host.
using KvAppMainFunction = void (*)(AppHost *host, int argc, const char *const *argv);
}

inline constexpr char kRegisterPluginsSymbol[] = "kestrova_register_plugins";
inline constexpr char kAppMainSymbol[] = "kestrova_main";
