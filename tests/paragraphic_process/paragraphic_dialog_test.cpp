// The Paragraphic page in the host's preset dialog, built from template 8 of the plug-in module:
// the preset messages, every control kept in step with the payload, and the preview. The user's
// part is played on the page's controls while the dialog shows them.
#include <string.h>

#include <functional>
#include <string>

#include "paragraphic/paragraphic_dialog.h"
#include "paragraphic/paragraphic_process.h"
#include "paragraphic/response_view.h"
#include "paragraphic_fixture.h"
#include "abi/preset_dialog_request.h"
#include "resources/resource_ids.h"

namespace {

// A user's actions on the shown page, run from inside the dialog.
using PageActions = std::function<void(HWND page)>;

void ODLAPI RunActions(HWND page, void* context)
{
    (*static_cast<PageActions*>(context))(page);
}

std::string TextOf(HWND page, int id)
{
    char text[128] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

bool Enabled(HWND page, int id)
{
    return IsWindowEnabled(GetDlgItem(page, id)) != FALSE;
}

ParagraphicSettings* PayloadOf(HWND page)
{
    auto* request = reinterpret_cast<PresetDialogRequest*>(GetWindowLongPtrA(page, DWLP_USER));
    return static_cast<ParagraphicSettings*>(request->payload);
}

LONG_PTR SendHostMessage(HWND page, UINT message, int32_t index, ParagraphicSettings* payload)
{
    SetWindowLongPtrA(page, DWLP_MSGRESULT, -5);
    SendMessageA(page, message, static_cast<WPARAM>(static_cast<uint16_t>(index)), reinterpret_cast<LPARAM>(payload));
    return GetWindowLongPtrA(page, DWLP_MSGRESULT);
}

class ParagraphicDialog : public ParagraphicFixture {
protected:
    // Opens the page with `choose` scripted (a preset, a text), runs `actions` on it and cancels.
    void OnPage(const std::function<void()>& choose, PageActions actions)
    {
        EditContext* ctx = MakeSound(2, 1);
        choose();
        bool ran = false;
        PageActions wrapped = [&](HWND page) {
            ran = true;
            actions(page);
        };
        OdUiScript_PresetOnShown(RunActions, &wrapped);
        OdUiScript_PresetCancel();
        EXPECT_EQ(ParagraphicProcess(ctx), -1);
        EXPECT_TRUE(ran) << "the page was not shown";
        OdHostSound_Destroy(sound_);
        sound_ = nullptr;
    }
    void OnPreset(int32_t k, PageActions actions)
    {
        OnPage([k] { OdUiScript_PresetChooseBuiltin(k); }, std::move(actions));
    }
};

TEST_F(ParagraphicDialog, EveryBuiltInPresetComesBackUnchangedWithItsName)
{
    for (int32_t k = 0; k < 27; ++k) {
        OdUiScript_Reset();
        const ParagraphicPreset* preset = ParagraphicPresetAt(k);
        ASSERT_NE(preset, nullptr);
        EditContext* ctx = MakeSound(2, 1);
        std::string shownName = "(not shown)";
        PageActions keepName = [&](HWND page) {
            auto* request = reinterpret_cast<PresetDialogRequest*>(GetWindowLongPtrA(page, DWLP_USER));
            shownName = request->presetName;
        };
        OdUiScript_PresetChooseBuiltin(k);
        OdUiScript_PresetOnShown(RunActions, &keepName);
        ASSERT_EQ(ParagraphicProcess(ctx), 0) << "preset " << k;

        ParagraphicSettings accepted{};
        ASSERT_EQ(OdUiScript_LastAcceptedPayload(&accepted, sizeof accepted), 80);
        EXPECT_EQ(memcmp(&accepted, &preset->settings, sizeof accepted), 0) << "preset " << k;
        EXPECT_EQ(shownName, preset->name ? preset->name : "") << "preset " << k;
        // Fetch k, show, fetch -1 and check were all answered with success.
        for (int32_t m = 0; m < OdUiScript_PageMessageCount(); ++m) {
            OdUiPageMessage message;
            ASSERT_TRUE(OdUiScript_GetPageMessage(m, &message));
            if (message.message != WM_INITDIALOG) {
                EXPECT_EQ(message.answer, 1) << "preset " << k << " message " << message.message;
            }
        }
        OdHostSound_Destroy(sound_);
        sound_ = nullptr;
    }
}

TEST_F(ParagraphicDialog, FetchingAPresetOutsideTheTableChangesNothing)
{
    OnPreset(4, [](HWND page) {
        auto* request = reinterpret_cast<PresetDialogRequest*>(GetWindowLongPtrA(page, DWLP_USER));
        ParagraphicSettings payload = ParagraphicPresetAt(7)->settings;
        const ParagraphicSettings kept = payload;
        for (int32_t index : {27, -2, 0x7FFF}) {
            EXPECT_EQ(SendHostMessage(page, PDM_FETCH, index, &payload), 0) << index;
            EXPECT_EQ(memcmp(&payload, &kept, sizeof payload), 0) << index;
        }
        // Row 0 has no name: the defaults arrive and the name stays what it was.
        strcpy(request->presetName, "kept");
        EXPECT_EQ(SendHostMessage(page, PDM_FETCH, 0, &payload), 1);
        const ParagraphicSettings defaults = ParagraphicDefaults();
        EXPECT_EQ(memcmp(&payload, &defaults, sizeof payload), 0);
        EXPECT_STREQ(request->presetName, "kept");
    });
}

TEST_F(ParagraphicDialog, ControlsGetTheirRangesAndPartners)
{
    OnPreset(0, [](HWND page) {
        struct Range {
            int id, low, high;
        } ranges[] = {{700, -250, 250}, {715, -250, 250}, {705, -250, 250},
                      {713, -250, 250}, {703, 20, 15000}, {711, 20, 20000}};
        for (const Range& r : ranges) {
            EXPECT_EQ(SendDlgItemMessageA(page, r.id, CTLM_GETMIN, 0, 0), r.low) << r.id;
            EXPECT_EQ(SendDlgItemMessageA(page, r.id, CTLM_GETMAX, 0, 0), r.high) << r.id;
        }
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(SendDlgItemMessageA(page, 300 + k, CTLM_GETMIN, 0, 0), -250);
            EXPECT_EQ(SendDlgItemMessageA(page, 500 + k, CTLM_GETMIN, 0, 0), 3);
            EXPECT_EQ(SendDlgItemMessageA(page, 500 + k, CTLM_GETMAX, 0, 0), 25);
            EXPECT_EQ(SendDlgItemMessageA(page, 100 + k, CTLM_GETMAX, 0, 0), 15000);
            EXPECT_EQ(reinterpret_cast<HWND>(SendDlgItemMessageA(page, 100 + k, CTLM_GETBUDDY, 0, 0)),
                      GetDlgItem(page, 200 + k));
        }
        EXPECT_EQ(reinterpret_cast<HWND>(SendDlgItemMessageA(page, 703, CTLM_GETBUDDY, 0, 0)), GetDlgItem(page, 702));
        EXPECT_EQ(reinterpret_cast<HWND>(SendDlgItemMessageA(page, 711, CTLM_GETBUDDY, 0, 0)), GetDlgItem(page, 710));
        HFONT axisFont = OdGetUIFont(100);
        for (int id = 850; id <= 863; ++id)
            EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageA(page, id, WM_GETFONT, 0, 0)), axisFont) << id;
        EXPECT_EQ(GetWindowLongPtrA(GetDlgItem(page, 800), GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(ResponseViewProc));
    });
    EXPECT_EQ(gViewPreviousProc, nullptr) << "the view keeps its own procedure again after the dialog";
}

TEST_F(ParagraphicDialog, ShowsEveryFieldInItsControls)
{
    // Preset 13: wet -1.5 dB, bands 3 and 4 on, both shelves on with minus infinity.
    OnPreset(13, [](HWND page) {
        EXPECT_EQ(TextOf(page, 701), "-1.5 dB");
        EXPECT_EQ(TextOf(page, 716), "-Inf. dB");
        EXPECT_EQ(SendDlgItemMessageA(page, 700, CTLM_GETPOS, 0, 0), -15);
        EXPECT_EQ(TextOf(page, 402), "+3.4 dB");
        EXPECT_EQ(TextOf(page, 400), "0.0 dB");
        EXPECT_EQ(TextOf(page, 600), "0.4 oct.");
        EXPECT_EQ(TextOf(page, 602), "1.8 oct.");
        EXPECT_EQ(TextOf(page, 202), "2,200");
        EXPECT_EQ(TextOf(page, 203), "3,400");
        EXPECT_EQ(SendDlgItemMessageA(page, 503, CTLM_GETPOS, 0, 0), 14);
        EXPECT_EQ(TextOf(page, 706), "-Inf. dB");
        EXPECT_EQ(TextOf(page, 702), "100");
        EXPECT_EQ(TextOf(page, 710), "4,000");
        EXPECT_EQ(IsDlgButtonChecked(page, 704), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(page, 712), static_cast<UINT>(BST_CHECKED));
        // Bands 1 and 2 are off, so are their other controls; 3 and 4 and the shelves are in use.
        for (int id : {200, 100, 500, 600, 201, 101, 501, 601})
            EXPECT_FALSE(Enabled(page, id)) << id;
        for (int id : {202, 102, 502, 602, 203, 103, 503, 603, 702, 703, 705, 706, 710, 711, 713, 714})
            EXPECT_TRUE(Enabled(page, id)) << id;
        // No band is marked after a full show, and the view has the settings shown.
        EXPECT_EQ(gSelectedBand, -1);
        EXPECT_EQ(memcmp(&gDisplaySettings, &ParagraphicPresetAt(13)->settings, sizeof gDisplaySettings), 0);
    });
}

TEST_F(ParagraphicDialog, WidthsFollowTheUsersDecimalSeparator)
{
    OdScript_SetLocale(',', '.');
    OnPage([] { OdUiScript_PresetChooseText("0 -250 10 10 10 0 100 300 1000 5000 25 3 10 10 0 300 0 0 5000 0"); },
           [](HWND page) {
               EXPECT_EQ(TextOf(page, 600), "2,5 oct.");
               EXPECT_EQ(TextOf(page, 601), "0,3 oct.");
               EXPECT_EQ(TextOf(page, 602), "1,0 oct.");
           });
}

TEST_F(ParagraphicDialog, ABandAtZeroGainSwitchesItsOtherControlsOff)
{
    OnPreset(7, [](HWND page) {  // band 3 at -15 dB
        HWND fader = GetDlgItem(page, 302);
        ASSERT_TRUE(OdUiScript_ScrollControl(fader, SB_THUMBPOSITION, 0));
        EXPECT_EQ(PayloadOf(page)->bandGain[2], 0);
        for (int id : {202, 102, 502, 602})
            EXPECT_FALSE(Enabled(page, id)) << id;
        EXPECT_EQ(gDisplaySettings.bandGain[2], 0) << "the curve loses the band";
        EXPECT_EQ(gSelectedBand, 2);
        EXPECT_EQ(TextOf(page, 402), "0.0 dB");

        ASSERT_TRUE(OdUiScript_ScrollControl(fader, SB_LINEUP, 0));
        EXPECT_EQ(PayloadOf(page)->bandGain[2], 1);
        for (int id : {202, 102, 502, 602})
            EXPECT_TRUE(Enabled(page, id)) << id;
    });
}

TEST_F(ParagraphicDialog, TheShelfBoxesSwitchTheirShelvesControlsAndCurve)
{
    OnPreset(6, [](HWND page) {  // the low shelf on at 250 Hz, +4 dB
        SendDlgItemMessageA(page, 704, BM_CLICK, 0, 0);
        EXPECT_EQ(PayloadOf(page)->lowShelfOn, 0);
        EXPECT_EQ(gDisplaySettings.lowShelfOn, 0);
        for (int id : {702, 703, 705, 706})
            EXPECT_FALSE(Enabled(page, id)) << id;

        SendDlgItemMessageA(page, 712, BM_CLICK, 0, 0);
        EXPECT_EQ(PayloadOf(page)->highShelfOn, 1);
        for (int id : {710, 711, 713, 714})
            EXPECT_TRUE(Enabled(page, id)) << id;
    });
}

TEST_F(ParagraphicDialog, TrackbarsStoreAndShowTheirPosition)
{
    OnPreset(0, [](HWND page) {
        ASSERT_TRUE(OdUiScript_ScrollControl(GetDlgItem(page, 501), SB_THUMBPOSITION, 17));
        EXPECT_EQ(PayloadOf(page)->bandWidth[1], 17);
        EXPECT_EQ(TextOf(page, 601), "1.7 oct.");
        EXPECT_EQ(gSelectedBand, 1);
        ASSERT_TRUE(OdUiScript_ScrollControl(GetDlgItem(page, 713), SB_THUMBPOSITION, -250));
        EXPECT_EQ(PayloadOf(page)->highShelfGain, -250);
        EXPECT_EQ(TextOf(page, 714), "-Inf. dB");
        EXPECT_EQ(gSelectedBand, -1);
    });
}

TEST_F(ParagraphicDialog, OutputLevelsLeaveTheCurveAlone)
{
    OnPreset(7, [](HWND page) {
        ASSERT_TRUE(OdUiScript_ScrollControl(GetDlgItem(page, 302), SB_LINEDOWN, 0));  // marks band 3
        ASSERT_EQ(gSelectedBand, 2);
        const ParagraphicSettings drawn = gDisplaySettings;
        ASSERT_TRUE(OdUiScript_ScrollControl(GetDlgItem(page, 700), SB_THUMBPOSITION, -60));
        ASSERT_TRUE(OdUiScript_ScrollControl(GetDlgItem(page, 715), SB_THUMBPOSITION, -250));
        EXPECT_EQ(PayloadOf(page)->wetLevel, -60);
        EXPECT_EQ(TextOf(page, 701), "-6.0 dB");
        EXPECT_EQ(TextOf(page, 716), "-Inf. dB");
        EXPECT_EQ(memcmp(&gDisplaySettings, &drawn, sizeof drawn), 0);
        EXPECT_EQ(gSelectedBand, -1) << "no longer selected";
    });
}

TEST_F(ParagraphicDialog, ATypedFrequencyCountsOnceTheSpinnerReportsIt)
{
    OnPreset(0, [](HWND page) {
        SetDlgItemTextA(page, 200, "250");
        EXPECT_EQ(PayloadOf(page)->bandFrequency[0], 100);
        EXPECT_EQ(gDisplaySettings.bandFrequency[0], 100);

        SendMessageA(page, WM_VSCROLL, MAKEWPARAM(8, 0), reinterpret_cast<LPARAM>(GetDlgItem(page, 100)));
        EXPECT_EQ(PayloadOf(page)->bandFrequency[0], 250);
        EXPECT_EQ(gDisplaySettings.bandFrequency[0], 250);

        // A text that is no number leaves the field, and the box shows the value again.
        ASSERT_TRUE(OdUiScript_TypeIntoBuddy(GetDlgItem(page, 711), "high"));
        EXPECT_EQ(PayloadOf(page)->highShelfFrequency, 5000);
        EXPECT_EQ(TextOf(page, 710), "5,000");

        // Typed values are not clamped before the payload is next normalised.
        ASSERT_TRUE(OdUiScript_TypeIntoBuddy(GetDlgItem(page, 703), "40,000"));
        EXPECT_EQ(PayloadOf(page)->lowShelfFrequency, 40000);
        ParagraphicSettings* payload = PayloadOf(page);
        EXPECT_EQ(SendHostMessage(page, PDM_FETCH, -1, payload), 1);
        EXPECT_EQ(payload->lowShelfFrequency, 15000);
        EXPECT_EQ(payload->bandFrequency[0], 250);
    });
}

TEST_F(ParagraphicDialog, SpinnersStepFromTheFieldsValue)
{
    OnPreset(0, [](HWND page) {
        ASSERT_TRUE(OdUiScript_ScrollControl(GetDlgItem(page, 103), SB_LINEUP, 0));
        EXPECT_EQ(PayloadOf(page)->bandFrequency[3], 5001);
        EXPECT_EQ(TextOf(page, 203), "5,001");
        EXPECT_EQ(gSelectedBand, 3);
        ASSERT_TRUE(OdUiScript_ScrollControl(GetDlgItem(page, 711), SB_PAGEDOWN, 0));
        EXPECT_EQ(PayloadOf(page)->highShelfFrequency, 4900);
    });
}

TEST_F(ParagraphicDialog, PreviewRunsOnThePreviewContextWithTheDialogAsOwner)
{
    EditContext* ctx = MakeMusic(2, 500);
    const std::vector<int16_t> before = Samples();
    EditContext* preview = OdHostSound_PreparePreview(sound_);
    OdHostSound* previewSound = OdHostSound_Preview(sound_);
    OdHostSound_SetSelection(previewSound, 100, 299);
    OdHostSound_SetChannelSelect(previewSound, 1);
    ctx->resultFlags = 5;
    preview->resultFlags = 5;
    HWND page = nullptr;
    PageActions keepPage = [&](HWND shown) { page = shown; };
    OdUiScript_PresetOnShown(RunActions, &keepPage);
    OdUiScript_PresetChooseBuiltin(4);
    OdUiScript_PresetPreview(preview);

    // The user previews on the preview context, then presses OK.
    EXPECT_EQ(ParagraphicProcess(ctx), 0);
    const ParagraphicSettings& settings = ParagraphicPresetAt(4)->settings;
    const int16_t* data = OdHostSound_Data(previewSound);
    const std::vector<int16_t> previewed(data, data + 1000);
    EXPECT_TRUE(SameFrames(previewed, FilteredOnce(preview, settings, before, 100, 200, 2), 2, 0, 500));
    EXPECT_TRUE(SameFrames(Samples(), FilteredOnce(ctx, settings, before, 0, 500, 3), 2, 0, 500));
    EXPECT_EQ(preview->resultFlags, 5u) << "a preview leaves the flags alone";
    EXPECT_EQ(ctx->resultFlags, 263u);

    bool answered = false;
    for (int32_t m = 0; m < OdUiScript_PageMessageCount(); ++m) {
        OdUiPageMessage message;
        ASSERT_TRUE(OdUiScript_GetPageMessage(m, &message));
        if (message.message == PDM_PREVIEW) {
            EXPECT_EQ(message.answer, 1);
            answered = true;
        }
    }
    EXPECT_TRUE(answered);
    // The preview's progress belongs to the page; the run's after OK to no window.
    ASSERT_EQ(OdUiScript_ProgressSessionEventCount(), 4);
    OdUiProgressSessionEvent event;
    ASSERT_TRUE(OdUiScript_GetProgressSessionEvent(0, &event));
    EXPECT_EQ(event.owner, page);
    EXPECT_EQ(event.flags, 18);
    ASSERT_TRUE(OdUiScript_GetProgressSessionEvent(2, &event));
    EXPECT_EQ(event.owner, nullptr);
    EXPECT_EQ(event.flags, 0);
}

}  // namespace
