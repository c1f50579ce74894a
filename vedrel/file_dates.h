// The four date and time texts that headers can show.
#pragma once

#include <string>
#include <string_view>

namespace vedrel {

// 'Sept. 30, 1994' (cut to 14); an empty month name outside 1..12.
std::string FileDateText(int year, int month, int day);
// '9:05 am', '12:30 pm' (seconds of 30 or more round the minute up).
std::string FileTimeText(int hour, int minute, int second);
// '12/5/94': month/day/two-digit year, without leading zeros.
std::string RunDateText(int year, int month, int day);
// '9:05', '17:45' (hundredths and seconds round up as the run time does).
std::string RunTimeText(int hour, int minute, int second, int hundredths);
// Fills FileDate, FileTime (from the file's stamp, zeros when it cannot be opened), RunDate and
// RunTime (now).
void SetFileDates(std::string_view fileName);

} // namespace vedrel
