#include "file_selector_plugin.h"

namespace {

// The dialogs are served inside the application on the engine's side of the registrar; the
// plugin's part is to be bound to it.
KvPluginRegistrar *boundRegistrar = nullptr;

} // namespace

void FileSelectorPluginRegisterWithRegistrar(KvPluginRegistrar *registrar)
{
    boundRegistrar = registrar;
}

KvPluginRegistrar *FileSelectorPluginGetRegistrar(void)
{
    return boundRegistrar;
}
