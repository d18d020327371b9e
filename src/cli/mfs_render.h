#pragma once
// Drawing markup lines into a PNG image with real fonts (Qt, offscreen): one line a row, black on
// white, at a given pixel size. Only in builds with Qt (PLINTHORA_HAVE_QT).

#include <iosfwd>
#include <string>
#include <vector>

namespace plinthora::cli {

// Returns 0 on success, 1 when the image cannot be written (the reason on `err`).
int RenderMfsLines(const std::vector<std::string>& lines, const std::string& path, int pixelSize, std::ostream& err);

}  // namespace plinthora::cli
