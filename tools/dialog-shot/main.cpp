// dialog-shot [OUTDIR]: pictures of the configuration and picture list
// dialogs as the program shows them, at 96 and at 192 DPI:
// OUTDIR/configure-96.png, configure-192.png, picture-list-96.png and
// picture-list-192.png. Each scale runs in a process of its own, as Qt takes
// its scale factor once, at start.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "config/config_dialog.h"
#include "config/picture_list_dialog.h"
#include "host/program_resources.h"
#include "resources/dialog_ids.h"
#include "resources/string_table.h"
#include "settings/program.h"
#include "tools/dialog-shot/dialog_capture.h"
#include "tools/dialog-shot/sample_settings.h"
#include "win16/kernel/string_resource.h"
#include "win16/user/far_pointer.h"
#include "win16/user/qt/qt_backend.h"

extern char** environ;

namespace {

int Usage() {
    std::fputs("usage: dialog-shot [OUTDIR]\n", stderr);
    return 2;
}

// Runs this program again for one scale; true when it succeeded.
bool RunScale(const char* self, const std::string& out_dir, int scale) {
    const std::string scale_text = std::to_string(scale);
    const char* argv[] = {self, "--scale", scale_text.c_str(), out_dir.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, const_cast<char**>(argv),
                    environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Save(const QImage& shot, const std::string& path) {
    if (shot.isNull() || !shot.save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "dialog-shot: %s could not be made\n", path.c_str());
        return false;
    }
    std::printf("%s %dx%d\n", path.c_str(), shot.width(), shot.height());
    return true;
}

int ShootAtScale(int scale, const std::string& out_dir, int& argc, char** argv) {
    char home_template[] = "/tmp/dialog-shot-XXXXXX";
    const char* home = mkdtemp(home_template);
    if (home == nullptr || !std::filesystem::create_directory(std::string(home) + "/mirtea") ||
        !WriteSampleSettings(home)) {
        std::fputs("dialog-shot: no scratch settings directory\n", stderr);
        return 1;
    }
    setenv("XDG_CONFIG_HOME", home, 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", std::to_string(scale).c_str(), 1);
    int status = 1;
    if (win16::user::StartQtBackend(argc, argv)) {
        ProgramInstance = win16::ProgramModule();
        win16::RegisterStringTable(ProgramInstance, resources::StringTable());
        LoadString(ProgramInstance, 1007, ProductName, sizeof ProductName);
        (void)RegisterProgramResources(ProgramInstance);
        PrepareConfigDialog(ProgramInstance);
        const std::string dpi = std::to_string(96 * scale);
        bool saved = Save(CaptureDialog(resources::IDD_CONFIGURE,
                                        reinterpret_cast<FARPROC>(SCREENSAVERCONFIGUREDIALOG), 0),
                          out_dir + "/configure-" + dpi + ".png");
        ResultList result;
        const win16::ScopedFarAddress address(&result);
        saved = Save(CaptureDialog(resources::IDD_PICTURE_LIST,
                                   reinterpret_cast<FARPROC>(PVXSETIMAGESDLGPROC), address.value()),
                     out_dir + "/picture-list-" + dpi + ".png") &&
                saved;
        DialogWorkingList.Release();
        win16::user::StopQtBackend();
        status = saved ? 0 : 1;
    }
    std::filesystem::remove_all(home);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--scale") == 0) {
        const int scale = std::atoi(argv[2]);
        if (scale < 1 || scale > 4)
            return Usage();
        return ShootAtScale(scale, argv[3], argc, argv);
    }
    if (argc > 2 || (argc == 2 && argv[1][0] == '-'))
        return Usage();
    const std::string out_dir = argc == 2 ? argv[1] : ".";
    const bool ok = RunScale(argv[0], out_dir, 1) && RunScale(argv[0], out_dir, 2);
    return ok ? 0 : 1;
}
