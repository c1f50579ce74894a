#include "dobbrin/marker_scanner.h"

#include <algorithm>
#include <cstring>

#include "dobbrin/marker_parameter.h"

namespace dobbrin {

namespace {

using printerdata::Instruction;
using printerdata::ParamKind;

void Put(ByteSink sink, std::string_view bytes) {
    if (!bytes.empty()) sink.put(sink.context, bytes.data(), bytes.size());
}

// The on codes with the parameter inserted after their first ParamPos bytes, in three pieces
// so that nothing is copied twice. A parameter may make the string longer than 40 bytes.
void PutWithParameter(ByteSink sink, const Instruction& entry, std::string_view param) {
    const std::string_view codes = entry.OnCodes;
    const std::size_t at = std::min<std::size_t>(entry.ParamPos, codes.size());
    Put(sink, codes.substr(0, at));
    Put(sink, param);
    Put(sink, codes.substr(at));
}

// The marker whose "\" is p[i]; n bytes are there, final when the text ends with them. Puts the
// replacement (or the text) and moves i to where scanning goes on; false, with nothing put, when
// the marker needs bytes beyond n.
bool HandleMarker(const MarkerTable& table, const char* p, std::size_t n, std::size_t& i,
                  bool final, ByteSink sink) {
    const std::size_t avail = n - i;
    if (avail < 2) {
        if (!final) return false;
        Put(sink, {p + i, avail}); // a "\" as the last byte of the text
        i = n;
        return true;
    }
    const char sign = p[i + 1];
    if (sign == '\\') {
        Put(sink, "\\");
        i += 2;
        return true;
    }
    if (sign != '+' && sign != '-') {
        Put(sink, "\\");
        i += 1;
        return true;
    }
    if (avail < 4) {
        if (!final) return false;
        Put(sink, {p + i, avail}); // a marker cut short by the end of the text
        i = n;
        return true;
    }
    const std::uint8_t index = EntryIndex(table, p[i + 2], p[i + 3]);
    // Nothing defined can replace these, so the text keeps what its author wrote.
    if (table.KeepsMarker[index]) {
        Put(sink, {p + i, 4});
        i += 4;
        return true;
    }
    const Instruction* entry = table.Entries[index];
    if (sign == '-') {
        Put(sink, entry->OffCodes);
        i += 4;
        return true;
    }
    if (entry->Kind != ParamKind::Number && entry->Kind != ParamKind::Chrs) {
        Put(sink, entry->OnCodes);
        i += 4;
        return true;
    }
    if (avail < 5 && !final) return false;
    if (avail < 5 || p[i + 4] != '/') {
        // No parameter: the character 0 stands in, and what follows the key stays text.
        PutWithParameter(sink, *entry, "0");
        i += 4;
        return true;
    }
    const std::size_t start = i + 5;
    const std::size_t wanted = entry->Kind == ParamKind::Chrs ? entry->ParamSize : NumberParamChars;
    if (n - start < wanted && !final) return false;
    const std::string_view taken{p + start, std::min(wanted, n - start)};
    if (entry->Kind == ParamKind::Chrs) {
        PutWithParameter(sink, *entry, ReadChrsParameter(taken));
        i = start + taken.size();
    } else {
        const NumberParameter number = ReadNumberParameter(taken);
        const char byte = static_cast<char>(number.Value);
        PutWithParameter(sink, *entry, {&byte, 1});
        i = start + number.Used; // characters given back are scanned as text again
    }
    return true;
}

// Scans p[0..n): text before stopAt and every marker that starts before it. Returns where
// scanning stopped: at or past stopAt, or at a marker that needs bytes beyond n (never when
// final).
std::size_t ScanRegion(const MarkerTable& table, const char* p, std::size_t n, std::size_t stopAt,
                       bool final, ByteSink sink) {
    std::size_t i = 0;
    while (i < stopAt) {
        const void* found = std::memchr(p + i, '\\', stopAt - i);
        if (found == nullptr) {
            Put(sink, {p + i, stopAt - i});
            return stopAt;
        }
        const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - p);
        Put(sink, {p + i, at - i});
        i = at;
        if (!HandleMarker(table, p, n, i, final, sink)) return at;
    }
    return i;
}

void AppendToString(void* context, const char* bytes, std::size_t n) {
    static_cast<std::string*>(context)->append(bytes, n);
}

} // namespace

ByteSink StringSink(std::string& out) {
    return {&out, AppendToString};
}

void ScanBlock(MarkerScanner& scanner, std::string_view block, ByteSink sink) {
    const MarkerTable& table = *scanner.Table;
    if (!scanner.Carry.empty()) {
        // Finish the waiting marker on a copy of its start and enough of this block to decide
        // it; whatever it leaves of the carried bytes is scanned there too.
        const std::size_t carried = scanner.Carry.size();
        const std::size_t joined = std::min(block.size(), MarkerMax);
        scanner.Carry.append(block.substr(0, joined));
        const std::size_t reached =
            ScanRegion(table, scanner.Carry.data(), scanner.Carry.size(), carried, false, sink);
        if (reached < carried) {
            // Only a block shorter than a marker leaves one still unfinished; all of it waits.
            scanner.Carry.erase(0, reached);
            return;
        }
        scanner.Carry.clear();
        block.remove_prefix(reached - carried);
    }
    const std::size_t reached =
        ScanRegion(table, block.data(), block.size(), block.size(), false, sink);
    scanner.Carry.assign(block.substr(reached));
}

void FinishScan(MarkerScanner& scanner, ByteSink sink) {
    if (!scanner.Carry.empty()) {
        ScanRegion(*scanner.Table, scanner.Carry.data(), scanner.Carry.size(), scanner.Carry.size(),
                   true, sink);
    }
    scanner.Carry.clear();
}

std::string ScanText(const MarkerTable& table, std::string_view text) {
    std::string out;
    MarkerScanner scanner{&table, {}};
    ScanBlock(scanner, text, StringSink(out));
    FinishScan(scanner, StringSink(out));
    return out;
}

} // namespace dobbrin
