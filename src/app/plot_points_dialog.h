#pragma once
// Graph > Plot Points... and Edit Plotted Point...: a modal dialog for typed coordinates, (x, y) or
// (r, theta) with theta in the document's angle unit. Plot makes a plotted point on the active
// coordinate system (made to show the point when there is none) and leaves the dialog open for the
// next; editing a plotted point gives it the new values on OK. Each point is one undo step.

#include "core/result.h"
#include "core/sketch.h"

class QWidget;

namespace plinthora {

// `editing`: a plotted point of typed coordinates to change, or null to plot new points.
[[nodiscard]] Result PlotPointsDialog(Sketch& page, SketchObject* editing, QWidget* parent);

}  // namespace plinthora
