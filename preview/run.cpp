/*
 * Runs the preview from the command words to the exit code. Input is read in blocks and fed to one
 * of two printer interpreters, which hand finished pages back through a sink to the terminal, PDF
 * and PNG outputs. The language is settled once, before the first block is fed. Failures in the
 * outputs are gathered in one shared record and reported after the input is done, while the name
 * of a PDF in progress is kept globally so that an exit handler can reach it.
 */
#include "preview/run.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/exit_chain.h"
#include "preview/arguments.h"
#include "preview/cairo_pages.h"
#include "preview/escp_interpreter.h"
#include "preview/language.h"
#include "preview/pcl_interpreter.h"
#include "preview/terminal_view.h"
#include "printerdata/loader.h"
#include "toolkit/std_handles.h"

namespace preview {

namespace {

constexpr const char* Program = "platen-preview";
// Also the most that the language guess can look at, since it is given the first block only.
constexpr std::size_t BlockSize = 1 << 16;

// A PDF being written is half a file until it is closed: on a signal or a failed write it is
// removed rather than left for a viewer to choke on. Only a regular file, never a device.
std::string unfinishedPdf;

// Clearing the name makes a further call do nothing, which matters because both the normal path
// and the exit handler come here.
void RemoveUnfinishedPdf() {
    if (!unfinishedPdf.empty()) (void)platform::DeleteFile(unfinishedPdf);
    unfinishedPdf.clear();
}

void Complain(const std::string& message) { toolkit::WriteStdErr(std::string(Program) + ": " + message + "\n"); }

// Every page goes to each output asked for as soon as it is finished.
struct Outputs {
    const Arguments* arguments = nullptr;
    PdfDocument* pdf = nullptr;
    std::string widthMark = "10 cpi";
    int pages = 0;
    std::string error; // the first output failure
};

// The context must be the Outputs put into the sink. After the first output failure, pages are
// still counted and summarised on standard output, but no more PDF or PNG pages are written, so
// the first error is the one kept.
void TakePage(void* context, Page&& page) {
    auto& outputs = *static_cast<Outputs*>(context);
    ++outputs.pages;
    PageFacts facts;
    if (outputs.arguments->terminal) {
        toolkit::WriteStdOut(PageAsTerminalText(page, outputs.widthMark, &facts));
    } else {
        facts = FactsOf(page);
    }
    toolkit::WriteStdOut(PageSummary(page, facts));
    if (!outputs.error.empty()) return;
    if (outputs.pdf) AddPdfPage(*outputs.pdf, page, outputs.error);
    if (outputs.error.empty() && !outputs.arguments->pngFolder.empty())
        WritePngPage(outputs.arguments->pngFolder, page, outputs.arguments->paper, outputs.error);
}

// The printer named in a data file's title line, if its language can be told from it.
std::optional<Language> LanguageOfDataFile(const std::string& name, std::string& error) {
    auto data = std::make_unique<printerdata::PrinterData>();
    printerdata::ClearPrinterData(*data);
    if (auto failed = printerdata::LoadPrinterData(*data, name, nullptr)) {
        error = failed->message;
        return std::nullopt;
    }
    return LanguageOfPrinterName(data->PrinterName);
}

// Holds both printers, but only the one matching the language is started, fed and finished.
struct Interpreter {
    Language language = Language::Escp;
    EscpPrinter escp;
    PclPrinter pcl;
};

void Feed(Interpreter& interpreter, const std::uint8_t* data, std::size_t count) {
    if (interpreter.language == Language::Pcl)
        FeedPcl(interpreter.pcl, data, count);
    else
        FeedEscp(interpreter.escp, data, count);
}

int Run(const Arguments& arguments) {
    // A printer named in the arguments wins, then the data file's, and last a guess from the input
    // itself.
    std::optional<Language> language = arguments.printer;
    if (!language && !arguments.dataFile.empty()) {
        std::string error;
        language = LanguageOfDataFile(arguments.dataFile, error);
        if (!error.empty()) {
            Complain(error);
            return 1;
        }
    }

    platform::DosFile input;
    const std::string inputName = arguments.input.empty() ? "standard input" : arguments.input;
    // Without this check the program would sit waiting for typed input. It returns 2, as for wrong
    // arguments; failures to read or write return 1.
    if (arguments.input.empty() && platform::StdinIsTerminal()) {
        Complain("no printer bytes: name a file, or send them on standard input");
        toolkit::WriteStdErr(Usage);
        return 2;
    }
    auto opened = platform::OpenFile(arguments.input.empty() ? "/dev/stdin" : arguments.input,
                                     platform::OpenMode::ReadOnly);
    if (!opened) {
        Complain("cannot read " + inputName + ": " + platform::FailureText(opened.Error()));
        return 1;
    }
    input = std::move(*opened);

    // The sink keeps this object's address, so it must stay in place until the interpreter has
    // finished.
    Outputs outputs;
    outputs.arguments = &arguments;
    // Starts empty with no deleter; the real one arrives with the pointer assigned from OpenPdf.
    std::unique_ptr<PdfDocument, void (*)(PdfDocument*)> pdf(nullptr, nullptr);
    if (!arguments.pdfFile.empty()) {
        std::string error;
        pdf = OpenPdf(arguments.pdfFile, arguments.paper, error);
        if (!pdf) {
            Complain(error);
            (void)platform::Close(input);
            return 1;
        }
        outputs.pdf = pdf.get();
        // Noted only after the open succeeded, so a failed open deletes nothing here.
        if (platform::IsRegularFile(arguments.pdfFile)) unfinishedPdf = arguments.pdfFile;
    }

    std::vector<std::uint8_t> block(BlockSize);
    auto interpreter = std::make_unique<Interpreter>();
    const PageSink sink{&outputs, TakePage};
    bool first = true;
    std::string readError;
    for (;;) {
        auto got = platform::ReadBytes(input, block.data(), block.size());
        if (!got) {
            readError = "cannot read " + inputName + ": " + platform::FailureText(got.Error());
            break;
        }
        // Comes before the test for the end of input, so that even empty input gets a started
        // printer to finish.
        if (first) {
            interpreter->language = language.value_or(GuessLanguage(block.data(), *got));
            if (interpreter->language == Language::Pcl)
                StartPcl(interpreter->pcl, sink);
            else
                StartEscp(interpreter->escp, sink);
            first = false;
        }
        if (*got == 0) break;
        Feed(*interpreter, block.data(), *got);
    }
    (void)platform::Close(input);
    // Still true only when the very first read failed. The language is then the default, Escp, and
    // this gives FinishEscp below a started printer.
    if (first) StartEscp(interpreter->escp, sink);
    // Finishing may still hand over a last page, so it has to precede both the list of unknown
    // codes and the closing of the PDF.
    const UnknownCodes* unknown;
    if (interpreter->language == Language::Pcl) {
        FinishPcl(interpreter->pcl);
        unknown = &interpreter->pcl.unknown;
    } else {
        FinishEscp(interpreter->escp);
        unknown = &interpreter->escp.unknown;
    }
    toolkit::WriteStdOut(FormatUnknownCodes(*unknown));

    int code = 0;
    if (pdf) {
        std::string error;
        // The PDF is closed even after an earlier failure, but a close error does not replace the
        // error already noted.
        if (!ClosePdf(*pdf, error) && outputs.error.empty()) outputs.error = error;
        // Forgetting the name is what saves a good PDF, since the removal on the next line then
        // finds nothing to delete. A read error alone does not remove it: the pages finished so
        // far are kept, and the exit code is 1.
        if (outputs.error.empty()) unfinishedPdf.clear();
        RemoveUnfinishedPdf();
        if (outputs.error.empty())
            toolkit::WriteStdOut("wrote " + arguments.pdfFile + " (" + std::to_string(outputs.pages) +
                                 (outputs.pages == 1 ? " page)\n" : " pages)\n"));
    }
    if (!readError.empty()) {
        Complain(readError);
        code = 1;
    }
    if (!outputs.error.empty()) {
        Complain(outputs.error);
        code = 1;
    }
    return code;
}

} // namespace

int RunPreview(const std::vector<std::string>& words) {
    // Registered before any file is opened; until a PDF is noted, the handler has nothing to do.
    platform::AddExitHandler(RemoveUnfinishedPdf);
    std::string error;
    const std::optional<Arguments> arguments = ParseArguments(words, error);
    if (!arguments) {
        Complain(error);
        toolkit::WriteStdErr(Usage);
        return 2;
    }
    if (arguments->help) {
        toolkit::WriteStdOut(Usage);
        return toolkit::ExitCodeAfterStdOut(Program, 0);
    }
    int code;
    // By the time the handler runs, Run's locals, the PDF document among them, have been
    // destroyed, so the file is removed after its writer is gone.
    try {
        code = Run(*arguments);
    } catch (const std::bad_alloc&) {
        RemoveUnfinishedPdf();
        Complain("not enough memory");
        code = 1;
    }
    return toolkit::ExitCodeAfterStdOut(Program, code);
}

} // namespace preview
