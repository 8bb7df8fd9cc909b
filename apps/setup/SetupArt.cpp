// Draws the program's icon into the installation at build time.
#include "apps/setup/Picture.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: SetupArt <icon.png>\n");
        return 2;
    }
    return drawProgramIcon(256).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
