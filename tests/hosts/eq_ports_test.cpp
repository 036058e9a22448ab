// Control values as hosts pass them, floats that need not lie on a control's grid or inside its
// range: each becomes the payload value the README documents for it.
#include <gtest/gtest.h>
#include <math.h>

#include "eq_ports.h"

namespace {

const EqControl& ControlNamed(EqProcess process, const std::string& name)
{
    for (const EqControl& control : EqProcessViewOf(process).controls)
        if (control.name == name)
            return control;
    ADD_FAILURE() << "no control " << name;
    return EqProcessViewOf(process).controls[0];
}

TEST(EqPorts, AValueOffTheGridOrOutOfRangeTakesTheNearestStepInRange)
{
    const struct {
        EqProcess process;
        const char* control;
        float port;
        int32_t payload;
    } cases[] = {
        {EqProcess::Parametric, "f1", 1234.5f, 1235},  // half a hertz away from zero
        {EqProcess::Parametric, "f1", 1234.4f, 1234},
        {EqProcess::Parametric, "f1", 0.0f, 1},        // below the range: its lower end
        {EqProcess::Parametric, "f4", 1e9f, 48000},    // above it: its upper end
        {EqProcess::Parametric, "gain", -4.56f, -46},  // tenths of a dB
        {EqProcess::Parametric, "gain", 35.0f, 200},
        {EqProcess::Parametric, "style", 2.4f, 2},  // a choice's nearest number
        {EqProcess::Parametric, "style", 2.6f, 3},
        {EqProcess::Parametric, "style", -1.0f, 0},
        {EqProcess::Graphic, "accuracy", 7.0f, 2},
        {EqProcess::Graphic, "accuracy", NAN, 1},           // not a number: the default
        {EqProcess::Paragraphic, "band1.width", 0.66f, 7},  // tenths of an octave
        {EqProcess::Paragraphic, "dry", -30.0f, -250},      // below -25 dB: off, not -30 dB
        {EqProcess::Paragraphic, "dry", 40.0f, 250},
        {EqProcess::Paragraphic, "lowshelf", 0.3f, 1},  // a toggle is on above 0
        {EqProcess::Paragraphic, "lowshelf", 0.7f, 1},
        {EqProcess::Paragraphic, "lowshelf", 0.0f, 0},
        {EqProcess::Paragraphic, "highshelf", -1.0f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EqPayloadValue(ControlNamed(c.process, c.control), c.port), c.payload) << c.control << " " << c.port;
}

}  // namespace
