// The 90 pictures of the main window, drawn by the program in their sizes, with transparent backgrounds.
#pragma once

#include <QPixmap>
#include <array>

#include "host/core/Pictures.h"

class CPictureTable {
public:
    CPictureTable();
    const QPixmap& Get(int picture) const;

private:
    std::array<QPixmap, Picture::kCount> m_pictures;
};
