#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "contracts/loadable_window.h"
#include "contracts/twips_per_pixel.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/timer.h"

namespace vantrel::toolkit
{
    class Toolkit;
}

namespace vantrel::winapi
{
    class UserApi;
}

namespace vantrel::contracts
{
    class SetupChoices;
    class WindowCommands;
}

namespace vantrel::readout
{
    // The readout strip: a borderless topmost bar that shows the free-space line in the chosen
    // text colour on a white or a blue bar. Its place and size are held in twips, as the
    // window's Left, Top, Width and Height; the window system gets them in whole pixels.
    // Its refresh runs when what it shows changes in the setup window, and twice a second so
    // that the strip is put back on top and shown again even where no one reports a change.
    class Show1 final : public contracts::LoadableWindow
    {
    public:
        struct Context
        {
            toolkit::Toolkit &toolkit;
            winapi::UserApi &user;
            const contracts::SetupChoices &choices;
            contracts::WindowCommands &commands;
            contracts::TwipsPerPixel &twips;
        };

        explicit Show1(Context context);
        ~Show1() override;
        Show1(const Show1 &) = delete;
        Show1 &operator=(const Show1 &) = delete;
        Show1(Show1 &&) = delete;
        Show1 &operator=(Show1 &&) = delete;

        void Form_Load() override;
        void Form_Unload() override;
        void showWindow() override;
        toolkit::Form &form();

        toolkit::Picture Image1;
        toolkit::Picture Image2;
        toolkit::Label Text1;
        toolkit::Timer Timer1;

    private:
        void createForm();
        void createControls();
        int pixelsX(double twips) const;
        int pixelsY(double twips) const;
        void topmost();
        void moveTo(float left, float top);
        void movedByOthers(const toolkit::PixelRect &client);
        // Text1 shows the line whole: the strip widens to a line that does not fit, keeping its
        // right edge, and on a screen too narrow for it the mount point is shortened.
        void showLine(const std::string &line);
        void setWidth(float width);

        void Timer1_Timer();
        void Text1_MouseDown();
        void Text1_MouseMove();
        void Text1_MouseUp(toolkit::MouseButton button);
        void Text1_DblClick();
        void Image1_DblClick();
        void Form_KeyUp(int keyCode, int shift);

        Context m_context;
        toolkit::ScreenMetrics m_screen;

        // Left, Top, Width and Height in twips, from the design-time layout.
        float m_left = 1905;
        float m_top = 1515;
        float m_width = 3615;
        float m_height = 255;

        // The line last shown, as the setup window has it.
        std::string m_line;
        // While loaded, the setup window tells the strip of each change it shows.
        std::optional<int> m_watch;

        std::int16_t dragging = 0;
        std::int32_t dragLastX = 0;
        std::int32_t dragLastY = 0;

        std::unique_ptr<toolkit::Form> m_form;
    };
}
