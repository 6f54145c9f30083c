/*
 * Builds a top-level window from a form's layout and carries events between Qt and the program.
 * FormWidget turns Qt events into the FormEvents callbacks, and sorts out moves the program asked
 * for itself, keys pressed elsewhere and frame sizes not yet known. QtForm sets that widget up for
 * the form's style, and its add functions create a peer for a control and pass it to adopt(),
 * which places, names and keeps it. A place has to be noted with expect() before the window system
 * reports it, or the move counts as someone else's. A new pixel ratio travels from the widget
 * through QtForm to the peers.
 */
#include "qt/qt_form.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "qt/accessibility.h"
#include "qt/conversions.h"
#include "qt/pictures.h"
#include "qt/qt_controls.h"
#include "qt/qt_toolkit.h"
#include "qt/window_stacking.h"

namespace vantrel::qt
{
    namespace
    {
        // Key codes as the key handlers take them: the function keys from 112, letters and
        // digits as their characters.
        int keyCode(int key)
        {
            // Qt numbers the function keys in a row, so F10 gives 112 + 9 = 121.
            if ((key >= Qt::Key_F1) && (key <= Qt::Key_F24))
                return 112 + (key - Qt::Key_F1);
            // Qt's codes for these are the characters' own, letters as capitals: A gives 65 with
            // or without Shift.
            if (((key >= Qt::Key_A) && (key <= Qt::Key_Z)) || ((key >= Qt::Key_0) && (key <= Qt::Key_9)))
                return key;
            if (key == Qt::Key_Escape)
                return toolkit::KeyEscape;
            if (key == Qt::Key_Menu)
                return toolkit::KeyMenu;
            // Other keys are still reported, all with code 0.
            return 0;
        }

        // Adds up the masks of the modifiers held; others, such as Meta, are dropped.
        int shiftState(Qt::KeyboardModifiers modifiers)
        {
            return (modifiers.testFlag(Qt::ShiftModifier) ? toolkit::ShiftMask : 0)
                    | (modifiers.testFlag(Qt::ControlModifier) ? toolkit::CtrlMask : 0)
                    | (modifiers.testFlag(Qt::AltModifier) ? toolkit::AltMask : 0);
        }
    }

    // The top-level widget of a form: it reports the window's own events.
    class FormWidget final : public QWidget
    {
    public:
        FormWidget(toolkit::FormEvents events, std::function<void(qreal)> onRatioChanged)
            : m_events {std::move(events)}
            , m_onRatioChanged {std::move(onRatioChanged)}
        {
            // Without tracking, Qt sends moves only while a mouse button is held. The member is
            // asked because the parameter has been moved from.
            setMouseTracking(static_cast<bool>(m_events.onMouseMove));
        }

        // A window with no taskbar button, in any panel's task list.
        void leaveOffTaskbar()
        {
            // Only noted here; event() acts on it at each show, when there is a window to act on.
            m_offTaskbar = true;
        }

        // A window kept on top: it hears of each change of the desktop's stacking, and it is
        // shown on every workspace.
        void keepOnTop()
        {
            m_keptOnTop = true;
            watchStacking(this, [this] { stackingChanged(); });
        }

        // A control out of sight whose keyboard focus the window shows as a dotted rectangle at
        // the place, in the window's text colour, as a dialog shows a focused control's.
        void showFocusAt(QWidget *control, const QRect &place)
        {
            m_focusShown.push_back({control, place});
            // The focus events go to the control, not to the window, so the window has to listen
            // in to know when to repaint the place.
            control->installEventFilter(this);
        }

        // A control that keeps the window's width.
        void fillWidth(QWidget *control)
        {
            m_fillingWidth.emplace_back(control);
        }

        // The places the program asked for and the window system has not reported yet, oldest
        // first: a report of one of them is the program's own move.
        void expect(const QPoint &place)
        {
            constexpr std::size_t Remembered = 64;
            // A request the window system never reports would stay for good, so the 65th place
            // pushes out the oldest.
            m_expected.push_back(place);
            if (m_expected.size() > Remembered)
                m_expected.pop_front();
        }

    protected:
        bool event(QEvent *event) override
        {
            // QWidget handles the event first, and its answer is returned whatever the steps below
            // do.
            const bool handled = QWidget::event(event);
            if ((event->type() == QEvent::Show) && !m_watchingScreen && (windowHandle() != nullptr))
            {
                // There is no window handle before the first show, so the connection is made then,
                // and the flag keeps later shows from making it again. The ratio is also passed on
                // at once, since the pictures were loaded before the window was on a screen.
                m_watchingScreen = true;
                connect(windowHandle(), &QWindow::screenChanged, this,
                        [this] { m_onRatioChanged(devicePixelRatioF()); });
                m_onRatioChanged(devicePixelRatioF());
            }
            // A key held while the window lost the focus is released elsewhere.
            if (event->type() == QEvent::WindowDeactivate)
                m_pressed.clear();
            if (frameBecameKnown(*event) && m_events.onFrameKnown)
                m_events.onFrameKnown();
            // A spontaneous move is one told by the window system; those Qt sends for itself are
            // not looked at.
            if ((event->type() == QEvent::Move) && event->spontaneous() && m_events.onMovedByOthers)
                placeReported();
            // The qualified name means the free function; without it the call would find the
            // member that merely sets the flag.
            if (m_offTaskbar && (event->type() == QEvent::Show))
                vantrel::qt::leaveOffTaskbar(this);
            if (m_keptOnTop)
            {
                // Before the window is mapped, so that the window manager takes it in that way.
                if (event->type() == QEvent::Show)
                    showOnEveryWorkspace(this);
                // A change of state from outside, such as being minimised, can alter what is on
                // top just as a restacking does.
                if ((event->type() == QEvent::WindowStateChange) && event->spontaneous())
                    stackingChanged();
            }
            return handled;
        }

        void resizeEvent(QResizeEvent *event) override
        {
            QWidget::resizeEvent(event);
            // The control keeps its left edge and height and reaches to the window's right edge:
            // at x = 10 in a window 300 wide it becomes 290 wide.
            for (const QPointer<QWidget> &control : m_fillingWidth)
            {
                if (!control.isNull())
                    control->resize(width() - control->x(), control->height());
            }
        }

        void closeEvent(QCloseEvent *event) override
        {
            // An ignored close event leaves the window open; whether it goes is up to the handler,
            // and with no handler it stays.
            event->ignore();
            if (m_events.onCloseRequest)
                m_events.onCloseRequest();
        }

        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if ((event->type() == QEvent::FocusIn) || (event->type() == QEvent::FocusOut))
            {
                for (const FocusShown &shown : m_focusShown)
                {
                    // Asks for a repaint of that place alone; paintEvent() then finds out whether
                    // the control has the focus.
                    if (shown.control == watched)
                        update(shown.place);
                }
            }
            // The base class does not filter the event out, so the control still gets it.
            return QWidget::eventFilter(watched, event);
        }

        void paintEvent(QPaintEvent *event) override
        {
            QWidget::paintEvent(event);
            QPainter painter(this);
            painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
            for (const FocusShown &shown : m_focusShown)
            {
                // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so a
                // place of 100 by 20 is drawn as 99 by 19 and stays within the area that
                // eventFilter() repaints.
                if (!shown.control.isNull() && shown.control->hasFocus())
                    painter.drawRect(shown.place.adjusted(0, 0, -1, -1));
            }
        }

        // A release is reported only for a key pressed in this window, with the shift state
        // it was pressed with: the Escape that closed a list's pop-up was pressed there, and
        // its release here is no Escape for the window; Shift let go a moment before F10 still
        // makes Shift+F10.
        void keyPressEvent(QKeyEvent *event) override
        {
            QWidget::keyPressEvent(event);
            // A repeat would replace the modifiers noted at the first press.
            if (!event->isAutoRepeat())
                m_pressed[event->key()] = event->modifiers();
        }

        void keyReleaseEvent(QKeyEvent *event) override
        {
            event->accept();
            const auto pressed = m_pressed.find(event->key());
            // A held key can send releases between its repeats; the entry stays until the real
            // one.
            if (event->isAutoRepeat() || (pressed == m_pressed.end()))
                return;
            // Copied out first, as erasing the entry makes the iterator invalid.
            const Qt::KeyboardModifiers modifiers = pressed->second;
            m_pressed.erase(pressed);
            if (m_events.onKeyUp)
                m_events.onKeyUp(keyCode(event->key()), shiftState(modifiers));
        }

        // Moves that a child widget ignores come up to the window as well, unless the child stops
        // them, as buttons and text boxes do.
        void mouseMoveEvent(QMouseEvent *event) override
        {
            event->accept();
            if (m_events.onMouseMove)
                m_events.onMouseMove();
        }

    private:
        void placeReported()
        {
            // The corner of the client area, without the frame; expect() has to be given the same
            // measure.
            const QPoint place = geometry().topLeft();
            const auto ours = std::find(m_expected.begin(), m_expected.end(), place);
            if (ours != m_expected.end())
            {
                // A match also settles the older requests, which the window system passed over:
                // with A, B and C awaited, a report of B drops A and B and leaves C.
                m_expected.erase(m_expected.begin(), std::next(ours));
                m_reported = place;
                return;
            }
            // The same place told again is no move. Before the first report m_reported is empty
            // and equals no place.
            if (place == m_reported)
                return;
            // Whatever the program asked before lies behind this move.
            m_reported = place;
            m_expected.clear();
            // Called last, because the handler may move the window itself: the place it then
            // expects must not be wiped by the clear() above.
            m_events.onMovedByOthers(fromQRect(geometry()));
        }

        void stackingChanged()
        {
            // Changes that come while a report is pending are covered by it, so a burst leads to
            // one call.
            if (m_stackingPending || !m_events.onStackingChanged)
                return;
            m_stackingPending = true;
            // Once the event that told of the change is over.
            QTimer::singleShot(0, this, [this] {
                // Reset before the call, so that a change the handler causes, say by raising the
                // window, gets a report of its own.
                m_stackingPending = false;
                m_events.onStackingChanged();
            });
        }

        // A window centred by its load needs its outer size, which includes the window
        // manager's frame; the frame is known only once the window is on screen.
        bool frameBecameKnown(const QEvent &event)
        {
            // As long as the outer size equals the inner one, no frame is known; a window that
            // never has a frame is therefore never reported.
            if (m_frameKnown || !isVisible() || (frameGeometry().size() == size()))
                return false;
            switch (event.type())
            {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            // Lets a frame that became known without a move or resize be noticed at the next
            // repaint.
            case QEvent::UpdateRequest:
                m_frameKnown = true;
                return true;
            default:
                return false;
            }
        }

        toolkit::FormEvents m_events;
        // Told the ratio at the first show and again whenever the window changes screen.
        std::function<void(qreal)> m_onRatioChanged;
        bool m_watchingScreen = false;
        // Stays set once it is, so the form hears of its frame a single time, even if it is hidden
        // and shown again.
        bool m_frameKnown = false;
        bool m_keptOnTop = false;
        bool m_offTaskbar = false;
        bool m_stackingPending = false;
        std::deque<QPoint> m_expected;
        // The last place the window system told of, whoever asked for it.
        std::optional<QPoint> m_reported;
        // Guarded pointers: a control deleted before the window turns null and is passed over. The
        // same goes for FocusShown.
        std::vector<QPointer<QWidget>> m_fillingWidth;

        struct FocusShown
        {
            QPointer<QWidget> control;
            QRect place;
        };
        std::vector<FocusShown> m_focusShown;
        // Keys now held that were pressed in this window, by Qt key code, with the modifiers of
        // that moment.
        std::map<int, Qt::KeyboardModifiers> m_pressed;
    };

    // For code that has just a QWidget at hand. A null pointer or a window of another kind is left
    // alone. The place is that of the client area, as in FormWidget::expect().
    void expectPlace(QWidget *window, const QPoint &place)
    {
        if (auto *form = dynamic_cast<FormWidget *>(window))
            form->expect(place);
    }

    // Sets up the window but does not show it; controls are added afterwards, through the add
    // functions. The ratio callback refers to this form and runs only once the window is shown.
    QtForm::QtForm(QtToolkit &toolkit, const toolkit::FormSpec &layout, toolkit::FormEvents events)
        : m_toolkit {toolkit}
        , m_screen {toolkit.screen()}
        , m_caption {layout.caption}
        , m_title {layout.caption}
        , m_widget {std::make_unique<FormWidget>(std::move(events), [this](qreal ratio) { ratioChanged(ratio); })}
    {
        m_widget->setObjectName(QString::fromLatin1(layout.name));
        m_widget->setWindowTitle(toQString(m_title));
        const toolkit::PixelRect design = toolkit::pixelRect(layout.design, m_screen);
        switch (layout.style)
        {
        case toolkit::FormStyle::FixedToolWindow:
            setAccessibleRole(m_widget.get(), QAccessible::Dialog);
            m_widget->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                    | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
            // The size is that of the client area; the title bar and frame come on top of it.
            m_widget->setFixedSize(design.width, design.height);
            m_widget->leaveOffTaskbar();
            break;
        case toolkit::FormStyle::Borderless:
            // No frame, above every other window, no taskbar button; shown without taking the
            // focus, but it takes the focus when clicked (for Alt+F4). A splash window, which a
            // window manager moves but does not iconify, nor hide to show the desktop.
            m_widget->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            m_widget->setAttribute(Qt::WA_ShowWithoutActivating);
            setAccessibleRole(m_widget.get(), QAccessible::Window);
            m_widget->resize(design.width, design.height);
            m_widget->keepOnTop();
            break;
        case toolkit::FormStyle::Hidden:
            // An ordinary window in its flags: it is hidden just as long as nobody calls show().
            m_widget->resize(design.width, design.height);
            break;
        }
        m_widget->move(design.x, design.y);
        if (layout.programIcon)
            m_widget->setWindowIcon(programIcon());
        // Controls inherit this font; adopt() sets another only where a control's layout names a
        // face.
        m_widget->setFont(toQFont(layout.font, m_widget->font()));
        if (layout.backColour)
        {
            // A changed copy, so the other colours of the palette stay as they were.
            QPalette colours = m_widget->palette();
            colours.setColor(QPalette::Window, toQColor(*layout.backColour));
            m_widget->setPalette(colours);
        }
        if (layout.accessibleName != nullptr)
            m_widget->setAccessibleName(QString::fromUtf8(layout.accessibleName));
        // Registered without a message callback, unlike a picture box.
        m_handle = toolkit.addWindow(m_widget.get());
    }

    QtForm::~QtForm()
    {
        // The members are destroyed after this body, so the widget still exists while its handle
        // is removed.
        m_toolkit.removeWindow(m_handle);
    }

    winapi::Handle QtForm::handle() const
    {
        return m_handle;
    }

    winapi::Handle QtForm::iconHandle() const
    {
        return m_toolkit.programIconHandle();
    }

    const std::string &QtForm::caption() const
    {
        return m_caption;
    }

    void QtForm::setCaption(const std::string &caption)
    {
        // With no title of its own, the window shows the caption.
        setCaption(caption, caption);
    }

    void QtForm::setCaption(const std::string &caption, const std::string &title)
    {
        // The caption is what caption() gives back, the title what the window shows, and the two
        // may differ. The caption is therefore stored even when the title is unchanged and the
        // function returns early.
        m_caption = caption;
        if (title == m_title)
            return;
        m_title = title;
        m_widget->setWindowTitle(toQString(m_title));
    }

    bool QtForm::visible() const
    {
        return m_widget->isVisible();
    }

    void QtForm::show()
    {
        m_widget->show();
    }

    void QtForm::hide()
    {
        m_widget->hide();
    }

    void QtForm::bringToFront()
    {
        // Clears the minimised bit alone, so that a maximised window comes back maximised.
        if (m_widget->isMinimized())
            m_widget->setWindowState(m_widget->windowState() & ~Qt::WindowMinimized);
        // Comes before raising and activating, which have no use on a hidden window.
        m_widget->show();
        m_widget->raise();
        m_widget->activateWindow();
        sendRequests();
    }

    // The area inside the frame, while move() takes the outer corner, as frameGeometry() gives it.
    toolkit::PixelRect QtForm::geometry() const
    {
        return fromQRect(m_widget->geometry());
    }

    toolkit::PixelRect QtForm::frameGeometry() const
    {
        return fromQRect(m_widget->frameGeometry());
    }

    void QtForm::move(int x, int y)
    {
        // The given point is the frame's corner, but reports are compared by the client area's, so
        // the frame's thickness is added: with 4 pixels of frame at the left and 30 at the top,
        // move(100, 50) expects (104, 80). It is noted before the move so that no report can come
        // ahead of it.
        const QPoint client = QPoint(x, y) + (m_widget->geometry().topLeft() - m_widget->frameGeometry().topLeft());
        m_widget->expect(client);
        m_widget->move(x, y);
    }

    int QtForm::textWidth(const std::string &text) const
    {
        // Measured in the window's font, so it does not hold for a control with a font of its own.
        return QFontMetrics(m_widget->font()).horizontalAdvance(toQString(text));
    }

    void QtForm::addLabel(toolkit::Label &label, const toolkit::ControlSpec &layout)
    {
        auto peer = std::make_unique<LabelPeer>(m_toolkit, label, layout, m_widget.get());
        // Noted before adopt(), which links the label at once if its target is already there.
        if (layout.labelFor != nullptr)
            m_labelFor.emplace(peer->widget(), layout.labelFor);
        adopt(layout, std::move(peer), label);
    }

    void QtForm::addPicture(toolkit::Picture &picture, const toolkit::ControlSpec &layout)
    {
        adopt(layout, std::make_unique<PicturePeer>(picture, layout, m_widget.get()), picture);
    }

    void QtForm::addPictureBox(toolkit::PictureBox &pictureBox, const toolkit::ControlSpec &layout)
    {
        adopt(layout, std::make_unique<PictureBoxPeer>(m_toolkit, pictureBox, m_widget.get()), pictureBox);
    }

    void QtForm::addComboBox(toolkit::ComboBox &comboBox, const toolkit::ControlSpec &layout)
    {
        adopt(layout, std::make_unique<ComboBoxPeer>(comboBox, m_widget.get()), comboBox);
    }

    void QtForm::addSlider(toolkit::Slider &slider, const toolkit::ControlSpec &layout)
    {
        adopt(layout, std::make_unique<SliderPeer>(slider, m_widget.get()), slider);
    }

    void QtForm::addButton(toolkit::Button &button, const toolkit::ControlSpec &layout)
    {
        auto peer = std::make_unique<ButtonPeer>(button, m_widget.get());
        // Has to come before adopt(), which takes the peer over. The place is in the window's
        // coordinates, not the button's.
        if (layout.focusShownAt)
            m_widget->showFocusAt(peer->widget(), toQRect(toolkit::pixelRect(*layout.focusShownAt, m_screen)));
        adopt(layout, std::move(peer), button);
    }

    void QtForm::addTextBox(toolkit::TextBox &textBox, const toolkit::ControlSpec &layout)
    {
        adopt(layout, std::make_unique<TextBoxPeer>(textBox, m_widget.get()), textBox);
    }

    void QtForm::addRule(const toolkit::ControlSpec &layout)
    {
        // A rule has no control and no peer: it is never updated, no label can name it, and the
        // window deletes it as its child.
        auto *rule = new Rule(m_widget.get());
        rule->setObjectName(QString::fromLatin1(layout.name));
        if (layout.accessibleName != nullptr)
            rule->setAccessibleName(QString::fromUtf8(layout.accessibleName));
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        rule->setLineWidth(1);
        // A rule has no events of its own: the pointer over it is over the window.
        rule->setAttribute(Qt::WA_TransparentForMouseEvents);
        const toolkit::PixelRect line = toolkit::pixelRect(layout.rect, m_screen);
        // The sunken line takes two pixel rows, a dark and a light one, so a line at y = 100
        // covers rows 99 and 100. The height in the layout is not used.
        rule->setGeometry(line.x, line.y - 1, line.width, 2);
    }

    // The common end of the add functions: it applies the layout to the peer's widget, joins peer
    // and control, and takes ownership of the peer.
    void QtForm::adopt(const toolkit::ControlSpec &layout, std::unique_ptr<QtPeer> peer, toolkit::Control &control)
    {
        QWidget *widget = peer->widget();
        widget->setObjectName(QString::fromLatin1(layout.name));
        widget->setGeometry(toQRect(toolkit::pixelRect(layout.rect, m_screen)));
        if (layout.font.face != nullptr)
            widget->setFont(toQFont(layout.font, widget->font()));
        if (layout.accessibleName != nullptr)
            widget->setAccessibleName(QString::fromUtf8(layout.accessibleName));
        if (layout.accessibleDescription != nullptr)
            widget->setAccessibleDescription(QString::fromUtf8(layout.accessibleDescription));
        if (widget->focusPolicy() != Qt::NoFocus)
        {
            // A control whose tab index is not accepted loses the focus altogether, by click as
            // well as by Tab.
            if (!m_tabOrder.add(layout.tabIndex, widget))
                widget->setFocusPolicy(Qt::NoFocus);
        }
        if (layout.fillsWidth)
            m_widget->fillWidth(widget);
        m_byName.emplace(layout.name, widget);
        // The control gets a plain pointer and the form keeps the peer. The peer itself stays
        // where it is when its owner moves into m_peers, so that pointer remains good.
        control.attach(peer.get());
        m_peers.push_back(std::move(peer));
        // Both are run after every control, since a label may come before or after its target and
        // tab indices in any order.
        linkLabels();
        orderTabs();
    }

    // A label names the control it is for, as a screen reader tells.
    void QtForm::linkLabels()
    {
        for (auto entry = m_labelFor.begin(); entry != m_labelFor.end();)
        {
            const auto target = m_byName.find(entry->second);
            if (target == m_byName.end())
            {
                // The target has not been added yet; the entry waits for a later call.
                ++entry;
                continue;
            }
            // The cast holds because only addLabel() enters widgets here, and those are labels.
            static_cast<QLabel *>(entry->first)->setBuddy(target->second);
            // A linked label is dropped, so later calls look only at those still waiting; erase()
            // gives the next entry to go on with.
            entry = m_labelFor.erase(entry);
        }
    }

    void QtForm::orderTabs()
    {
        const std::vector<QWidget *> widgets = m_tabOrder.controls();
        // Each call puts the second widget right after the first, so the pairs have to be linked
        // from front to back: A, B, C gives A to B, then B to C. With fewer than two widgets there
        // is nothing to link.
        for (std::size_t i = 1; i < widgets.size(); ++i)
            QWidget::setTabOrder(widgets[i - 1], widgets[i]);
    }

    void QtForm::ratioChanged(qreal ratio)
    {
        // Passed to all peers alike; those without a picture do nothing, and a picture ignores a
        // ratio it already has.
        for (const std::unique_ptr<QtPeer> &peer : m_peers)
            peer->ratioChanged(ratio);
    }
}
