#pragma once

#include <QLabel>

namespace vantrel::qt
{
    // A label or picture control that reports the mouse events the windows handle. Its text
    // is always plain text: outside data is never read as markup. Line breaks are drawn as a
    // Windows label draws them: CR LF, LF CR, a lone CR and a lone LF each end one line.
    class EventLabel final : public QLabel
    {
        Q_OBJECT
        Q_DISABLE_COPY_MOVE(EventLabel)

    public:
        EventLabel(QWidget *parent, const QString &objectName);
        ~EventLabel() override;

    signals:
        void pressed(Qt::MouseButton button);
        void moved();
        // overLabel: the release came with the pointer over the label.
        void released(Qt::MouseButton button, bool overLabel);
        void doubleClicked(Qt::MouseButton button);

    protected:
        void mousePressEvent(QMouseEvent *event) override;
        void mouseMoveEvent(QMouseEvent *event) override;
        void mouseReleaseEvent(QMouseEvent *event) override;
        void mouseDoubleClickEvent(QMouseEvent *event) override;
        void paintEvent(QPaintEvent *event) override;
    };
}
