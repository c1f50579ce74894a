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

// folder/page-NNN.png
std::string PngPageName(std::string_view folder, int pageNumber);
// Writes the page as a PNG file of that name at 96 dots to the inch.
bool WritePngPage(const std::string& name, const Page& page, Paper paper, std::string& error);

// Frees cairo's and fontconfig's caches of fonts, once nothing more will be drawn, so that a
// leak checker sees only real leaks.
void ReleaseDrawingCaches();

} // namespace preview
