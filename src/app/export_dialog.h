#pragma once
// The size of an exported PNG picture: a scale in percent of the page's own size (100 %: one image
// pixel per sketch pixel; 200 %: a picture for a high-density screen or for print), shown with the
// width and height it gives. The window's pixel ratio is the default.

#include <optional>

#include <QSize>

class QWidget;

namespace plinthora {

// The chosen size in pixels, or nothing when the user cancels. `frame` is the page's own size.
[[nodiscard]] std::optional<QSize> AskPictureSize(QWidget* parent, QSize frame, double defaultScale);

}  // namespace plinthora
