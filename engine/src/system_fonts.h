#pragma once

// Makes fonts installed in or removed from the system's font folders since start-up available
// to the application's widgets, keeping the fonts the application added itself.
void reloadSystemFonts();
