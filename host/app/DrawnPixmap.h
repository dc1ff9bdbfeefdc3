// A picture drawn by the program: transparent, of the given size, painted by `draw`.
#pragma once

#include <QPainter>
#include <QPixmap>

template <class Draw>
QPixmap DrawnPixmap(int width, int height, Draw draw) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}
