// Pages drawn with cairo in DejaVu Sans Mono on the printer's column and line grid: into one
// PDF file, a page at a time, or into one PNG file per page.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "preview/page_model.h"

namespace preview {

enum class Paper { Letter, A4 };

struct PaperSize {
    double widthPoints, heightPoints;
};
PaperSize SizeOf(Paper paper);

struct PdfDocument; // a PDF being written

// Creates the file; on failure nullptr and the reason in error.
std::unique_ptr<PdfDocument, void (*)(PdfDocument*)> OpenPdf(std::string_view name, Paper paper,
                                                             std::string& error);
// Adds a page; false (with the reason in error) once writing has failed.
bool AddPdfPage(PdfDocument& pdf, const Page& page, std::string& error);
// Finishes and closes the file; false (with the reason) when any of it could not be written.
bool ClosePdf(PdfDocument& pdf, std::string& error);

// Writes folder/page-NNN.png at 96 dots to the inch.
bool WritePngPage(std::string_view folder, const Page& page, Paper paper, std::string& error);

} // namespace preview
