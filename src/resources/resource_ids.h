/* Resource ids of ODLFLT32: dialog templates, their controls, bitmaps and strings.
   Included by the resource script as well as by C++, so it holds nothing but #define lines. */
#ifndef ODLFLT_RESOURCE_IDS_H
#define ODLFLT_RESOURCE_IDS_H

#define IDC_STATIC (-1)

/* Dialog templates. */
#define IDD_PARAGRAPHIC 8
#define IDD_PARAMETRIC 50
#define IDD_GRAPHIC 55

/* Bitmaps: the menu icon strip and the Parametric style sketches (110 + style). */
#define IDB_MENU_ICONS 10
#define IDB_STYLE_FIRST 110
#define IDB_STYLE_HIGHPASS 110
#define IDB_STYLE_LOWPASS 111
#define IDB_STYLE_BANDPASS 112
#define IDB_STYLE_BANDREJECT 113

/* Parametric dialog. Frequency row k (1 to 4) is label, edit and spinner IDC_PARAM_FREQ_x + k - 1. */
#define IDC_PARAM_SKETCH 100
#define IDC_PARAM_STYLE 105
#define IDC_PARAM_FREQ_LABEL 150
#define IDC_PARAM_FREQ_EDIT 160
#define IDC_PARAM_FREQ_SPINNER 170
#define IDC_PARAM_REJECT_TEXT 200
#define IDC_PARAM_REJECT_FADER 201
#define IDC_PARAM_GAIN_TEXT 210
#define IDC_PARAM_GAIN_FADER 211
#define IDC_PARAM_ACCURACY 400

/* Graphic dialog. Band k (0 to 9) is fader, value label and centre label IDC_GRAPHIC_x + k. */
#define IDC_GRAPHIC_FADER 100
#define IDC_GRAPHIC_VALUE 200
#define IDC_GRAPHIC_CENTER 300
#define IDC_GRAPHIC_ACCURACY 400
#define IDC_GRAPHIC_RESET 450

/* Paragraphic dialog. Band k (0 to 3) controls are IDC_PARA_BAND_x + k. */
#define IDC_PARA_BAND_SPINNER 100
#define IDC_PARA_BAND_FREQUENCY 200
#define IDC_PARA_BAND_GAIN 300
#define IDC_PARA_BAND_GAIN_TEXT 400
#define IDC_PARA_BAND_WIDTH 500
#define IDC_PARA_BAND_WIDTH_TEXT 600
#define IDC_PARA_WET 700
#define IDC_PARA_WET_TEXT 701
#define IDC_PARA_LOW_FREQUENCY 702
#define IDC_PARA_LOW_SPINNER 703
#define IDC_PARA_LOW_ON 704
#define IDC_PARA_LOW_GAIN 705
#define IDC_PARA_LOW_GAIN_TEXT 706
#define IDC_PARA_HIGH_FREQUENCY 710
#define IDC_PARA_HIGH_SPINNER 711
#define IDC_PARA_HIGH_ON 712
#define IDC_PARA_HIGH_GAIN 713
#define IDC_PARA_HIGH_GAIN_TEXT 714
#define IDC_PARA_DRY 715
#define IDC_PARA_DRY_TEXT 716
#define IDC_PARA_VIEW 800
#define IDC_PARA_LEVEL_AXIS 850     /* 850 top, 851 middle, 852 bottom */
#define IDC_PARA_FREQUENCY_AXIS 853 /* 853 "20" to 863 "20k" */

/* Message strings: the id is the status code that the message explains. 29 has none. */
#define IDS_ERR_TOO_FEW_SAMPLES 1
#define IDS_ERR_READ 2
#define IDS_ERR_WRITE 3
#define IDS_ERR_INTERNAL_OOT 4
#define IDS_ERR_SEEK_READ 5
#define IDS_ERR_SEEK_WRITE 6
#define IDS_ERR_TOO_MANY_SAMPLES 7
#define IDS_ERR_NO_MEMORY 8
#define IDS_ERR_INTERNAL_UAT 9
#define IDS_ERR_INTERNAL_BCS 10
#define IDS_ERR_TOO_CLOSE 11
#define IDS_ERR_INTERNAL_MISC 12
#define IDS_ERR_FREQUENCY_RANGE 13
#define IDS_ERR_CENTER_RANGE 14
#define IDS_ERR_RATE_RANGE 15
#define IDS_ERR_NEGATIVE_DISCRIMINANT 16
#define IDS_ERR_COEFFICIENT 17
#define IDS_ERR_BAD_LENGTH 18
#define IDS_ERR_REMEZ 19
#define IDS_ERR_OUTPUT_SATURATION 20
#define IDS_ERR_ACCUMULATOR_SATURATION 21
#define IDS_ERR_LENGTH_TOO_BIG 22
#define IDS_ERR_NO_FILTER 23
#define IDS_ERR_MEMORY_MOVE 24
#define IDS_ERR_MAIN_TYPE 25
#define IDS_ERR_USER_CANCELED 26
#define IDS_ERR_NEEDS_QUANTIZATION 27
#define IDS_ERR_RATE_MISMATCH 28
#define IDS_ERR_ALL_BANDS_ZERO 30
#define IDS_ERR_WRONG_ORDER 31
#define IDS_ERR_ABOVE_NYQUIST 32
#define IDS_ERR_RIPPLE 33
#define IDS_ERR_REJECTION 34
#define IDS_ERR_GAIN 35
#define IDS_ERR_FILTER_TYPE 36
#define IDS_ERR_CHANNEL 37
#define IDS_ERR_PARAMETERS 38

/* Help texts of the process table and the plug-in's display name. */
#define IDS_HELP_PARAMETRIC 5000
#define IDS_HELP_GRAPHIC 5001
#define IDS_HELP_PARAGRAPHIC 5002
#define IDS_PLUGIN_NAME 5500

#endif
