// Module resources. A module handle is what dlopen answers for the module (the program's own
// handle for null); its resources are the table that the module exports under
// ODL_HEADLESS_RESOURCE_SYMBOL, unless a test has bound another table to the handle.
#include "module_resources.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "headless_script.h"

namespace headless {
namespace {

std::map<HINSTANCE, const HeadlessResourceTable*>& Bindings()
{
    static auto* bindings = new std::map<HINSTANCE, const HeadlessResourceTable*>;
    return *bindings;
}

HINSTANCE ProgramHandle()
{
    return static_cast<HINSTANCE>(dlopen(nullptr, RTLD_LAZY));
}

// Integer ids, and names of the form "#123", as Windows accepts them.
bool ResourceId(LPCSTR name, uint32_t& id)
{
    if (IS_INTRESOURCE(name)) {
        id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
        return true;
    }
    if (!name || name[0] != '#' || !name[1])
        return false;
    char* end = nullptr;
    unsigned long value = std::strtoul(name + 1, &end, 10);
    id = static_cast<uint32_t>(value);
    return *end == '\0' && value <= 0xFFFF;
}

template <typename Resource>
const Resource* FindById(const Resource* resources, uint32_t count, LPCSTR name)
{
    uint32_t id;
    if (!ResourceId(name, id))
        return nullptr;
    for (uint32_t i = 0; i < count; ++i)
        if (resources[i].id == id)
            return &resources[i];
    return nullptr;
}

}  // namespace

const HeadlessResourceTable* ResourceTableOf(HINSTANCE module)
{
    if (!module)
        module = ProgramHandle();
    auto bound = Bindings().find(module);
    if (bound != Bindings().end())
        return bound->second;
    auto* table = static_cast<const HeadlessResourceTable*>(dlsym(module, ODL_HEADLESS_RESOURCE_SYMBOL));
    if (!table || table->version != ODL_HEADLESS_RESOURCE_VERSION)
        return nullptr;
    return table;
}

namespace {

// Resource `name` in the table of the module that `resources` and `count` pick; null, with
// ERROR_RESOURCE_NAME_NOT_FOUND, when it is not there or the module has no table.
template <typename Resource>
const Resource* FindInModule(HINSTANCE module, LPCSTR name, const Resource* HeadlessResourceTable::*resources,
                             uint32_t HeadlessResourceTable::*count)
{
    const HeadlessResourceTable* table = ResourceTableOf(module);
    const Resource* found = table ? FindById(table->*resources, table->*count, name) : nullptr;
    if (!found)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return found;
}

}  // namespace

const HeadlessDialogResource* FindDialogResource(HINSTANCE module, LPCSTR name)
{
    return FindInModule(module, name, &HeadlessResourceTable::dialogs, &HeadlessResourceTable::dialogCount);
}

const HeadlessBitmapResource* FindBitmapResource(HINSTANCE module, LPCSTR name)
{
    return FindInModule(module, name, &HeadlessResourceTable::bitmaps, &HeadlessResourceTable::bitmapCount);
}

}  // namespace headless

using namespace headless;

extern "C" {

int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    buffer[0] = '\0';
    const HeadlessResourceTable* table = ResourceTableOf(instance);
    for (uint32_t i = 0; table && i < table->stringCount; ++i) {
        if (table->strings[i].id == id) {
            lstrcpynA(buffer, table->strings[i].text, capacity);
            return lstrlenA(buffer);
        }
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
}

HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    const HeadlessBitmapResource* resource = FindBitmapResource(instance, name);
    return resource ? DecodeBitmap(resource->fileBytes, resource->fileSize) : nullptr;
}

void HeadlessBindResources(HINSTANCE module, const HeadlessResourceTable* table)
{
    if (!module)
        module = ProgramHandle();
    if (table)
        Bindings()[module] = table;
    else
        Bindings().erase(module);
}

const HeadlessResourceTable* HeadlessFindResources(HINSTANCE module)
{
    return ResourceTableOf(module);
}

}  // extern "C"
