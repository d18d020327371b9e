#pragma once
// Printing a document: each page that has something to print on a sheet of its own, drawn as
// pictures of pages are (the shown objects, framed with their margin), at the page's natural size
// when it fits on the paper and scaled down to fit otherwise.

#include "core/result.h"

class QPrinter;

namespace plinthora {

struct Document;

// Whether any page of the document has something to print.
[[nodiscard]] bool HasPrintablePages(const Document& document);
// Prints the document's pages on the printer (a printer, a PDF file, a print preview); 415 when
// no page has anything to print, 414 when the printer cannot be used.
[[nodiscard]] Result PrintDocumentPages(Document& document, QPrinter& printer);

}  // namespace plinthora
