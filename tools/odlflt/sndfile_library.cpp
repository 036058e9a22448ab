/*
 * Gives the rest of the tool libsndfile's functions through a table of pointers bound by name at
 * run time. The table and the load error live in one shared object, which either accessor creates
 * on first use.
 */
#include "sndfile_library.h"

#include "loaded_library.h"

namespace {

// The chain stops at the first name that does not bind, so it answers true only when the whole
// table is filled.
bool BindSndfile(LoadedLibrary& library, SndfileFunctions& f)
{
    return library.Bind(f.open, "sf_open") && library.Bind(f.openFd, "sf_open_fd") &&
           library.Bind(f.openVirtual, "sf_open_virtual") && library.Bind(f.close, "sf_close") &&
           library.Bind(f.command, "sf_command") && library.Bind(f.strerror, "sf_strerror") &&
           library.Bind(f.formatCheck, "sf_format_check") && library.Bind(f.getString, "sf_get_string") &&
           library.Bind(f.setString, "sf_set_string") && library.Bind(f.readfShort, "sf_readf_short") &&
           library.Bind(f.readfInt, "sf_readf_int") && library.Bind(f.readfDouble, "sf_readf_double") &&
           library.Bind(f.writefShort, "sf_writef_short") && library.Bind(f.writefInt, "sf_writef_int") &&
           library.Bind(f.writefDouble, "sf_writef_double");
}

const BoundFunctions<SndfileFunctions>& Library()
{
    static const BoundFunctions<SndfileFunctions> library("libsndfile.so.1", BindSndfile);
    return library;
}

}  // namespace

const SndfileFunctions* Sndfile()
{
    return Library().Get();
}

std::string SndfileMissing()
{
    return "cannot be loaded (" + Library().Error() + ")";
}
