/*
 * Describes the kit's widgets to Qt's accessibility layer through a factory installed during
 * static initialisation. The factory lets a role stored on the widget as a property win, and
 * otherwise goes by the class name. The navigation bar's interface makes a child interface for a
 * destination when first asked for it, keeps its registered id and deletes it in its own
 * destructor. Those children read everything live from the bar through a guarded pointer, and
 * count as invalid once the bar or their index is gone.
 */
#include "toolkit/accessibility.h"

#include "toolkit/navigation_bar.h"
#include "toolkit/transient_messages.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>

#include <map>

namespace {

// One destination of the bar: it has no widget of its own.
class DestinationInterface final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    DestinationInterface(NavigationBar *bar, int index) : m_bar(bar), m_index(index) {}

    // The bar may shrink or be destroyed while a screen reader still holds this interface: with
    // index 3 and a count of 3 it is invalid, and the methods that need the destination's data
    // then return empty values.
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    // With no QObject behind it, Qt cannot look this interface up by object; it is found through
    // the id under which the bar's interface registers it.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_bar.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && isValid())
            return m_bar->label(m_index);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The bar gives the rectangle in its own coordinates, while accessibility clients expect
        // screen coordinates.
        const QRect local = m_bar->destinationRect(m_index);
        return {m_bar->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool selected = m_bar->selectedIndex() == m_index;
        state.selectable = true;
        state.selected = selected;
        state.checkable = true;
        state.checked = selected;
        state.focusable = true;
        // Keyboard focus belongs to the bar as a whole, so the selected destination stands for it;
        // focusChild() of the bar's interface answers by the same rule.
        state.focused = selected && m_bar->hasFocus();
        state.invisible = !m_bar->isVisible();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the action base has to happen here: it adjusts the pointer to the second
        // base class, which a caller holding only a void pointer could not do.
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && isValid())
            m_bar->chooseDestination(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<NavigationBar> m_bar;
    int m_index;
};

class NavigationBarInterface final : public QAccessibleWidget
{
public:
    explicit NavigationBarInterface(NavigationBar *bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {}

    int childCount() const override { return bar()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Registered once a destination, so a screen reader sees the same object each time.
        auto found = m_children.find(index);
        if (found == m_children.end()) {
            auto *destination = new DestinationInterface(bar(), index);
            // Registering hands the interface to Qt's cache, so the map keeps only the id and the
            // destructor must ask Qt to delete it.
            found = m_children.emplace(index, QAccessible::registerAccessibleInterface(destination))
                        .first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int index = 0; index < childCount(); ++index) {
            // Comparing pointers works because child() yields the same object for an index each
            // time. It also creates the destinations not asked for so far.
            if (this->child(index) == child)
                return index;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int index = 0; index < childCount(); ++index) {
            QAccessibleInterface *destination = child(index);
            // Both the point and the rectangle are in screen coordinates, so nothing is mapped
            // here.
            if (destination->rect().contains(x, y))
                return destination;
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        // With nothing selected, a negative index fails the range check in child() and the result
        // is null.
        return bar()->hasFocus() ? child(bar()->selectedIndex()) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = QAccessibleWidget::text(t);
            return name.isEmpty() ? QCoreApplication::translate("NavigationBar", "Pages") : name;
        }
        return QAccessibleWidget::text(t);
    }

    ~NavigationBarInterface() override
    {
        // The destinations have no QObject whose destruction would make Qt drop them, so without
        // this loop they would stay registered after the bar's interface is gone.
        for (const auto &[index, id] : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }

private:
    NavigationBar *bar() const { return static_cast<NavigationBar *>(widget()); }

    // Destination index to registered id. Mutable because child(), const in Qt's interface, fills
    // it on demand.
    mutable std::map<int, QAccessible::Id> m_children;
};

// The bar of a message is an alert: Orca and Narrator read it out when it appears.
class MessagesInterface final : public QAccessibleWidget
{
public:
    explicit MessagesInterface(TransientMessages *messages)
        : QAccessibleWidget(messages, QAccessible::AlertMessage)
    {}

    QString text(QAccessible::Text t) const override
    {
        // Read from the widget at each call, so the name follows the message now shown.
        if (t == QAccessible::Name)
            return static_cast<TransientMessages *>(widget())->currentMessage();
        return QAccessibleWidget::text(t);
    }
};

// Written by setRole() and read by kitInterface(), which have to agree on it.
constexpr char roleProperty[] = "kestrovaAccessibleRole";

QAccessibleInterface *kitInterface(const QString &className, QObject *object)
{
    // Asked for the widget's own class first, before Qt's factory answers for QWidget.
    if (object && object->isWidgetType()) {
        const QVariant role = object->property(roleProperty);
        // A widget on which setRole() was never called yields an invalid variant and goes on to
        // the class names below.
        if (role.isValid())
            return new QAccessibleWidget(static_cast<QWidget *>(object),
                                         static_cast<QAccessible::Role>(role.toInt()));
    }
    if (className == QLatin1StringView("NavigationBar"))
        return new NavigationBarInterface(static_cast<NavigationBar *>(object));
    if (className == QLatin1StringView("TransientMessages"))
        return new MessagesInterface(static_cast<TransientMessages *>(object));
    // Null tells Qt that this factory has no answer, so it goes on to other factories and then to
    // the base class's name.
    return nullptr;
}

// Known before any widget is made: Qt asks for a widget's interface while its QWidget part is
// being built and keeps the answer, which would then be a plain widget's.
const bool kitInterfacesInstalled = (QAccessible::installFactory(kitInterface), true);

} // namespace

namespace Accessibility {

QString spokenLabel(const QString &label)
{
    // The marker is a space and an asterisk, two characters: "Name *" has six, the first four are
    // kept and the result is "Name, required". "Name*" has no space and comes back unchanged.
    const QString marker = QStringLiteral(" *");
    if (!label.endsWith(marker))
        return label;
    return QCoreApplication::translate("FieldOutline", "%1, required")
        .arg(label.first(label.size() - marker.size()));
}

void setRole(QWidget *widget, QAccessible::Role role)
{
    // This only leaves a note for the factory. An interface Qt has already made for the widget is
    // cached and does not change.
    widget->setProperty(roleProperty, static_cast<int>(role));
}

} // namespace Accessibility
