#pragma once

// The whole window layer, for callers that use much of it.

#include "win16/user/event_source.h"
#include "win16/user/far_pointer.h"
#include "win16/user/hooks.h"
#include "win16/user/input_state.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/paint.h"
#include "win16/user/proc_instance.h"
#include "win16/user/system_metrics.h"
#include "win16/user/timer.h"
#include "win16/user/user_types.h"
#include "win16/user/virtual_keys.h"
#include "win16/user/window.h"
#include "win16/user/window_class.h"
#include "win16/user/window_dc.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"
