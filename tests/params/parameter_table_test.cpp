// Each process's table against its settings: defaults equal to preset row 0, every built-in
// preset inside the ranges, every payload word owned by exactly one control.
#include <ctype.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphic/graphic_presets.h"
#include "paragraphic/paragraphic_presets.h"
#include "parametric/parametric_presets.h"
#include "base/parameter_table.h"
#include "plugin/process_parameters.h"

namespace {

using Payload = std::vector<uint32_t>;

template <typename Settings>
Payload WordsOf(const Settings& settings)
{
    // Counts on a settings type made only of four-byte words. With any other size the division
    // would round down and the copy, which takes the full size, would run past the vector.
    Payload words(sizeof(Settings) / 4);
    // Copies the bytes instead of casting the pointer, so signed fields appear as their unsigned
    // bit patterns and two payloads can be compared word by word.
    memcpy(words.data(), &settings, sizeof(Settings));
    return words;
}

struct ProcessPresets {
    const char* process;
    std::vector<Payload> rows;  // row 0 first
};

// Brings three differently typed preset tables into one form, so the tests below can loop over the
// processes. The names given here are the keys that FindParameterTable is asked for.
std::vector<ProcessPresets> AllPresets()
{
    ProcessPresets parametric{"parametric", {}};
    for (const ParametricPreset& row : kParametricPresets)
        parametric.rows.push_back(WordsOf(row.settings));
    ProcessPresets graphic{"graphic", {}};
    for (const GraphicPreset& row : kGraphicPresets)
        graphic.rows.push_back(WordsOf(row.settings));
    ProcessPresets paragraphic{"paragraphic", {}};
    // The paragraphic rows are reached through an accessor by index, where the other two tables
    // are plain arrays.
    for (int32_t k = 0; k < PARAGRAPHIC_PRESET_COUNT; ++k)
        paragraphic.rows.push_back(WordsOf(ParagraphicPresetAt(k)->settings));
    return {parametric, graphic, paragraphic};
}

// Looks a table up by its process name. An ASSERT macro returns nothing and cannot be used in a
// function with a result, hence the EXPECT, which at least puts the missing name in the log.
const ParameterTable& TableOf(const char* process)
{
    const ParameterTable* table = FindParameterTable(process);
    EXPECT_NE(table, nullptr) << process;
    return *table;
}

TEST(ParameterTable, DefaultsAreThePresetRowZero)
{
    for (const ProcessPresets& presets : AllPresets()) {
        const ParameterTable& table = TableOf(presets.process);
        // Has to stop the test on a mismatch, because the fill that follows writes through the
        // table's word numbers into a vector of that size.
        ASSERT_EQ(table.payloadWords, presets.rows[0].size()) << presets.process;
        // The pattern marks words that no control fills: one left out of the table would keep
        // 0xDEADBEEF and fail the comparison, where a zeroed vector could match a default of 0 by
        // chance.
        Payload defaults(table.payloadWords, 0xDEADBEEF);
        FillParameterDefaults(table, defaults.data());
        EXPECT_EQ(defaults, presets.rows[0]) << presets.process;
    }
}

TEST(ParameterTable, EveryBuiltInPresetLiesInsideTheRanges)
{
    for (const ProcessPresets& presets : AllPresets()) {
        const ParameterTable& table = TableOf(presets.process);
        for (size_t row = 0; row < presets.rows.size(); ++row) {
            for (uint32_t k = 0; k < table.controlCount; ++k) {
                const ParameterSpec& control = table.controls[k];
                // Reads the control's own word from the row, so a control with a wrong word number
                // can show up here as a value out of range.
                const int32_t value = ReadParameter(control, presets.rows[row].data());
                EXPECT_TRUE(ParameterInRange(control, value))
                    << presets.process << " row " << row << " " << control.name << " = " << value;
            }
        }
    }
}

TEST(ParameterTable, EveryPayloadWordHasExactlyOneControl)
{
    for (int t = 0; t < PARAMETER_TABLE_COUNT; ++t) {
        const ParameterTable& table = *ParameterTableAt(t);
        std::vector<int> owners(table.payloadWords, 0);
        for (uint32_t k = 0; k < table.controlCount; ++k) {
            // Must end the test on failure, since the next line uses the word number as an index
            // into the counters.
            ASSERT_LT(table.controls[k].payloadWord, table.payloadWords) << table.controls[k].name;
            ++owners[table.controls[k].payloadWord];
        }
        // A counter of 0 is a setting that no control can reach, and 2 means two controls
        // overwrite one another; the vector of ones rules out both.
        EXPECT_EQ(owners, std::vector<int>(table.payloadWords, 1)) << table.process;
    }
}

// Names are typed on command lines and become port symbols: unique, lower case, no blanks; a
// control's words are unique, lie in its range, and a choice or toggle has a word for every value.
TEST(ParameterTable, NamesAndWordsAreWellFormed)
{
    for (int t = 0; t < PARAMETER_TABLE_COUNT; ++t) {
        const ParameterTable& table = *ParameterTableAt(t);
        std::set<std::string> names;
        for (uint32_t k = 0; k < table.controlCount; ++k) {
            const ParameterSpec& control = table.controls[k];
            // The second member of what insert returns is false when the name is already in the
            // set, so this one line both records the name and reports a duplicate.
            EXPECT_TRUE(names.insert(control.name).second) << control.name;
            // Besides lower case letters and digits only the dot is allowed, as in "band3.freq",
            // where it parts a group from its setting.
            for (const char* c = control.name; *c; ++c)
                EXPECT_TRUE(islower(*c) || isdigit(*c) || *c == '.') << control.name;
            EXPECT_LE(control.minimum, control.defaultValue) << control.name;
            EXPECT_LE(control.defaultValue, control.maximum) << control.name;
            EXPECT_GT(strlen(control.meaning), 0u) << control.name;
            // Equality in both directions: a frequency control must be logarithmic, and a level,
            // width, choice or toggle must not be.
            EXPECT_EQ(control.logarithmic, control.unit == PARAMETER_HERTZ) << control.name;
            std::set<std::string> words;
            for (uint32_t w = 0; w < control.wordCount; ++w) {
                EXPECT_TRUE(words.insert(control.words[w].word).second) << control.name;
                // Words are allowed on level controls too, such as "off" for the dry level, and
                // their values obey the same range as typed numbers.
                EXPECT_TRUE(ParameterInRange(control, control.words[w].value)) << control.words[w].word;
            }
            if (control.unit == PARAMETER_CHOICE || control.unit == PARAMETER_TOGGLE) {
                // The range is inclusive, hence the + 1: a style from 0 to 3 needs four words and
                // a toggle from 0 to 1 needs two.
                EXPECT_EQ(control.wordCount, uint32_t(control.maximum - control.minimum + 1)) << control.name;
            }
        }
    }
}

// Each descriptor's table is its own process's, the size of its payload.
TEST(ParameterTable, EachDescriptorNamesItsOwnProcesssTable)
{
    for (const ProcessCore* core : kProcessCores.cores) {
        const ParameterTable& table = core->parameters();
        EXPECT_STREQ(table.process, core->name);
        // Tables count in four-byte words and descriptors in bytes, so the eight words of the
        // parametric table answer to a payload of 32.
        EXPECT_EQ(table.payloadWords * 4, core->payloadSize) << core->name;
    }
}

TEST(ParameterTable, LooksUpProcessesControlsAndWords)
{
    // The lookup minds case and takes whole names only; a miss is a null pointer, never a default
    // table.
    EXPECT_EQ(FindParameterTable("Parametric"), nullptr);
    EXPECT_EQ(FindParameterTable("eq"), nullptr);
    EXPECT_EQ(ParameterTableAt(PARAMETER_TABLE_COUNT), nullptr);
    EXPECT_EQ(ParameterTableAt(-1), nullptr);
    // Both ways of reaching a table must return the same object, not merely an equal one.
    for (int t = 0; t < PARAMETER_TABLE_COUNT; ++t)
        EXPECT_EQ(FindParameterTable(ParameterTableAt(t)->process), ParameterTableAt(t));

    const ParameterTable& paragraphic = TableOf("paragraphic");
    const ParameterSpec* dry = FindParameter(paragraphic, "dry");
    ASSERT_NE(dry, nullptr);
    // Dividing the byte offset by 4 gives the word number, which ties the table to the real layout
    // of the struct: moving a field without updating the table fails here.
    EXPECT_EQ(dry->payloadWord, offsetof(ParagraphicSettings, dryLevel) / 4);
    int32_t value = 0;
    // The bottom of the range, -250, is called "off" on the dry level and "-inf" on the shelf
    // gains. Each control knows only its own word, although the value is the same.
    EXPECT_TRUE(FindParameterWord(*dry, "off", &value));
    EXPECT_EQ(value, -250);
    EXPECT_FALSE(FindParameterWord(*dry, "-inf", &value));
    EXPECT_STREQ(ParameterWordFor(*FindParameter(paragraphic, "highshelf.gain"), -250), "-inf");
    // A word stands for one exact value, so a level one tenth above the bottom has none and the
    // caller must print the number instead.
    EXPECT_EQ(ParameterWordFor(*dry, -249), nullptr);
    EXPECT_EQ(FindParameter(paragraphic, "band5.gain"), nullptr);
    // Names count bands from 1 and the arrays from 0, so "band3.freq" is element 2, which is word
    // 6 + 2 = 8.
    EXPECT_EQ(FindParameter(paragraphic, "band3.freq")->payloadWord,
              offsetof(ParagraphicSettings, bandFrequency[2]) / 4);

    const ParameterTable& parametric = TableOf("parametric");
    EXPECT_TRUE(FindParameterWord(*FindParameter(parametric, "style"), "band-reject", &value));
    EXPECT_EQ(value, PARAMETRIC_BAND_REJECT);
    EXPECT_EQ(FindParameter(parametric, "f4")->payloadWord, offsetof(ParametricSettings, f4) / 4);
    // The accuracy occupies word 0 of the graphic settings, so element 9 of the levels is word 10,
    // the same number as the band's name.
    EXPECT_EQ(FindParameter(TableOf("graphic"), "band10")->payloadWord, offsetof(GraphicSettings, bandLevel[9]) / 4);
}

TEST(ParameterTable, WritesAndReadsTheControlsWord)
{
    const ParameterTable& parametric = TableOf("parametric");
    ParametricSettings settings = ParametricDefaults();
    // The payload is passed as unsigned words, so -125 is stored as its bit pattern and must read
    // back as a signed number through the field. The reject beside it must keep its default.
    WriteParameter(*FindParameter(parametric, "gain"), -125, reinterpret_cast<uint32_t*>(&settings));
    EXPECT_EQ(settings.gain, -125);
    EXPECT_EQ(settings.reject, -40);
    EXPECT_EQ(ReadParameter(*FindParameter(parametric, "f2"), reinterpret_cast<const uint32_t*>(&settings)), 600);
}

// The controls as the dialogs offer them, written out here independently of the tables: name,
// payload word, unit, range and default.
struct DialogControl {
    // An owning string, because the band names are put together at run time and have to outlive
    // the expression that builds them.
    std::string name;
    uint32_t word;
    ParameterUnit unit;
    int32_t minimum, maximum, defaultValue;
};

// The order of the returned list matters as much as its content, because the comparison goes by
// position. A name other than "parametric" or "graphic" gets the paragraphic list.
std::vector<DialogControl> DialogControls(const std::string& process)
{
    if (process == "parametric")
        return {{"style", 0, PARAMETER_CHOICE, 0, 3, 2},       {"f1", 1, PARAMETER_HERTZ, 1, 48000, 250},
                {"f2", 2, PARAMETER_HERTZ, 15, 48000, 600},    {"f3", 3, PARAMETER_HERTZ, 30, 48000, 700},
                {"f4", 4, PARAMETER_HERTZ, 45, 48000, 2000},   {"reject", 5, PARAMETER_TENTH_DB, -600, 0, -40},
                {"gain", 6, PARAMETER_TENTH_DB, -600, 200, 0}, {"accuracy", 7, PARAMETER_CHOICE, 0, 2, 1}};
    std::vector<DialogControl> controls;
    if (process == "graphic") {
        for (uint32_t k = 0; k < 10; ++k)
            controls.push_back({"band" + std::to_string(k + 1), 1 + k, PARAMETER_TENTH_DB, -600, 200, 0});
        // The accuracy comes last in the dialog although it is word 0 of the payload, so display
        // order and payload order are separate things.
        controls.push_back({"accuracy", 0, PARAMETER_CHOICE, 0, 2, 1});
        return controls;
    }
    controls = {{"wet", 0, PARAMETER_TENTH_DB, -250, 250, 0}, {"dry", 1, PARAMETER_TENTH_DB, -250, 250, -250}};
    const int32_t centres[] = {100, 300, 1000, 5000};
    // The payload groups the band settings by kind while the dialog goes band by band. Gains are
    // words 2 to 5, frequencies 6 to 9 and widths 10 to 13, so the three controls of band 1 own
    // words 2, 10 and 6. Only the centre frequency has a default that differs between bands.
    for (uint32_t k = 0; k < 4; ++k) {
        const std::string band = "band" + std::to_string(k + 1);
        controls.push_back({band + ".gain", 2 + k, PARAMETER_TENTH_DB, -250, 250, 0});
        controls.push_back({band + ".width", 10 + k, PARAMETER_TENTH_OCTAVE, 3, 25, 10});
        controls.push_back({band + ".freq", 6 + k, PARAMETER_HERTZ, 20, 15000, centres[k]});
    }
    const std::vector<DialogControl> shelves = {{"lowshelf", 14, PARAMETER_TOGGLE, 0, 1, 0},
                                                {"lowshelf.freq", 15, PARAMETER_HERTZ, 20, 15000, 300},
                                                {"lowshelf.gain", 16, PARAMETER_TENTH_DB, -250, 250, 0},
                                                {"highshelf", 17, PARAMETER_TOGGLE, 0, 1, 0},
                                                {"highshelf.freq", 18, PARAMETER_HERTZ, 20, 20000, 5000},
                                                {"highshelf.gain", 19, PARAMETER_TENTH_DB, -250, 250, 0}};
    controls.insert(controls.end(), shelves.begin(), shelves.end());
    return controls;
}

TEST(ParameterTable, HoldsTheDialogsControlsInTheirOrder)
{
    for (int t = 0; t < PARAMETER_TABLE_COUNT; ++t) {
        const ParameterTable& table = *ParameterTableAt(t);
        const std::vector<DialogControl> expected = DialogControls(table.process);
        // Ends the test on different lengths, since the loop below indexes the expected list with
        // the table's count.
        ASSERT_EQ(table.controlCount, expected.size()) << table.process;
        for (uint32_t k = 0; k < table.controlCount; ++k) {
            const ParameterSpec& control = table.controls[k];
            const DialogControl& dialog = expected[k];
            // The right side is a std::string, so this compares the characters of the names and
            // not their addresses.
            EXPECT_EQ(control.name, dialog.name) << table.process << " control " << k;
            EXPECT_EQ(control.payloadWord, dialog.word) << dialog.name;
            EXPECT_EQ(control.unit, dialog.unit) << dialog.name;
            EXPECT_EQ(control.minimum, dialog.minimum) << dialog.name;
            EXPECT_EQ(control.maximum, dialog.maximum) << dialog.name;
            EXPECT_EQ(control.defaultValue, dialog.defaultValue) << dialog.name;
        }
    }
}

// What the Graphic bands' meanings say of the rates that drop them is the rule the process applies.
TEST(ParameterTable, GraphicBandsSayBelowWhichRateTheyAreDropped)
{
    const ParameterTable& graphic = TableOf("graphic");
    for (int band = 0; band < GRAPHIC_BAND_COUNT; ++band) {
        const std::string meaning = FindParameter(graphic, ("band" + std::to_string(band + 1)).c_str())->meaning;
        const size_t below = meaning.find("dropped at rates below ");
        if (below == std::string::npos) {
            // A meaning without the clause promises that the band is available at whatever rate,
            // and a rate of 1 is the hardest case for that.
            EXPECT_TRUE(GraphicBandAvailable(band, 1)) << meaning;
            continue;
        }
        // The 23 is the length of the phrase searched for, trailing blank included, so parsing
        // starts at the first digit; std::stoul then stops at the first character that is not one.
        // Changing the phrase means changing this number as well.
        const uint32_t rate = static_cast<uint32_t>(std::stoul(meaning.substr(below + 23)));
        // The two checks pin the limit exactly: the rate named in the text still has the band, and
        // one hertz less drops it.
        EXPECT_TRUE(GraphicBandAvailable(band, rate)) << meaning;
        EXPECT_FALSE(GraphicBandAvailable(band, rate - 1)) << meaning;
    }
}

// The words the dialogs show, each with its value.
TEST(ParameterTable, TakesTheWordsTheDialogsShow)
{
    const struct {
        const char* process;
        const char* control;
        const char* word;
        int32_t value;
    } cases[] = {
        {"parametric", "style", "high-pass", 0},        {"parametric", "style", "low-pass", 1},
        {"parametric", "style", "band-pass", 2},        {"parametric", "style", "band-reject", 3},
        {"parametric", "accuracy", "low", 0},           {"parametric", "accuracy", "high", 2},
        {"graphic", "accuracy", "medium", 1},           {"paragraphic", "dry", "off", -250},
        {"paragraphic", "lowshelf.gain", "-inf", -250}, {"paragraphic", "highshelf.gain", "-inf", -250},
        {"paragraphic", "lowshelf", "on", 1},           {"paragraphic", "highshelf", "off", 0},
    };
    for (const auto& c : cases) {
        // No case expects 99, so a lookup that returns true without storing a value is caught by
        // the comparison.
        int32_t value = 99;
        EXPECT_TRUE(FindParameterWord(*FindParameter(TableOf(c.process), c.control), c.word, &value)) << c.word;
        EXPECT_EQ(value, c.value) << c.control << "=" << c.word;
    }
    // A count of zero means the wet level takes numbers alone, while the dry level, with the same
    // range of -250 to 250, accepts "off".
    EXPECT_EQ(FindParameter(TableOf("paragraphic"), "wet")->wordCount, 0u) << "the wet level has no off";
}

}  // namespace
