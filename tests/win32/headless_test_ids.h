/* Ids of the test program's own resources. */
#ifndef HEADLESS_TEST_IDS_H
#define HEADLESS_TEST_IDS_H

#define IDC_STATIC (-1)
#define IDD_PROTOCOL 100
#define IDD_BROKEN 101
#define IDD_CLASSIC 102
#define IDB_SKETCH 7
#define IDC_FIRST 1000
#define IDC_EDIT (IDC_FIRST + 1)
#define IDC_CHECK (IDC_FIRST + 2)
#define IDC_LIST (IDC_FIRST | 0x10)
#define IDS_QUOTED 1
#define IDS_LINES 2

#endif
