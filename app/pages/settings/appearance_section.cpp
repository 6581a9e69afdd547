/*
 * Offers the three appearances as radio buttons and stores the one clicked. A button's id in the
 * group is the enum value itself, so a click needs no lookup: the id is cast back, compared with
 * what the preferences hold, stored and then announced.
 */
#include "appearance_section.h"

#include "l10n/appearance_texts.h"
#include "toolkit/typography.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AppearanceSection::AppearanceSection(AppearancePreferences preferences, QWidget *parent)
    : QWidget(parent), m_preferences(std::move(preferences)), m_choices(new QButtonGroup(this))
{
    setObjectName(u"appearanceSection"_s);
    const AppearanceTexts &texts = AppearanceTexts::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *heading = new QLabel(texts.heading);
    heading->setFont(Typography::font(Typography::Role::TitleLarge));
    layout->addWidget(heading);

    auto *row = new QHBoxLayout;
    row->setSpacing(24);
    const struct
    {
        Appearance appearance;
        QString text;
        QString name;
    } choices[] = {
        {Appearance::System, texts.system, u"appearanceSystem"_s},
        {Appearance::Light, texts.light, u"appearanceLight"_s},
        {Appearance::Dark, texts.dark, u"appearanceDark"_s},
    };
    const Appearance stored = m_preferences.appearance();
    for (const auto &choice : choices) {
        auto *button = new QRadioButton(choice.text);
        button->setObjectName(choice.name);
        button->setChecked(choice.appearance == stored);
        // An id of -1 would make the group choose one of its own, so no Appearance may have that
        // value.
        m_choices->addButton(button, int(choice.appearance));
        row->addWidget(button);
    }
    row->addStretch();
    layout->addLayout(row);

    // Clicks only: arrows and Space click too, while a checked state set here does not.
    connect(m_choices, &QButtonGroup::idClicked, this, [this](int id) {
        const auto appearance = Appearance(id);
        // A click on the button already chosen still arrives here; it neither stores nor signals
        // again.
        if (appearance == m_preferences.appearance())
            return;
        // Stored before the signal, so a receiver can rely on the choice being kept.
        m_preferences.setAppearance(appearance);
        emit appearanceChosen(appearance);
    });
}
