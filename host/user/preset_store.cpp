#include "preset_store.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <stdio.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "durable_replace.h"
#include "odl_ui_script.h"

namespace {

std::string gConfiguredPath;
std::string gProblem;

struct StoredPreset {
    std::string section;
    std::string name;
    std::string text;
};

struct Store {
    std::vector<StoredPreset> presets;
    std::string lineEnd;  // as the file has them; empty for a store not yet written
};

#if defined(_WIN32)
constexpr char kNewStoreLineEnd[] = "\r\n";
#else
constexpr char kNewStoreLineEnd[] = "\n";
#endif

std::string SectionName(const char* storeKey, uint32_t processId)
{
    return std::string(storeKey ? storeKey : "") + ":" + std::to_string(processId);
}

// The last used settings: a section "key:process:last" whose one entry is "settings".
const char kLastUsedName[] = "settings";

std::string LastUsedSection(const char* storeKey, uint32_t processId)
{
    return SectionName(storeKey, processId) + ":last";
}

bool IsAbsolute(const char* path)
{
    return path && (path[0] == '/' || std::filesystem::path(path).is_absolute());
}

// Where the user's settings live. The XDG rules ignore a relative XDG_CONFIG_HOME; without HOME
// the account's own home is asked for. Empty when there is none.
std::string UserConfigDirectory()
{
#if defined(_WIN32)
    if (const char* appData = getenv("APPDATA"); appData && *appData)
        return appData;
    return ".";
#else
    if (const char* config = getenv("XDG_CONFIG_HOME"); IsAbsolute(config))
        return config;
    if (const char* home = getenv("HOME"); IsAbsolute(home))
        return std::string(home) + "/.config";
    if (const passwd* account = getpwuid(getuid()); account && IsAbsolute(account->pw_dir))
        return std::string(account->pw_dir) + "/.config";
    return std::string();
#endif
}

bool Problem(const std::string& what)
{
    gProblem = what;
    return false;
}

bool ErrnoProblem(const std::string& path, const char* what)
{
    return Problem(path + ": " + what + " (" + strerror(errno) + ")");
}

// Hands the store's bytes to `take` as they are read, from a regular file only (never a device
// or pipe, whose reading need not end); a missing file is an empty store. Stops early when
// `take` answers false.
using ByteTaker = std::function<bool(const char* bytes, size_t count)>;

#if defined(_WIN32)
bool ReadStoreBytes(const std::string& path, const ByteTaker& take)
{
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::status(path, code);
    if (status.type() == std::filesystem::file_type::not_found)
        return true;
    if (status.type() != std::filesystem::file_type::regular)
        return Problem(path + ": the preset store is not a regular file");
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return ErrnoProblem(path, "the preset store cannot be read");
    char chunk[8192];
    bool taking = true;
    for (size_t got; taking && (got = fread(chunk, 1, sizeof chunk, file)) > 0;)
        taking = take(chunk, got);
    const bool read = taking && ferror(file) == 0;
    fclose(file);
    return read || ErrnoProblem(path, "the preset store cannot be read");
}
#else
bool ReadStoreBytes(const std::string& path, const ByteTaker& take)
{
    // Not blocking on a FIFO before it is known to be one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || ErrnoProblem(path, "the preset store cannot be read");
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return Problem(path + ": the preset store is not a regular file");
    }
    char chunk[8192];
    ssize_t got;
    bool taking = true;
    while (taking && ((got = read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)))
        if (got > 0)
            taking = take(chunk, static_cast<size_t>(got));
    const int saved = errno;
    close(fd);
    errno = saved;
    return taking && (got == 0 || ErrnoProblem(path, "the preset store cannot be read"));
}
#endif

// The store's lines as its bytes come, each held only until its end: a line too long to be one
// stops the reading, however much more the file holds.
class StoreParser {
public:
    explicit StoreParser(Store& store) : store_(store) {}

    // False once a line is too long.
    bool Take(const char* bytes, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            if (bytes[i] != '\n') {
                line_ += bytes[i];
                if (line_.size() > kLongestStoreLine)
                    return false;
                continue;
            }
            if (store_.lineEnd.empty())
                store_.lineEnd = !line_.empty() && line_.back() == '\r' ? "\r\n" : "\n";
            EndLine();
            ++lineNumber_;
        }
        return true;
    }

    void Finish() { EndLine(); }
    size_t LineNumber() const { return lineNumber_; }

private:
    void EndLine()
    {
        std::string line;
        line.swap(line_);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            return;
        if (line.front() == '[' && line.back() == ']') {
            section_ = line.substr(1, line.size() - 2);
            return;
        }
        const size_t equals = line.find('=');
        if (equals != std::string::npos && !section_.empty())
            store_.presets.push_back(StoredPreset{section_, line.substr(0, equals), line.substr(equals + 1)});
    }

    Store& store_;
    std::string line_;
    std::string section_;
    size_t lineNumber_ = 1;
};

bool LineTooLong(const std::string& path, const StoreParser& parser)
{
    return Problem(path + ": line " + std::to_string(parser.LineNumber()) + " is longer than " +
                   std::to_string(kLongestStoreLine) + " bytes; this is no preset store");
}

bool ReadStore(Store& store)
{
    gProblem.clear();
    const std::string path = PresetStorePath();
    if (path.empty())
        return Problem("there is no home folder to keep the user presets in (set HOME or ODL_PRESET_FILE)");
    StoreParser parser(store);
    bool tooLong = false;
    const bool read = ReadStoreBytes(path, [&](const char* bytes, size_t count) {
        tooLong = !parser.Take(bytes, count);
        return !tooLong;
    });
    if (tooLong)
        return LineTooLong(path, parser);
    if (!read)
        return false;
    parser.Finish();
    return true;
}

std::string StoreText(const Store& store)
{
    const std::string end = store.lineEnd.empty() ? kNewStoreLineEnd : store.lineEnd;
    std::string text = "# User presets: [store key:process id], then one name=settings line each;"
                       " [store key:process id:last], the settings last used" +
                       end;
    std::vector<std::string> sections;
    for (const StoredPreset& preset : store.presets)
        if (std::find(sections.begin(), sections.end(), preset.section) == sections.end())
            sections.push_back(preset.section);
    for (const std::string& section : sections) {
        text += '[' + section + ']' + end;
        for (const StoredPreset& preset : store.presets)
            if (preset.section == section)
                text += preset.name + '=' + preset.text + end;
    }
    return text;
}

// The file a save replaces: a store that is a link stays one, and its target gets the presets.
std::string ReplacedFile(const std::string& path)
{
    std::error_code code;
    if (!std::filesystem::is_symlink(path, code))
        return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, code);
    return code ? path : target.string();
}

#if defined(_WIN32)
bool WriteBeside(const std::string& target, const std::string& text, std::string& temporary)
{
    temporary = target + ".new";
    FILE* file = fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && written;
}
#else
// Into a new file beside the store, with the store's own permissions (a new store's as umask
// leaves them).
bool WriteBeside(const std::string& target, const std::string& text, std::string& temporary)
{
    std::string pattern = target + ".new-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return false;
    temporary = pattern;
    struct stat status {};
    if (stat(target.c_str(), &status) == 0) {
        fchmod(fd, status.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            break;
        done += static_cast<size_t>(wrote);
    }
    const int saved = errno;
    const bool closed = close(fd) == 0;
    if (done != text.size())
        errno = saved;
    return done == text.size() && closed;
}
#endif

bool WriteStore(const Store& store)
{
    const std::string path = PresetStorePath();
    const std::string target = ReplacedFile(path);
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
    std::string temporary;
    if (!WriteBeside(target, StoreText(store), temporary) || !ReplaceDurably(temporary, target)) {
        const int saved = errno;
        if (!temporary.empty())
            remove(temporary.c_str());
        errno = saved;
        return ErrnoProblem(path, "the preset store cannot be saved");
    }
    return true;
}

bool StoreEntry(const std::string& section, const std::string& name, const std::string& text)
{
    if (text.find_first_of("\r\n") != std::string::npos)
        return false;
    if (name.size() + 1 + text.size() > kLongestStoreLine)
        return Problem("the preset '" + name + "' is longer than a line of the store may be");
    Store store;
    if (!ReadStore(store))
        return false;
    bool replaced = false;
    for (StoredPreset& preset : store.presets) {
        if (preset.section == section && preset.name == name) {
            preset.text = text;
            replaced = true;
        }
    }
    if (!replaced)
        store.presets.push_back(StoredPreset{section, name, text});
    return WriteStore(store);
}

bool FindEntry(const std::string& section, const std::string& name, std::string* text)
{
    Store store;
    if (!ReadStore(store))
        return false;
    for (const StoredPreset& preset : store.presets) {
        if (preset.section == section && preset.name == name) {
            *text = preset.text;
            return true;
        }
    }
    return false;
}

}  // namespace

void SetPresetStorePath(const char* path)
{
    gConfiguredPath = path ? path : "";
}

std::string PresetStorePath()
{
    if (!gConfiguredPath.empty())
        return gConfiguredPath;
    if (const char* fromEnvironment = getenv("ODL_PRESET_FILE"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    const std::string folder = UserConfigDirectory();
    return folder.empty() ? folder : (std::filesystem::path(folder) / "odlflt" / "presets.txt").string();
}

std::string PresetStoreProblem()
{
    return gProblem;
}

bool IsValidPresetName(const char* name)
{
    if (!name || !*name || strlen(name) > kLongestPresetName)
        return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !blank(name[0]) && !blank(name[strlen(name) - 1]) && !strpbrk(name, "=\r\n") && name[0] != '[' &&
           name[0] != '#';
}

bool SavePreset(const char* storeKey, uint32_t processId, const char* name, const std::string& text)
{
    gProblem.clear();
    if (!IsValidPresetName(name))
        return false;
    return StoreEntry(SectionName(storeKey, processId), name, text);
}

bool SaveLastUsedSettings(const char* storeKey, uint32_t processId, const std::string& text)
{
    gProblem.clear();
    return StoreEntry(LastUsedSection(storeKey, processId), kLastUsedName, text);
}

bool LoadLastUsedSettings(const char* storeKey, uint32_t processId, std::string* text)
{
    return FindEntry(LastUsedSection(storeKey, processId), kLastUsedName, text);
}

bool DeletePreset(const char* storeKey, uint32_t processId, const char* name)
{
    Store store;
    if (!ReadStore(store))
        return false;
    const std::string section = SectionName(storeKey, processId);
    const auto kept = std::remove_if(store.presets.begin(), store.presets.end(), [&](const StoredPreset& preset) {
        return preset.section == section && name && preset.name == name;
    });
    if (kept == store.presets.end())
        return false;
    store.presets.erase(kept, store.presets.end());
    return WriteStore(store);
}

std::vector<std::string> ListPresetNames(const char* storeKey, uint32_t processId)
{
    const std::string section = SectionName(storeKey, processId);
    std::vector<std::string> names;
    Store store;
    ReadStore(store);
    for (const StoredPreset& preset : store.presets)
        if (preset.section == section)
            names.push_back(preset.name);
    return names;
}

bool LoadPreset(const char* storeKey, uint32_t processId, const char* name, std::string* text)
{
    return name && FindEntry(SectionName(storeKey, processId), name, text);
}

extern "C" {

ODLUSR_API void ODLAPI OdUi_SetPresetStorePath(const char* path)
{
    SetPresetStorePath(path);
}

ODLUSR_API int32_t ODLAPI OdUi_SavePreset(const char* storeKey, uint32_t processId, const char* name, const char* text)
{
    return text && SavePreset(storeKey, processId, name, text) ? 0 : -1;
}

ODLUSR_API int32_t ODLAPI OdUi_LoadPreset(const char* storeKey, uint32_t processId, const char* name, char* text,
                                          int32_t capacity)
{
    std::string stored;
    if (!LoadPreset(storeKey, processId, name, &stored) || stored.size() > INT32_MAX - 1)
        return -1;
    if (!text && capacity == 0)
        return static_cast<int32_t>(stored.size());
    if (!text || static_cast<int64_t>(stored.size()) + 1 > capacity)
        return -1;
    memcpy(text, stored.c_str(), stored.size() + 1);
    return static_cast<int32_t>(stored.size());
}

ODLUSR_API int32_t ODLAPI OdUi_PresetStoreProblem(char* text, int32_t capacity)
{
    const std::string problem = PresetStoreProblem();
    if (text && capacity > 0) {
        const size_t copied = std::min(problem.size(), static_cast<size_t>(capacity) - 1);
        memcpy(text, problem.data(), copied);
        text[copied] = '\0';
    }
    return static_cast<int32_t>(problem.size());
}

ODLUSR_API int32_t ODLAPI OdUi_ListPresets(const char* storeKey, uint32_t processId, char* names, int32_t capacity)
{
    const std::vector<std::string> stored = ListPresetNames(storeKey, processId);
    std::string joined;
    for (const std::string& name : stored)
        joined += name + "\n";
    if (!names || static_cast<int64_t>(joined.size()) + 1 > capacity)
        return -1;
    memcpy(names, joined.c_str(), joined.size() + 1);
    return static_cast<int32_t>(stored.size());
}

ODLUSR_API int32_t ODLAPI OdUi_DeletePreset(const char* storeKey, uint32_t processId, const char* name)
{
    return DeletePreset(storeKey, processId, name) ? 0 : -1;
}

}  // extern "C"
