/*
 * Adds the files selected in the file dialog's list box to AddTarget, each as a full path in the
 * current directory together with an effect. The effect is the combo box's choice, or one drawn
 * from the clock per file when the choice is missing or is EffectRandom or beyond. In the random
 * case a modeless notice is on screen during the work; WorkingNoticeActive is set before the
 * notice is created, and the wait at the end pumps messages until that flag is no longer 1.
 */
#include <vector>

#include "config/add_pictures.h"
#include "config/current_directory_path.h"
#include "resources/dialog_ids.h"
#include "settings/program.h"
#include "win16/kernel/tick_count.h"
#include "win16/user/dialog.h"
#include "win16/user/far_pointer.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/proc_instance.h"
#include "win16/user/window.h"
#include "win16/user/window_styles.h"

namespace {

Effect TickEffect() {
    return static_cast<Effect>(GetTickCount() % static_cast<DWORD>(EffectCount));
}

// Lets the notice handle WorkingNoticeDone; nothing else runs meanwhile.
void WaitForNotice(HWND notice) {
    MSG message;
    // The flag, not the message, ends the loop, so it has to be 1 before the notice starts and
    // something handled by the notice has to change it.
    while (WorkingNoticeActive == 1) {
        if (!GetMessage(&message, 0, 0, 0)) {
            // GetMessage has taken WM_QUIT off the queue here; posting it again lets the outer
            // message loop end too.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        IsDialogMessage(notice, &message);
    }
}

}  // namespace

// Draws an effect that differs from the last two and shifts the history. With before 3 and
// before_that 5, a draw of 7 is returned and leaves before 7 and before_that 3. At least three
// effects are needed, or two differing predecessors would keep the loop running for good.
Effect DrawRandomEffect(Effect& before, Effect& before_that) {
    // Waits on the clock until it gives a value that qualifies.
    Effect drawn = TickEffect();
    while (drawn == before || drawn == before_that)
        drawn = TickEffect();
    before_that = before;
    before = drawn;
    return drawn;
}

int AppendSelectedFiles(HWND dialog) {
    if (AddTarget == nullptr)
        return 0;
    const LRESULT choice = SendDlgItemMessage(dialog, resources::IDC_EFFECT, CB_GETCURSEL, 0, 0);
    const bool random = choice == CB_ERR || choice >= EffectRandom;
    // No effect is -1, so the first draw has just before_that, seeded from the clock below, to
    // avoid.
    Effect before = -1;
    Effect before_that = 0;
    HWND notice = 0;
    DLGPROC notice_proc = nullptr;
    if (random) {
        before_that = TickEffect();
        WorkingNoticeActive = 1;
        notice_proc = MakeProcInstance(SSWORKINGDLGPROC, ProgramInstance);
        notice = CreateDialog(ProgramInstance, MAKEINTRESOURCE(resources::IDD_WORKING), dialog,
                              reinterpret_cast<FARPROC>(notice_proc));
        if (notice != 0)
            ShowWindow(notice, SW_SHOW);
    }

    const LRESULT selected = SendDlgItemMessage(dialog, resources::IDC_FILES, LB_GETSELCOUNT, 0, 0);
    // n is cut to the room left: 5 files selected with 3 places free gives 3, and a full list
    // gives 0, which skips the block below. selected keeps the uncut number.
    LRESULT n = selected;
    if (n + AddTarget->Count() > MaxPictures)
        n = MaxPictures - AddTarget->Count();
    if (n > 0) {
        // Sized by selected rather than n, because LB_GETSELITEMS is told that it may write that
        // many rows.
        std::vector<short> rows(static_cast<std::size_t>(selected));
        const win16::ScopedFarAddress rows_address(rows.data());
        SendDlgItemMessage(dialog, resources::IDC_FILES, LB_GETSELITEMS,
                           static_cast<WPARAM>(selected), rows_address.value());
        for (LRESULT i = 0; i < n; ++i) {
            const auto row = static_cast<WPARAM>(rows[static_cast<std::size_t>(i)]);
            char name[256];
            char path[256];
            const win16::ScopedFarAddress name_address(name);
            const LRESULT length =
                SendDlgItemMessage(dialog, resources::IDC_FILES, LB_GETTEXTLEN, row, 0);
            // LB_GETTEXT takes no buffer size, so the length is tested first; 255 characters plus
            // the terminator is the longest name that fits. A row that fails any of these steps is
            // skipped and the rest go on.
            if (length < 0 || length >= static_cast<LRESULT>(sizeof name) ||
                SendDlgItemMessage(dialog, resources::IDC_FILES, LB_GETTEXT, row,
                                   name_address.value()) == LB_ERR ||
                !CurrentDirectoryPath(name, path))
                continue;
            const Effect effect =
                random ? DrawRandomEffect(before, before_that) : static_cast<Effect>(choice);
            AddTarget->Append(path, effect);
        }
    }

    if (random) {
        // Without a notice nothing would answer WorkingNoticeDone, and the wait would not end, so
        // both are skipped when CreateDialog failed.
        if (notice != 0) {
            PostMessage(notice, WorkingNoticeDone, 0, 0);
            WaitForNotice(notice);
            DestroyWindow(notice);
        }
        WorkingNoticeActive = 0;
        FreeProcInstance(notice_proc);
    }
    // The size of the whole target list, including what it held before the call.
    return AddTarget->Count();
}
