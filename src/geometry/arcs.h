#pragma once
// Arcs and arc interiors. A true arc runs from startAngle to endAngle with growing direction angle
// (clockwise on the screen, since y grows downwards); its start point lies at startAngle and its
// end point at endAngle. orientation (-1 or +1) only says which way the parameter t runs: for -1,
// t = 0 is at the end point. An arc whose orientation is 0 has become straight: it keeps its two end
// points in (cx, cy, radius, startAngle) as x1, y1, x2, y2.
//
// The boundary of an arc interior is the arc followed by its closing part: the chord (arc segment)
// or the two radii through the centre (arc sector). The parameter t in [0, 1] covers the whole
// boundary; the arc itself lies between lowBreak and highBreak and the closing part is split in
// two halves at both ends of the parameter range.

#include "core/sketch_object.h"

namespace plinthora {

// Coincidence of an arc's end points and centre.
inline constexpr double kArcCoincidence = 1e-7;
// Slack of the parameter window of the arc part.
inline constexpr double kArcParameterSlack = 1e-10;

enum class ArcClosure { kNone, kChord, kRadii };

// What closes the arc of this object: nothing for arcs, the chord for arc segments, the radii for
// arc sectors (by kind, so that images keep their closure).
[[nodiscard]] ArcClosure ArcClosureOf(const SketchObject& object);

// The sweep from startAngle to endAngle, in [0, 2pi).
[[nodiscard]] double ArcSweep(const ArcPayload& arc);

// Whether p lies in the arc's angular range (pseudo-angles between startPseudo and endPseudo).
[[nodiscard]] bool OnArc(Vec2 p, const ArcPayload& arc);

// Recomputes the start and end points of a true arc from its angles.
void SetArcEndPointsFromAngles(ArcPayload& arc);

// Pseudo-angles, cache invalidation and the class's screen refresh; call after changing an arc.
void FinishArc(SketchObject& object);

// Brings the cached parameterisation up to date for the object's recomputeCount.
void UpdateArcParameterisation(SketchObject& object);

// The point at boundary parameter t; false where the boundary does not exist (outside the arc
// window of a plain arc).
[[nodiscard]] bool ArcPointAtParameter(SketchObject& object, double t, Vec2& point);

// The nearest boundary point to p and its parameter.
void ProjectToArc(SketchObject& object, Vec2 p, Vec2& foot, double& t);

// Class operations of Arc and ArcInterior.
void RefreshArc(SketchObject& object);
bool HitTestArcPoint(const SketchObject& object, int h, int v);
bool HitTestArcRect(const SketchObject& object, const Rect16& rect);
bool HitTestArcInteriorPoint(const SketchObject& object, int h, int v);
bool HitTestArcInteriorRect(const SketchObject& object, const Rect16& rect);

}  // namespace plinthora
