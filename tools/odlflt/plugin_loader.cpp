#include "plugin_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace {

using PluginEntry = intptr_t(ODLAPI*)(int32_t code, intptr_t arg, intptr_t third, intptr_t fourth);

constexpr const char* kPluginFileName = "libodlflt32.so";
constexpr uint32_t kMostProcessesBelievable = 1000;
constexpr int kStringCapacity = 512;

std::string ToolDirectory()
{
    std::vector<char> path(4096);
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return ".";
    std::string exe(path.data(), static_cast<size_t>(length));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

bool FileExists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

}  // namespace

PluginLibrary::~PluginLibrary()
{
    if (handle_)
        dlclose(handle_);
}

bool PluginLibrary::Open(const std::string& path, std::string& error)
{
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        error = "cannot load the plug-in: " + std::string(dlerror());
        return false;
    }
    auto entry = reinterpret_cast<PluginEntry>(dlsym(handle_, "OndrelPlugIn"));
    if (!entry) {
        error = path + " is no plug-in: it does not export OndrelPlugIn";
        return false;
    }
    intptr_t answer = entry(PLUGIN_CODE_QUERY, 0, 0, 0);
    if (answer == 0 || answer == PLUGIN_UNKNOWN_CODE_ANSWER) {
        error = path + " gave no descriptor (query " + std::to_string(PLUGIN_CODE_QUERY) + " answered " +
                std::to_string(answer) + ")";
        return false;
    }
    descriptor_ = reinterpret_cast<const PluginDescriptor*>(answer);
    if (descriptor_->processCount > kMostProcessesBelievable ||
        (descriptor_->processCount > 0 && !descriptor_->processes)) {
        error = path + " gave a descriptor with a broken process table";
        return false;
    }
    return true;
}

std::string PluginLibrary::LoadText(uint32_t id) const
{
    char text[kStringCapacity] = {};
    int length = LoadStringA(Module(), id, text, kStringCapacity);
    return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
}

std::string PluginLibrary::StopReason(int32_t code) const
{
    const std::string text = code > 0 ? LoadText(static_cast<uint32_t>(code)) : std::string();
    return text.empty() ? "stopped with code " + std::to_string(code) : text;
}

std::vector<PluginProcess> PluginLibrary::Processes() const
{
    std::vector<PluginProcess> rows;
    for (uint32_t i = 0; descriptor_ && i < descriptor_->processCount; ++i) {
        const ProcessEntry& entry = descriptor_->processes[i];
        PluginProcess row;
        row.name = ProcessNameFromMenuItem(entry.menuItem);
        row.menuGroup = entry.menuGroup ? entry.menuGroup : "";
        row.menuItem = entry.menuItem ? entry.menuItem : "";
        row.help = LoadText(entry.helpString);
        row.entry = &entry;
        rows.push_back(row);
    }
    return rows;
}

std::string ProcessNameFromMenuItem(const char* menuItem)
{
    std::string name;
    for (const char* c = menuItem; c && *c; ++c) {
        unsigned char letter = static_cast<unsigned char>(*c);
        if (std::isalnum(letter))
            name += static_cast<char>(std::tolower(letter));
    }
    return name;
}

const PluginProcess* FindProcess(const std::vector<PluginProcess>& processes, const std::string& name)
{
    for (const PluginProcess& process : processes) {
        if (process.name == name)
            return &process;
    }
    return nullptr;
}

std::string DefaultPluginPath()
{
    if (const char* chosen = std::getenv("ODLFLT_PLUGIN"); chosen && *chosen)
        return chosen;
    // Installed, the plug-in sits in the tool's own library folder; in the build tree, in lib/.
    std::string bin = ToolDirectory();
    for (const std::string& folder : {bin + "/../lib/odlflt/", bin + "/../lib/"})
        if (FileExists(folder + kPluginFileName))
            return folder + kPluginFileName;
    return bin + "/" + kPluginFileName;
}
