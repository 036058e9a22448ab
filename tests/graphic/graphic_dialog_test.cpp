// The Graphic page on its template: the bands the rate greys out, the value labels, the reset
// button, fader scrolls and the host's messages.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>

#include "fir_page_fixture.h"
#include "graphic/graphic_dialog.h"
#include "graphic/graphic_presets.h"
#include "page_driver.h"
#include "resources/resource_ids.h"

namespace {

int Fader(int k)
{
    return IDC_GRAPHIC_FADER + k;
}
int Value(int k)
{
    return IDC_GRAPHIC_VALUE + k;
}
int Centre(int k)
{
    return IDC_GRAPHIC_CENTER + k;
}

class GraphicPageTest : public FirPageFixture<GraphicSettings> {
protected:
    // The page over `settings` for a stereo sound of `rate`, already shown once as the host does.
    PageDriver& Open(uint32_t rate, const GraphicSettings& settings, bool show = true)
    {
        return OpenPage(2, rate, IDD_GRAPHIC, GraphicDialogProc, settings, show);
    }
};

TEST_F(GraphicPageTest, TheRateGreysOutTheTopBands)
{
    struct Case {
        uint32_t rate;
        int activeBands;
    } cases[] = {{44100, 10}, {32000, 9}, {22050, 9}, {11025, 8}, {8000, 7}};
    for (const Case& c : cases) {
        PageDriver& page = Open(c.rate, GraphicDefaults(), false);
        for (int k = 0; k < GRAPHIC_BAND_COUNT; ++k) {
            const bool active = k < c.activeBands;
            EXPECT_EQ(page.Enabled(Fader(k)), active) << c.rate << " Hz, band " << k;
            EXPECT_EQ(page.Enabled(Value(k)), active) << c.rate << " Hz, band " << k;
            EXPECT_EQ(page.Visible(Value(k)), active) << c.rate << " Hz, band " << k;
            EXPECT_EQ(page.Enabled(Centre(k)), active) << c.rate << " Hz, band " << k;
            EXPECT_TRUE(page.Visible(Centre(k)));
            EXPECT_EQ(page.Minimum(Fader(k)), -600);
            EXPECT_EQ(page.Maximum(Fader(k)), 200);
        }
        EXPECT_EQ(SendMessageA(page.Item(IDC_GRAPHIC_ACCURACY), CB_GETCOUNT, 0, 0), 3);
    }
}

TEST_F(GraphicPageTest, ValueLabelsUseTheUsersDecimalSeparator)
{
    const GraphicSettings levels{2, {-15, 60, -5, 0, 200, -600, 7, -1, 10, 0}};
    const char* point[] = {"-1.5", "6.0", "-0.5", "0.0", "20.0", "-60.0", "0.7", "-0.1", "1.0", "0.0"};
    PageDriver& page = Open(44100, levels);
    for (int k = 0; k < GRAPHIC_BAND_COUNT; ++k) {
        EXPECT_EQ(page.Text(Value(k)), point[k]) << "band " << k;
        EXPECT_EQ(page.Position(Fader(k)), levels.bandLevel[k]);
    }
    EXPECT_EQ(page.Selection(IDC_GRAPHIC_ACCURACY), 2);

    ASSERT_EQ(OdScript_SetLocale(',', '.'), 0);
    EXPECT_EQ(page.Send(PDM_SHOW), 1);
    EXPECT_EQ(page.Text(Value(0)), "-1,5");
    EXPECT_EQ(page.Text(Value(1)), "6,0");
}

TEST_F(GraphicPageTest, ResetBandsZeroesEveryBandGreyedOnesToo)
{
    GraphicSettings settings = kGraphicPresets[3].settings;  // raises the top bands
    PageDriver& page = Open(22050, settings);
    page.Click(IDC_GRAPHIC_RESET);
    for (int k = 0; k < GRAPHIC_BAND_COUNT; ++k) {
        EXPECT_EQ(payload.bandLevel[k], 0) << "band " << k;
        EXPECT_EQ(page.Text(Value(k)), "0.0") << "band " << k;
        EXPECT_EQ(page.Position(Fader(k)), 0);
    }
    EXPECT_EQ(payload.accuracy, settings.accuracy);
    EXPECT_FALSE(page.Visible(Value(9))) << "the reset shows nothing of a dropped band";
}

TEST_F(GraphicPageTest, FaderScrollsShowOnlyWhatChanged)
{
    GraphicSettings settings = GraphicDefaults();
    settings.bandLevel[4] = 200;
    PageDriver& page = Open(44100, settings);
    SetDlgItemTextA(page.Page(), Value(4), "marker");
    page.Scroll(Fader(4), SB_LINEUP);  // already at the top
    EXPECT_EQ(payload.bandLevel[4], 200);
    EXPECT_EQ(page.Text(Value(4)), "marker") << "a scroll that lands on the stored value changes nothing";

    page.Scroll(Fader(4), SB_PAGEDOWN);
    EXPECT_EQ(payload.bandLevel[4], 190);
    EXPECT_EQ(page.Text(Value(4)), "19.0");
    page.Scroll(Fader(0), SB_THUMBTRACK, -75);
    EXPECT_EQ(payload.bandLevel[0], -75);
    EXPECT_EQ(page.Text(Value(0)), "-7.5");
}

TEST_F(GraphicPageTest, AccuracyListAndFetch)
{
    PageDriver& page = Open(44100, GraphicDefaults());
    page.ChooseComboItem(IDC_GRAPHIC_ACCURACY, 0);
    EXPECT_EQ(payload.accuracy, 0);

    SendDlgItemMessageA(page.Page(), Fader(3), CTLM_SETPOS, 1, -250);
    SendDlgItemMessageA(page.Page(), IDC_GRAPHIC_ACCURACY, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(page.Send(PDM_FETCH, 0xFFFF), 1);
    EXPECT_EQ(payload.bandLevel[3], -250);
    EXPECT_EQ(payload.accuracy, 2);

    strcpy(page.Request().presetName, "unchanged");
    EXPECT_EQ(page.Send(PDM_FETCH, 7), 0);
    EXPECT_EQ(payload.bandLevel[3], -250);
    EXPECT_EQ(page.Send(PDM_FETCH, 0), 1);
    EXPECT_STREQ(page.Request().presetName, "unchanged");
    EXPECT_EQ(memcmp(&payload, &GraphicDefaults(), sizeof payload), 0);
    EXPECT_EQ(page.Send(PDM_FETCH, 6), 1);
    EXPECT_STREQ(page.Request().presetName, "Cut mid-range around 1 kHz by 6 dB");
    EXPECT_EQ(page.Send(PDM_CHECK), 1);
}

TEST_F(GraphicPageTest, LeavesOtherMessagesAndControlsAlone)
{
    PageDriver& page = Open(44100, GraphicDefaults());
    EXPECT_FALSE(page.ProcedureReturn(0x603, 0, 0));
    EXPECT_FALSE(page.ProcedureReturn(WM_COMMAND, MAKEWPARAM(Value(0), 0), 0));
    EXPECT_TRUE(page.ProcedureReturn(WM_COMMAND, MAKEWPARAM(IDC_GRAPHIC_ACCURACY, CBN_DROPDOWN), 0));
    EXPECT_FALSE(page.ProcedureReturn(WM_VSCROLL, SB_LINEUP, 0)) << "a scroll from no control";
    for (int id : {Fader(0), Fader(9), IDC_GRAPHIC_ACCURACY}) {
        EXPECT_TRUE(GraphicReadControl(page.Page(), &payload, id)) << id;
        EXPECT_TRUE(GraphicShowControl(page.Page(), &payload, id)) << id;
    }
    for (int id : {Fader(10), Value(0), IDC_GRAPHIC_RESET}) {
        EXPECT_FALSE(GraphicReadControl(page.Page(), &payload, id)) << id;
        EXPECT_FALSE(GraphicShowControl(page.Page(), &payload, id)) << id;
    }
}

}  // namespace
