// Who answers the library's windows. On Windows a person does, in real windows that wait for
// them, until OdUiScript_Reset hands the library to a script (every test starts with it): from
// then on the preset dialog plays the script and progress goes to the log and the text bar.
// Headless there is nobody to wait for: the script always answers.
#pragma once

bool UiWaitsForPerson();
void HandUiToScript();
