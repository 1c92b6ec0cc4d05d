#pragma once

// A long decode on a thread of its own, while the thread that asked for it
// keeps the program's input answered.

#include <atomic>
#include <functional>
#include <optional>

#include "platform/abort_proc.h"
#include "platform/picture_reader.h"

namespace platform {

// How often the waiting thread looks at its input.
inline constexpr int kAbortCheckMilliseconds = 20;

// The abort check handed to PxSetAbortProc, or 0.
ABORTPROC CurrentAbortProc();

// Work given to another thread. It owns everything it uses (it may outlive
// the caller) and gives up early, where it can, once cancel is set.
using DecodeWork = std::function<DecodedPicture(const std::atomic<bool>& cancel)>;

// Runs work on a thread of its own. Every kAbortCheckMilliseconds until it
// is done, this thread processes the platform's events and calls check; the
// first 0 from check ends the wait with nothing, and the work, told to stop,
// then finishes on its own and frees what it made. Without a thread to be
// had, work runs here.
std::optional<DecodedPicture> DecodeAnswering(DecodeWork work, ABORTPROC check);

// Work told to stop that is still running; for tests.
int AbandonedDecodesRunning();

}  // namespace platform
