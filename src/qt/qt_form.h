#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QtGlobal>

#include "toolkit/form.h"
#include "toolkit/tab_order.h"

class QPoint;
class QWidget;

namespace vantrel::qt
{
    class FormWidget;
    class QtPeer;
    class QtToolkit;

    // Notes that the program itself asked for the window's client area at this place, so that
    // the window system's report of it is not taken for a move by someone else.
    void expectPlace(QWidget *window, const QPoint &place);

    // A window of the Qt toolkit: a top-level QWidget holding the controls' widgets, each
    // kept in line with its control by a peer.
    class QtForm final : public toolkit::Form
    {
    public:
        QtForm(QtToolkit &toolkit, const toolkit::FormSpec &layout, toolkit::FormEvents events);
        ~QtForm() override;
        QtForm(const QtForm &) = delete;
        QtForm &operator=(const QtForm &) = delete;
        QtForm(QtForm &&) = delete;
        QtForm &operator=(QtForm &&) = delete;

        winapi::Handle handle() const override;
        winapi::Handle iconHandle() const override;
        const std::string &caption() const override;
        void setCaption(const std::string &caption) override;
        void setCaption(const std::string &caption, const std::string &title) override;
        bool visible() const override;
        void show() override;
        void hide() override;
        void bringToFront() override;
        toolkit::PixelRect geometry() const override;
        toolkit::PixelRect frameGeometry() const override;
        void move(int x, int y) override;
        int textWidth(const std::string &text) const override;

        void addLabel(toolkit::Label &label, const toolkit::ControlSpec &layout) override;
        void addPicture(toolkit::Picture &picture, const toolkit::ControlSpec &layout) override;
        void addPictureBox(toolkit::PictureBox &pictureBox, const toolkit::ControlSpec &layout) override;
        void addComboBox(toolkit::ComboBox &comboBox, const toolkit::ControlSpec &layout) override;
        void addSlider(toolkit::Slider &slider, const toolkit::ControlSpec &layout) override;
        void addButton(toolkit::Button &button, const toolkit::ControlSpec &layout) override;
        void addTextBox(toolkit::TextBox &textBox, const toolkit::ControlSpec &layout) override;
        void addRule(const toolkit::ControlSpec &layout) override;

        QWidget *widget() const;

    private:
        // Places a new control's widget, takes its peer and puts it in the tab order.
        void adopt(const toolkit::ControlSpec &layout, std::unique_ptr<QtPeer> peer, toolkit::Control &control);
        void ratioChanged(qreal ratio);
        void linkLabels();
        void orderTabs();

        QtToolkit &m_toolkit;
        toolkit::ScreenMetrics m_screen;
        std::string m_caption;
        std::string m_title;
        std::unique_ptr<FormWidget> m_widget;
        winapi::Handle m_handle = 0;
        std::vector<std::unique_ptr<QtPeer>> m_peers;
        toolkit::TabOrder<QWidget *> m_tabOrder;
        std::map<std::string, QWidget *> m_byName;
        std::map<QWidget *, std::string> m_labelFor;
    };
}
