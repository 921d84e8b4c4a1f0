#pragma once
// Pictures of the demo window for a person to look at: each list kind's
// panel, the grid with a found row and the preview of a few labels.

#include <QString>

class QWidget;

// Takes the pictures into `folder` (created when missing), then quits the application.
void takeScreenshots(QWidget& host, const QString& folder);
