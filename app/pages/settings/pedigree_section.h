#pragma once

#include "pedigree/pedigree_preferences.h"

#include <QCoroTask>
#include <QWidget>

class Button;
class DropdownField;
class QLabel;

// The "Pedigree" part of the settings page: the paper, how many generations a pedigree shows and
// the kennel's logo. Each choice is kept as soon as it is made.
class PedigreeSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PedigreeSection)

public:
    explicit PedigreeSection(PedigreePreferences preferences, QWidget *parent = nullptr);

    bool isBusy() const { return m_isBusy; }

private:
    QCoro::Task<> _chooseLogo();
    void removeLogo();
    void showLogo();

    PedigreePreferences m_preferences;
    bool m_isBusy = false;
    DropdownField *m_paperField;
    DropdownField *m_generationsField;
    QLabel *m_logoLabel;
    Button *m_chooseLogoButton;
    Button *m_removeLogoButton;
};
