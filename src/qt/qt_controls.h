/*
 * Gives toolkit controls of different kinds one common Qt side, so that a form can place, own and
 * update them alike. The form asks a peer for its widget(), lays that out and hands the peer to
 * the control; from then on update() carries the control's state to the widget, and the widget's
 * signals carry the user's actions back. Peers refer to both control and widget without owning
 * them: the widget belongs to its Qt parent.
 */
#pragma once

#include <string>

#include <QComboBox>
#include <QFrame>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/toolkit.h"

class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace vantrel::qt
{
    class EventLabel;
    class QtToolkit;

    // The Qt side of a control: its widget, kept in line with the control's state.
    class QtPeer : public toolkit::ControlPeer
    {
    public:
        // Created in the peer's constructor and the same from then on, so the form may keep the
        // pointer.
        virtual QWidget *widget() const = 0;
        // The window moved to a screen of another device pixel ratio.
        virtual void ratioChanged(qreal ratio);
        void focus() override;
    };

    class LabelPeer final : public QtPeer
    {
    public:
        LabelPeer(const toolkit::Toolkit &toolkit, toolkit::Label &label, const toolkit::ControlSpec &layout,
                QWidget *parent);
        void update() override;
        QWidget *widget() const override;

    private:
        const toolkit::Toolkit &m_toolkit;
        toolkit::Label &m_label;
        EventLabel *m_widget;
        // The layout gave an accessible name, which update() then leaves as it is.
        bool m_fixedName;
        // The layout gave a description; together with a fixed name it keeps a new text from
        // changing either.
        bool m_fixedDescription;
        // Whether the background is filled; the label's back colour counts only then.
        bool m_opaque;
    };

    class PicturePeer final : public QtPeer
    {
    public:
        PicturePeer(toolkit::Picture &picture, const toolkit::ControlSpec &layout, QWidget *parent);
        void update() override;
        QWidget *widget() const override;
        void ratioChanged(qreal ratio) override;

    private:
        toolkit::Picture &m_picture;
        toolkit::PictureId m_id;
        EventLabel *m_widget;
        // The ratio the pixmap was loaded for; 0, which no screen has, stands for none yet.
        qreal m_ratio = 0;
    };

    // A window that receives callback messages, never shown.
    class PictureBoxPeer final : public QtPeer
    {
    public:
        PictureBoxPeer(QtToolkit &toolkit, toolkit::PictureBox &pictureBox, QWidget *parent);
        ~PictureBoxPeer() override;
        // Neither copied nor moved: the destructor removes the handle, and two owners would remove
        // it twice.
        PictureBoxPeer(const PictureBoxPeer &) = delete;
        PictureBoxPeer &operator=(const PictureBoxPeer &) = delete;
        PictureBoxPeer(PictureBoxPeer &&) = delete;
        PictureBoxPeer &operator=(PictureBoxPeer &&) = delete;

        void update() override;
        QWidget *widget() const override;

    private:
        QtToolkit &m_toolkit;
        QWidget *m_widget;
        // Declared after m_widget because its initialiser registers that widget, and members are
        // initialised in order of declaration.
        winapi::Handle m_handle;
    };

    // A pick-only list that reads its entries afresh each time it drops down.
    class DropDownList final : public QComboBox
    {
        Q_OBJECT
        Q_DISABLE_COPY_MOVE(DropDownList)

    public:
        DropDownList(toolkit::ComboBox &comboBox, QWidget *parent);
        ~DropDownList() override;
        void showPopup() override;

    private:
        toolkit::ComboBox &m_comboBox;
    };

    // A horizontal rule: a class of its own, so that a screen reader is told of it as a
    // separator, not as the frame Qt takes any QFrame for.
    class Rule final : public QFrame
    {
        Q_OBJECT
        Q_DISABLE_COPY_MOVE(Rule)

    public:
        explicit Rule(QWidget *parent);
        ~Rule() override;
    };

    // ShownList is a private base: it serves update(), which lets the toolkit compare and rewrite
    // the entries through it, and is no business of the form's.
    class ComboBoxPeer final : public QtPeer, private toolkit::ShownList
    {
    public:
        ComboBoxPeer(toolkit::ComboBox &comboBox, QWidget *parent);
        void update() override;
        QWidget *widget() const override;

    private:
        std::vector<std::string> shownItems() const override;
        void showItems(const std::vector<std::string> &items) override;
        int shownSelection() const override;
        void showSelection(int index) override;

        toolkit::ComboBox &m_comboBox;
        DropDownList *m_widget;
    };

    // Follows the slider's value and visibility; the range is fixed at construction.
    class SliderPeer final : public QtPeer
    {
    public:
        SliderPeer(toolkit::Slider &slider, QWidget *parent);
        void update() override;
        QWidget *widget() const override;

    private:
        toolkit::Slider &m_slider;
        QSlider *m_widget;
    };

    class ButtonPeer final : public QtPeer
    {
    public:
        ButtonPeer(toolkit::Button &button, QWidget *parent);
        void update() override;
        QWidget *widget() const override;

    private:
        toolkit::Button &m_button;
        QPushButton *m_widget;
    };

    class TextBoxPeer final : public QtPeer
    {
    public:
        TextBoxPeer(toolkit::TextBox &textBox, QWidget *parent);
        void update() override;
        QWidget *widget() const override;

    private:
        toolkit::TextBox &m_textBox;
        QPlainTextEdit *m_widget;
        // The text last given to the widget, in the control's form. It starts empty, as the widget
        // does.
        std::string m_shownText;
    };
}
