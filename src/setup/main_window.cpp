/*
 * Builds the setup form, gives its lists their starting entries on load, and passes later choices
 * and measured lines on to the other windows. The constructor wires the parts together and creates
 * the controls; Form_Load() must follow to fill the lists and start the unit sync. A measured line
 * arrives from m_ticks on the user-interface thread, becomes the form's caption and is then
 * announced to the watchers. A colour choice takes the same path through the sample, Label4. The
 * controls themselves store the choices, so the getters read them and there is no second copy to
 * keep in step.
 */
#include "setup/main_window.h"

#include "contracts/window_commands.h"
#include "measure/shown_line.h"
#include "setup/palette.h"
#include "toolkit/toolkit.h"

namespace vantrel::setup
{
    namespace
    {
        constexpr toolkit::Font Arial825 {toolkit::Arial, 8.25};
        constexpr toolkit::Font SansSerif825 {toolkit::MsSansSerif, 8.25};
        // At most 20 new titles a second.
        constexpr int TitleGapMs = 50;
    }

    // Member order matters here: m_units keeps references to the three timers inside m_ticks, so
    // m_ticks has to be built first and destroyed later. The callback given to m_drives uses
    // m_ticks, which does not exist yet at that point, so it must not run before construction has
    // passed m_ticks. Likewise the line callback needs m_form, which createForm() sets.
    Main::Main(Context context)
        : Slider1 {0, PaletteSize - 1, 1, 5}
        , m_context {std::move(context)}
        , m_drives {Drive1, m_context.system, [this] { m_ticks.chooseDrive(Drive1.text()); }}
        , m_ticks {{m_context.toolkit, m_context.measuring, m_context.system, m_context.separators,
                  [this](const std::string &line) { showFreeSpaceLine(line); }, [this] { m_context.commands.end(); }}}
        , m_units {m_context.toolkit.timers(), Combo1, m_ticks.Timer1, m_ticks.Timer2, m_ticks.Timer3}
        , m_titleGap {m_context.toolkit.timers(), [this] { titleGapEnded(); }}
    {
        // The form comes first, because the other three steps add their controls to m_form.
        createForm();
        createDriveAndUnitLists();
        createColourChoices();
        createFooter();
    }

    Main::~Main() = default;

    void Main::createForm()
    {
        toolkit::FormEvents events;
        // The setup window stays loaded for the whole run: its title bar's close hides it.
        events.onCloseRequest = [this] { m_form->hide(); };
        events.onKeyUp = [this](int keyCode, int shift) { Form_KeyUp(keyCode, shift); };
        // Centring depends on the outer size, frame included, so it is done again once the frame
        // is known, besides the call in Form_Load().
        events.onFrameKnown = [this] { centre(); };
        m_form = m_context.toolkit.createForm({.name = "Main",
                                                      .caption = "Vantrel - Setup",
                                                      .design = {2145, 1950, 3855, 2445},
                                                      .font = {toolkit::Arial, 6},
                                                      .programIcon = true},
                std::move(events));
    }

    void Main::createDriveAndUnitLists()
    {
        m_form->addComboBox(Drive1,
                {.name = "Drive1",
                        .rect = {120, 120, 1575, 315},
                        .font = SansSerif825,
                        .tabIndex = 3,
                        .accessibleName = "Drive",
                        .accessibleDescription = "Drive to watch"});
        // A pick here just copies the unit's name to the hidden Label1 in m_units. The option
        // buttons and measuring timers follow at the next Timer4 tick, up to a second later.
        Combo1.onClick = [this] { m_units.Combo1_Click(); };
        m_form->addComboBox(Combo1,
                {.name = "Combo1",
                        .rect = {2040, 120, 1695, 330},
                        .font = Arial825,
                        .tabIndex = 5,
                        .accessibleName = "Unit",
                        // A list's accessible name is its current entry: this says what it is.
                        .accessibleDescription = "Unit of the free-space line"});
    }

    void Main::createColourChoices()
    {
        Label2.setCaption("Background Colour");
        m_form->addLabel(Label2,
                {.name = "Label2",
                        .rect = {120, 600, 1575, 255},
                        .font = Arial825,
                        .tabIndex = 8,
                        .labelFor = "Combo2"});
        Label3.setCaption("Font Colour");
        m_form->addLabel(Label3,
                {.name = "Label3",
                        .rect = {2160, 600, 975, 255},
                        .font = Arial825,
                        .tabIndex = 10,
                        .labelFor = "Slider1"});
        Combo2.onClick = [this] { Combo2_Click(); };
        m_form->addComboBox(Combo2,
                {.name = "Combo2",
                        .rect = {120, 840, 1695, 330},
                        .font = Arial825,
                        .tabIndex = 7,
                        .accessibleName = "Background Colour"});
        Slider1.onChange = [this] { Slider1_Change(); };
        m_form->addSlider(Slider1,
                {.name = "Slider1", .rect = {2040, 840, 1695, 255}, .tabIndex = 9, .accessibleName = "Font Colour"});

        // The sample starts in the system's colours, until a choice is made; its text in black
        // where the system's would not read on the white bar that the load chooses.
        Label4.setCaption("Sample");
        Label4.setBackColour(m_context.toolkit.systemColour(toolkit::SystemColour::Window));
        Label4.setTextColour(toolkit::startTextColour(
                m_context.toolkit.systemColour(toolkit::SystemColour::WindowText), toolkit::WhiteBarBody));
        m_form->addLabel(Label4,
                {.name = "Label4",
                        .rect = {960, 1440, 1815, 255},
                        .font = {toolkit::Arial, 9.75},
                        .alignment = toolkit::Alignment::Centre,
                        .opaque = true,
                        .tabIndex = 11,
                        .accessibleName = "Sample",
                        .accessibleDescription = "Preview of the readout's colours"});
    }

    void Main::createFooter()
    {
        m_form->addRule({.name = "Line1", .rect = {0, 1920, 3840, 0}, .accessibleName = "Rule"});
        Image1.onClick = [this] { Image1_Click(); };
        m_form->addPicture(Image1,
                {.name = "Image1",
                        .rect = {0, 1920, 480, 480},
                        .picture = toolkit::PictureId::ProgramIcon,
                        .handCursor = true,
                        .accessibleName = "About Vantrel",
                        .accessibleDescription = "Opens the About window"});
        Label5.setCaption("Freeware by Orvik, 2026.");
        m_form->addLabel(Label5,
                {.name = "Label5", .rect = {600, 2040, 2415, 495}, .font = Arial825, .wordWrap = true, .tabIndex = 12});
        Command1.setCaption("Close");
        Command1.onClick = [this] { Command1_Click(); };
        m_form->addButton(
                Command1, {.name = "Command1", .rect = {3120, 2040, 735, 375}, .font = Arial825, .tabIndex = 4});
    }

    void Main::Form_Load()
    {
        centre();
        for (const measure::Unit unit : measure::AllUnits)
            Combo1.addItem(measure::unitInfo(unit).name);
        // The first entry of AllUnits becomes the starting unit. It is chosen before
        // m_units.start(), because each sync tick writes Label1's text back into this list.
        Combo1.setListIndex(0);
        Combo2.addItem("White");
        Combo2.addItem("Blue");
        Combo2.setListIndex(0);
        m_drives.fill();
        m_units.start();
        m_context.commands.showReadout();
    }

    void Main::showWindow()
    {
        m_form->bringToFront();
    }

    toolkit::Form &Main::form()
    {
        return *m_form;
    }

    UnitSync &Main::units()
    {
        return m_units;
    }

    FreeSpaceTicks &Main::ticks()
    {
        return m_ticks;
    }

    // Whole twips of the outer size, halved toward zero.
    void Main::centre()
    {
        // The sum is done in twips and turned into pixels at the end. With 15 twips per pixel, a
        // 1920 pixel wide screen and a 265 pixel wide window give (28800 - 3975) / 2 = 12412 twips
        // for the left edge. A window larger than the screen gets a negative position.
        const toolkit::ScreenMetrics screen = m_context.toolkit.screen();
        const toolkit::PixelRect outer = m_form->frameGeometry();
        const int top = (screen.heightTwips - outer.height * screen.twipsPerPixelY) / 2;
        const int left = (screen.widthTwips - outer.width * screen.twipsPerPixelX) / 2;
        m_form->move(toolkit::twipsToPixels(left, screen.twipsPerPixelX),
                toolkit::twipsToPixels(top, screen.twipsPerPixelY));
    }

    // The caption takes each new line at once, while the title on the bar may lag behind it, so a
    // caller gets the newest line even during the title gap.
    const std::string &Main::freeSpaceLine() const
    {
        return m_form->caption();
    }

    // The colour is taken from the sample and not worked out from the slider: until the slider is
    // moved, the sample holds a start colour that sliderPosition() does not reflect.
    toolkit::Colour Main::textColour() const
    {
        return toolkit::labelTextColour(Label4, m_context.toolkit);
    }

    const std::string &Main::backgroundChoice() const
    {
        return Combo2.text();
    }

    const std::string &Main::unitChoice() const
    {
        return Combo1.text();
    }

    int Main::sliderPosition() const
    {
        return Slider1.value();
    }

    // Selecting the option button runs its click handler, which switches the timers at once.
    // Combo1 gets the new name at the next Timer4 tick, so unitChoice() can return the previous
    // unit for up to a second.
    void Main::selectUnit(measure::Unit unit)
    {
        m_units.option(unit).setValue(true);
    }

    // Ids count up from 1 and are not reused after a watcher leaves, so an old id cannot remove a
    // newer watcher. The callback is not run on registration; a caller that needs the present
    // state must read it itself.
    int Main::watchReadoutChoices(std::function<void()> onChange) const
    {
        m_readoutWatchers.emplace_back(++m_lastWatcherId, std::move(onChange));
        return m_lastWatcherId;
    }

    void Main::unwatchReadoutChoices(int id) const
    {
        std::erase_if(m_readoutWatchers, [id](const auto &watcher) { return watcher.first == id; });
    }

    // With new lines at 0, 10 and 20 ms, the title shows the first at once, the other two just set
    // m_titleDue, and the tick at 50 ms shows the 20 ms line. The watchers hear of all three as
    // they come.
    void Main::showFreeSpaceLine(const std::string &line)
    {
        if (line == m_form->caption())
            return;
        if (m_titleGap.ticking())
        {
            m_titleDue = true;
        }
        else
        {
            m_title = measure::shownLine(line);
            m_titleGap.setInterval(TitleGapMs);
            m_titleGap.setEnabled(true);
        }
        // During a gap m_title still holds the earlier title, so the form receives the new line
        // with its visible title unchanged.
        m_form->setCaption(line, m_title);
        readoutChoicesChanged();
    }

    void Main::titleGapEnded()
    {
        // The timer stops after a whole gap in which no line came. After a delayed title it keeps
        // running, so that the next title is held back for a full gap as well.
        if (!m_titleDue)
        {
            m_titleGap.setEnabled(false);
            return;
        }
        m_titleDue = false;
        // A copy, since setCaption() replaces the very text that is being read. The watchers are
        // not told here: they heard of this line when it arrived.
        const std::string line = m_form->caption();
        m_title = measure::shownLine(line);
        m_form->setCaption(line, m_title);
    }

    void Main::readoutChoicesChanged()
    {
        // A copy: a watcher may stop watching while it is told.
        const auto watchers = m_readoutWatchers;
        // Because the loop walks the copy, a watcher removed by an earlier one in the same round
        // is still called once more, so what it captures must outlive the round. One added during
        // the round is first told at the next change.
        for (const auto &[id, onChange] : watchers)
            onChange();
    }

    void Main::Combo2_Click()
    {
        // The texts must match the entries added in Form_Load(); any other text leaves the
        // sample's colour as it is.
        if (Combo2.text() == "White")
            Label4.setBackColour(paletteColour(WhitePalette));
        if (Combo2.text() == "Blue")
            Label4.setBackColour(paletteColour(BluePalette));
        readoutChoicesChanged();
    }

    void Main::Slider1_Change()
    {
        // The slider's range of 0 to PaletteSize - 1 makes its position a palette number directly.
        // The sample is coloured before the watchers are told, because textColour() reads it.
        Label4.setTextColour(paletteColour(Slider1.value()));
        readoutChoicesChanged();
    }

    // Escape does what "Close" does, as it does in a dialog; with Shift, Ctrl or Alt held it
    // is another key.
    void Main::Form_KeyUp(int keyCode, int shift)
    {
        if ((keyCode == toolkit::KeyEscape) && (shift == 0))
            Command1_Click();
    }

    // Unlike the title bar's close, which just hides the window, this also asks for the readout.
    // The form is hidden and not destroyed, so measuring goes on and the choices remain readable.
    void Main::Command1_Click()
    {
        m_form->hide();
        m_context.commands.showReadout();
    }

    void Main::Image1_Click()
    {
        m_context.commands.showAbout();
    }
}
