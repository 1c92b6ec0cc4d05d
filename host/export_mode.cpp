#include "host/export_mode.h"
#include "host/display_end.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/saver_window.h"
#include "host/export_frames.h"
#include "host/export_y4m.h"
#include "host/signals.h"
#include "host/win_main.h"
#include "settings/program.h"
#include "win16/gdi/window_backing.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/tick_count.h"
#include "win16/user/event_source.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/qt/qt_backend.h"
#include "win16/user/system_metrics.h"
#include "win16/user/window.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace host {
namespace {

// Where the virtual clock starts; any value works, a round one reads well in
// a debugger.
constexpr DWORD kClockStart = 1000;

// The run in progress; one at a time, as there is one saver window.
struct ExportRun {
    win16::ManualClock* clock = nullptr;
    FrameOutput* output = nullptr;
    int frames_wanted = 0;
    int frames_taken = 0;
    bool failed = false;
    bool closing = false;
    HWND window = 0;
    WNDPROC show_procedure = nullptr;
};

ExportRun* run = nullptr;

void Close(HWND window) {
    if (!run->closing)
        PostMessage(window, WM_CLOSE, 0, 0);
    run->closing = true;
}

// Sits above the show's window procedure: a tick runs on a clock that moves
// a millisecond with every reading, as time passes on a real screen while
// the tick works, and what the tick left on the screen becomes the next
// frame. The timer still comes 50 ms after the last one, since the wait
// moves the clock to its due time however far the tick moved it.
LRESULT ExportProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER || run->closing)
        return CallWindowProc(run->show_procedure, window, message, wParam, lParam);
    run->clock->SetReadingStep(1);
    const LRESULT result = CallWindowProc(run->show_procedure, window, message, wParam, lParam);
    run->clock->SetReadingStep(0);
    const win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    const win16::gdi::Surface* screen =
        record != nullptr ? win16::gdi::BackingSurface(record->backing) : nullptr;
    if (screen == nullptr)
        std::fputs("mirtea: the screen cannot be read\n", stderr);
    if (screen == nullptr || !run->output->Take(*screen)) {
        run->failed = true;
        Close(window);
        return result;
    }
    if (++run->frames_taken == run->frames_wanted)
        Close(window);
    return result;
}

// The saver window exists once the loop first waits: its creation posted the
// show's start, which set the timer, and no tick has come yet.
void TakeSaverWindow() {
    if (run == nullptr || run->window != 0 || SaverWindow == 0)
        return;
    run->window = SaverWindow;
    run->show_procedure = SubclassWindow(SaverWindow, ExportProc);
    if (run->frames_wanted == 0)
        Close(SaverWindow);
}

bool MakeDirectory(const std::string& directory) {
    std::string path;
    std::size_t start = 0;
    while (start <= directory.size()) {
        std::size_t end = directory.find('/', start);
        if (end == std::string::npos)
            end = directory.size();
        path = directory.substr(0, end);
        if (!path.empty() && mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        start = end + 1;
    }
    struct stat status {};
    return stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool DisplayNamed() {
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
            return true;
    }
    return false;
}

// The stream has stdout to itself: for the run, whatever else the program
// prints goes to stderr, and a reader that goes away fails the write rather
// than ending the program unannounced.
class StdoutForStream {
public:
    StdoutForStream() {
        std::fflush(stdout);
        fd_ = dup(STDOUT_FILENO);
        if (fd_ >= 0)
            dup2(STDERR_FILENO, STDOUT_FILENO);
        old_pipe_ = std::signal(SIGPIPE, SIG_IGN);
    }
    ~StdoutForStream() {
        std::fflush(stdout);
        if (fd_ >= 0) {
            dup2(fd_, STDOUT_FILENO);
            close(fd_);
        }
        std::signal(SIGPIPE, old_pipe_);
    }
    StdoutForStream(const StdoutForStream&) = delete;
    StdoutForStream& operator=(const StdoutForStream&) = delete;

    int Fd() const { return fd_; }

private:
    int fd_ = -1;
    void (*old_pipe_)(int) = SIG_DFL;
};

}  // namespace

int ExportFrameCount(int seconds) {
    return seconds * int(1000 / ShowTickMilliseconds) + 1;
}

int RunExport(const ExportOptions& options) {
    const bool stream = options.directory == kExportStream;
    if (stream && isatty(STDOUT_FILENO)) {
        std::fputs("mirtea: --export - writes a video stream: send stdout to a file or a pipe\n",
                   stderr);
        return 1;
    }
    if (!stream && (options.directory.empty() || !MakeDirectory(options.directory))) {
        std::fprintf(stderr, "mirtea: cannot make the directory %s\n", options.directory.c_str());
        return 1;
    }
    const int threads = options.threads > 0 ? options.threads : DefaultThreads();
    std::unique_ptr<StdoutForStream> stdout_taken;
    std::unique_ptr<FrameOutput> output;
    if (stream) {
        stdout_taken = std::make_unique<StdoutForStream>();
        if (stdout_taken->Fd() < 0) {
            std::fprintf(stderr, "mirtea: cannot write the stream: %s\n", std::strerror(errno));
            return 1;
        }
        output = std::make_unique<Y4mStream>(stdout_taken->Fd(), threads);
    } else {
        output = std::make_unique<PngFrames>(options.directory, threads);
    }

    // The primary screen is measured through the display when there is one;
    // without, Qt's offscreen screen stands in. Nothing is shown on either:
    // the run's own event source keeps the windows off the screen.
    static int qt_argc = 1;
    static char qt_name[] = "mirtea";
    static char* qt_argv[] = {qt_name, nullptr};
    bool qt_started = false;
    if (options.width == 0) {
        if (!DisplayNamed() && std::getenv("QT_QPA_PLATFORM") == nullptr)
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        qt_started = win16::user::StartQtBackend(qt_argc, qt_argv);
    } else {
        win16::SetScreenSize(options.width, options.height);
    }

    win16::ManualClock clock(kClockStart);
    win16::user::IdleEventSource idle(&clock);
    ExportRun state;
    state.clock = &clock;
    state.output = output.get();
    state.frames_wanted = ExportFrameCount(options.seconds);
    run = &state;
    int exit_code = 0;
    {
        SignalWatchSource watch(idle);
        watch.SetBeforeWait(TakeSaverWindow);
        watch.Install();
        const int signals_before = TerminationSignalsSeen();
        static char saver_line[] = "/s";
        exit_code = WinMain(win16::ProgramModule(), 0, saver_line, SW_SHOWNORMAL);
        if (state.window == 0) {
            std::fputs("mirtea: the saver window could not be made\n", stderr);
            exit_code = 1;
        } else if (TerminationSignalsSeen() != signals_before &&
                   state.frames_taken < state.frames_wanted) {
            std::fprintf(stderr, "mirtea: stopped after %d of %d frames\n", state.frames_taken,
                         state.frames_wanted);
            exit_code = 1;
        }
    }
    // The frames in flight are the show's too: written even after a signal.
    if (!output->Finish() || state.failed)
        exit_code = 1;
    run = nullptr;
    return qt_started ? EndDisplay(exit_code) : exit_code;
}

}  // namespace host
