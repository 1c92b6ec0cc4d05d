#pragma once

// Ends the window layer as a program ends, once no decode a closed show
// dropped still runs inside Qt's readers; one that outlasts a generous bound
// ends the process at once with exit_code instead (what the show stores is
// stored by then), since taking Qt down under it would crash the exit.

namespace host {

int EndDisplay(int exit_code);

}  // namespace host
