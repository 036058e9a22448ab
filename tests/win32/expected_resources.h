// What the plug-in's resources must hold, written out from the product's description of its
// dialogs and messages: the oracle for both the headless table and the real DLL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ExpectedString {
    unsigned id;
    std::string text;
};

// Message strings 1 to 38 (29 has none), help strings 5000 to 5002, the name 5500.
const std::vector<ExpectedString>& ExpectedStrings();

struct ExpectedControl {
    int id;
    std::string className;
    std::string text;
    int x, y, width, height;  // dialog units
    uint32_t style;
    uint32_t styleMask;  // the bits of `style` that are given; the rest are free
};

struct ExpectedDialog {
    unsigned id;
    std::string caption;
    int width, height;
    uint32_t style;
    std::vector<ExpectedControl> controls;
};

const ExpectedDialog& ExpectedParametricDialog();
const ExpectedDialog& ExpectedGraphicDialog();
const ExpectedDialog& ExpectedParagraphicDialog();
