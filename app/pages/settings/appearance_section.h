#pragma once

#include "toolkit/appearance_preferences.h"

#include <QWidget>

class QButtonGroup;

// The "Appearance" part of the settings page: the window follows the desktop or stays light or
// dark. The choice is kept as soon as it is made.
class AppearanceSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppearanceSection)

public:
    explicit AppearanceSection(AppearancePreferences preferences, QWidget *parent = nullptr);

signals:
    // After the choice is stored; the colours change only where someone applies it.
    void appearanceChosen(Appearance appearance);

private:
    AppearancePreferences m_preferences;
    QButtonGroup *m_choices;
};
