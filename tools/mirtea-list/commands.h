#pragma once

// The commands of mirtea-list. Each returns the program's exit status.

namespace mirtea_list {

// Settings, then every entry as the show will take it.
int Show();
// The effect names and their numbers.
int Effects();
// Appends the pictures of paths (as the file system names them) with one
// effect, each only when its stored form opens the same file: args are
// EFFECT PATH...
int Add(int argc, char** argv);
// Empties the list.
int Clear();

int Usage();

}  // namespace mirtea_list
