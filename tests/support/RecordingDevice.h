#pragma once
// A paint device that draws nothing and tells what is drawn on it: each text item and each shape, with
// the painter as it stands then, for a test to write down what it wants to compare.

#include <QPaintDevice>
#include <QPaintEngine>

#include <functional>

class QPainter;
class QPainterPath;

namespace stelvan::testing {

class RecordingDevice final : public QPaintDevice {
 public:
  explicit RecordingDevice(double dpi);
  ~RecordingDevice() override;
  QPaintEngine* paintEngine() const override;

  // Unset, a text item is drawn as its outlines, which then come as shapes.
  std::function<void(QPainter& painter, const QPointF& at, const QTextItem& item)> onText;
  // Shapes, lines and rectangles as painter paths, in the painter's coordinates.
  std::function<void(QPainter& painter, const QPainterPath& shape)> onShape;

 protected:
  int metric(PaintDeviceMetric m) const override;

 private:
  class Engine;
  double dpi_;
  Engine* engine_;
};

}  // namespace stelvan::testing
