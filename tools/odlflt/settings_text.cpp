#include "settings_text.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "odl_host_sound.h"
#include "odl_ui_script.h"
#include "abi/preset_dialog_request.h"

namespace {

struct PayloadForm {
    bool known = false;
    std::string format;
    int32_t size = 0;
    std::string example;  // the dialog's settings as it opened, in the text form
};

constexpr int32_t kExampleCapacity = 512;

void ODLAPI LearnPayloadForm(HWND page, void* context)
{
    auto* form = static_cast<PayloadForm*>(context);
    const auto* request = reinterpret_cast<const PresetDialogRequest*>(GetWindowLongPtrA(page, DWLP_USER));
    if (!request || !request->payloadFormat)
        return;
    form->known = true;
    form->format = request->payloadFormat;
    form->size = static_cast<int32_t>(request->payloadSize);
    std::vector<char> text(kExampleCapacity);
    if (request->payload &&
        OdUi_FormatPayloadText(form->format.c_str(), request->payload, form->size, text.data(), kExampleCapacity) >= 0)
        form->example = text.data();
}

PayloadForm ReadPayloadForm(const PluginProcess& process)
{
    PayloadForm form;
    OdHostSound* sound = OdHostSound_Create(2, 44100, 1, nullptr);
    if (!sound)
        return form;
    OdUiScript_PresetOnShown(LearnPayloadForm, &form);
    OdUiScript_PresetCancel();
    process.entry->process(OdHostSound_Context(sound));
    OdHostSound_Destroy(sound);
    return form;
}

int CountConversions(const std::string& format)
{
    int count = 0;
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] == '%' && format[i + 1] != '%')
            ++count;
        else if (format[i] == '%')
            ++i;
    }
    return count;
}

// Words of the text, and whether every one of them is a whole number.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

bool IsWholeNumber(const std::string& word)
{
    size_t start = word[0] == '-' || word[0] == '+' ? 1 : 0;
    if (start == word.size())
        return false;
    for (size_t i = start; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9')
            return false;
    }
    return true;
}

std::string WhatIsWrong(const std::string& text, int wanted)
{
    const std::vector<std::string> words = Words(text);
    for (const std::string& word : words) {
        if (!IsWholeNumber(word))
            return "'" + word + "' is not a whole number";
    }
    if (static_cast<int>(words.size()) != wanted)
        return "it has " + std::to_string(words.size()) + (words.size() == 1 ? " number" : " numbers");
    return "a number does not fit in 32 bits";
}

// A form of conversions with nothing but blanks between them: a count of numbers describes it.
bool IsBlankSeparatedNumbers(const std::string& format)
{
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%') {
            while (i + 1 < format.size() && !std::isalpha(static_cast<unsigned char>(format[i + 1])))
                ++i;
            if (i + 1 < format.size() && format[i + 1] == 'l')
                ++i;
            ++i;  // the conversion letter
        } else if (format[i] != ' ') {
            return false;
        }
    }
    return true;
}

}  // namespace

bool CheckSettingsText(const PluginProcess& process, const std::string& text, std::string& error,
                       const std::string& whose)
{
    const PayloadForm form = ReadPayloadForm(process);
    if (!form.known) {
        error = process.name + ": its settings have no text form to check " + whose + " against";
        return false;
    }
    std::vector<uint8_t> payload(static_cast<size_t>(form.size));
    if (OdUi_ParsePayloadText(form.format.c_str(), text.c_str(), payload.data(), form.size) == 0)
        return true;
    const int wanted = CountConversions(form.format);
    if (IsBlankSeparatedNumbers(form.format)) {
        error = "the preset dialog did not take the choice: " + whose + " for " + process.name + " wants " +
                std::to_string(wanted) + (wanted == 1 ? " whole number" : " whole numbers separated by blanks") +
                ", and " + WhatIsWrong(text, wanted);
        return false;
    }
    // A form with more than blanks between its numbers says where commas go and which numbers
    // may be negative itself; an example of text that fits is worth more than a count.
    error = whose + " for " + process.name + ": '" + text + "' does not fit its text form \"" + form.format + "\"";
    if (!form.example.empty())
        error += ", as in --settings \"" + form.example + "\"";
    return false;
}
