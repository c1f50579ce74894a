// The file list and the contents list: files named by a wildcard or by the lines of a list
// file, each line with or without a title.
#pragma once

#include <string_view>

namespace vedrel {

// Appends the files fileSpec stands for (a wildcard or one file) to the file list, each
// going with contents entry contentsIndex (-1: none); the first of them stores that entry's
// page number. True when anything was added.
bool AddFiles(std::string_view fileSpec, int contentsIndex);

// Reads the list file named by ListName into the file list and the contents list; ends the
// run on the list problems (titles on some lines only, a line that names no file and Esc).
void GetFilesFromList();

} // namespace vedrel
