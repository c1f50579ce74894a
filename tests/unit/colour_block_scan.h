// Finding the ColourBlock marker in executable images, for the image tests. The marker is put
// together at run time, so these tests do not add a copy of it to the images they scan.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace colour_block_test {

inline std::string MarkerFromPieces() {
    static const char reversed[] = ":SROLOC";
    const volatile char* piece = reversed;
    std::string marker;
    for (int i = 6; i >= 0; --i)
        marker.push_back(piece[i]);
    return marker;
}

inline int CountInFile(const std::filesystem::path& path, const std::string& needle) {
    std::ifstream in(path, std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int count = 0;
    for (auto at = image.find(needle); at != std::string::npos; at = image.find(needle, at + 1))
        ++count;
    return count;
}

// The running test executable, and build/bin beside its tests folder.
inline std::filesystem::path SelfImage() {
    return std::filesystem::read_symlink("/proc/self/exe");
}
inline std::filesystem::path BinFolder() {
    return SelfImage().parent_path().parent_path() / "bin";
}

} // namespace colour_block_test
