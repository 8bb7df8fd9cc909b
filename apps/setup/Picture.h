#pragma once

#include <QImage>

// The pictures of the setup, drawn rather than shipped: the bootstrap's
// 537 by 318 picture and the program's icon.
QImage drawSetupPicture();
QImage drawProgramIcon(int size);
