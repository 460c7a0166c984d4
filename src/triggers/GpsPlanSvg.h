#pragma once
// The plan of the GPS triggers as a picture file (SVG) that stands alone: the circles to
// scale, north up, a scale bar, each circle labelled with what it plays, the overlapping
// ones in the warning colour and listed below the plan.
#include <QByteArray>

namespace gpsplan {
class GpsPlan;

// selectedSlot: the gpsTriggers slot drawn highlighted, -1 for none.
QByteArray planSvg(const GpsPlan& plan, int selectedSlot = -1);
}  // namespace gpsplan
