#include "platform/key_decoder.h"

#include <string_view>

#include "platform/key_tables.h"

namespace platform {

namespace {

using namespace keys;

constexpr std::size_t MaxParameterBytes = 32;

// xterm's modifier parameter is 1 + a bit set: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta (taken as Alt).
unsigned ModifiersOf(int parameter) {
    if (parameter < 2) return NoModifier;
    const unsigned bits = static_cast<unsigned>(parameter - 1);
    return (bits & 7u) | ((bits & 8u) ? Alt : 0u);
}

// The numbers of a sequence's parameter bytes. Empty fields are -1; a field's sub-parameters
// (kitty's "97:65") are ignored. False for bytes no key sequence has (private markers,
// intermediates), so that replies the terminal makes are dropped.
constexpr int MaxParameters = 4;
struct Parameters {
    int values[MaxParameters] = {-1, -1, -1, -1};
    int count = 0;
};
bool ParseParameters(std::string_view bytes, Parameters& out) {
    out = Parameters{};
    if (bytes.empty()) return true;
    int field = 0;
    bool inSubParameter = false;
    out.count = 1;
    for (const char c : bytes) {
        if (c == ';') {
            if (++field >= MaxParameters) return false;
            out.count = field + 1;
            inSubParameter = false;
        } else if (c == ':') {
            inSubParameter = true;
        } else if (c >= '0' && c <= '9') {
            if (inSubParameter) continue;
            int& value = out.values[field];
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            if (value > 0x10FFFF) return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

void KeyDecoder::Reset() {
    state_ = State::Ground;
    altPrefix_ = false;
    parameters_.clear();
    utf8Remaining_ = 0;
}

BiosKey KeyDecoder::TakeKey() {
    if (keys_.empty()) return {};
    const BiosKey key = keys_.front();
    keys_.pop_front();
    return key;
}

std::optional<CursorPosition> KeyDecoder::TakeCursorReport() {
    auto report = report_;
    report_.reset();
    return report;
}

void KeyDecoder::Add(std::uint8_t byte) {
    switch (state_) {
    case State::Ground: AddGround(byte); break;
    case State::Escape:
    case State::EscapeEscape: AddEscape(byte); break;
    case State::Csi:
    case State::Ss3:
    case State::LinuxFunction:
    case State::Skip: AddSequence(byte); break;
    case State::Utf8: AddUtf8(byte); break;
    }
}

void KeyDecoder::AddGround(std::uint8_t byte) {
    if (byte == Esc) {
        state_ = State::Escape;
        return;
    }
    if (byte < 0x80) {
        Emit(PlainKey(byte));
        return;
    }
    // A UTF-8 lead byte; stray continuation bytes and impossible leads are dropped.
    if (byte >= 0xC2 && byte <= 0xDF) {
        utf8Length_ = 2;
        utf8Code_ = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        utf8Length_ = 3;
        utf8Code_ = byte & 0x0F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        utf8Length_ = 4;
        utf8Code_ = byte & 0x07;
    } else {
        return;
    }
    utf8Remaining_ = utf8Length_ - 1;
    state_ = State::Utf8;
}

void KeyDecoder::AddUtf8(std::uint8_t byte) {
    if ((byte & 0xC0) != 0x80) {
        Reset(); // the character broke off: drop it and take the byte afresh
        AddGround(byte);
        return;
    }
    utf8Code_ = (utf8Code_ << 6) | (byte & 0x3F);
    if (--utf8Remaining_ > 0) return;
    constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    const char32_t code = utf8Code_;
    const bool valid = code >= shortest[utf8Length_] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    Reset();
    if (valid) Emit({Cp437FromUnicode(code), 0});
}

void KeyDecoder::AddEscape(std::uint8_t byte) {
    if (byte == '[' || byte == 'O') {
        altPrefix_ = state_ == State::EscapeEscape;
        state_ = byte == '[' ? State::Csi : State::Ss3;
        parameters_.clear();
        return;
    }
    if (state_ == State::EscapeEscape) {
        // ESC ESC not followed by a sequence: the first ESC was the Esc key.
        Emit(PlainKey(Esc));
        state_ = State::Escape;
        AddEscape(byte);
        return;
    }
    if (byte == Esc) {
        state_ = State::EscapeEscape;
        return;
    }
    // ESC + key is how terminals send Alt+key.
    Reset();
    if (byte < 0x80) {
        if (const auto alt = AltKey(byte)) {
            Emit(*alt);
            return;
        }
    }
    Emit(PlainKey(Esc));
    AddGround(byte);
}

void KeyDecoder::AddSequence(std::uint8_t byte) {
    if (byte < 0x20 || byte >= Delete) {
        // A control byte, DEL or a non-ASCII byte cannot be part of a sequence: the unfinished
        // one is dropped and the byte counts on its own.
        Reset();
        AddGround(byte);
        return;
    }
    const bool isFinal = byte >= 0x40 && byte <= 0x7E;
    if (state_ == State::Skip) {
        if (isFinal) Reset();
        return;
    }
    if (state_ == State::LinuxFunction) {
        if (isFinal) FinishSequence(byte);
        else Reset();
        return;
    }
    if (state_ == State::Csi && byte == '[' && parameters_.empty()) {
        state_ = State::LinuxFunction;
        return;
    }
    // rxvt ends Shift+key sequences with '$' (elsewhere an intermediate byte).
    if (isFinal || (byte == '$' && state_ == State::Csi)) {
        FinishSequence(byte);
        return;
    }
    if (parameters_.size() >= MaxParameterBytes) {
        state_ = State::Skip; // far longer than any key: wait for its end and drop it
        return;
    }
    parameters_.push_back(static_cast<char>(byte));
}

void KeyDecoder::FinishSequence(std::uint8_t finalByte) {
    const Introducer introducer = state_ == State::Csi   ? Introducer::Csi
                                  : state_ == State::Ss3 ? Introducer::Ss3
                                                         : Introducer::LinuxFunction;
    const unsigned prefix = altPrefix_ ? Alt : NoModifier;
    Parameters p;
    const bool parsed = ParseParameters(parameters_, p);
    Reset();
    if (!parsed) return;

    char final = static_cast<char>(finalByte);
    unsigned implied = NoModifier;
    // rxvt marks modifiers in the final byte of the numbered keys.
    if (introducer == Introducer::Csi) {
        if (final == '^') implied = Ctrl;
        else if (final == '$') implied = Shift;
        else if (final == '@') implied = Ctrl | Shift;
        if (implied != NoModifier) final = '~';
    }

    if (introducer == Introducer::Csi && final == 'R' && expectReport_ && p.count == 2 && p.values[0] > 0 &&
        p.values[1] > 0) {
        expectReport_ = false;
        report_ = CursorPosition{p.values[0], p.values[1]};
        return;
    }
    if (introducer == Introducer::Csi && final == '~' && p.count == 3 && p.values[0] == 27) {
        EmitModifiedCharacter(p.values[2], ModifiersOf(p.values[1]) | prefix); // modifyOtherKeys
        return;
    }
    if (introducer == Introducer::Csi && final == 'u' && p.count <= 2) {
        EmitModifiedCharacter(p.values[0], ModifiersOf(p.values[1]) | prefix); // CSI u
        return;
    }

    int number = 0;
    int modifierParameter = -1;
    if (final == '~') {
        if (p.count < 1 || p.count > 2) return;
        number = p.values[0];
        modifierParameter = p.values[1];
    } else if (p.count == 2) {
        if (p.values[0] > 1) return; // CSI 1;5A and CSI ;5A; anything else is no key
        modifierParameter = p.values[1];
    } else if (p.count == 1) {
        modifierParameter = p.values[0]; // older forms: CSI 5A, SS3 2P
    } else if (p.count > 2) {
        return;
    }
    if (number < 0 || number > 255) return;
    const SequenceForm* form = FindForm(introducer, number, final);
    if (form == nullptr) return;
    Emit(BiosKeyOf(form->key, form->implied | implied | ModifiersOf(modifierParameter) | prefix));
}

void KeyDecoder::EmitModifiedCharacter(int code, unsigned modifiers) {
    if (code < 0) return;
    if (code >= 0x80) {
        // kitty numbers its functional keys in the private use area: no character to type.
        if (code >= 0xE000 && code <= 0xF8FF) return;
        if (modifiers & (Alt | Ctrl)) return;
        Emit({Cp437FromUnicode(static_cast<char32_t>(code)), 0});
        return;
    }
    const auto c = static_cast<std::uint8_t>(code);
    if (modifiers & Alt) {
        if (const auto alt = AltKey(c)) {
            Emit(*alt);
        } else {
            Emit(PlainKey(Esc));
            Emit(PlainKey(c));
        }
        return;
    }
    if (modifiers & Ctrl) {
        if (const auto ctrl = CtrlKey(c)) Emit(*ctrl);
        return;
    }
    if ((modifiers & Shift) && c == Tab) {
        Emit(BiosKeyOf(KeyId::BackTab, NoModifier));
        return;
    }
    // The CSI u form names the unshifted key.
    if ((modifiers & Shift) && c >= 'a' && c <= 'z') {
        Emit(PlainKey(static_cast<std::uint8_t>(c - 'a' + 'A')));
        return;
    }
    Emit(PlainKey(c));
}

void KeyDecoder::Timeout(std::chrono::milliseconds elapsed) {
    if (state_ == State::Ground || elapsed < EscTimeout) return;
    // Nothing more came: what was typed so far is all there is.
    if (altPrefix_) Emit(PlainKey(Esc));
    switch (state_) {
    case State::Escape: Emit(PlainKey(Esc)); break;
    case State::EscapeEscape:
        Emit(PlainKey(Esc));
        Emit(PlainKey(Esc));
        break;
    case State::Csi:
        if (parameters_.empty()) Emit(*AltKey('['));
        break;
    case State::Ss3:
        if (parameters_.empty()) Emit(*AltKey('O'));
        break;
    default: break; // an unfinished sequence or character is dropped, never typed
    }
    Reset();
}

} // namespace platform
