#pragma once

#include <QString>
#include <QTextStream>

#include <functional>
#include <memory>
#include <vector>

class FileOpener;
class FilePicker;
class FileSaver;
class FileSelector;
class ImagePicker;
class StandardFolders;

// The platform services bound at start-up. A service whose binding failed is absent (null);
// the page that needs it reports that when it asks.
class PlatformServices
{
public:
    static FilePicker *filePicker();
    static FileSaver *fileSaver();
    static FileSelector *fileSelector();
    static ImagePicker *imagePicker();
    static StandardFolders *standardFolders();
    static FileOpener *fileOpener();

    static void setFilePicker(std::unique_ptr<FilePicker> service);
    static void setFileSaver(std::unique_ptr<FileSaver> service);
    static void setFileSelector(std::unique_ptr<FileSelector> service);
    static void setImagePicker(std::unique_ptr<ImagePicker> service);
    static void setStandardFolders(std::unique_ptr<StandardFolders> service);
    static void setFileOpener(std::unique_ptr<FileOpener> service);
};

// One binding of a platform service: its plugin name and the step that installs it.
struct PluginBinding
{
    QString name;
    std::function<void()> bind;
};

// The bindings of this platform, in the order they are attempted.
std::vector<PluginBinding> defaultPluginBindings();

// Attempts every binding on its own. A binding that throws writes one line to diagnostics
// naming the plugin and its error, and the next binding is still attempted.
void registerPlugins(const std::vector<PluginBinding> &bindings, QTextStream &diagnostics);
