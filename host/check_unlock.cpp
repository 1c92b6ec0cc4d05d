/*
 * The close check starts out as CheckUnlock, before any dynamic initialiser runs.
 */
#include "host/check_unlock.h"

UnlockCheck SaverUnlockCheck = CheckUnlock;
