#include "readout/show1.h"

#include <cmath>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QWindow>

#include "readout/right_click.h"
#include "setup/main_window.h"
#include "shell/event_label.h"
#include "shell/program.h"
#include "shell/twips.h"

namespace vantrel::readout
{
    namespace
    {
        constexpr std::int16_t True = -1;
        constexpr std::int16_t False = 0;
        constexpr int RefreshMs = 10;
        constexpr int LabelHeightTwips = 195;

        // Key codes and shift state as the key handler takes them.
        constexpr int KeyF4 = 115;
        constexpr int ShiftMask = 1;
        constexpr int CtrlMask = 2;
        constexpr int AltMask = 4;

        int keyCode(int key)
        {
            if ((key >= Qt::Key_F1) && (key <= Qt::Key_F24))
                return 112 + (key - Qt::Key_F1);
            if (((key >= Qt::Key_A) && (key <= Qt::Key_Z)) || ((key >= Qt::Key_0) && (key <= Qt::Key_9)))
                return key;
            return 0;
        }

        int shiftState(Qt::KeyboardModifiers modifiers)
        {
            return (modifiers.testFlag(Qt::ShiftModifier) ? ShiftMask : 0)
                    | (modifiers.testFlag(Qt::ControlModifier) ? CtrlMask : 0)
                    | (modifiers.testFlag(Qt::AltModifier) ? AltMask : 0);
        }

        // A bar picture: the stored one, or its double-resolution twin on a HiDPI screen.
        QPixmap barPicture(const QString &name, qreal ratio)
        {
            if (ratio > 1.0)
            {
                QPixmap sharp(QStringLiteral(":/vantrel/%1@2x.png").arg(name));
                if (!sharp.isNull())
                {
                    sharp.setDevicePixelRatio(2.0);
                    return sharp;
                }
            }
            return QPixmap(QStringLiteral(":/vantrel/%1.bmp").arg(name));
        }

        void setShown(QWidget *control, bool shown)
        {
            if (control->isHidden() == shown)
                control->setVisible(shown);
        }
    }

    Show1::Show1(shell::Program &program)
        : m_program {program}
        , m_screen {program.desktop().screen()}
        , Timer1 {[this] { Timer1_Timer(); }}
    {
        setObjectName(QStringLiteral("Show1"));
        // No frame, above every other window, no taskbar button; shown without taking
        // the focus, but it takes the focus when clicked (for Alt+F4).
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowTitle(QStringLiteral("Form1"));
        setAccessibleName(QStringLiteral("Free-space readout"));
        setFont(shell::msSansSerifFont(8.25));
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(192, 192, 192));
        setPalette(colours);
        createControls();
    }

    Show1::~Show1() = default;

    void Show1::createControls()
    {
        const auto place = [this](QWidget *control, int height) {
            control->setGeometry(shell::twipsRect(0, 0, static_cast<int>(m_width), height
                    , m_screen.twipsPerPixelX, m_screen.twipsPerPixelY));
        };
        const auto makePicture = [this, &place](const QString &name) {
            auto *picture = new shell::EventLabel(this, name);
            picture->setScaledContents(true);
            place(picture, static_cast<int>(m_height));
            return picture;
        };
        Image1 = makePicture(QStringLiteral("Image1"));
        Image1->setAccessibleName(QStringLiteral("White bar"));
        Image2 = makePicture(QStringLiteral("Image2"));
        Image2->setAccessibleName(QStringLiteral("Blue bar"));
        loadPictures();

        // The label lies above both pictures; its background stays transparent.
        Text1 = new shell::EventLabel(this, QStringLiteral("Text1"));
        Text1->setAlignment(Qt::AlignCenter);
        Text1->setWordWrap(false);
        place(Text1, LabelHeightTwips);
        m_textColour = Text1->palette().color(QPalette::WindowText);

        const auto notePress = [this](Qt::MouseButton button) { m_pressedButton = button; };
        connect(Text1, &shell::EventLabel::pressed, this, notePress);
        connect(Text1, &shell::EventLabel::pressed, this, &Show1::Text1_MouseDown);
        connect(Text1, &shell::EventLabel::moved, this, &Show1::Text1_MouseMove);
        connect(Text1, &shell::EventLabel::released, this, &Show1::Text1_MouseUp);
        connect(Text1, &shell::EventLabel::doubleClicked, this, &Show1::Text1_DblClick);
        connect(Image1, &shell::EventLabel::pressed, this, notePress);
        connect(Image1, &shell::EventLabel::doubleClicked, this, &Show1::Image1_DblClick);
        connect(Image2, &shell::EventLabel::pressed, this, notePress);
    }

    void Show1::loadPictures()
    {
        const qreal ratio = devicePixelRatioF();
        if (ratio == m_pictureRatio)
            return;
        m_pictureRatio = ratio;
        Image1->setPixmap(barPicture(QStringLiteral("white_bar"), ratio));
        Image2->setPixmap(barPicture(QStringLiteral("blue_bar"), ratio));
    }

    void Show1::Form_Load()
    {
        m_loaded = true;
        topmost();
        if (QWindow *handle = windowHandle())
            connect(handle, &QWindow::screenChanged, this, &Show1::loadPictures);
        loadPictures();
        m_program.twipsPerPixelX = static_cast<std::int16_t>(m_screen.twipsPerPixelX);
        m_program.twipsPerPixelY = static_cast<std::int16_t>(m_screen.twipsPerPixelY);
        const auto top = static_cast<float>((static_cast<double>(m_screen.heightTwips) - m_height) / 100.0);
        const auto left = static_cast<float>((static_cast<double>(m_screen.widthTwips) - m_width) / 1.19);
        moveTo(left, top);
        Timer1.setInterval(RefreshMs);
    }

    void Show1::Form_Unload()
    {
        m_loaded = false;
        Timer1.setEnabled(false);
        hide();
    }

    void Show1::showWindow()
    {
        show();
    }

    // Twips to whole pixels through the screen's own factors, a half to the even neighbour;
    // the window's twips stay as they are, so nothing drifts from one refresh to the next.
    int Show1::pixelsX(double twips) const
    {
        return static_cast<int>(std::nearbyint(twips / m_screen.twipsPerPixelX));
    }

    int Show1::pixelsY(double twips) const
    {
        return static_cast<int>(std::nearbyint(twips / m_screen.twipsPerPixelY));
    }

    void Show1::topmost()
    {
        m_program.desktop().SetWindowPos(this, winapi::HWND_TOPMOST, pixelsX(m_left), pixelsY(m_top)
                , pixelsX(m_width), pixelsY(m_height), winapi::SWP_NOACTIVATE | winapi::SWP_SHOWWINDOW);
    }

    void Show1::moveTo(float left, float top)
    {
        m_left = left;
        m_top = top;
        move(pixelsX(m_left), pixelsY(m_top));
    }

    void Show1::Timer1_Timer()
    {
        topmost();
        setup::Main &main = m_program.main();
        const QString caption = main.windowTitle();
        if (caption != Text1->text())
        {
            Text1->setText(caption);
            Text1->setAccessibleName(caption);
        }
        const QColor colour = main.sampleTextColor();
        if (colour != m_textColour)
        {
            m_textColour = colour;
            QPalette colours = Text1->palette();
            colours.setColor(QPalette::WindowText, colour);
            Text1->setPalette(colours);
        }
        if (main.backgroundChoice() == QLatin1String("Blue"))
        {
            setShown(Image1, false);
            setShown(Image2, true);
        }
        if (main.backgroundChoice() == QLatin1String("White"))
        {
            setShown(Image2, false);
            setShown(Image1, true);
        }
    }

    void Show1::Text1_MouseDown()
    {
        winapi::POINT cursor;
        m_program.desktop().GetCursorPos(&cursor);
        dragLastX = cursor.x;
        dragLastY = cursor.y;
        dragging = True;
    }

    void Show1::Text1_MouseMove()
    {
        if (dragging == False)
            return;
        // From two successive cursor positions: the label moves with the window, so the
        // event's own coordinates would not do.
        winapi::POINT cursor;
        m_program.desktop().GetCursorPos(&cursor);
        const auto dx = static_cast<std::int16_t>((cursor.x - dragLastX) * m_program.twipsPerPixelX);
        const auto dy = static_cast<std::int16_t>((cursor.y - dragLastY) * m_program.twipsPerPixelY);
        dragLastX = cursor.x;
        dragLastY = cursor.y;
        moveTo(static_cast<float>(static_cast<double>(m_left) + dx)
                , static_cast<float>(static_cast<double>(m_top) + dy));
    }

    void Show1::Text1_MouseUp(Qt::MouseButton button)
    {
        dragging = False;
        if (button != Qt::RightButton)
            return;
        RightClick &menuWindow = m_program.rightClick();
        // The menu waits for a choice; its "Close" may unload this window meanwhile, so
        // nothing here touches the window once it returns.
        ++m_menuDepth;
        m_program.desktop().popupMenu(menuWindow.submenu(), menuWindow.menuItem(5));
        if ((--m_menuDepth == 0) && m_deletionHeld)
            releaseHeldDeletion();
    }

    void Show1::Text1_DblClick()
    {
        // A double-click of another button is only a second press.
        if (m_pressedButton != Qt::LeftButton)
        {
            Text1_MouseDown();
            return;
        }
        m_program.unloadShow1();
    }

    void Show1::Image1_DblClick()
    {
        if (m_pressedButton == Qt::LeftButton)
            hide();
    }

    void Show1::Form_KeyUp(int keyCode, int shift)
    {
        if ((keyCode == KeyF4) && (shift == AltMask))
            m_program.unloadShow1();
    }

    void Show1::keyReleaseEvent(QKeyEvent *event)
    {
        event->accept();
        if (!event->isAutoRepeat())
            Form_KeyUp(keyCode(event->key()), shiftState(event->modifiers()));
    }

    void Show1::closeEvent(QCloseEvent *event)
    {
        // Closed by the window manager: that unloads the strip; the program goes on.
        event->ignore();
        if (m_loaded && (m_program.show1() == this))
            m_program.unloadShow1();
    }

    bool Show1::event(QEvent *event)
    {
        // The menu runs a nested event loop inside the label's release handler. A deletion
        // queued from there would run inside that loop, under the handler's feet: it is
        // held until the handler has returned.
        if ((event->type() == QEvent::DeferredDelete) && (m_menuDepth > 0))
        {
            m_deletionHeld = true;
            return true;
        }
        return QWidget::event(event);
    }

    void Show1::releaseHeldDeletion()
    {
        // Deleted through a fresh deferred deletion of a carrier object, which runs once
        // control is back in the event loop (or when the program ends).
        auto *carrier = new QObject;
        connect(carrier, &QObject::destroyed, [strip = QPointer<Show1>(this)] { delete strip.data(); });
        carrier->deleteLater();
    }
}
