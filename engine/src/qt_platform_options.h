#pragma once

#include <string>
#include <vector>

// Command-line options of Qt's platform plugin that the engine's application object starts
// with.
std::vector<std::string> qtPlatformOptions();
