/*
 * Serves keys from one in-memory buffer and, once that is used up, from the keyboard. FillScript
 * loads the command tail and any waiting text, trims the result and counts its words.
 * NextScriptKey then steps through it, decoding escapes with DecodeAt, while TakeScriptWord cuts
 * out a whole word and moves the reading position behind it. They share the single global script.
 * InitScript only notes that standard input is pending; the functions that deliver keys, words or
 * contents call TakePendingStdin first, which refills the buffer with that input added.
 */
#include "toolkit/script_input.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/console.h"
#include "platform/exit_chain.h"
#include "platform/memory.h"
#include "toolkit/heap_block.h"
#include "toolkit/sounds.h"
#include "toolkit/std_handles.h"
#include "toolkit/strings.h"

namespace toolkit {

namespace {

constexpr std::uint8_t DoubleQuote = 34;
constexpr std::uint8_t NumberSign = 35;
constexpr std::uint8_t Backslash = 92;
constexpr std::uint8_t Caret = 94;
constexpr std::uint8_t Tilde = 126;
constexpr std::size_t ShortStringMax = 255;

bool IsEscapeStarter(std::uint8_t c) {
    return c == DoubleQuote || c == NumberSign || c == Backslash || c == Caret;
}
bool IsControlLetter(std::uint8_t c) {
    return c >= 64 && c <= 95;
}
// CR (13) is not a separator, although IsTrimmedSpace drops it at both ends of the buffer; inside
// the text it counts as part of a word.
bool IsWordSeparator(std::uint8_t c) {
    return c == 9 || c == 10 || c == 32;
}
bool IsTrimmedSpace(std::uint8_t c) {
    return c == 9 || c == 10 || c == 13 || c == 32;
}
bool IsDigit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

// Positions are indices into the characters; readPos is the last character delivered, or the
// one the next read delivers while firstRead is set.
struct ScriptBuffer {
    HeapBlock block; // Capacity + 2 bytes, as on DOS where the count word stood in front
    std::size_t capacity = 0;
    std::size_t count = 0;
    std::ptrdiff_t readPos = 0;
    // Lower bound for readPos: 0 after a reset, or the start of the text behind the word last
    // taken.
    std::ptrdiff_t startPos = 0;
    // Index of the last character, inclusive, so count - 1; -1 makes Holds fail for every
    // position.
    std::ptrdiff_t endPos = -1;
    // True while the buffer still has a character to deliver; once false, keys come from the
    // keyboard.
    bool active = false;
    bool firstRead = true;
    bool quoteMode = false;
    // Set once when the buffer is filled; taking words does not lower it.
    std::uint8_t wordCount = 0;
    ScriptVariant variant = ScriptVariant::KorvanDobbrin;

    std::uint8_t* Chars() const { return block.Data(); }
    bool Holds(std::ptrdiff_t pos) const { return pos >= 0 && pos <= endPos && block; }
};

ScriptBuffer script;
bool stdinPending = false; // standard input still to be taken, at the first read of the buffer
KeyboardReader keyboardReader;
std::optional<std::uint8_t> pendingScan; // the scan code of an extended key half delivered

[[noreturn]] void NoTerminalStop() {
    WriteStdErr("No terminal to read keys from.\n");
    platform::ExitProgram(1);
}

platform::BiosKey KeyboardKey() {
    if (keyboardReader) return keyboardReader();
    if (std::optional<platform::BiosKey> key = platform::ReadKey()) return *key;
    NoTerminalStop();
}

// An extended key takes two calls: the first returns 0 and parks the scan code, the second hands
// that out without reading another key.
std::uint8_t KeyboardChar() {
    if (pendingScan) return *std::exchange(pendingScan, std::nullopt);
    const platform::BiosKey key = KeyboardKey();
    if (key.character == 0) pendingScan = key.scan;
    return key.character;
}

void DropTrailingSpace() {
    while (script.count > 0 && IsTrimmedSpace(script.Chars()[script.count - 1]))
        --script.count;
}

// Moves the remaining text down to index 0, where ResetScript starts reading, and zeroes the bytes
// freed behind it. The two ranges can overlap, hence memmove.
void DropLeadingSpace() {
    std::uint8_t* chars = script.Chars();
    std::size_t lead = 0;
    while (lead < script.count && IsTrimmedSpace(chars[lead]))
        ++lead;
    std::memmove(chars, chars + lead, script.count - lead);
    std::memset(chars + script.count - lead, 0, lead);
    script.count -= lead;
}

// Counts a word where it ends: at a separator right after a non-separator, or at the last
// character. "ab cd" counts at index 2 and at index 4. Quotes do not hold words together.
std::uint8_t CountWords() {
    const std::uint8_t* chars = script.Chars();
    unsigned words = 0;
    for (std::size_t i = 0; i < script.count; ++i) {
        const bool endsWord = IsWordSeparator(chars[i]) ? i > 0 && !IsWordSeparator(chars[i - 1])
                                                        : i + 1 == script.count;
        if (endsWord) ++words;
    }
    // A byte on DOS; held at its largest rather than wrapped to a small count.
    return static_cast<std::uint8_t>(std::min(words, 255u));
}

// Fills the buffer from the tail and then from nextWaiting (nullopt: nothing more waits).
// False, with the buffer released, when more arrives than it holds.
template <class NextWaiting>
bool FillScript(std::string_view tail, NextWaiting nextWaiting, ScriptVariant variant) {
    // Drops the old buffer before the free heap is measured, so tail must not point into it.
    script = ScriptBuffer{};
    pendingScan.reset();
    script.variant = variant;
    const std::size_t largest = platform::LargestFreeBlock();
    // Two bytes are set aside for the larger block: 1002 free bytes give a capacity of 1000. Below
    // 2 the capacity is 0, where a plain subtraction would wrap to a huge number.
    script.capacity = std::min(ScriptCapacity, largest >= 2 ? largest - 2 : 0);
    script.block = HeapBlock::Take(script.capacity + 2);
    if (!script.block)
        script.capacity = 0;
    else
        std::memset(script.Chars(), 0, script.block.Size());

    bool overflow = tail.size() > script.capacity;
    if (!overflow && !tail.empty()) {
        std::memcpy(script.Chars(), tail.data(), tail.size());
        script.count = tail.size();
        DropTrailingSpace();
    }
    while (!overflow) {
        const std::optional<std::uint8_t> c = nextWaiting();
        if (!c) break;
        // Tested only once another character has arrived, so input that fills the buffer exactly
        // still passes. Trimming comes later, so surrounding spaces count towards the limit.
        if (script.count >= script.capacity)
            overflow = true;
        else
            script.Chars()[script.count++] = *c;
    }
    // The capacity is left as it is, because StopOnOverflow prints it.
    if (overflow) {
        script.block = HeapBlock{};
        script.count = 0;
        script.active = false;
        return false;
    }
    if (script.count > 0) {
        DropTrailingSpace();
        DropLeadingSpace();
        script.wordCount = CountWords();
    }
    ResetScript();
    return true;
}

// Decodes the escape starting at pos (K/D rules, or the V/T ones); pos ends on the last
// character used. Never looks past endPos.
std::uint8_t DecodeAt(std::ptrdiff_t& pos) {
    const std::uint8_t* chars = script.Chars();
    const std::ptrdiff_t end = script.endPos;
    std::uint8_t c = chars[pos];
    // An escape needs a character after it; a starter at the very end is delivered as itself.
    if (pos >= end) return c;
    if (c == DoubleQuote) {
        c = chars[++pos];
        // Outside a run a quote opens one. Inside, it closes the run unless a second quote
        // follows, which keeps the run open and is delivered. The mark itself gives no key: the
        // character after it is decoded in its place.
        script.quoteMode = !script.quoteMode || c == DoubleQuote;
        if (pos >= end) return c;
    }
    const std::uint8_t next = chars[pos + 1];
    switch (c) {
    case Backslash:
        ++pos;
        return next;
    case Caret:
        // ^M gives 77 - 64 = 13. Before a character outside 64 to 95 the caret is an ordinary key,
        // and pos stays put so that character is the next one read.
        if (!IsControlLetter(next)) return Caret;
        ++pos;
        return static_cast<std::uint8_t>(next - 64);
    case NumberSign: {
        if (!IsDigit(next)) return NumberSign;
        const bool twoDigits = script.variant == ScriptVariant::VedrelTarnwick;
        unsigned value = 0;
        int digits = 0;
        // KorvanDobbrin swallows all the digits but counts only the first three: #1234 gives 123,
        // and #300 gives 300 - 256 = 44. VedrelTarnwick stops after two, so #123 gives 12 and the
        // 3 is the next key.
        while (pos < end && IsDigit(chars[pos + 1])) {
            if (twoDigits && digits == 2) break;
            ++pos;
            if (digits < 3) value = value * 10 + (chars[pos] - '0');
            ++digits;
        }
        return static_cast<std::uint8_t>(value % 256);
    }
    default:
        return c;
    }
}

} // namespace

std::string CommandTail(int argc, const char* const* argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    return tail;
}

namespace {

[[noreturn]] void StopOnOverflow() {
    AlarmOn();
    const std::string room = NumText(static_cast<std::int64_t>(script.capacity));
    // A buffer cut short by the heap is a lack of memory, not too much input.
    WriteStdErr(script.capacity < ScriptCapacity
                    ? "Not enough memory for the input (room for " + room + " chars)\n"
                    : "Input Buffer Overflow (> " + room + " chars)\n");
    AlarmOff();
    // A stop on too much input is a failure, so it must not end with the success code.
    platform::ExitProgram(1);
}

// Standard input joins the buffer the first time the buffer is read, so that a program which
// never reads it (a command-line run, Dobbrin) leaves it to whoever comes next.
void TakePendingStdin() {
    if (!stdinPending) return;
    // Cleared before ScriptContents is called, since that calls this function again and would
    // recurse without end. It is cleared even if nothing is ready, so input arriving later is not
    // picked up.
    stdinPending = false;
    if (!platform::StdinReady()) return;
    // A real copy is needed: FillScript discards the block that the view from ScriptContents
    // points into.
    const std::string held(ScriptContents());
    auto nextWaiting = []() -> std::optional<std::uint8_t> {
        if (!platform::StdinReady()) return std::nullopt;
        return platform::ReadStdinChar();
    };
    if (!FillScript(held, nextWaiting, script.variant)) StopOnOverflow();
}

} // namespace

void InitScript(std::string_view commandTail, ScriptVariant variant) {
    auto nothingWaiting = []() -> std::optional<std::uint8_t> { return std::nullopt; };
    if (!FillScript(commandTail, nothingWaiting, variant)) StopOnOverflow();
    // A terminal on standard input is the keyboard, which the editor reads itself.
    stdinPending = !platform::StdinIsTerminal();
}

bool LoadScript(std::string_view commandTail, std::string_view waiting, ScriptVariant variant) {
    // Keeps a later read from adding the real standard input to the text loaded here.
    stdinPending = false;
    std::size_t next = 0;
    auto nextWaiting = [&]() -> std::optional<std::uint8_t> {
        if (next >= waiting.size()) return std::nullopt;
        return static_cast<std::uint8_t>(waiting[next++]);
    };
    return FillScript(commandTail, nextWaiting, variant);
}

// Also undoes TakeScriptWord, as startPos goes back to 0. The word count is left alone.
void ResetScript() {
    if (script.count > 0) {
        // The first read delivers the first character itself.
        script.readPos = 0;
        script.endPos = static_cast<std::ptrdiff_t>(script.count) - 1;
        script.active = true;
        script.firstRead = true;
    } else {
        script.block = HeapBlock{};
        script.readPos = 0;
        script.endPos = -1;
        script.active = false;
    }
    script.startPos = script.readPos;
    script.quoteMode = false;
}

std::uint8_t NextScriptKey() {
    TakePendingStdin();
    if (script.readPos < script.startPos) script.readPos = script.startPos;
    if (script.active) {
        // After a reset or a taken word readPos already stands on the character to deliver;
        // otherwise it stands on the last one used and must move on first.
        if (script.firstRead)
            script.firstRead = false;
        else
            ++script.readPos;
        if (script.Holds(script.readPos)) {
            std::uint8_t ch = script.Chars()[script.readPos];
            if (IsEscapeStarter(ch)) ch = DecodeAt(script.readPos);
            // Cleared together with the last character, not on the read after it, so ScriptActive
            // is already false when that character is returned. The test follows DecodeAt because
            // an escape can move readPos to the end.
            if (script.readPos >= script.endPos) script.active = false;
            return ch;
        }
        script.active = false;
    }
    return KeyboardChar();
}

// Both halves can come from the buffer: #0; gives 0 and then 59, returned as extended key 59.
KeyRead ReadScriptKeyEx() {
    const std::uint8_t ch = NextScriptKey();
    if (ch != 0) return {ch, false};
    return {NextScriptKey(), true};
}

std::uint8_t ScriptWordCount() {
    TakePendingStdin();
    return script.wordCount;
}

// Splits at the same separators as CountWords, so word numbers match ScriptWordCount. With n = 0,
// s is left unchanged and only the reading position is reset.
void TakeScriptWord(std::string& s, std::uint8_t n, bool decode) {
    TakePendingStdin();
    std::ptrdiff_t pos = 0;
    if (!script.block || script.count == 0) {
        s.clear();
    } else if (n > 0) {
        const std::uint8_t* chars = script.Chars();
        const std::ptrdiff_t end = script.endPos;
        auto skipSeparators = [&] {
            while (pos <= end && IsWordSeparator(chars[pos]))
                ++pos;
        };
        auto skipWord = [&] {
            while (pos <= end && !IsWordSeparator(chars[pos]))
                ++pos;
        };
        for (int word = 1; word < n; ++word) {
            skipSeparators();
            skipWord();
        }
        // If the buffer has fewer than n words, pos is already end + 1 here: s becomes empty, and
        // active ends up false because Holds fails.
        skipSeparators();
        const std::ptrdiff_t first = pos;
        skipWord();
        const auto length = static_cast<std::size_t>(pos - first);
        // The cut to 255 comes before decoding. The rest of a longer word is lost to later reads
        // too, since pos already stands behind the whole word.
        s.assign(reinterpret_cast<const char*>(chars + first), std::min(length, ShortStringMax));
        if (decode) s = DecodeEscapes(s);
        skipSeparators();
    }
    script.startPos = pos;
    script.readPos = pos;
    // Makes the next read deliver the character at pos instead of stepping past it.
    script.firstRead = true;
    script.active = script.Holds(pos);
}

std::string DecodeEscapes(std::string_view s) {
    std::string out;
    // Decides only what a quote means; the other escapes are decoded the same way inside and
    // outside a run.
    bool inRun = false;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<std::uint8_t>(s[i]);
        const bool hasNext = i + 1 < n;
        const auto next = hasNext ? static_cast<std::uint8_t>(s[i + 1]) : std::uint8_t{0};
        switch (c) {
        // "a""b" gives a"b: the first quote opens the run, the doubled one adds a quote, the last
        // one closes it. Outside a run, "" opens and closes and adds nothing.
        case DoubleQuote:
            if (!hasNext)
                inRun = false;
            else if (!inRun)
                inRun = true;
            else if (next == DoubleQuote)
                out += '"', ++i;
            else
                inRun = false;
            break;
        case NumberSign: {
            unsigned value = 0;
            int digits = 0;
            // Differs from DecodeAt: at most three digits are taken in either variant, so #1234
            // gives code 123 and then the character 4. A value above 255, or a # without digits,
            // adds nothing.
            while (digits < 3 && i + 1 < n && IsDigit(static_cast<std::uint8_t>(s[i + 1]))) {
                value = value * 10 + (s[++i] - '0');
                ++digits;
            }
            if (digits > 0 && value < 256) out += static_cast<char>(value);
            break;
        }
        case Caret:
            if (hasNext && IsControlLetter(next)) {
                out += static_cast<char>(next - 64);
                ++i;
            } else if (hasNext && next == Tilde && i + 2 < n &&
                       IsControlLetter(static_cast<std::uint8_t>(s[i + 2]))) {
                // ^~M gives 77 + 64 = 141, which is 13 + 128.
                out += static_cast<char>(static_cast<std::uint8_t>(s[i + 2]) + 64);
                i += 2;
            } else if (hasNext) {
                ++i; // the caret and the character after it are dropped
            }
            break;
        case Backslash:
            if (hasNext) out += s[++i];
            break;
        default:
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool ScriptActive() {
    TakePendingStdin();
    return script.active;
}
bool ScriptQuoteMode() {
    return script.quoteMode;
}
void SetScriptQuoteMode(bool on) {
    script.quoteMode = on;
}
ScriptVariant CurrentScriptVariant() {
    return script.variant;
}

// The view points into the buffer itself, so it must not be kept across a call that refills or
// releases it.
std::string_view ScriptContents() {
    TakePendingStdin();
    if (!script.block) return {};
    return {reinterpret_cast<const char*>(script.Chars()), script.count};
}

void SetKeyboardReader(KeyboardReader reader) {
    keyboardReader = std::move(reader);
    // A scan code left over from the previous reader must not turn up as the first key of the new
    // one.
    pendingScan.reset();
}

KeyRead ReadKeyboardEx() {
    // Finishes an extended key whose 0 NextScriptKey has already delivered; otherwise its scan
    // code would surface later as an ordinary character.
    if (pendingScan) return {*std::exchange(pendingScan, std::nullopt), true};
    return KeyReadOf(KeyboardKey());
}

} // namespace toolkit
