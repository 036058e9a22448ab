// The Parametric page on its template: what WM_INITDIALOG sets up, what the host's messages show
// and read, and the neighbour rules as a person meets them through the controls.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "fir_page_fixture.h"
#include "page_driver.h"
#include "parametric/parametric_dialog.h"
#include "parametric/parametric_presets.h"
#include "resources/resource_ids.h"

namespace {

const int kStyle = IDC_PARAM_STYLE;
const int kAccuracy = IDC_PARAM_ACCURACY;
const int kReject = IDC_PARAM_REJECT_FADER;
const int kGain = IDC_PARAM_GAIN_FADER;
int Edit(int k)
{
    return IDC_PARAM_FREQ_EDIT + k - 1;
}
int Spinner(int k)
{
    return IDC_PARAM_FREQ_SPINNER + k - 1;
}
int Label(int k)
{
    return IDC_PARAM_FREQ_LABEL + k - 1;
}

class ParametricPageTest : public FirPageFixture<ParametricSettings> {
protected:
    // The page over `settings` for a mono sound of `rate`, already shown once as the host does.
    PageDriver& Open(uint32_t rate, const ParametricSettings& settings, bool show = true)
    {
        return OpenPage(1, rate, IDD_PARAMETRIC, ParametricDialogProc, settings, show);
    }

    static ParametricSettings Settings(uint32_t style, uint32_t f1, uint32_t f2, uint32_t f3, uint32_t f4)
    {
        ParametricSettings s = ParametricDefaults();
        s.style = style;
        s.f1 = f1;
        s.f2 = f2;
        s.f3 = f3;
        s.f4 = f4;
        return s;
    }

    std::string ComboText(int id, int index)
    {
        char text[128] = {};
        SendDlgItemMessageA(driver->Page(), id, CB_GETLBTEXT, static_cast<WPARAM>(index),
                            reinterpret_cast<LPARAM>(text));
        return text;
    }
};

TEST_F(ParametricPageTest, InitSetsRangesBuddiesAndListsButNoValues)
{
    PageDriver& page = Open(44100, ParametricDefaults(), false);
    EXPECT_EQ(page.Minimum(kReject), -600);
    EXPECT_EQ(page.Maximum(kReject), 0);
    EXPECT_EQ(page.Minimum(kGain), -600);
    EXPECT_EQ(page.Maximum(kGain), 200);
    const int32_t ranges[4][2] = {{1, 21750}, {15, 22049}, {30, 21950}, {45, 22049}};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(page.Minimum(Spinner(k)), ranges[k - 1][0]) << "row " << k;
        EXPECT_EQ(page.Maximum(Spinner(k)), ranges[k - 1][1]) << "row " << k;
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(page.Item(Spinner(k)), CTLM_GETBUDDY, 0, 0)), page.Item(Edit(k)));
        EXPECT_EQ(page.Text(Edit(k)), "") << "values come with PDM_SHOW";
    }
    const char* styles[] = {"High-pass", "Low-pass", "Band-pass (peak)", "Band-reject (notch)"};
    const char* accuracies[] = {"Low (fast, good for high frequencies)", "Medium (great for mid and high frequencies)",
                                "High (slow, great for all frequencies)"};
    ASSERT_EQ(SendMessageA(page.Item(kStyle), CB_GETCOUNT, 0, 0), 4);
    ASSERT_EQ(SendMessageA(page.Item(kAccuracy), CB_GETCOUNT, 0, 0), 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ComboText(kStyle, i), styles[i]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ComboText(kAccuracy, i), accuracies[i]);
}

TEST_F(ParametricPageTest, ShowDisplaysEveryField)
{
    PageDriver& page = Open(44100, ParametricDefaults());
    const char* texts[] = {"250", "600", "700", "2,000"};
    const int32_t values[] = {250, 600, 700, 2000};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(page.Text(Edit(k)), texts[k - 1]);
        EXPECT_EQ(page.Position(Spinner(k)), values[k - 1]);
        EXPECT_TRUE(page.Enabled(Edit(k)));
    }
    EXPECT_EQ(page.Position(kReject), -40);
    EXPECT_EQ(page.Text(IDC_PARAM_REJECT_TEXT), "-4.0 dB");
    EXPECT_EQ(page.Position(kGain), 0);
    EXPECT_EQ(page.Text(IDC_PARAM_GAIN_TEXT), "0.0 dB");
    EXPECT_EQ(page.Selection(kStyle), 2);
    EXPECT_EQ(page.Selection(kAccuracy), 1);
    EXPECT_EQ(SendMessageA(page.Item(IDC_PARAM_SKETCH), CTLM_GETBITMAPID, 0, 0), IDB_STYLE_BANDPASS);
}

TEST_F(ParametricPageTest, ChoosingATwoEdgeStyleSwapsTheSketchAndGreysRowsThreeAndFour)
{
    PageDriver& page = Open(44100, ParametricDefaults());
    page.ChooseComboItem(kStyle, PARAMETRIC_LOW_PASS);
    EXPECT_EQ(payload.style, static_cast<uint32_t>(PARAMETRIC_LOW_PASS));
    EXPECT_EQ(SendMessageA(page.Item(IDC_PARAM_SKETCH), CTLM_GETBITMAPID, 0, 0), IDB_STYLE_LOWPASS);
    for (int k = 1; k <= 4; ++k) {
        const bool enabled = k <= 2;
        EXPECT_EQ(page.Enabled(Label(k)), enabled) << "row " << k;
        EXPECT_EQ(page.Enabled(Edit(k)), enabled) << "row " << k;
        EXPECT_EQ(page.Enabled(Spinner(k)), enabled) << "row " << k;
    }
    EXPECT_EQ(payload.f1, 250u);
    EXPECT_EQ(payload.f2, 600u);
    EXPECT_EQ(payload.f3, 700u);
    EXPECT_EQ(payload.f4, 2000u);

    page.ChooseComboItem(kStyle, PARAMETRIC_BAND_REJECT);
    EXPECT_EQ(SendMessageA(page.Item(IDC_PARAM_SKETCH), CTLM_GETBITMAPID, 0, 0), IDB_STYLE_BANDREJECT);
    EXPECT_TRUE(page.Enabled(Edit(4)));
}

TEST_F(ParametricPageTest, ShowKeepsNeighboursApart)
{
    PageDriver& page = Open(44100, Settings(PARAMETRIC_BAND_PASS, 1000, 1050, 2000, 3000));
    EXPECT_EQ(payload.f1, 945u);
    EXPECT_EQ(payload.f2, 1051u);
    EXPECT_EQ(page.Text(Edit(1)), "945");
    EXPECT_EQ(page.Text(Edit(2)), "1,051");
}

TEST_F(ParametricPageTest, TypedFrequenciesFollowTheRulesWhenTheSpinnerReports)
{
    struct Case {
        const char* what;
        uint32_t rate, style;
        int row;
        const char* typed;
        int code;  // the spinner's report: 8 end of scroll, 9 its edit changed
        uint32_t value;
        const char* shown;
    } cases[] = {
        {"f2 past n - 300 goes to n - 1", 44100, PARAMETRIC_LOW_PASS, 2, "21900", 8, 22049, "22,049"},
        {"f4 at most 48000", 192000, PARAMETRIC_BAND_PASS, 4, "60000", 9, 48000, "48,000"},
        {"f4 at most n - 1", 44100, PARAMETRIC_BAND_PASS, 4, "60,000", 9, 22049, "22,049"},
        {"not a number keeps the field", 44100, PARAMETRIC_BAND_PASS, 1, "12a", 8, 4000, "4,000"},
    };
    for (const Case& c : cases) {
        PageDriver& page = Open(c.rate, Settings(c.style, 4000, 6000, 7000, 8000));
        if (c.code == 9) {
            EXPECT_TRUE(OdUiScript_TypeIntoBuddy(page.Item(Spinner(c.row)), c.typed));
        } else {
            page.TypeText(Edit(c.row), c.typed);
            page.Scroll(Spinner(c.row), SB_ENDSCROLL);
        }
        EXPECT_EQ(ParametricFrequency(&payload, c.row), c.value) << c.what;
        EXPECT_EQ(page.Text(Edit(c.row)), c.shown) << c.what;
        EXPECT_EQ(page.Position(Spinner(c.row)), static_cast<int32_t>(c.value)) << c.what;
    }
}

TEST_F(ParametricPageTest, SpinnerAndFaderSteps)
{
    PageDriver& page = Open(44100, ParametricDefaults());
    page.Scroll(Spinner(1), SB_LINEUP);
    EXPECT_EQ(payload.f1, 251u);
    EXPECT_EQ(page.Text(Edit(1)), "251");
    page.Scroll(Spinner(2), SB_PAGEDOWN);
    EXPECT_EQ(payload.f2, 500u);
    page.Scroll(Spinner(2), SB_BOTTOM);  // down to the spinner's 15, then kept above f1 x 10/9
    EXPECT_EQ(payload.f2, 279u);
    EXPECT_EQ(page.Text(Edit(2)), "279");

    page.Scroll(kReject, SB_LINEDOWN);
    EXPECT_EQ(payload.reject, -41);
    EXPECT_EQ(page.Text(IDC_PARAM_REJECT_TEXT), "-4.1 dB");
    page.Scroll(kGain, SB_PAGEUP);
    EXPECT_EQ(payload.gain, 10);
    EXPECT_EQ(page.Text(IDC_PARAM_GAIN_TEXT), "+1.0 dB");
    EXPECT_EQ(page.Position(kGain), 10);
}

TEST_F(ParametricPageTest, FetchReadsEveryControlThenNormalises)
{
    PageDriver& page = Open(44100, ParametricDefaults());
    HWND dialog = page.Page();
    SendDlgItemMessageA(dialog, kStyle, CB_SETCURSEL, PARAMETRIC_HIGH_PASS, 0);
    SetDlgItemTextA(dialog, Edit(1), "0");
    SetDlgItemTextA(dialog, Edit(2), "1,200");
    SetDlgItemTextA(dialog, Edit(3), "");
    SendDlgItemMessageA(dialog, kReject, CTLM_SETPOS, 1, -123);
    SendDlgItemMessageA(dialog, kGain, CTLM_SETPOS, 1, 45);
    SendDlgItemMessageA(dialog, kAccuracy, CB_SETCURSEL, 2, 0);

    EXPECT_EQ(page.Send(PDM_FETCH, 0xFFFF), 1);
    EXPECT_EQ(payload.style, static_cast<uint32_t>(PARAMETRIC_HIGH_PASS));
    EXPECT_EQ(payload.f1, 1u) << "0 normalised to 1";
    EXPECT_EQ(payload.f2, 1200u);
    EXPECT_EQ(payload.f3, 700u) << "an empty edit keeps the field";
    EXPECT_EQ(payload.reject, -123);
    EXPECT_EQ(payload.gain, 45);
    EXPECT_EQ(payload.accuracy, 2);
    EXPECT_EQ(page.Send(PDM_CHECK), 1);
}

TEST_F(ParametricPageTest, FetchServesTheBuiltInPresets)
{
    PageDriver& page = Open(44100, Settings(PARAMETRIC_HIGH_PASS, 11, 22, 33, 44), false);
    strcpy(page.Request().presetName, "unchanged");
    EXPECT_EQ(page.Send(PDM_FETCH, 5), 0);
    EXPECT_EQ(payload.f1, 11u);
    EXPECT_EQ(page.Send(PDM_FETCH, 0), 1);
    EXPECT_EQ(memcmp(&payload, &ParametricDefaults(), sizeof payload), 0);
    EXPECT_STREQ(page.Request().presetName, "unchanged");
    EXPECT_EQ(page.Send(PDM_FETCH, MAKEWPARAM(3, 0x55)), 1) << "the index is the low word";
    EXPECT_STREQ(page.Request().presetName, "Phone line effect");
    EXPECT_EQ(payload.reject, -250);
}

TEST_F(ParametricPageTest, LeavesOtherMessagesAndControlsAlone)
{
    PageDriver& page = Open(44100, ParametricDefaults());
    EXPECT_FALSE(page.ProcedureReturn(0x603, 0, 0));
    EXPECT_FALSE(page.ProcedureReturn(WM_COMMAND, MAKEWPARAM(Edit(1), EN_CHANGE), 0));
    EXPECT_TRUE(page.ProcedureReturn(WM_COMMAND, MAKEWPARAM(kStyle, CBN_DROPDOWN), 0));
    for (int id : {kStyle, Edit(1), Edit(4), kReject, kGain, kAccuracy}) {
        EXPECT_TRUE(ParametricReadControl(page.Page(), &payload, id)) << id;
        EXPECT_TRUE(ParametricShowControl(page.Page(), &payload, id)) << id;
    }
    for (int id : {IDC_PARAM_SKETCH, IDC_PARAM_REJECT_TEXT, Spinner(1), 999}) {
        EXPECT_FALSE(ParametricReadControl(page.Page(), &payload, id)) << id;
        EXPECT_FALSE(ParametricShowControl(page.Page(), &payload, id)) << id;
    }
}

}  // namespace
