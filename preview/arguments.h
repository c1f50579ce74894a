// The command line of platen-preview.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "preview/cairo_pages.h"
#include "preview/language.h"

namespace preview {

struct Arguments {
    std::optional<Language> printer; // --printer
    std::string dataFile;            // --data
    bool terminal = false;           // --terminal (also when no other output is asked for)
    std::string pdfFile;             // --pdf
    std::string pngFolder;           // --png
    Paper paper = Paper::Letter;     // --paper
    std::string input;               // empty or "-": standard input
    bool help = false;
};

inline constexpr const char* Usage =
    "usage: platen-preview [--printer escp|pcl] [--data FILE] [--terminal] [--pdf FILE]\n"
    "                      [--png FOLDER] [--paper letter|a4] [FILE]\n";

// The arguments, or nullopt with the reason in error.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& words, std::string& error);

} // namespace preview
