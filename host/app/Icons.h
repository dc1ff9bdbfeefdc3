// The small pictures of the windows: application icon, logo, tool-bar buttons and the I/O tree's images.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace Icons {

QIcon AppIcon();
QPixmap Logo();  // 32 x 32, upper right corner of the main window
QIcon ToolButton(int command);
// Image 0..15 of the I/O tree's list, 16 x 16.
QPixmap IoImage(int image);

}  // namespace Icons
