// A stand-in for the application library: it prints what the engine hands it and sets a label
// as the root, at once or, given "--root-later", a little later. Given "--fail" it throws.
#include "kestrova/app_entry.h"

#include <QLabel>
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
    if (arguments.contains(QStringLiteral("--root-later"))) {
        // Later than anything the host queues right after creating the view.
        QTimer::singleShot(100, root, [host, root] { host->setRoot(root); });
    } else {
        host->setRoot(root);
    }
}

#include "test_app.moc"
