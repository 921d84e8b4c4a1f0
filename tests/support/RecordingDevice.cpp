/*
 * A paint device whose engine rasterizes nothing and passes drawing calls to the owning device's
 * callbacks. Rectangles and lines are turned into painter paths and sent through drawPath, so
 * onShape receives all of them in one form. Text goes to onText, or when it is unset to
 * QPaintEngine's own text handling, which draws glyph outlines that come back through drawPath.
 * metric() describes an 11-inch square page at the chosen dpi.
 */
#include "support/RecordingDevice.h"

#include <QPainter>
#include <QPainterPath>

namespace stelvan::testing {

class RecordingDevice::Engine final : public QPaintEngine {
 public:
  // AllFeatures tells QPainter the engine handles every feature itself, so calls are passed
  // through rather than emulated.
  explicit Engine(RecordingDevice* owner) : QPaintEngine(AllFeatures), owner_(owner) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  // No state is kept here: the callbacks read pen, brush and transform from the painter as it
  // stands.
  void updateState(const QPaintEngineState&) override {}
  // Pixmaps reach neither callback.
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    if (owner_->onText)
      owner_->onText(*painter(), p, item);
    else
      QPaintEngine::drawTextItem(p, item);
  }
  void drawPath(const QPainterPath& path) override {
    if (owner_->onShape) owner_->onShape(*painter(), path);
  }
  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      QPainterPath path;
      path.addRect(rects[i]);
      drawPath(path);
    }
  }
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) {
      QPainterPath path(lines[i].p1());
      path.lineTo(lines[i].p2());
      drawPath(path);
    }
  }
  Type type() const override { return User; }

 private:
  RecordingDevice* owner_;
};

RecordingDevice::RecordingDevice(double dpi) : dpi_(dpi), engine_(new Engine(this)) {}
RecordingDevice::~RecordingDevice() { delete engine_; }
QPaintEngine* RecordingDevice::paintEngine() const { return engine_; }

// Both sides are 11 inches at dpi_, e.g. 96 dpi gives 1056 pixels, and 279 mm; a fractional dpi is
// truncated.
int RecordingDevice::metric(PaintDeviceMetric m) const {
  switch (m) {
    case PdmWidth:
    case PdmHeight:
      return static_cast<int>(11 * dpi_);
    case PdmWidthMM:
    case PdmHeightMM:
      return 279;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return static_cast<int>(dpi_);
    case PdmDepth:
      return 32;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(devicePixelRatioFScale());
    // Any other metric, such as the plain device pixel ratio, reports 1.
    default:
      return 1;
  }
}

}  // namespace stelvan::testing
