#pragma once
// The toolbox images: one 20x20 icon per tool, drawn with QPainter at the screen's pixel ratio,
// and the application icon.

#include <QIcon>

namespace plinthora {

inline constexpr int kToolIconSize = 20;
inline constexpr int kToolButtonSize = 27;

// The icon of a tool; `group` adds the small corner mark of buttons that hold several tools.
[[nodiscard]] QIcon ToolIcon(int tool, bool group = false);

// The program's icon (a triangle with its circumcircle), drawn at the usual sizes.
[[nodiscard]] QIcon ApplicationIcon();

}  // namespace plinthora
