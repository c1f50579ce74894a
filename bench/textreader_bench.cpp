// ReadTextLine over a 200 MB text file beside `cat file > /dev/null`, both from the page cache.
// Prints both throughputs and their ratio. Unless told otherwise the runs are repeated and taken
// by turns in a shuffled order, and the ratio is of the medians, so that a busy machine slows
// both alike. The file is made once in /tmp (PLATEN_BENCH_FILE names another place) and kept for
// later runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolkit/textreader.h"

namespace {

constexpr std::uint64_t FileBytes = 200ull * 1000 * 1000;

std::string BenchFile() {
    const char* set = std::getenv("PLATEN_BENCH_FILE");
    return set && *set ? set : "/tmp/platen_textreader_bench.txt";
}

// Document-like text: words in lines of 0 to 120 characters ending CR LF, now and then trailing
// blanks, a form feed every 60 lines, and a long line every 500 that comes back in pieces.
void MakeFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::file_size(path, error) == FileBytes) return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    std::string chunk;
    std::uint64_t written = 0;
    for (std::uint64_t lineNo = 0; written < FileBytes; ++lineNo) {
        std::size_t length = next() % 121;
        if (lineNo % 500 == 499) length = 300 + next() % 400;
        std::string line;
        while (line.size() < length) {
            const std::size_t word = 1 + next() % 9;
            for (std::size_t i = 0; i < word && line.size() < length; ++i) {
                line.push_back(static_cast<char>('a' + next() % 26));
            }
            if (line.size() < length) line.push_back(' ');
        }
        if (lineNo % 37 == 0) line += " \t ";
        line += lineNo % 60 == 59 ? "\f" : "\r\n";
        chunk += line;
        if (chunk.size() >= (1u << 20) || written + chunk.size() >= FileBytes) {
            const std::size_t take = std::min<std::uint64_t>(chunk.size(), FileBytes - written);
            out.write(chunk.data(), static_cast<std::streamsize>(take));
            written += take;
            chunk.clear();
        }
    }
}

// Every line of the file delivered to the caller in line, a std::string with room reserved,
// a TextLine or a std::string_view.
template <typename Line> void ReadTextLines(benchmark::State& state) {
    const std::string path = BenchFile();
    std::uint64_t lines = 0;
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        platform::DosFile file;
        file.name = path;
        if (!toolkit::OpenTextBuffer(file, 255)) {
            state.SkipWithError("cannot open the bench file");
            return;
        }
        Line line;
        if constexpr (std::is_same_v<Line, std::string>) line.reserve(toolkit::TextLineMax);
        bool atEnd = false;
        auto piece = toolkit::LinePiece::WholeLine;
        while (!atEnd) {
            if (!toolkit::ReadTextLine(file, line, atEnd, piece, 250).Ok()) {
                state.SkipWithError("read error");
                break;
            }
            // The caller sees every line: its length is summed and its bytes kept live.
            if constexpr (std::is_same_v<Line, toolkit::TextLine>) {
                benchmark::DoNotOptimize(line.text);
                bytes += line.length;
            } else {
                benchmark::DoNotOptimize(line.data());
                bytes += line.size();
            }
            ++lines;
        }
        toolkit::CloseTextBuffer(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileBytes));
    state.counters["lines"] =
        benchmark::Counter(static_cast<double>(lines) / static_cast<double>(state.iterations()));
    state.counters["chars"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}

void CatToDevNull(benchmark::State& state) {
    const std::string command = "cat '" + BenchFile() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("cat failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileBytes));
}

BENCHMARK(CatToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(ReadTextLines<std::string>)
    ->Name("ReadTextLine/string")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);
BENCHMARK(ReadTextLines<toolkit::TextLine>)
    ->Name("ReadTextLine/TextLine")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);
BENCHMARK(ReadTextLines<std::string_view>)
    ->Name("ReadTextLine/view")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

// The console report, keeping each benchmark's throughput for the ratio: the median of its
// repetitions when it has them.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration) continue;
            auto found = run.counters.find("bytes_per_second");
            if (found == run.counters.end()) continue;
            const std::string& name = run.run_name.function_name;
            if (median || medians.count(name) == 0) rates[name] = found->second;
            if (median) medians.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> rates;
    std::set<std::string> medians;
};

bool Given(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    MakeFile(BenchFile());
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=9";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_display_aggregates_only=true";
    if (!Given(argc, argv, "--benchmark_repetitions")) {
        args.push_back(repetitions);
        if (!Given(argc, argv, "--benchmark_enable_random_interleaving")) {
            args.push_back(interleave);
        }
        if (!Given(argc, argv, "--benchmark_display_aggregates_only")) {
            args.push_back(aggregates);
        }
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double cat = reporter.rates["CatToDevNull"];
    if (cat > 0) std::printf("cat > /dev/null:        %6.0f MB/s\n", cat / 1e6);
    for (const auto& [name, rate] : reporter.rates) {
        if (name == "CatToDevNull" || cat <= 0) continue;
        std::printf("%-23s %6.0f MB/s  ratio %.2f\n", (name + ":").c_str(), rate / 1e6, rate / cat);
    }
    benchmark::Shutdown();
    return 0;
}
