// Resource and process numbers of the tests' fake plug-in, shared by the plug-in and its tests.
#pragma once

enum {
    FAKE_OFFSET_DIALOG = 20,
    FAKE_AMOUNT_EDIT = 100,
    FAKE_OFFSET_HELP = 300,
    FAKE_REFUSE_HELP = 301,
    FAKE_NAME = 302,
    FAKE_UNDO_HELP = 303,
    FAKE_WAIT_HELP = 304,
    FAKE_HALT_HELP = 305,
    FAKE_OFFSET_PROCESS_ID = 1,
};
