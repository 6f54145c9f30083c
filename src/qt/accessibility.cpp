/*
 * Gives Qt its accessible interfaces for some of the program's widgets. Once the factory is
 * installed, Qt asks it by class name: a drop-down list gets an interface of its own, a widget
 * with a stored role gets Qt's plain one with that role, and the rest are left to Qt. A list
 * without a label on screen makes a hidden one when its relations are first asked for. Qt caches
 * interfaces, so a role has to be set before the widget's interface is first requested.
 */
#include "qt/accessibility.h"

#include <algorithm>
#include <utility>

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace vantrel::qt
{
    namespace
    {
        constexpr const char *RoleProperty = "vantrelAccessibleRole";
        // Compared with the class name from Qt's meta-object, namespace included; if the class is
        // renamed or moved, this text must follow, or its lists silently fall back to Qt's own
        // interface.
        constexpr QLatin1String ListClass {"vantrel::qt::DropDownList"};

        // The label of a list that has none on screen, as a screen reader is told of it: a
        // text that labels the list and lies nowhere.
        class ListLabel final : public QAccessibleInterface
        {
        public:
            ListLabel(QComboBox *list, QString text)
                : m_list {list}
                , m_text {std::move(text)}
            { }

            bool isValid() const override
            {
                // Qt's cache holds the label, so the list may go first; the QPointer is then null
                // and the label reports itself invalid.
                return !m_list.isNull();
            }

            QObject *object() const override
            {
                // With no QObject behind it, the label cannot be found through the factory; it is
                // registered by hand and reached by its id.
                return nullptr;
            }

            QWindow *window() const override
            {
                return m_list.isNull() ? nullptr : m_list->window()->windowHandle();
            }

            QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(
                    QAccessible::Relation match) const override
            {
                if (m_list.isNull() || !match.testFlag(QAccessible::Labelled))
                    return {};
                // The flag says what the returned object is to this one: the list is the labelled
                // side here, and the list's own relations return this object as its Label.
                return {{QAccessible::queryAccessibleInterface(m_list.data()), QAccessible::Labelled}};
            }

            QAccessibleInterface *focusChild() const override
            {
                return nullptr;
            }

            QAccessibleInterface *childAt(int /*x*/, int /*y*/) const override
            {
                return nullptr;
            }

            QAccessibleInterface *parent() const override
            {
                return m_list.isNull() ? nullptr : QAccessible::queryAccessibleInterface(m_list->parentWidget());
            }

            QAccessibleInterface *child(int /*index*/) const override
            {
                return nullptr;
            }

            int childCount() const override
            {
                return 0;
            }

            int indexOfChild(const QAccessibleInterface * /*child*/) const override
            {
                return -1;
            }

            QString text(QAccessible::Text kind) const override
            {
                return (kind == QAccessible::Name) ? m_text : QString();
            }

            // The text is fixed when the label is made, so requests to change it are ignored.
            void setText(QAccessible::Text /*kind*/, const QString & /*text*/) override
            { }

            QRect rect() const override
            {
                return {};
            }

            QAccessible::Role role() const override
            {
                return QAccessible::StaticText;
            }

            QAccessible::State state() const override
            {
                QAccessible::State state;
                state.invisible = true;
                return state;
            }

        private:
            QPointer<QComboBox> m_list;
            QString m_text;
        };

        // A pick-only list as a screen reader meets it on Linux: named by its current entry, as
        // Qt names lists there, and labelled by a label on screen or, where it has none, by the
        // name the program gave it; its one child the list of entries that drops down, which it
        // drops down or closes on request.
        class LabelledListAccessible final : public QAccessibleWidget
        {
        public:
            explicit LabelledListAccessible(QComboBox *list)
                : QAccessibleWidget(list, QAccessible::ComboBox)
            { }

            ~LabelledListAccessible() override
            {
                // An id of 0 means that no label was ever made. Deleting by id also takes the
                // label out of Qt's cache.
                if (m_labelId != 0)
                    QAccessible::deleteAccessibleInterface(m_labelId);
            }

            // A copy would hold the same label id, and both destructors would delete that label.
            LabelledListAccessible(const LabelledListAccessible &) = delete;
            LabelledListAccessible &operator=(const LabelledListAccessible &) = delete;
            LabelledListAccessible(LabelledListAccessible &&) = delete;
            LabelledListAccessible &operator=(LabelledListAccessible &&) = delete;

            QString text(QAccessible::Text kind) const override
            {
                // The name set on the list is not given here as its name, since the current entry
                // takes that place; it reaches the screen reader as the text of the label.
                if ((kind == QAccessible::Name) || (kind == QAccessible::Value))
                    return list()->currentText();
                return QAccessibleWidget::text(kind);
            }

            QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(
                    QAccessible::Relation match) const override
            {
                auto found = QAccessibleWidget::relations(match);
                // Qt's own relations come first, so a label on screen wins and no second one is
                // added beside it.
                const bool labelled = std::any_of(found.begin(), found.end(),
                        [](const auto &relation) { return relation.second == QAccessible::Label; });
                // The name is read when the label is made and kept; a later change of the list's
                // accessible name does not reach it. Later requests reuse the label by its id.
                if (match.testFlag(QAccessible::Label) && !labelled && !list()->accessibleName().isEmpty())
                {
                    // Qt's cache owns the label from here; the destructor deletes it.
                    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
                    if (m_labelId == 0)
                        m_labelId = QAccessible::registerAccessibleInterface(
                                new ListLabel(list(), list()->accessibleName()));
                    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
                    found.append({QAccessible::accessibleInterface(m_labelId), QAccessible::Label});
                }
                return found;
            }

            int childCount() const override
            {
                return 1;
            }

            QAccessibleInterface *child(int index) const override
            {
                return (index == 0) ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
            }

            int indexOfChild(const QAccessibleInterface *child) const override
            {
                // Compared by the object behind the interface, so any interface of the view counts
                // as child 0.
                return ((child != nullptr) && (child->object() == list()->view())) ? 0 : -1;
            }

            QStringList actionNames() const override
            {
                return {showMenuAction(), pressAction()};
            }

            void doAction(const QString &action) override
            {
                // Both actions do the same, dropping the list down when its view is hidden and
                // closing it when visible; any other name does nothing.
                if ((action != showMenuAction()) && (action != pressAction()))
                    return;
                if (list()->view()->isVisible())
                    list()->hidePopup();
                else
                    list()->showPopup();
            }

        private:
            QComboBox *list() const
            {
                // The constructor takes only a QComboBox, so the widget held by the base class has
                // that type.
                return static_cast<QComboBox *>(widget());
            }

            // Mutable because relations, a const method, makes the label on first need.
            mutable QAccessible::Id m_labelId = 0;
        };

        // Qt asks with the object's own class name first and then with those of its base classes;
        // a null answer lets it go on looking. A returned interface belongs to Qt's cache.
        QAccessibleInterface *programInterface(const QString &className, QObject *object)
        {
            auto *widget = qobject_cast<QWidget *>(object);
            if (widget == nullptr)
                return nullptr;
            // The cast relies on the class named in ListClass being derived from QComboBox, as
            // only the name is checked.
            if (className == ListClass)
                return new LabelledListAccessible(static_cast<QComboBox *>(widget));
            // Asked for the widget's own class, before Qt's interface of a class it derives from.
            const QVariant role = widget->property(RoleProperty);
            if (role.isValid() && (className == QLatin1String(widget->metaObject()->className())))
                return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
            return nullptr;
        }
    }

    void setAccessibleRole(QWidget *widget, QAccessible::Role role)
    {
        // Kept as a dynamic property, so any widget class can carry a role without declaring it;
        // the factory reads it back as an int.
        widget->setProperty(RoleProperty, static_cast<int>(role));
    }

    void installAccessibleInterfaces()
    {
        // A local static is initialised once, so repeated calls install the factory a single time.
        static const bool installed = [] {
            QAccessible::installFactory(programInterface);
            return true;
        }();
        static_cast<void>(installed);
    }
}
