// A stand-in for the application library: it prints what the engine hands it and sets a label
// as the root, at once or, given "--root-later", a little later. Given "--fail" it throws. Given
// "--ask-before-close", a close of the window shows the buttons "keepOpen" and "letClose" on the
// root, which give the application's answer; the number of questions is the root's "closeAsked".
#include "kestrova/app_entry.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace {

void printLine(const QByteArray &line)
{
    std::printf("test app: %s\n", line.constData());
    std::fflush(stdout);
}

// Says when the window that holds it is shown.
class TestRoot final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestRoot)

public:
    using QLabel::QLabel;

protected:
    void showEvent(QShowEvent *event) override
    {
        printLine("shown");
        QLabel::showEvent(event);
    }
};

void askBeforeClose(AppHost &host, QLabel *root)
{
    auto *keepOpen = new QPushButton(QStringLiteral("Keep open"), root);
    keepOpen->setObjectName(QStringLiteral("keepOpen"));
    auto *letClose = new QPushButton(QStringLiteral("Let close"), root);
    letClose->setObjectName(QStringLiteral("letClose"));
    letClose->move(0, 40);
    keepOpen->hide();
    letClose->hide();
    root->setProperty("closeAsked", 0);
    host.whenCloseRequested([root, keepOpen, letClose](AppHost::CloseAnswer answer) {
        root->setProperty("closeAsked", root->property("closeAsked").toInt() + 1);
        keepOpen->show();
        letClose->show();
        const auto give = [keepOpen, letClose, answer](bool mayClose) {
            keepOpen->hide();
            letClose->hide();
            keepOpen->disconnect();
            letClose->disconnect();
            answer(mayClose);
        };
        QObject::connect(keepOpen, &QPushButton::clicked, keepOpen, [give] { give(false); });
        QObject::connect(letClose, &QPushButton::clicked, letClose, [give] { give(true); });
    });
}

} // namespace

extern "C" Q_DECL_EXPORT void kestrova_register_plugins()
{
    printLine("plugins registered");
}

extern "C" Q_DECL_EXPORT void kestrova_main(AppHost *host, int argc, const char *const *argv)
{
    printLine("main");
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        printLine(QByteArray("argument ") + QByteArray::number(index) + ": " + argv[index]);
        arguments.append(QString::fromUtf8(argv[index]));
    }

    if (arguments.contains(QStringLiteral("--fail"))) {
        throw std::runtime_error("test app: asked to fail");
    }
    auto *root = new TestRoot(arguments.join(u'|'));
    root->setObjectName(QStringLiteral("testAppRoot"));
    if (arguments.contains(QStringLiteral("--ask-before-close"))) {
        askBeforeClose(*host, root);
    }
    if (arguments.contains(QStringLiteral("--root-later"))) {
        // Later than anything the host queues right after creating the view.
        QTimer::singleShot(100, root, [host, root] { host->setRoot(root); });
    } else {
        host->setRoot(root);
    }
}

#include "test_app.moc"
