#pragma once

class QPoint;
class QScreen;

// The screen that contains point, or else the one whose area lies nearest to it.
QScreen *screenNearest(const QPoint &point);

// Physical pixels per logical inch, as the host scales its window by.
unsigned dotsPerInch(const QScreen *screen);
