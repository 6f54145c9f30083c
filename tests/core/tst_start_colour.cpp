// The colours labels start with. The readout's text, before the slider first moves: the
// system's window-text colour where it reads on the white bar, black where it would not (a dark
// colour scheme's light text). Labels with no colour of their own: the system's colour for text
// on a window's face, whatever the scheme.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "readout/show1.h"
#include "setup/main_window.h"
#include "shell/program.h"
#include "support/fake_measuring.h"
#include "support/fake_system.h"
#include "support/fake_toolkit.h"
#include "support/fake_user.h"
#include "support/running_program.h"
#include "toolkit/geometry.h"
#include "toolkit/toolkit.h"

using namespace vantrel;

namespace
{
    TEST(ContrastRatio, FollowsTheLuminance)
    {
        EXPECT_NEAR(toolkit::contrastRatio({0, 0, 0}, toolkit::WhiteBarBody), 21.0, 1e-9);
        EXPECT_NEAR(toolkit::contrastRatio(toolkit::WhiteBarBody, {0, 0, 0}), 21.0, 1e-9);
        EXPECT_NEAR(toolkit::contrastRatio({127, 127, 127}, {127, 127, 127}), 1.0, 1e-9);
        EXPECT_NEAR(toolkit::contrastRatio(toolkit::WhiteBarBody, toolkit::BlueBarBody), 4.04, 0.01);
        EXPECT_NEAR(toolkit::contrastRatio({0, 0, 0}, toolkit::BlueBarBody), 5.20, 0.01);
    }

    struct StartCase
    {
        const char *name;
        toolkit::Colour systemText;
        toolkit::Colour start;
    };

    class StartColour : public testing::TestWithParam<StartCase>
    { };

    TEST_P(StartColour, ReadsOnTheWhiteBar)
    {
        const StartCase &row = GetParam();
        test::FakeSystem system;
        system.addDrive('c', test::rootDrive());
        test::FakeToolkit toolkit;
        toolkit.windowText = row.systemText;
        test::FakeUser user {toolkit};
        test::FakeMeasuring measuring {toolkit.clock};
        shell::Program program({toolkit, system, user, measure::Separators {}, measuring});
        program.start();

        EXPECT_EQ(program.main().Label4.textColour(), row.start);
        EXPECT_EQ(program.show1()->Text1.textColour(), row.start);
        toolkit.clock.advance(10);
        EXPECT_EQ(program.show1()->Text1.textColour(), row.start);
        // The slider's choice holds from its first move on, readable or not.
        program.main().Slider1.setValue(15);
        EXPECT_EQ(program.show1()->Text1.textColour(), (toolkit::Colour {255, 255, 255}));
        program.main().Slider1.setValue(0);
        EXPECT_EQ(program.show1()->Text1.textColour(), (toolkit::Colour {0, 0, 0}));
    }

    INSTANTIATE_TEST_SUITE_P(Schemes, StartColour,
            testing::Values(StartCase {"light_scheme_black", {0, 0, 0}, {0, 0, 0}},
                    StartCase {"light_scheme_dark_blue", {0, 0, 128}, {0, 0, 128}},
                    // 4.54 and 4.48 against white: the line between reading well and not.
                    StartCase {"grey_that_reads", {118, 118, 118}, {118, 118, 118}},
                    StartCase {"grey_that_does_not", {119, 119, 119}, {0, 0, 0}},
                    StartCase {"dark_scheme_white", {255, 255, 255}, {0, 0, 0}},
                    StartCase {"dark_scheme_light_grey", {239, 240, 241}, {0, 0, 0}}),
            [](const testing::TestParamInfo<StartCase> &info) { return std::string {info.param.name}; });

    struct FaceCase
    {
        const char *form;
        const char *label;
        bool ownColour;   // the window text's colour, else the face's text colour
    };

    class LabelOnFace : public testing::TestWithParam<FaceCase>
    { };

    // A dark scheme whose two text colours differ, so that a label drawn in the wrong one shows.
    TEST_P(LabelOnFace, TakesTheSchemesTextColour)
    {
        const FaceCase &row = GetParam();
        test::RunningProgram running;
        running.toolkit.faceText = {230, 231, 232};
        running.toolkit.windowText = {250, 250, 250};
        running.program->showAbout();
        const test::FakeForm *form = running.toolkit.form(row.form);
        ASSERT_NE(form, nullptr);
        const toolkit::Label *label = nullptr;
        for (const test::FakeForm::Added &added : form->controls())
        {
            if (std::string {added.layout.name} == row.label)
                label = dynamic_cast<const toolkit::Label *>(added.control);
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(toolkit::labelTextColour(*label, running.toolkit),
                row.ownColour ? running.toolkit.windowText : running.toolkit.faceText);
    }

    INSTANTIATE_TEST_SUITE_P(Windows, LabelOnFace,
            testing::Values(FaceCase {"Main", "Label2", false}, FaceCase {"Main", "Label3", false},
                    FaceCase {"Main", "Label5", false}, FaceCase {"AboutOrvik", "Label1", false},
                    FaceCase {"AboutOrvik", "Label2", false}, FaceCase {"AboutOrvik", "Label4", false},
                    // "OK" is drawn in the window text's colour, as its layout says.
                    FaceCase {"AboutOrvik", "Label3", true}),
            [](const testing::TestParamInfo<LabelOnFace::ParamType> &info) {
                return std::string {info.param.form} + "_" + info.param.label;
            });
}
