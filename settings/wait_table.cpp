/*
 * Finds the step for a stored wait label by loading the label strings in table order and comparing
 * them with it.
 */
#include "settings/wait_table.h"

#include "settings/program.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/text.h"

int FindWaitStep(LPCSTR label) {
    char candidate[WaitLabelSize];
    for (int index = 0; index < WaitStepCount; ++index) {
        LoadString(ProgramInstance, WaitTable[index].label, candidate, sizeof candidate);
        if (lstrcmp(label, candidate) == 0)
            return index;
    }
    return 0;
}
