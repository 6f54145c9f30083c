#include "qt/accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace vantrel::qt
{
    namespace
    {
        constexpr const char *RoleProperty = "vantrelAccessibleRole";
        constexpr QLatin1String ListClass {"vantrel::qt::DropDownList"};

        // A pick-only list as a screen reader meets it: its name is the one the program gave it
        // (the current entry where it gave none), its value the current entry, its one child the
        // list of entries that drops down, and it drops down or closes on request.
        class NamedListAccessible final : public QAccessibleWidget
        {
        public:
            explicit NamedListAccessible(QComboBox *list)
                : QAccessibleWidget(list, QAccessible::ComboBox)
            { }

            QString text(QAccessible::Text kind) const override
            {
                if ((kind == QAccessible::Name) && !list()->accessibleName().isEmpty())
                    return list()->accessibleName();
                if ((kind == QAccessible::Name) || (kind == QAccessible::Value))
                    return list()->currentText();
                return QAccessibleWidget::text(kind);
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
                return ((child != nullptr) && (child->object() == list()->view())) ? 0 : -1;
            }

            QStringList actionNames() const override
            {
                return {showMenuAction(), pressAction()};
            }

            void doAction(const QString &action) override
            {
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
                return static_cast<QComboBox *>(widget());
            }
        };

        QAccessibleInterface *programInterface(const QString &className, QObject *object)
        {
            auto *widget = qobject_cast<QWidget *>(object);
            if (widget == nullptr)
                return nullptr;
            if (className == ListClass)
                return new NamedListAccessible(static_cast<QComboBox *>(widget));
            // Asked for the widget's own class, before Qt's interface of a class it derives from.
            const QVariant role = widget->property(RoleProperty);
            if (role.isValid() && (className == QLatin1String(widget->metaObject()->className())))
                return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
            return nullptr;
        }
    }

    void setAccessibleRole(QWidget *widget, QAccessible::Role role)
    {
        widget->setProperty(RoleProperty, static_cast<int>(role));
    }

    void installAccessibleInterfaces()
    {
        static const bool installed = [] {
            QAccessible::installFactory(programInterface);
            return true;
        }();
        static_cast<void>(installed);
    }
}
