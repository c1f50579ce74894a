/*
 * Formats a file's time stamp and the current time as texts for headers. The formatters work on
 * plain numbers; SetFileDates reads the stamp and the clock and stores the four results in subst.
 * Times are rounded to the minute before the hour gets its printed form.
 */
#include "vedrel/file_dates.h"

#include "platform/clock.h"
#include "toolkit/file_date.h"
#include "toolkit/strings.h"
#include "vedrel/vedrel_state.h"

namespace vedrel {

namespace {

// Exactly the length of "Sept. 30, 1994", so a four-digit year is not cut.
constexpr std::size_t DateTextMax = 14;

std::string Num(int value) {
    return toolkit::NumText(value);
}

// ":" and the minute, with a leading zero below 10.
std::string MinuteText(int minute) {
    return (minute < 10 ? ":0" : ":") + Num(minute);
}

} // namespace

std::string FileDateText(int year, int month, int day) {
    static constexpr const char* MonthNames[12] = {"Jan.",  "Feb.", "March", "April",
                                                   "May",   "June", "July",  "Aug.",
                                                   "Sept.", "Oct.", "Nov.",  "Dec."};
    // A month of 0 leaves no name, and the text then begins with a space.
    const std::string name = month >= 1 && month <= 12 ? MonthNames[month - 1] : "";
    return std::string(toolkit::CutTo(name + " " + Num(day) + ", " + Num(year), DateTextMax));
}

std::string FileTimeText(int hour, int minute, int second) {
    // The carry comes before the choice of am or pm: 11:59:30 becomes 12:00 pm, while 23:59:30
    // reaches hour 24 and gives 12:00 am.
    if (second >= 30 && ++minute == 60) {
        minute = 0;
        ++hour;
    }
    std::string suffix = " am";
    if (hour == 0 || hour == 24) {
        hour = 12;
    } else if (hour == 12) {
        suffix = " pm";
    } else if (hour > 12) {
        hour -= 12;
        suffix = " pm";
    }
    return std::string(toolkit::CutTo(Num(hour) + MinuteText(minute) + suffix, DateTextMax));
}

std::string RunDateText(int year, int month, int day) {
    // The year's last two digits: "12/24/26", "1/5/05".
    const int shortYear = ((year % 100) + 100) % 100;
    const std::string yearText = (shortYear < 10 ? "0" : "") + Num(shortYear);
    return std::string(toolkit::CutTo(Num(month) + "/" + Num(day) + "/" + yearText, DateTextMax));
}

std::string RunTimeText(int hour, int minute, int second, int hundredths) {
    // This can lift 29 seconds to 30 and with them the minute; a second of 60 does no harm, as it
    // is just compared with 30.
    if (hundredths >= 50) ++second;
    if (second >= 30 && ++minute == 60) {
        minute = 0;
        ++hour;
    }
    if (hour == 24) hour = 0;
    return std::string(toolkit::CutTo(Num(hour) + MinuteText(minute), DateTextMax));
}

void SetFileDates(std::string_view fileName) {
    const platform::DosDateTime stamp = toolkit::ReadFileDate(fileName);
    subst.FileDate = FileDateText(stamp.year, stamp.month, stamp.day);
    subst.FileTime = FileTimeText(stamp.hour, stamp.minute, stamp.second);
    const platform::DosDate today = platform::Today();
    subst.RunDate = RunDateText(today.year, today.month, today.day);
    const std::uint32_t now = platform::TimeOfDayHundredths();
    // A count of 6391020 hundredths gives 63910 seconds, which split into 17, 45 and 10 and show
    // as 17:45.
    const int seconds = static_cast<int>(now / 100);
    subst.RunTime =
        RunTimeText(seconds / 3600, seconds / 60 % 60, seconds % 60, static_cast<int>(now % 100));
}

} // namespace vedrel
