// dialog-shot [OUTDIR]: pictures of every dialog the program shows, as it
// shows them, at 96 and at 192 DPI: OUTDIR/NAME-96.png and NAME-192.png for
// each NAME of kShots. Each scale runs in a process of its own, as Qt takes
// its scale factor once, at start.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "config/add_pictures.h"
#include "config/config_dialog.h"
#include "config/picture_list_dialog.h"
#include "config/sound_dialog.h"
#include "host/program_resources.h"
#include "password/change_password.h"
#include "password/password_prompt.h"
#include "password/wrong_password_notice.h"
#include "platform/audio_availability.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"
#include "settings/program.h"
#include "tools/dialog-shot/dialog_capture.h"
#include "tools/dialog-shot/sample_settings.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/string_resource.h"
#include "win16/user/far_pointer.h"
#include "win16/user/message_box.h"
#include "win16/user/messages.h"
#include "win16/user/qt/qt_backend.h"

// POSIX leaves this declaration to the program; RunScale passes it on so the child inherits the
// environment.
extern char** environ;

namespace {

int Usage() {
    std::fputs("usage: dialog-shot [OUTDIR]\n", stderr);
    return 2;
}

// Runs this program again for one scale; true when it succeeded.
bool RunScale(const char* self, const std::string& out_dir, int scale) {
    // argv only borrows the characters, so this string has to live until the spawn is done.
    const std::string scale_text = std::to_string(scale);
    const char* argv[] = {self, "--scale", scale_text.c_str(), out_dir.c_str(), nullptr};
    pid_t child = 0;
    // /proc/self/exe finds the running binary even when self is a bare name from PATH, which
    // posix_spawn would not search. Failure is a nonzero return value.
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, const_cast<char**>(argv),
                    environ) != 0)
        return false;
    int status = 0;
    // Waiting here makes the scales run one after the other. A child ended by a signal fails
    // WIFEXITED and counts as a failure.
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

template <typename Procedure>
FARPROC Far(Procedure procedure) {
    // The cast drops the procedure's own signature, so the compiler cannot check that the right
    // kind of procedure is passed.
    return reinterpret_cast<FARPROC>(procedure);
}

std::string Loaded(UINT id) {
    // Starts empty, so a load that writes nothing gives an empty string.
    char text[256] = "";
    LoadString(ProgramInstance, id, text, sizeof text);
    return text;
}

std::string Cp932(const char* utf8) {
    std::string text;
    return win16::Utf8ToCp932(utf8, text) ? text : std::string();
}

// A message box as the program shows it, cancelled once taken.
QImage ShootMessage(const std::string& text, const std::string& caption, UINT type) {
    // Capturing by reference holds because CaptureModal calls open before it returns.
    return CaptureModal([&] { MessageBox(0, text.c_str(), caption.c_str(), type); });
}

// name becomes part of the file name. take runs only when the loop in ShootAtScale reaches it, so
// it sees globals such as ProductName as they are then, not as they were when the list was built.
struct Shot {
    const char* name;
    std::function<QImage()> take;
};

// Every dialog in the order a user meets them; the configuration dialog
// comes first, as it loads the settings the others show.
std::vector<Shot> Shots() {
    return {
        {"configure",
         [] {
             return CaptureDialog(resources::IDD_CONFIGURE, Far(SCREENSAVERCONFIGUREDIALOG), 0);
         }},
        {"picture-list",
         [] {
             // The dialog gets the address of result through its init parameter, so both locals
             // must stay in scope until CaptureDialog has destroyed the dialog.
             ResultList result;
             const win16::ScopedFarAddress address(&result);
             QImage shot = CaptureDialog(resources::IDD_PICTURE_LIST, Far(PVXSETIMAGESDLGPROC),
                                         address.value());
             // CaptureDialog destroys the dialog without sending it OK or Cancel, so the working
             // list is released here.
             DialogWorkingList.Release();
             return shot;
         }},
        {"add-pictures",
         [] {
             WorkingList list;
             return CaptureModal([&] { AddPictures(0, list); });
         }},
        {"working", [] { return CaptureDialog(resources::IDD_WORKING, Far(SSWORKINGDLGPROC), 0); }},
        {"sound", [] { return CaptureModal([] { ChooseSoundFile(0); }); }},
        {"change-password",
         [] { return CaptureDialog(resources::IDD_CHANGE_PASSWORD, Far(DLGCHANGEPASSWORD), 0); }},
        {"password-prompt",
         [] { return CaptureDialog(resources::IDD_PASSWORD_PROMPT, Far(DLGGETPASSWORD), 0); }},
        {"wrong-password",
         [] { return CaptureDialog(resources::IDD_WRONG_PASSWORD, Far(DLGINVALIDPASSWORD), 0); }},
        {"message-hand",
         [] {
             return ShootMessage(Loaded(resources::IDS_PASSWORD_MISMATCH),
                                 Loaded(resources::IDS_PASSWORD_CAPTION), MB_OK | MB_ICONHAND);
         }},
        {"message-question",
         [] {
             return ShootMessage(Cp932("イメージファイルの個数が最大登録数の499を越えています。\n"
                                       "すべて登録できませんが、よろしいでしょうか。"),
                                 ProductName, MB_OKCANCEL | MB_ICONQUESTION);
         }},
        {"message-exclamation",
         [] {
             return ShootMessage(Cp932("選択されているイメージを一覧から削除します。"), ProductName,
                                 MB_OKCANCEL | MB_ICONEXCLAMATION);
         }},
        {"message-asterisk",
         [] {
             return ShootMessage(Cp932("イメージファイルを 6 個登録しました。"), ProductName,
                                 MB_OK | MB_ICONASTERISK);
         }},
    };
}

// Takes all pictures at one scale and returns the process's exit code. The sample settings and the
// environment have to be in place before the Qt backend starts.
int ShootAtScale(int scale, const std::string& out_dir, int& argc, char** argv) {
    // Short, so the file dialogs' directory line shows it whole.
    char scratch_template[] = "/tmp/ds-XXXXXX";
    // mkdtemp writes the final name into the array, which is why it is a local array and not a
    // literal; scratch points into it.
    const char* scratch = mkdtemp(scratch_template);
    const std::string config_home = scratch != nullptr ? std::string(scratch) + "/config" : "";
    const std::string home = scratch != nullptr ? std::string(scratch) + "/user" : "";
    std::error_code error;
    // The null check comes first so that no directory is made from empty paths. create_directories
    // gives false for a directory that already exists, which cannot happen inside a fresh scratch
    // directory.
    if (scratch == nullptr ||
        !std::filesystem::create_directories(config_home + "/mirtea", error) ||
        !std::filesystem::create_directories(home, error) ||
        !WriteSampleSettings(config_home, home)) {
        std::fputs("dialog-shot: no scratch settings directory\n", stderr);
        return 1;
    }
    // These two lead the settings and the file dialogs to the samples instead of the user's own
    // files. The Qt variables below are read when the application is made, so setting them later
    // would change nothing.
    setenv("XDG_CONFIG_HOME", config_home.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", std::to_string(scale).c_str(), 1);
    // The dialogs as on a machine with sound, whatever this one has.
    platform::OverrideAudioAvailability(true, true);
    int status = 1;
    if (win16::user::StartQtBackend(argc, argv)) {
        // The instance comes first, then its string table, then the load of the product name, as
        // each step uses the one before.
        ProgramInstance = win16::ProgramModule();
        win16::RegisterStringTable(ProgramInstance, resources::StringTable());
        LoadString(ProgramInstance, 1007, ProductName, sizeof ProductName);
        (void)RegisterProgramResources(ProgramInstance);
        PrepareConfigDialog(ProgramInstance);
        const std::string dpi = std::to_string(96 * scale);
        // Save stands before "&& saved" below, so one failed picture does not stop the rest but
        // still makes the exit code 1. At scale 2 the first file is configure-192.png, from 96 *
        // 2.
        bool saved = true;
        for (const Shot& shot : Shots())
            saved = Save(shot.take(), out_dir + "/" + shot.name + "-" + dpi + ".png") && saved;
        win16::user::StopQtBackend();
        status = saved ? 0 : 1;
    }
    std::filesystem::remove_all(scratch, error);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // The form RunScale starts, with four arguments counting the program name. It is tested before
    // the usage check, which would refuse more than one argument.
    if (argc >= 4 && std::strcmp(argv[1], "--scale") == 0) {
        // atoi gives 0 for a text that is no number, which the range check then refuses.
        const int scale = std::atoi(argv[2]);
        if (scale < 1 || scale > 4)
            return Usage();
        return ShootAtScale(scale, argv[3], argc, argv);
    }
    // A single argument starting with a dash is taken for a mistyped option, not for a directory.
    if (argc > 2 || (argc == 2 && argv[1][0] == '-'))
        return Usage();
    const std::string out_dir = argc == 2 ? argv[1] : ".";
    // The second scale is not started when the first one fails.
    const bool ok = RunScale(argv[0], out_dir, 1) && RunScale(argv[0], out_dir, 2);
    return ok ? 0 : 1;
}
