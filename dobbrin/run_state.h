// Dobbrin's module-level state: what the command line chose, the open files and the two blocks,
// kept for the whole run so that every way out can close and free them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device.h"
#include "platform/dos_file.h"

namespace dobbrin {

inline constexpr std::string_view Banner = "Dobbrin 1.00";
inline constexpr std::string_view DefaultOutName = "PRN";
inline constexpr std::string_view DefaultDataFileName = "KORVAN.DAT";
inline constexpr std::size_t InBlockMax = 24576;

// Where the copies go.
enum class OutMode : std::uint8_t { BiosPort = 0, DosPrinter = 1, File = 2 };

struct RunState {
    std::string ReadFile;                          // argument 1, upper-cased
    std::string OutFile{DefaultOutName};           // the output name as typed, upper-cased
    OutMode Mode = OutMode::DosPrinter;            // (outfile)
    std::uint8_t PortNo = 0;                       // BIOS port of BiosPort: LPT1 is 0
    std::string DataFileName{DefaultDataFileName}; // (/D)
    bool Batch = false;                            // (/B) no question asked
    std::int16_t Copies = 1;                       // (/N)

    platform::DosFile In;                        // readfile, record size 1
    platform::DosFile Out;                       // outfile when Mode is File and it names a file
    std::optional<platform::DeviceId> OutDevice; // outfile when Mode is File and it names a device
    bool OutCreated = false;                     // Out did not exist before Dobbrin opened it
    std::uint64_t ReadFileSize = 0;
    char* InBlock = nullptr;
    std::size_t InBlockSize = 0;
    char* OutBlock = nullptr;
    std::size_t OutBlockSize = 0;
};

extern RunState run;

} // namespace dobbrin
