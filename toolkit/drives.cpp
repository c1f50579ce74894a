#include "toolkit/drives.h"

#include "platform/drive.h"
#include "toolkit/strings.h"

namespace toolkit {

namespace {

char UpperLetter(char letter) {
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

} // namespace

bool DriveExists(char letter) {
    return platform::DriveExists(UpperLetter(letter));
}

bool DriveWritable(char letter) {
    // The file system's own answer (read-only mount, no space left) rather than creating and
    // erasing a probe file in the drive's root, which a POSIX user may not own.
    return platform::DriveWritable(UpperLetter(letter));
}

std::uint8_t CurrentDrive() {
    return static_cast<std::uint8_t>(platform::CurrentDriveNumber());
}

std::string CurrentDir() {
    return UpperCase(platform::CurrentDirectory());
}

} // namespace toolkit
