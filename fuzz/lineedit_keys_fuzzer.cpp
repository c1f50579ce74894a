// The line editor's key rules over arbitrary keys: any field size, allowed set, insert or
// overwrite, script and quote states. The text never outgrows the field, and the cursor stays
// within it (one place past the end at most, inside the field once settled for a redraw).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "toolkit/lineedit_field.h"

namespace {

void CheckField(const toolkit::EditField& field) {
    if (field.maxLen < 1 || field.maxLen > static_cast<int>(toolkit::EditMaxLen)) std::abort();
    if (field.text.size() > static_cast<std::size_t>(field.maxLen)) std::abort();
    if (field.pos < 1 || field.pos > field.maxLen + 1) std::abort();
    if (field.pos > static_cast<int>(field.text.size()) + 1) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 3) return 0;
    const int maxLen = static_cast<int>(bytes[0]) - 40; // below 1 and above 80 too
    const std::uint8_t flags = bytes[1];
    toolkit::CharSet allowed;
    switch (bytes[2] % 4) {
    case 0:
        break; // empty: every character but the terminators
    case 1:
        allowed = toolkit::CharsOf("0123456789ABCDEFabcdef");
        break;
    case 2:
        allowed = toolkit::CharRange(32, 126);
        break;
    default:
        allowed = toolkit::CharRange(bytes[2], 255);
        break;
    }
    const std::string start(reinterpret_cast<const char*>(bytes + 3),
                            std::min<std::size_t>(size - 3, 100));
    toolkit::EditField field =
        toolkit::MakeEditField(start, 24, 3, 7, 24, 1, 7, maxLen, (flags & 1) != 0, allowed);
    field.overwrite = (flags & 2) != 0;
    CheckField(field);
    toolkit::ScriptState script;
    script.variant = (flags & 4) != 0 ? toolkit::ScriptVariant::KorvanDobbrin
                                      : toolkit::ScriptVariant::VedrelTarnwick;
    for (std::size_t i = 3; i + 1 < size; i += 2) {
        field.key = toolkit::KeyRead{bytes[i], (bytes[i + 1] & 1) != 0};
        script.quoteMode = (bytes[i + 1] & 2) != 0;
        script.active = (bytes[i + 1] & 4) != 0;
        (void)toolkit::HandleKey(field, script);
        field.full = static_cast<int>(field.text.size()) == field.maxLen;
        // The editor ends its input here, as EditLine does: LF leaves its one character.
        if (field.full ||
            (toolkit::IsTerminator(field.key) && !(script.quoteMode && script.active)))
            break;
        CheckField(field);
        if ((bytes[i + 1] & 8) != 0) {
            toolkit::SettleForRedraw(field);
            if (field.pos > field.maxLen) std::abort();
        }
    }
    return 0;
}
