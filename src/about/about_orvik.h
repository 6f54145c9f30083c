#pragma once

#include <memory>

#include "contracts/loadable_window.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace vantrel::toolkit
{
    class Toolkit;
}

namespace vantrel::winapi
{
    class SystemApi;
}

namespace vantrel::contracts
{
    class SetupChoices;
    class WindowCommands;
}

namespace vantrel::about
{
    // The About window: logo, notices, the hover-revealed OK button, the hidden photograph
    // and note, and the system report.
    class AboutOrvik final : public contracts::LoadableWindow
    {
    public:
        struct Context
        {
            toolkit::Toolkit &toolkit;
            winapi::SystemApi &system;
            const contracts::SetupChoices &choices;
            contracts::WindowCommands &commands;
        };

        explicit AboutOrvik(Context context);
        ~AboutOrvik() override;
        AboutOrvik(const AboutOrvik &) = delete;
        AboutOrvik &operator=(const AboutOrvik &) = delete;
        AboutOrvik(AboutOrvik &&) = delete;
        AboutOrvik &operator=(AboutOrvik &&) = delete;

        // Hides the OK button, centres the window on the screen and shows it.
        void Form_Load() override;
        void Form_Unload() override;
        // Brings the open window to the front, changing nothing else.
        void showWindow() override;
        toolkit::Form &form();

        toolkit::Button Command2;
        toolkit::Button Command1;
        toolkit::TextBox Text1;
        toolkit::Label Label1;
        toolkit::Label Label3;
        toolkit::Label Label2;
        toolkit::Label Label4;
        toolkit::Picture Image2;
        toolkit::Picture Image1;

    private:
        void createForm();
        void createPictures();
        void createNotices();
        void createButtons();
        void centre();

        void Form_MouseMove();
        void Form_KeyUp(int keyCode, int shift);
        void Label3_MouseMove();
        void Command2_Click();
        void Command1_Click();
        void Image1_Click();
        void Image2_Click();

        Context m_context;
        std::unique_ptr<toolkit::Form> m_form;
    };
}
