// Which printer language the bytes are in: named, read from a printer-data file's title line,
// or guessed from the bytes themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace preview {

enum class Language { Escp, Pcl };

// "escp" or "pcl" (any case).
std::optional<Language> LanguageNamed(std::string_view word);
// A printer name as a data file's title line gives it ("Epson ESC/P", "HP LaserJet").
std::optional<Language> LanguageOfPrinterName(std::string_view name);
// From the escape sequences at the start of the bytes; ESC/P when nothing tells them apart.
Language GuessLanguage(const std::uint8_t* data, std::size_t count);

} // namespace preview
