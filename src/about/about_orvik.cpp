#include "about/about_orvik.h"

#include "about/notices.h"
#include "about/system_report.h"
#include "contracts/setup_choices.h"
#include "contracts/window_commands.h"
#include "toolkit/toolkit.h"

namespace vantrel::about
{
    namespace
    {
        // Image1_Click shows the photograph only when the slider stands at this position and the
        // unit below is chosen.
        constexpr int RevealSliderPosition = 15;
        constexpr const char *RevealUnit = "Bytes";
    }

    AboutOrvik::AboutOrvik(Context context)
        : m_context {context}
    {
        createForm();
        createPictures();
        createNotices();
        createButtons();
    }

    AboutOrvik::~AboutOrvik() = default;

    void AboutOrvik::createForm()
    {
        toolkit::FormEvents events;
        events.onMouseMove = [this] { Form_MouseMove(); };
        // The title bar's close and Escape unload the window, as the OK button does.
        events.onCloseRequest = [this] { Command2_Click(); };
        events.onKeyUp = [this](int keyCode, int shift) { Form_KeyUp(keyCode, shift); };
        // centre() works from the outer size, so it runs again once the form knows its frame.
        events.onFrameKnown = [this] { centre(); };
        // The window's own font, the labels' default: a plain 8 pt sans.
        m_form = m_context.toolkit.createForm({.name = "AboutOrvik",
                                                      .caption = "About Vantrel!",
                                                      .design = {3150, 1485, 3060, 4335},
                                                      .font = {toolkit::MsSansSerif, 8.25},
                                                      .programIcon = true},
                std::move(events));
    }

    // From the bottom of the stacking order up: each control lies above those before it.
    void AboutOrvik::createPictures()
    {
        Image1.onMouseMove = [this] { Form_MouseMove(); };
        Image1.onClick = [this] { Image1_Click(); };
        m_form->addPicture(Image1,
                {.name = "Image1",
                        .rect = {360, 120, 2355, 1335},
                        .picture = toolkit::PictureId::Logo,
                        .accessibleName = "Orvik logo"});
        // Hidden until Image1_Click. It shares Image1's top left corner and is added after it, so
        // once visible it lies on top and takes the clicks there.
        Image2.setVisible(false);
        Image2.onClick = [this] { Image2_Click(); };
        m_form->addPicture(Image2,
                {.name = "Image2",
                        .rect = {360, 120, 2250, 1335},
                        .picture = toolkit::PictureId::Photo,
                        .accessibleName = "Photograph of the makers"});
    }

    void AboutOrvik::createNotices()
    {
        constexpr toolkit::Alignment Centred = toolkit::Alignment::TopCentre;
        Label4.onMouseMove = [this] { Form_MouseMove(); };
        m_form->addLabel(Label4,
                {.name = "Label4",
                        .rect = {120, 2880, 2775, 855},
                        .alignment = Centred,
                        .wordWrap = true,
                        .accessibleName = "System report"});
        m_form->addRule({.name = "Line1", .rect = {0, 2760, 3000, 0}, .accessibleName = "Upper rule"});
        m_form->addRule({.name = "Line2", .rect = {0, 3840, 3000, 0}, .accessibleName = "Lower rule"});

        Label2.setCaption(MakerNotice);
        Label2.onMouseMove = [this] { Form_MouseMove(); };
        m_form->addLabel(Label2,
                {.name = "Label2",
                        .rect = {120, 3960, 1815, 375},
                        .font = {toolkit::Arial, 6.75},
                        .alignment = Centred,
                        .wordWrap = true});
        Label3.setCaption("OK");
        Label3.setTextColour(m_context.toolkit.systemColour(toolkit::SystemColour::WindowText));
        Label3.onMouseMove = [this] { Label3_MouseMove(); };
        m_form->addLabel(
                Label3, {.name = "Label3", .rect = {2160, 3960, 735, 255}, .alignment = Centred, .border = true});
        Label1.setCaption(DistributionNotice);
        Label1.onMouseMove = [this] { Form_MouseMove(); };
        m_form->addLabel(Label1,
                {.name = "Label1",
                        .rect = {120, 1440, 2775, 1215},
                        .font = {toolkit::Arial, 9},
                        .alignment = Centred,
                        .wordWrap = true});

        Text1.setText(MakersNote);
        Text1.setVisible(false);
        m_form->addTextBox(Text1,
                {.name = "Text1", .rect = {120, 1440, 2775, 1215}, .tabIndex = 5, .accessibleName = "Makers' note"});
    }

    void AboutOrvik::createButtons()
    {
        Command1.setCaption("Command1");
        Command1.onClick = [this] { Command1_Click(); };
        m_form->addButton(Command1,
                {.name = "Command1",
                        .rect = {0, 5040, 495, 255},
                        .tabIndex = 0,
                        .accessibleName = "Show system report",
                        // Around the report it writes, between the two rules.
                        .focusShownAt = toolkit::TwipsRect {60, 2820, 2880, 960}});
        Command2.setCaption("OK");
        Command2.onClick = [this] { Command2_Click(); };
        m_form->addButton(Command2, {.name = "Command2", .rect = {2160, 3960, 735, 255}, .tabIndex = 4});
    }

    void AboutOrvik::Form_Load()
    {
        Command2.setVisible(false);
        centre();
        m_form->bringToFront();
        Command1.setFocus();
    }

    void AboutOrvik::Form_Unload()
    {
        // Only hides the form. The controls keep their state until the object is destroyed, and
        // Form_Load resets just the OK button.
        m_form->hide();
    }

    void AboutOrvik::showWindow()
    {
        m_form->bringToFront();
    }

    // Whole twips, halved toward zero; the top is set first, then the left.
    void AboutOrvik::centre()
    {
        const toolkit::ScreenMetrics screen = m_context.toolkit.screen();
        const toolkit::PixelRect outer = m_form->frameGeometry();
        // With a screen 16200 twips high, 15 twips to the pixel and a frame of 300 pixels, this is
        // (16200 - 4500) / 2 = 5850 twips, or pixel 390. A frame taller than the screen gives a
        // negative top.
        const int top = (screen.heightTwips - outer.height * screen.twipsPerPixelY) / 2;
        m_form->move(outer.x, toolkit::twipsToPixels(top, screen.twipsPerPixelY));
        const int left = (screen.widthTwips - outer.width * screen.twipsPerPixelX) / 2;
        // The top is read back from the form, so this second move keeps the position the first one
        // really gave.
        m_form->move(toolkit::twipsToPixels(left, screen.twipsPerPixelX), m_form->frameGeometry().y);
    }

    void AboutOrvik::Form_MouseMove()
    {
        // Shared by the bare form, the logo and the three notice labels: leaving Label3 for one of
        // them hides the OK button again.
        Command2.setVisible(false);
    }

    // Escape closes a dialog; with Shift, Ctrl or Alt held it is another key.
    void AboutOrvik::Form_KeyUp(int keyCode, int shift)
    {
        if ((keyCode == toolkit::KeyEscape) && (shift == 0))
            Command2_Click();
    }

    void AboutOrvik::Label3_MouseMove()
    {
        Command2.setVisible(true);
    }

    void AboutOrvik::Command2_Click()
    {
        m_context.commands.closeAbout();
    }

    void AboutOrvik::Command1_Click()
    {
        // Each click queries the system afresh and replaces the whole caption, so reports do not
        // pile up.
        Label4.setCaption(buildSystemReport(m_context.system));
    }

    void AboutOrvik::Image1_Click()
    {
        // Both choices must match exactly. With "Bytes" chosen and the slider at 14, the click
        // does nothing.
        if (m_context.choices.unitChoice() != RevealUnit)
            return;
        if (m_context.choices.sliderPosition() != RevealSliderPosition)
            return;
        Image2.setVisible(true);
    }

    void AboutOrvik::Image2_Click()
    {
        Text1.setVisible(true);
    }
}
