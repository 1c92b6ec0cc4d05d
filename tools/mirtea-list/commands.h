#pragma once

// The commands of mirtea-list. Each returns the program's exit status.

namespace mirtea_list {

// Settings, then every entry as the show will take it.
int Show();
// The effect names and their numbers.
int Effects();
// Appends the pictures that paths (as the file system names them) name, or
// find in folders, with one effect or one drawn per picture; a file the show
// would not take is said and passed over, and what passes 499 pictures is
// left out. args are [-r] EFFECT PATH...
int Add(int argc, char** argv);
// Sets the other settings, all in one go: args are KEY VALUE...
int Set(int argc, char** argv);
// Empties the list.
int Clear();

int Usage();

}  // namespace mirtea_list
