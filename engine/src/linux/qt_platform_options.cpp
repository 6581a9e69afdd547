/*
 * Gives an empty list: Linux adds no platform options.
 */
#include "qt_platform_options.h"

std::vector<std::string> qtPlatformOptions()
{
    return {};
}
