#include "batch_run.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch_bar.h"
#include "batch_options.h"
#include "durable_replace.h"
#include "output_file.h"
#include "plugin_loader.h"
#include "tool_commands.h"
#include "worker_report.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often a shown bar follows the workers' own.
constexpr std::chrono::milliseconds kBetweenLooks(100);

// Set by Ctrl-C and its kin; the write wakes the loop out of poll.
volatile sig_atomic_t gStopRequested = 0;
int gWakeWriteEnd = -1;

void OnStopSignal(int)
{
    gStopRequested = 1;
    int saved = errno;
    [[maybe_unused]] ssize_t ignored = write(gWakeWriteEnd, "x", 1);
    errno = saved;
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void CatchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kStopSignals)
        sigaction(signal, &action, nullptr);
}

void DefaultStopSignals()
{
    for (int signal : kStopSignals)
        ::signal(signal, SIG_DFL);
}

// Holds the stop signals back, or lets them through again.
void MaskStopSignals(int how)
{
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : kStopSignals)
        sigaddset(&stops, signal);
    sigprocmask(how, &stops, nullptr);
}

// Makes the folder and any missing folder above it, as mkdir -p does.
bool MakeFolder(const std::string& path, std::string& error)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            error = part + ": cannot make the folder: " + strerror(errno);
            return false;
        }
        if (slash == std::string::npos)
            break;
    }
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        error = path + ": is not a folder";
        return false;
    }
    return true;
}

// The reason a worker gives for its file, from the lines it wrote: the tool's own prefix and a
// repeat of the input's name taken off.
std::string ReasonOf(const std::vector<std::string>& lines, const std::string& input)
{
    std::string reason;
    for (std::string line : lines) {
        if (line.rfind("odlflt: ", 0) == 0)
            line.erase(0, 8);
        if (line.rfind(input + ": ", 0) == 0)
            line.erase(0, input.size() + 2);
        reason += (reason.empty() ? "" : "; ") + line;
    }
    return reason.empty() ? "failed without a message" : reason;
}

struct Worker {
    pid_t pid = -1;
    int errorEnd = -1;  // the read end of the pipe on the worker's standard error
    size_t file = 0;    // index into the inputs
    WorkerReport report;
};

class BatchRunner {
public:
    BatchRunner(const ToolOptions& options, int wakeReadEnd)
        : options_(options), wakeReadEnd_(wakeReadEnd),
          jobs_(std::min<size_t>(options.jobs ? *options.jobs : AvailableCores(), options.inputs.size())),
          barShown_(!options.quiet && isatty(STDERR_FILENO)), bar_(barShown_, options.inputs.size())
    {
    }

    int Run()
    {
        while (next_ < options_.inputs.size() || !workers_.empty()) {
            StartWorkers();
            if (workers_.empty())
                break;
            WaitForOutput();
            if (gStopRequested && !stopping_)
                StopWorkers();
            ShowProgress();
        }
        bar_.Clear();
        // The workers' files reached the disk before each was renamed into place; their names
        // in the folder reach it here, once for all of them, before the batch says it is done.
        if (written_ > 0)
            SyncFolderOf(BatchOutputPath(options_.outputDir, options_.inputs.front()));
        return Summary();
    }

private:
    // As many as --jobs allows. When the system gives no pipe or process for the next one (out of
    // open files or processes), it is started once a running worker has ended and given back
    // its own; only with none running does the file fail.
    void StartWorkers()
    {
        while (!gStopRequested && workers_.size() < jobs_ && next_ < options_.inputs.size()) {
            if (Start(next_)) {
                ++next_;
            } else if (workers_.empty()) {
                CannotStart(next_++);
            } else {
                break;
            }
        }
    }

    // False with errno set when the worker cannot be started.
    bool Start(size_t file)
    {
        int ends[2];
        if (pipe(ends) != 0)
            return false;
        std::fflush(nullptr);
        // A new worker starts with the batch's handlers. A stop arriving before it has its own
        // would be lost on it, so the stop waits until the worker has put the defaults back.
        MaskStopSignals(SIG_BLOCK);
        pid_t pid = fork();
        if (pid == 0) {
            DefaultStopSignals();
            MaskStopSignals(SIG_UNBLOCK);
            close(ends[0]);
            dup2(ends[1], STDERR_FILENO);
            close(ends[1]);
            std::exit(RunInWorker(file));
        }
        const int forkError = errno;
        MaskStopSignals(SIG_UNBLOCK);
        close(ends[1]);
        if (pid < 0) {
            close(ends[0]);
            errno = forkError;
            return false;
        }
        Worker worker;
        worker.pid = pid;
        worker.errorEnd = ends[0];
        worker.file = file;
        workers_.push_back(std::move(worker));
        return true;
    }

    void CannotStart(size_t file)
    {
        Fail(file, std::string("cannot start a worker: ") + strerror(errno));
        ++finished_;
    }

    // In the worker: the single run of one file, as `run PROCESS IN -o DIR/IN` would do it.
    int RunInWorker(size_t file)
    {
        close(wakeReadEnd_);
        close(gWakeWriteEnd);
        for (const Worker& other : workers_)
            close(other.errorEnd);
        ToolOptions single = options_;
        single.input = options_.inputs[file];
        single.output = BatchOutputPath(options_.outputDir, single.input);
        single.inputs.clear();
        single.outputDir.clear();
        single.jobs.reset();
        single.temporaryTag = TemporaryTag(file);
        single.folderFlushedByBatch = true;
        // The worker's bar goes to the batch, which reads how far the worker is from it; with
        // no bar of the batch's own to draw, the worker draws none either.
        single.quiet = !barShown_;
        single.barAlways = barShown_;
        int status = RunProcessCommand(single);
        // The run has its outcome: a stop from now on (the batch passing on a Ctrl-C this
        // worker already had) would only cut its exit short.
        MaskStopSignals(SIG_BLOCK);
        std::fflush(nullptr);
        return status;
    }

    // Waits for a worker to end, or, when the bar is shown, for the next look at the workers'
    // bars. Between looks the batch does not wake for each draw (that costs more than the draw):
    // a pipe polled for no event still reports its end, and what was drawn waits in the pipe.
    void WaitForOutput()
    {
        const bool look = !barShown_ || Clock::now() >= nextLook_;
        std::vector<pollfd> polled;
        polled.push_back({wakeReadEnd_, POLLIN, 0});
        for (const Worker& worker : workers_)
            polled.push_back({worker.errorEnd, static_cast<short>(look ? POLLIN : 0), 0});
        int timeout = -1;
        if (barShown_) {
            if (look)
                nextLook_ = Clock::now() + kBetweenLooks;
            timeout = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(nextLook_ - Clock::now()).count() + 1);
        }
        if (poll(polled.data(), polled.size(), timeout) < 0)
            return;  // a signal: the loop looks at the flag
        if (polled[0].revents) {
            char drained[64];
            [[maybe_unused]] ssize_t ignored = read(wakeReadEnd_, drained, sizeof drained);
        }
        // From the back, so that finishing a worker moves none still to be looked at.
        for (size_t i = workers_.size(); i-- > 0;) {
            if (polled[i + 1].revents & POLLIN) {
                if (!ReadFrom(workers_[i]))
                    Finish(i);
            } else if (polled[i + 1].revents) {
                while (ReadFrom(workers_[i])) {
                }
                Finish(i);
            }
        }
    }

    // False once the worker has closed its end: it has exited, or is about to.
    bool ReadFrom(Worker& worker)
    {
        char bytes[65536];
        ssize_t count = read(worker.errorEnd, bytes, sizeof bytes);
        if (count < 0 && errno == EINTR)
            return true;
        if (count <= 0)
            return false;
        worker.report.Take(bytes, static_cast<size_t>(count));
        return true;
    }

    void Finish(size_t index)
    {
        Worker& worker = workers_[index];
        worker.report.End();
        close(worker.errorEnd);
        int status = 0;
        while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        const bool written = WIFEXITED(status) && WEXITSTATUS(status) == kExitSuccess;
        if (written)
            ++written_;
        else
            RemoveTemporaryOf(worker.file);
        if (!written && !stopping_)
            Fail(worker.file, WIFEXITED(status)
                                  ? ReasonOf(worker.report.Lines(), options_.inputs[worker.file])
                                  : std::string("the worker ended by signal ") + strsignal(WTERMSIG(status)));
        ++finished_;
        workers_.erase(workers_.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // Names the temporary file of a file's worker: the batch's process id makes it unique among
    // the processes that run, the file's place among the batch's.
    std::string TemporaryTag(size_t file) const
    {
        return "batch" + std::to_string(batchId_) + "-" + std::to_string(file);
    }

    // A worker that ended without writing its file (a SIGKILL, from the OOM killer say) may have
    // left its temporary file: the batch knows its name.
    void RemoveTemporaryOf(size_t file) const
    {
        OutputFile planned;
        std::string ignored;
        if (!planned.Prepare(BatchOutputPath(options_.outputDir, options_.inputs[file]), ignored))
            return;
        planned.NameTemporaryBy(TemporaryTag(file));
        unlink(planned.TaggedTemporaryPath().c_str());
    }

    void Fail(size_t file, const std::string& reason)
    {
        ++failed_;
        bar_.PrintLine("odlflt: " + options_.inputs[file] + ": " + reason);
    }

    // Ctrl-C at a terminal reaches the workers by itself; a signal sent to the batch alone does
    // not. Each worker takes it as a Ctrl-C of its own run: what it had not written it never writes.
    void StopWorkers()
    {
        stopping_ = true;
        for (const Worker& worker : workers_)
            kill(worker.pid, SIGINT);
    }

    void ShowProgress()
    {
        int64_t hundredths = static_cast<int64_t>(finished_) * 100;
        for (const Worker& worker : workers_)
            hundredths += worker.report.Percent();
        // A worker's bar starts again for each phase of its run; the whole never goes back.
        shownPercent_ = std::max<int32_t>(shownPercent_, static_cast<int32_t>(hundredths / options_.inputs.size()));
        bar_.Update(shownPercent_, finished_, failed_);
    }

    int Summary()
    {
        const size_t total = options_.inputs.size();
        // Workers the stop ended are left out, not failed.
        const size_t leftOut = total - written_ - failed_;
        if (gStopRequested && leftOut > 0) {
            std::fprintf(stderr, "odlflt: stopped: %zu of %zu files written, the rest left out\n", written_, total);
            return kExitInterrupted;
        }
        if (failed_ > 0)
            std::fprintf(stderr, "odlflt: %zu of %zu files failed\n", failed_, total);
        // A stop that came once every file had its outcome changes none of them.
        if (gStopRequested)
            std::fprintf(stderr, "odlflt: note: stopped once every file was done: %zu of %zu written, and kept\n",
                         written_, total);
        return failed_ > 0 ? kExitFailure : kExitSuccess;
    }

    const ToolOptions& options_;
    const pid_t batchId_ = getpid();
    int wakeReadEnd_;
    size_t jobs_;
    bool barShown_;
    BatchBar bar_;
    Clock::time_point nextLook_ = Clock::now();
    std::vector<Worker> workers_;
    size_t next_ = 0;
    size_t finished_ = 0;
    size_t written_ = 0;
    size_t failed_ = 0;
    int32_t shownPercent_ = 0;
    bool stopping_ = false;
};

// The plug-in, loaded once before the workers are forked: each worker's own load of it then
// finds it in place, instead of mapping and binding it again for its one file. None of its
// functions is called here; each worker starts it as a host does.
class PluginKeptLoaded {
public:
    PluginKeptLoaded() : handle_(dlopen(DefaultPluginPath().c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~PluginKeptLoaded()
    {
        if (handle_)
            dlclose(handle_);
    }
    PluginKeptLoaded(const PluginKeptLoaded&) = delete;
    PluginKeptLoaded& operator=(const PluginKeptLoaded&) = delete;

private:
    void* handle_;
};

}  // namespace

int32_t AvailableCores()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
        return CPU_COUNT(&cores);
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int32_t>(online) : 1;
}

int RunBatchCommand(const ToolOptions& options)
{
    std::string error;
    if (!MakeFolder(options.outputDir, error)) {
        std::fprintf(stderr, "odlflt: %s\n", error.c_str());
        return kExitFailure;
    }
    int wake[2];
    if (pipe(wake) != 0) {
        std::fprintf(stderr, "odlflt: cannot start the batch: %s\n", strerror(errno));
        return kExitFailure;
    }
    fcntl(wake[1], F_SETFL, O_NONBLOCK);
    gWakeWriteEnd = wake[1];
    CatchStopSignals();
    const PluginKeptLoaded plugin;
    const int status = BatchRunner(options, wake[0]).Run();
    // The handlers stay until the program ends: a stop from now on (Ctrl-C as the batch ends)
    // finds every file done and must not end the batch by the signal, without a word. Only the
    // wake-up goes, before its pipe does.
    MaskStopSignals(SIG_BLOCK);
    gWakeWriteEnd = -1;
    MaskStopSignals(SIG_UNBLOCK);
    close(wake[0]);
    close(wake[1]);
    return status;
}
