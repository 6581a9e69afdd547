/*
 * Runs registerPlugins over a hand-made list with a throwing binding in it, then over the default
 * list. The first case shows that an exception becomes a line of text and does not stop the
 * bindings after it; the second that nothing is reported and the services can then be fetched from
 * PlatformServices.
 */
#include "platform/platform_services.h"
#include "platform/standard_folders.h"

#include <QTest>

#include <stdexcept>

class TestPluginRegistration : public QObject
{
    Q_OBJECT

private slots:
    void failingBindingIsReportedAndOthersStillBind();
    void defaultBindingsBindEveryService();
};

void TestPluginRegistration::failingBindingIsReportedAndOthersStillBind()
{
    QStringList bound;
    const std::vector<PluginBinding> bindings{
        {QStringLiteral("first"),
         [&] {
             bound << QStringLiteral("first");
         }},
        {QStringLiteral("image_picker"),
         [] {
             // Thrown between the two good bindings, so that "third" in bound proves the run went
             // on.
             throw std::runtime_error("no picker here");
         }},
        {QStringLiteral("third"),
         [&] {
             bound << QStringLiteral("third");
         }},
    };
    QString output;
    QTextStream diagnostics(&output);

    registerPlugins(bindings, diagnostics);

    QCOMPARE(bound, QStringList({QStringLiteral("first"), QStringLiteral("third")}));
    // The report joins the binding's name and the exception's text. Comparing the whole output
    // also proves that the good bindings print nothing.
    QCOMPARE(output, QStringLiteral("`image_picker` threw an error: no picker here. The app may "
                                    "not function as expected until you remove this plugin from "
                                    "CMakeLists.txt\n"));
}

void TestPluginRegistration::defaultBindingsBindEveryService()
{
    QString output;
    QTextStream diagnostics(&output);

    registerPlugins(defaultPluginBindings(), diagnostics);

    // The output doubles as the failure message, so the log shows which binding failed and why.
    QVERIFY2(output.isEmpty(), qPrintable(output));
    QVERIFY(PlatformServices::filePicker());
    QVERIFY(PlatformServices::fileSaver());
    QVERIFY(PlatformServices::fileSelector());
    QVERIFY(PlatformServices::imagePicker());
    QVERIFY(PlatformServices::standardFolders());
    QVERIFY(!PlatformServices::standardFolders()->documentsFolder().isEmpty());
    QVERIFY(PlatformServices::fileOpener());
}

QTEST_MAIN(TestPluginRegistration)
#include "tst_plugin_registration.moc"
