// Korvan's command-line parser over arbitrary argument vectors (arguments separated by NUL
// bytes, any length, any bytes), and what each instruction argument would send with the
// bundled kind of printer data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "korvan/command_codes.h"
#include "korvan/command_line.h"
#include "platform/host_file.h"
#include "printerdata/loader.h"
#include "printerdata/printer_data.h"
#include "toolkit/strings.h"

namespace {

// One instruction of every kind, with parameters at the end, in the middle, and long.
constexpr std::string_view Data = "Fuzz printer\r\n"
                                  "Fonts\r\n"
                                  "Bold=27,69 27,70\r\n"
                                  "Boxes=27,66\r\n"
                                  "@Sub\r\n"
                                  "Number=27,#,77\r\n"
                                  "Chrs=27,$3,70\r\n"
                                  "Long chrs=27,$99\r\n"
                                  "Init=0,0,0\r\n"
                                  "Own=0,0,0,0\r\n";

const printerdata::PrinterData& LoadedData() {
    static printerdata::PrinterData data = [] {
        printerdata::PrinterData d;
        printerdata::ClearPrinterData(d);
        printerdata::MemoryBytes memory{Data};
        if (printerdata::LoadPrinterDataFrom(d, printerdata::MemorySource(memory), "FUZZ.DAT",
                                             nullptr))
            std::abort();
        return d;
    }();
    return data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::vector<std::string> args;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\0', from);
        if (end == std::string_view::npos) end = text.size();
        args.emplace_back(text.substr(from, end - from));
        from = end + 1;
    }

    korvan::CommandLine line;
    const bool found = korvan::ParseCommandLine(args, line);
    if (found != !line.CommandList.empty()) std::abort();
    if (line.DataFileName.empty()) std::abort();
    const auto first = std::find_if(args.begin(), args.end(),
                                    [](const std::string& arg) { return !arg.empty(); });
    if (first != args.end() && platform::IsHostPathWord(*first)) {
        // A host path is kept whole, so it still names the file the user meant.
        if (!line.DataFileName.starts_with(toolkit::UpperCase(*first)) ||
            line.DataFileName.size() > first->size() + 4)
            std::abort();
    } else if (line.DataFileName.size() > korvan::ArgumentMax) {
        std::abort();
    }
    for (korvan::CommandEntry& entry : line.CommandList) {
        if (entry.Key.size() != 2 || entry.Param.size() > korvan::ParamMax) std::abort();
        const korvan::EntryPlan plan = korvan::PlanEntry(entry, LoadedData());
        const korvan::ReportLine report = korvan::ReportOf(plan, entry);
        if (!report.Text.ends_with("\r\n")) std::abort();
        for (const korvan::InstructionSend& send : plan.Sends)
            if (send.Codes.size() > 2 * printerdata::CodesMax + 255) std::abort();
    }
    return 0;
}
