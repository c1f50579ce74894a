/*
 * Opens, measures, appends to and closes files through the platform layer, handing failures back
 * as a Status, false or -1. OpenForReading replaces whatever file its DosFile held, and
 * TextFileExists is built on it. The append routines expect a file that is already open and leave
 * it open.
 */
#include "toolkit/files.h"

#include <string>
#include <utility>

#include "toolkit/strings.h"

namespace toolkit {

namespace {

constexpr std::string_view CrLf = "\r\n";
// Texts up to this length go out with their line end in one write.
constexpr std::size_t OneBlockMax = 252;

} // namespace

platform::Status AppendToFile(platform::DosFile& f, std::string_view s) {
    // The seek comes before each append, so the position left by earlier reads or writes does not
    // matter.
    if (platform::Status moved = platform::SeekToEnd(f); !moved) return moved;
    return platform::WriteBytes(f, s);
}

platform::Status AppendLineToFile(platform::DosFile& f, std::string_view s) {
    if (platform::Status moved = platform::SeekToEnd(f); !moved) return moved;
    // A text of 252 characters goes out as one write of 254 bytes. With 253 the CR LF is a second
    // write, so a failure there can leave the text in the file without its line end.
    if (s.size() > OneBlockMax) {
        if (platform::Status written = platform::WriteBytes(f, s); !written) return written;
        return platform::WriteBytes(f, CrLf);
    }
    std::string line(s);
    line += CrLf;
    return platform::WriteBytes(f, line);
}

std::int64_t FileSizeOf(std::string_view name) {
    platform::Result<platform::DosFile> opened =
        platform::OpenFile(CutTo(name, FileNameMax), platform::OpenMode::ReadOnly, 1);
    if (!opened) return -1;
    const platform::Result<std::uint64_t> size = platform::SizeOf(*opened);
    (void)platform::Close(*opened);
    // Tested only after the close, so a failed size query does not leave the file open.
    if (!size) return -1;
    return static_cast<std::int64_t>(size.Value());
}

platform::Status OpenForReading(platform::DosFile& f, std::string_view name, bool byteRecords) {
    // The result of closing the earlier file is dropped; the caller hears only how the new open
    // went.
    if (f.IsOpen()) (void)platform::Close(f);
    // Read-only access, so that files the user may not write can still be read.
    platform::Result<platform::DosFile> opened = platform::OpenFile(
        CutTo(name, FileNameMax), platform::OpenMode::ReadOnly, byteRecords ? 1 : 128);
    if (!opened) {
        f = platform::DosFile{};
        return opened.Error();
    }
    f = std::move(opened.Value());
    return {};
}

platform::Status CloseFile(platform::DosFile& f) {
    return platform::Close(f);
}

platform::Status CloseText(platform::DosFile& t) {
    return platform::Close(t);
}

bool TextFileExists(std::string_view name) {
    platform::DosFile f;
    if (!OpenForReading(f, name, false)) return false;
    (void)platform::Close(f);
    return true;
}

} // namespace toolkit
