// xwd_to_png IN.xwd OUT.png [x y w h]: a screen dump of `xwd` as a PNG picture, optionally cut
// to a rectangle, for screenshots of the player.

#include "tools/xwd_to_png/xwd_image.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 7) {
        std::fprintf(stderr, "usage: xwd_to_png IN.xwd OUT.png [x y w h]\n");
        return 64;
    }
    QImage image = zeltra::xwd::ReadXwd(argv[1]);
    if (image.isNull()) {
        std::fprintf(stderr, "xwd_to_png: not a true-colour screen dump of 24 or 32 bits\n");
        return 1;
    }
    if (argc == 7)
        image = image.copy(std::stoi(argv[3]), std::stoi(argv[4]), std::stoi(argv[5]),
                           std::stoi(argv[6]));
    return image.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
