#include "config/sound_dialog.h"
#include "platform/companion.h"
#include "win16/kernel/text.h"
#include "win16/mmsystem/mmsystem.h"

WORD PreviewVolumeToken = 0;

int StartPreview(HWND dialog, LPCSTR path, int level) {
    PreviewVolumeToken = PxVolumeSet(level, 1);
    // Room for the longest path a stored value holds and the command around
    // it; a longer one is refused rather than cut.
    char command[256 + 28];
    if (lstrlen(path) + 28 >= static_cast<int>(sizeof command)) {
        PxVolumeRestore(PreviewVolumeToken);
        return PreviewFailed;
    }
    wsprintf(command, "open waveaudio!%s alias battle", path);
    if (mciSendString(command, nullptr, 0, 0) != 0) {
        PxVolumeRestore(PreviewVolumeToken);
        return PreviewFailed;
    }
    if (mciSendString("play battle from 0 notify", nullptr, 0, dialog) != 0) {
        mciSendString("close battle", nullptr, 0, 0);
        PxVolumeRestore(PreviewVolumeToken);
        return PreviewFailed;
    }
    return 0;
}

void StopPreview() {
    mciSendString("stop battle", nullptr, 0, 0);
    mciSendString("close battle", nullptr, 0, 0);
    PxVolumeRestore(PreviewVolumeToken);
}
