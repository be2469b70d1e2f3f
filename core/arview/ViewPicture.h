// The AR view saved as a picture, as the user sees it: the camera picture with the content drawn
// over it, labels and logo included.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace quorvane {

class ViewerWidget;

// Writes `picture` as PNG at `path`, replacing a file there only once the new one is whole. False when it
// cannot be written.
bool writeViewPicture(const QImage& picture, const QString& path);

// Takes the view's current frame, then asks where to save it (a PNG named by the date and time in the
// user's pictures folder, or where the last one went) and writes it; says so when it cannot. False when
// cancelled or not written.
bool saveViewPicture(ViewerWidget& view, QWidget* parent);

} // namespace quorvane
