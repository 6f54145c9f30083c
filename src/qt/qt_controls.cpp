/*
 * Ties toolkit controls to Qt widgets in both directions. A peer's constructor builds its widget
 * under the given parent and connects the widget's signals to the control, so that the user's
 * actions reach it; update() goes the other way and writes the control's state to the widget,
 * mostly where the two differ. Signals are blocked where such a write would otherwise come back as
 * the user's own change. The connections hold the controls by reference, so a control must outlive
 * the events of its widget.
 */
#include "qt/qt_controls.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "qt/accessibility.h"
#include "qt/conversions.h"
#include "qt/event_label.h"
#include "qt/pictures.h"
#include "qt/qt_toolkit.h"
#include "toolkit/line_breaks.h"

namespace vantrel::qt
{
    namespace
    {
        // Buttons other than these three, such as Back and Forward, become None; the control is
        // still told of the press or release.
        toolkit::MouseButton fromQt(Qt::MouseButton button)
        {
            switch (button)
            {
            case Qt::LeftButton:
                return toolkit::MouseButton::Left;
            case Qt::RightButton:
                return toolkit::MouseButton::Right;
            case Qt::MiddleButton:
                return toolkit::MouseButton::Middle;
            default:
                return toolkit::MouseButton::None;
            }
        }

        // Left and a value outside the enumeration both end at the last return, which centres the
        // text vertically.
        Qt::Alignment toQt(toolkit::Alignment alignment)
        {
            switch (alignment)
            {
            case toolkit::Alignment::Centre:
                return Qt::AlignCenter;
            case toolkit::Alignment::TopCentre:
                return Qt::AlignHCenter | Qt::AlignTop;
            case toolkit::Alignment::Left:
                break;
            }
            return Qt::AlignLeft | Qt::AlignVCenter;
        }

        // The mouse events of a label or picture, reported to its control.
        void connectPointer(EventLabel *label, toolkit::PointerControl &control)
        {
            // The label is the context object too, so the connections end with it; the control has
            // to live until then.
            QObject::connect(label, &EventLabel::pressed, label,
                    [&control](Qt::MouseButton button) { control.mouseDown(fromQt(button)); });
            QObject::connect(label, &EventLabel::moved, label, [&control] { control.mouseMove(); });
            QObject::connect(label, &EventLabel::released, label,
                    [&control](Qt::MouseButton button, bool over) { control.mouseUp(fromQt(button), over); });
            QObject::connect(label, &EventLabel::doubleClicked, label,
                    [&control](Qt::MouseButton button) { control.doubleClick(fromQt(button)); });
        }

        void showAs(QWidget *widget, bool visible)
        {
            // The two are equal just when they disagree: a hidden widget (true) that should be
            // visible (true) gets setVisible(true). isVisible() would not do, as it is also false
            // for a shown control in a window that is itself hidden.
            if (widget->isHidden() == visible)
                widget->setVisible(visible);
        }
    }

    // Most widgets look right at a new ratio by themselves; PicturePeer overrides this to load its
    // picture again.
    void QtPeer::ratioChanged(qreal)
    { }

    void QtPeer::focus()
    {
        widget()->setFocus();
    }

    // The layout is read here and not kept, so what update() needs of it later stays behind as
    // three flags.
    LabelPeer::LabelPeer(
            const toolkit::Toolkit &toolkit, toolkit::Label &label, const toolkit::ControlSpec &layout, QWidget *parent)
        : m_toolkit {toolkit}
        , m_label {label}
        , m_widget {new EventLabel(parent, QString::fromLatin1(layout.name))}
        , m_fixedName {layout.accessibleName != nullptr}
        , m_fixedDescription {layout.accessibleDescription != nullptr}
        , m_opaque {layout.opaque}
    {
        m_widget->setAlignment(toQt(layout.alignment));
        m_widget->setWordWrap(layout.wordWrap);
        if (layout.border)
        {
            m_widget->setFrameStyle(QFrame::Box | QFrame::Plain);
            m_widget->setLineWidth(1);
            // With a frame and no indent set, QLabel would move the text in by half the width of
            // an "x".
            m_widget->setIndent(0);
        }
        m_widget->setAutoFillBackground(m_opaque);
        connectPointer(m_widget, label);
    }

    void LabelPeer::update()
    {
        const QString text = toQString(m_label.caption());
        // The accessible texts change only along with the text. With no fixed name the text
        // becomes the name, with a fixed name alone it becomes the description, and with both
        // fixed neither is touched.
        if (text != m_widget->text())
        {
            m_widget->setText(text);
            // A label named for what it is describes its changing text; others are read by it.
            if (!m_fixedName)
                m_widget->setAccessibleName(text);
            else if (!m_fixedDescription)
                m_widget->setAccessibleDescription(
                        toQString(toolkit::withLineBreaks(m_label.caption(), "\n")).trimmed());
        }
        QPalette colours = m_widget->palette();
        const QColor textColour = toQColor(toolkit::labelTextColour(m_label, m_toolkit));
        const QColor backColour = toQColor(m_label.backColour());
        // Setting a palette repaints the label, so it is done only for a real difference. A label
        // that is not opaque does not fill its background, so its back colour is neither compared
        // nor set.
        if ((colours.color(QPalette::WindowText) != textColour)
                || (m_opaque && (colours.color(QPalette::Window) != backColour)))
        {
            colours.setColor(QPalette::WindowText, textColour);
            if (m_opaque)
                colours.setColor(QPalette::Window, backColour);
            m_widget->setPalette(colours);
        }
        showAs(m_widget, m_label.visible());
    }

    QWidget *LabelPeer::widget() const
    {
        return m_widget;
    }

    PicturePeer::PicturePeer(toolkit::Picture &picture, const toolkit::ControlSpec &layout, QWidget *parent)
        : m_picture {picture}
        , m_id {layout.picture}
        , m_widget {new EventLabel(parent, QString::fromLatin1(layout.name))}
    {
        m_widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_widget->setScaledContents(layout.stretch);
        if (layout.handCursor)
            m_widget->setCursor(Qt::PointingHandCursor);
        connectPointer(m_widget, picture);
        // Loads the picture for the first time, since m_ratio still differs from whatever the
        // widget reports.
        ratioChanged(m_widget->devicePixelRatioF());
    }

    // Visibility alone follows the control; the picture depends on the ratio and is loaded in
    // ratioChanged().
    void PicturePeer::update()
    {
        showAs(m_widget, m_picture.visible());
    }

    QWidget *PicturePeer::widget() const
    {
        return m_widget;
    }

    void PicturePeer::ratioChanged(qreal ratio)
    {
        // The form passes on the ratio at its first show and at every change of screen, often with
        // the same value, and the pixmap at hand then still fits.
        if (ratio == m_ratio)
            return;
        m_ratio = ratio;
        m_widget->setPixmap(loadPicture(m_id, ratio));
    }

    // Registering the widget gives it a handle, which the picture box is told of in the body;
    // messages for that handle run the callback.
    PictureBoxPeer::PictureBoxPeer(QtToolkit &toolkit, toolkit::PictureBox &pictureBox, QWidget *parent)
        : m_toolkit {toolkit}
        , m_widget {new QWidget(parent)}
        , m_handle {toolkit.addWindow(m_widget, [&toolkit, &pictureBox](std::uint32_t message, std::int32_t code) {
            // Other messages are dropped. The code counts as pixels across and is scaled to twips:
            // at 15 twips a pixel, 512 becomes 7680.
            if (message == winapi::WM_MOUSEMOVE)
                pictureBox.mouseMove(static_cast<double>(code) * toolkit.screen().twipsPerPixelX);
        })}
    {
        // A child hidden explicitly stays hidden when its window is shown.
        m_widget->hide();
        pictureBox.setHandle(m_handle);
    }

    PictureBoxPeer::~PictureBoxPeer()
    {
        // Ends the registration, whose callback refers to the picture box.
        m_toolkit.removeWindow(m_handle);
    }

    // Deliberately leaves the widget hidden, whatever the control's state.
    void PictureBoxPeer::update()
    { }

    QWidget *PictureBoxPeer::widget() const
    {
        return m_widget;
    }

    DropDownList::DropDownList(toolkit::ComboBox &comboBox, QWidget *parent)
        : QComboBox(parent)
        , m_comboBox {comboBox}
    { }

    DropDownList::~DropDownList() = default;

    void DropDownList::showPopup()
    {
        // The control's handler runs before the pop-up is laid out, so the entries it changes are
        // shown at once.
        m_comboBox.dropDown();
        QComboBox::showPopup();
    }

    Rule::Rule(QWidget *parent)
        : QFrame(parent)
    {
        setAccessibleRole(this, QAccessible::Separator);
    }

    Rule::~Rule() = default;

    ComboBoxPeer::ComboBoxPeer(toolkit::ComboBox &comboBox, QWidget *parent)
        : m_comboBox {comboBox}
        , m_widget {new DropDownList(comboBox, parent)}
    {
        // Qt sends this signal for changes made by code as well, which is why update() blocks it:
        // clear() alone would otherwise report index -1 as a choice.
        QObject::connect(m_widget, &QComboBox::currentIndexChanged, m_widget,
                [&comboBox](int index) { comboBox.userSelected(index); });
    }

    void ComboBoxPeer::update()
    {
        // Only the user's choices come back as a selection.
        const QSignalBlocker blocker(m_widget);
        // Works through the four ShownList functions below. The base is private, so the conversion
        // is possible only within the class.
        toolkit::bringInStep(m_comboBox, *this);
        showAs(m_widget, m_comboBox.visible());
    }

    std::vector<std::string> ComboBoxPeer::shownItems() const
    {
        // Read back from the widget itself, so no second copy of the list has to be kept in step
        // with it.
        std::vector<std::string> items;
        items.reserve(static_cast<std::size_t>(m_widget->count()));
        for (int i = 0; i < m_widget->count(); ++i)
            items.push_back(m_widget->itemText(i).toStdString());
        return items;
    }

    void ComboBoxPeer::showItems(const std::vector<std::string> &items)
    {
        // The selection goes with the old entries, and the first entry added to an empty QComboBox
        // becomes the current one, so showSelection() has to follow for any other choice.
        m_widget->clear();
        for (const std::string &item : items)
            m_widget->addItem(toQString(item));
    }

    int ComboBoxPeer::shownSelection() const
    {
        return m_widget->currentIndex();
    }

    void ComboBoxPeer::showSelection(int index)
    {
        // An index of -1 shows no selection.
        m_widget->setCurrentIndex(index);
    }

    QWidget *ComboBoxPeer::widget() const
    {
        return m_widget;
    }

    SliderPeer::SliderPeer(toolkit::Slider &slider, QWidget *parent)
        : m_slider {slider}
        , m_widget {new QSlider(Qt::Horizontal, parent)}
    {
        // Set before the signal is connected: a value pulled into the new range must not reach the
        // slider as the user's. Range and steps are read only once.
        m_widget->setRange(slider.minimum(), slider.maximum());
        m_widget->setSingleStep(slider.smallChange());
        m_widget->setPageStep(slider.largeChange());
        QObject::connect(m_widget, &QSlider::valueChanged, m_widget, [&slider](int value) { slider.setValue(value); });
    }

    void SliderPeer::update()
    {
        if (m_widget->value() != m_slider.value())
        {
            // Without the blocker the value just taken from the control would be set on it again
            // through valueChanged.
            const QSignalBlocker blocker(m_widget);
            m_widget->setValue(m_slider.value());
        }
        showAs(m_widget, m_slider.visible());
    }

    QWidget *SliderPeer::widget() const
    {
        return m_widget;
    }

    ButtonPeer::ButtonPeer(toolkit::Button &button, QWidget *parent)
        : m_button {button}
        , m_widget {new QPushButton(parent)}
    {
        // Moves over a button, even with a mouse button held, never reach the window.
        m_widget->setAttribute(Qt::WA_NoMousePropagation);
        // Enter clicks the focused button, as Space does.
        m_widget->setAutoDefault(true);
        // Mouse, Space and Enter all arrive through this one signal.
        QObject::connect(m_widget, &QPushButton::clicked, m_widget, [&button] { button.click(); });
    }

    void ButtonPeer::update()
    {
        const QString caption = toQString(m_button.caption());
        if (m_widget->text() != caption)
            m_widget->setText(caption);
        showAs(m_widget, m_button.visible());
    }

    QWidget *ButtonPeer::widget() const
    {
        return m_widget;
    }

    TextBoxPeer::TextBoxPeer(toolkit::TextBox &textBox, QWidget *parent)
        : m_textBox {textBox}
        , m_widget {new QPlainTextEdit(parent)}
    {
        m_widget->setReadOnly(true);
        // Follows setReadOnly(), which picks flags of its own that leave out selection by
        // keyboard.
        m_widget->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_widget->setFocusPolicy(Qt::StrongFocus);
        // An ever-present scroll bar keeps the width for the text the same as it grows; the lines
        // wrap, so none is needed below.
        m_widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Moves over the text box change nothing.
        m_widget->setAttribute(Qt::WA_NoMousePropagation);
    }

    void TextBoxPeer::update()
    {
        // The widget keeps the text in its own form (its line breaks): compare with what it was given.
        if (m_textBox.text() != m_shownText)
        {
            // Setting the text loses the user's selection and scroll position, so unchanged text
            // has to be left alone.
            m_shownText = m_textBox.text();
            m_widget->setPlainText(toQString(m_shownText));
        }
        showAs(m_widget, m_textBox.visible());
    }

    QWidget *TextBoxPeer::widget() const
    {
        return m_widget;
    }
}
