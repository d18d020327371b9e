#pragma once
// Drawing a page of a document into a PNG or SVG file (Qt, offscreen), as the desktop program's
// export does. Only in builds with Qt (PLINTHORA_HAVE_QT).

#include <iosfwd>
#include <string>

namespace plinthora::cli {

struct RenderRequest {
  std::string documentPath;
  std::string outputPath;  // ".png" or ".svg"
  int page = 0;            // from 1; 0: the page the document shows
  int width = 0;           // 0: the page's own size
  int height = 0;
};

// Returns 0 on success, 1 when the document cannot be opened, has no such page or the picture
// cannot be written (the reason on `err`).
int RenderDocument(const RenderRequest& request, std::ostream& err);

}  // namespace plinthora::cli
