// In-memory dialog templates (DLGTEMPLATE and DLGTEMPLATEEX) read into the resource form.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "headless_resources.h"

namespace headless {

class ParsedDialogTemplate {
public:
    struct Control {
        HeadlessDialogControl fields{};
        std::string className;
        std::string text;
    };

    HeadlessDialogResource& header() { return header_; }
    std::string caption;
    std::string faceName;
    std::vector<Control> controls;

    // The template as the dialog manager takes it; valid while this object lives unchanged.
    const HeadlessDialogResource& resource();

private:
    HeadlessDialogResource header_{};
    std::vector<HeadlessDialogControl> flat_;
};

bool ParseDialogTemplate(LPCDLGTEMPLATEA dialogTemplate, ParsedDialogTemplate& parsed);

// The dialog manager's entry, shared by CreateDialogParamA and CreateDialogIndirectParamA.
HWND CreateDialogFromResource(const HeadlessDialogResource& resource, HINSTANCE instance, HWND parent,
                              DLGPROC procedure, LPARAM initParam);

}  // namespace headless
