// Resource ids of the user-interface tests' own page and bitmap.
#pragma once

#define IDD_TEST_PAGE 70
#define IDC_TEST_EDIT 110
#define IDC_TEST_SPINNER 111
#define IDC_TEST_FADER 112
#define IDC_TEST_TRACKBAR 113
#define IDC_TEST_STATIC 114
#define IDB_TEST_SWATCH 120
