/*
 * Draws pages of grey bands and text runs with cairo, into one PDF or into a PNG per page. Both go
 * through DrawPage, which draws in points from page coordinates in tenths of a point. What cairo
 * produces passes through WriteToOutput into a platform file, and the first write failure is kept
 * so the message can name its cause. A PDF takes OpenPdf, AddPdfPage for each page, then ClosePdf;
 * the deleter releases what is left if the caller stops early.
 */
#include "preview/cairo_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>

#include "platform/dos_file.h"
#include "platform/result.h"

namespace preview {

namespace {

constexpr const char* FontFamily = "DejaVu Sans Mono";
constexpr double PngDotsPerInch = 96;

// cairo writes through the platform's file handle, so a full disk is seen and reported.
struct Output {
    platform::DosFile file;
    // The first failure; later ones do not replace it.
    std::optional<platform::Failure> failure;
};

cairo_status_t WriteToOutput(void* closure, const unsigned char* data, unsigned int length) {
    auto* output = static_cast<Output*>(closure);
    // After a failure nothing more is written, so no later piece lands behind a gap.
    if (output->failure) return CAIRO_STATUS_WRITE_ERROR;
    platform::Status status = platform::WriteBytes(output->file, data, length);
    if (!status) {
        output->failure = status.Error();
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

bool Create(Output& output, std::string_view name, std::string& error) {
    auto file = platform::CreateFile(name);
    if (!file) {
        error = "cannot create " + std::string(name) + ": " + platform::FailureText(file.Error());
        return false;
    }
    output.file = std::move(*file);
    return true;
}

// Closes the file even after a failed write. An error from closing is reported only if no write
// failed before it, since the earlier failure is the cause.
bool Close(Output& output, std::string_view name, std::string& error) {
    platform::Status closed = platform::Close(output.file);
    if (!output.failure && !closed) output.failure = closed.Error();
    if (output.failure) {
        error = "cannot write " + std::string(name) + ": " + platform::FailureText(*output.failure);
        return false;
    }
    return true;
}

PaperSize SheetOf(const Page& page, Paper paper) {
    const PaperSize size = SizeOf(paper);
    // A landscape Letter sheet is 792 x 612 points.
    return page.landscape ? PaperSize{size.heightPoints, size.widthPoints} : size;
}

// The width of one character of the font at size 1, to fit characters to the printer's cells.
// Measured large, since small sizes round the advance.
double AdvanceOf(cairo_t* cr) {
    // Measures the face selected at the moment and leaves the font at this size, so the caller
    // selects the face before and sets its own matrix after.
    constexpr double Size = 1000;
    cairo_set_font_size(cr, Size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "M", &extents);
    // The fallback also keeps DrawRun from dividing by zero.
    return extents.x_advance > 0 ? extents.x_advance / Size : 0.6;
}

// Unhinted metrics, so that a run's characters keep to their cells at every size.
void UseExactMetrics(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    // cairo has taken its own copy by now.
    cairo_font_options_destroy(options);
}

void DrawRun(cairo_t* cr, const TextRun& run) {
    // Double strike is shown as bold, not by drawing the text twice.
    const bool bold = run.style.bold || run.style.doubleStrike;
    cairo_select_font_face(cr, FontFamily,
                           run.style.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    const double cell = run.cellWidth / 10; // points
    const double height = run.style.heightPoints;
    cairo_matrix_t matrix;
    // Width and height scale separately. A cellWidth of 72 is 7.2 points; with an advance of 0.6
    // the horizontal scale is 12, whatever the height, so condensed text gets narrower but not
    // lower.
    cairo_matrix_init_scale(&matrix, cell / AdvanceOf(cr), height);
    cairo_set_font_matrix(cr, &matrix);
    const double x = run.x / 10, y = run.y / 10;
    // y is the baseline. For a height of 12 the underline runs 1.5 points below it, 0.6 thick.
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, run.text.c_str());
    if (run.style.underline) {
        cairo_set_line_width(cr, height / 20);
        cairo_move_to(cr, x, y + height / 8);
        cairo_line_to(cr, run.Right() / 10, y + height / 8);
        cairo_stroke(cr);
    }
}

void DrawPage(cairo_t* cr, const Page& page, PaperSize sheet) {
    cairo_save(cr);
    UseExactMetrics(cr);
    // cairo paints over what is there, so the order is paper, bands, text. The white fill matters
    // for PNG, where a new image starts black.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, sheet.widthPoints, sheet.heightPoints);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
    for (const GreyBand& band : page.bands) {
        cairo_rectangle(cr, band.x / 10, band.y / 10, band.width / 10, band.height / 10);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const TextRun& run : page.runs) DrawRun(cr, run);
    cairo_restore(cr);
}

std::string CairoError(cairo_status_t status) { return cairo_status_to_string(status); }

} // namespace

PaperSize SizeOf(Paper paper) {
    // 8.5 x 11 inches and 210 x 297 mm at 72 points to the inch.
    return paper == Paper::A4 ? PaperSize{595.28, 841.89} : PaperSize{612, 792};
}

// cairo holds the address of output while the surface lives, so a document must stay where it was
// allocated; OpenPdf hands out a pointer for that reason.
struct PdfDocument {
    Output output;
    std::string name;
    Paper paper = Paper::Letter;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    bool failed = false;
};

namespace {

// Copes with a half-opened document and with one ClosePdf has emptied. The file closes last,
// because destroying an unfinished surface still writes through it.
void DestroyPdf(PdfDocument* pdf) {
    if (!pdf) return;
    if (pdf->cr) cairo_destroy(pdf->cr);
    if (pdf->surface) cairo_surface_destroy(pdf->surface);
    if (pdf->output.file.IsOpen()) (void)platform::Close(pdf->output.file);
    delete pdf;
}

} // namespace

std::unique_ptr<PdfDocument, void (*)(PdfDocument*)> OpenPdf(std::string_view name, Paper paper,
                                                             std::string& error) {
    std::unique_ptr<PdfDocument, void (*)(PdfDocument*)> pdf(new PdfDocument, DestroyPdf);
    pdf->name = name;
    pdf->paper = paper;
    if (!Create(pdf->output, name, error)) return {nullptr, DestroyPdf};
    const PaperSize size = SizeOf(paper);
    pdf->surface = cairo_pdf_surface_create_for_stream(WriteToOutput, &pdf->output,
                                                       size.widthPoints, size.heightPoints);
    pdf->cr = cairo_create(pdf->surface);
    // cairo_create does not return null: a surface that failed yields a context in an error state,
    // so this one test covers both.
    if (cairo_status(pdf->cr) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + pdf->name + ": " + CairoError(cairo_status(pdf->cr));
        return {nullptr, DestroyPdf};
    }
    return pdf;
}

bool AddPdfPage(PdfDocument& pdf, const Page& page, std::string& error) {
    // After a failed page, later calls return at once and leave error untouched.
    if (pdf.failed) return false;
    const PaperSize sheet = SheetOf(page, pdf.paper);
    // Has to come before any drawing on the page; it lets portrait and landscape pages share one
    // document.
    cairo_pdf_surface_set_size(pdf.surface, sheet.widthPoints, sheet.heightPoints);
    DrawPage(pdf.cr, page, sheet);
    cairo_show_page(pdf.cr);
    if (cairo_status(pdf.cr) != CAIRO_STATUS_SUCCESS || pdf.output.failure) {
        pdf.failed = true;
        error = "cannot write " + pdf.name + ": " +
                (pdf.output.failure ? platform::FailureText(*pdf.output.failure)
                                    : CairoError(cairo_status(pdf.cr)));
        return false;
    }
    return true;
}

bool ClosePdf(PdfDocument& pdf, std::string& error) {
    cairo_destroy(pdf.cr);
    pdf.cr = nullptr;
    // Finishing writes the rest of the PDF through WriteToOutput, so the file must still be open;
    // the status is read before the surface goes away.
    cairo_surface_finish(pdf.surface);
    const cairo_status_t status = cairo_surface_status(pdf.surface);
    cairo_surface_destroy(pdf.surface);
    pdf.surface = nullptr;
    // Tested before cairo's status, since the file's failure says more than cairo's general write
    // error.
    if (!Close(pdf.output, pdf.name, error)) return false;
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + pdf.name + ": " + CairoError(status);
        return false;
    }
    // A page that failed earlier makes the whole document fail, even if closing went well.
    return !pdf.failed;
}

bool WritePngPage(std::string_view folder, const Page& page, Paper paper, std::string& error) {
    char leaf[32];
    // Page 7 becomes page-007.png; from 1000 on the number simply takes more digits.
    std::snprintf(leaf, sizeof leaf, "page-%03d.png", page.number);
    std::string name(folder);
    if (!name.empty() && name.back() != '/') name += '/';
    name += leaf;
    const PaperSize sheet = SheetOf(page, paper);
    // 96 / 72 = 4/3, so Letter becomes 816 x 1056 pixels. A4 comes to 793.7 x 1122.5 and is
    // rounded to 794 x 1123.
    const double scale = PngDotsPerInch / 72;
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, static_cast<int>(sheet.widthPoints * scale + 0.5),
        static_cast<int>(sheet.heightPoints * scale + 0.5));
    cairo_t* cr = cairo_create(surface);
    // Lets DrawPage work in points here as it does for the PDF.
    cairo_scale(cr, scale, scale);
    DrawPage(cr, page, sheet);
    cairo_destroy(cr);
    Output output;
    bool written = Create(output, name, error);
    if (written) {
        const cairo_status_t status = cairo_surface_write_to_png_stream(surface, WriteToOutput, &output);
        // Runs whether or not cairo succeeded, and its message comes first; cairo's own is used
        // only when the file had no failure.
        written = Close(output, name, error);
        if (written && status != CAIRO_STATUS_SUCCESS) {
            error = "cannot write " + name + ": " + CairoError(status);
            written = false;
        }
    }
    cairo_surface_destroy(surface);
    return written;
}

} // namespace preview
