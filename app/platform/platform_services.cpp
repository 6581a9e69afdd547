/*
 * Keeps one set of platform services for the whole process and fills it at start-up.
 * registerPlugins() runs the bindings that defaultPluginBindings() lists; each creates an
 * implementation and stores it through a setter, and the getters then lend it out. A getter called
 * before its binding has run, or after it failed, returns null. Nothing here locks the set, so a
 * setter must not run while another thread uses it.
 */
#include "platform_services.h"

#include "desktop_file_opener.h"
#include "dialog_services.h"
#include "system_standard_folders.h"

#include <exception>

namespace {

struct Services
{
    std::unique_ptr<FilePicker> filePicker;
    std::unique_ptr<FileSaver> fileSaver;
    std::unique_ptr<FileSelector> fileSelector;
    std::unique_ptr<ImagePicker> imagePicker;
    std::unique_ptr<StandardFolders> standardFolders;
    std::unique_ptr<FileOpener> fileOpener;
};

// Built on first use, so it is ready even if it is called while other statics are still being
// initialized.
Services &services()
{
    static Services instance;
    return instance;
}

// Where the plugins of the application are declared.
constexpr char kPackageManifest[] = "CMakeLists.txt";

} // namespace

// The pointer is only lent: it stays valid until the matching setter is called again or the
// program ends. The same holds for the getters below.
FilePicker *PlatformServices::filePicker()
{
    return services().filePicker.get();
}
FileSaver *PlatformServices::fileSaver()
{
    return services().fileSaver.get();
}
FileSelector *PlatformServices::fileSelector()
{
    return services().fileSelector.get();
}
ImagePicker *PlatformServices::imagePicker()
{
    return services().imagePicker.get();
}
StandardFolders *PlatformServices::standardFolders()
{
    return services().standardFolders.get();
}
FileOpener *PlatformServices::fileOpener()
{
    return services().fileOpener.get();
}

// Takes ownership and destroys the service held before, so pointers the getter gave out earlier
// must no longer be used. Passing null makes the service absent again. The other setters work
// alike.
void PlatformServices::setFilePicker(std::unique_ptr<FilePicker> service)
{
    services().filePicker = std::move(service);
}

void PlatformServices::setFileSaver(std::unique_ptr<FileSaver> service)
{
    services().fileSaver = std::move(service);
}

void PlatformServices::setFileSelector(std::unique_ptr<FileSelector> service)
{
    services().fileSelector = std::move(service);
}

void PlatformServices::setImagePicker(std::unique_ptr<ImagePicker> service)
{
    services().imagePicker = std::move(service);
}

void PlatformServices::setStandardFolders(std::unique_ptr<StandardFolders> service)
{
    services().standardFolders = std::move(service);
}

void PlatformServices::setFileOpener(std::unique_ptr<FileOpener> service)
{
    services().fileOpener = std::move(service);
}

// No service is created here: each is constructed when its bind() runs, so a constructor that
// throws is caught in registerPlugins() and costs that one service.
std::vector<PluginBinding> defaultPluginBindings()
{
    return {
        {QStringLiteral("file_picker"),
         [] {
             PlatformServices::setFilePicker(std::make_unique<DialogFilePicker>());
         }},
        {QStringLiteral("file_saver"),
         [] {
             PlatformServices::setFileSaver(std::make_unique<DialogFileSaver>());
         }},
        {QStringLiteral("file_selector"),
         [] {
             PlatformServices::setFileSelector(std::make_unique<DialogFileSelector>());
         }},
        {QStringLiteral("image_picker"),
         [] {
             PlatformServices::setImagePicker(std::make_unique<DialogImagePicker>());
         }},
        {QStringLiteral("standard_folders"),
         [] {
             PlatformServices::setStandardFolders(std::make_unique<SystemStandardFolders>());
         }},
        {QStringLiteral("file_opener"),
         [] {
             PlatformServices::setFileOpener(std::make_unique<DesktopFileOpener>());
         }},
    };
}

void registerPlugins(const std::vector<PluginBinding> &bindings, QTextStream &diagnostics)
{
    for (const PluginBinding &binding : bindings) {
        QString error;
        try {
            binding.bind();
            // A binding that succeeds skips the report below, which is reached only from the catch
            // blocks.
            continue;
        } catch (const std::exception &exception) {
            error = QString::fromLocal8Bit(exception.what());
        } catch (...) {
            // A thrown object outside std::exception has no text to show, but must not keep the
            // remaining bindings from running.
            error = QStringLiteral("unknown error");
        }
        // Qt::endl also flushes, so the line is out before the next binding is tried.
        diagnostics << '`' << binding.name << "` threw an error: " << error
                    << ". The app may not function as expected until you remove this plugin from "
                    << kPackageManifest << Qt::endl;
    }
}
