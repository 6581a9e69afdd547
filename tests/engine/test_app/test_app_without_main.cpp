// An application library that lacks its main entry point.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT void kestrova_register_plugins()
{}
