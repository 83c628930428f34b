// icon_gen: draws the pictures of the main window's picture buttons and the program icon.
//
// Usage: icon_gen OUT_FOLDER
//
// Writes one PNG file per picture into OUT_FOLDER: the 24 x 24 button pictures cmdOpen.png,
// cmdReload.png, chkPlaylist.png, chkUserPlay.png, cmdRecLoad.png, cmdRecSave.png, cmdRew.png,
// cmdFF.png and imgIcons0.png (play), imgIcons1.png (playing), imgIcons3.png (stop),
// imgIcons4.png (record box clear), imgIcons5.png (record box ticked); the program icon as
// zeltrix.png (32 x 32) and zeltrix16.png (16 x 16), and for the desktop's icon theme
// zeltrix48.png, zeltrix64.png, zeltrix128.png and zeltrix256.png. Backgrounds are transparent and
// the shapes carry a dark outline, so that they read on a light button face. The shapes are paths
// only, no text, so no font and no application object are needed.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>

namespace {

// Every button picture is drawn on a 24-unit square.
constexpr int kButton = 24;

const QColor kInk(0x2b, 0x33, 0x3d);   // outlines and dark glyphs
const QColor kSlate(0x3d, 0x4f, 0x63); // transport symbols
const QColor kSlateLight(0x6b, 0x80, 0x96);
const QColor kGreen(0x2f, 0xa8, 0x45);
const QColor kGreenDark(0x1b, 0x6e, 0x2b);
const QColor kRed(0xd9, 0x30, 0x2c);
const QColor kRedDark(0x8c, 0x16, 0x14);
const QColor kBlue(0x2f, 0x72, 0xd0);
const QColor kBlueDark(0x1a, 0x47, 0x8f);
const QColor kPaper(0xfb, 0xfb, 0xf8);

using Draw = std::function<void(QPainter&)>;

QPen Outline(const QColor& colour, double width = 1.0) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QLinearGradient Vertical(double top, double bottom, const QColor& light, const QColor& dark) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    return g;
}

void Shape(QPainter& p, const QPainterPath& path, const QBrush& fill, const QPen& outline) {
    p.setPen(outline);
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath Circle(const QPointF& centre, double radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// ---------------------------------------------------------------------------------------------
// Command bar buttons

void DrawOpen(QPainter& p) {
    // An open folder with a sheet in it.
    const QColor back(0xd9, 0x9a, 0x1e);
    const QColor front(0xf6, 0xc4, 0x45);
    const QPen edge = Outline(QColor(0x8a, 0x5c, 0x0c));
    QPainterPath body;
    body.moveTo(2.5, 19.5);
    body.lineTo(2.5, 4.5);
    body.lineTo(8.5, 4.5);
    body.lineTo(10.5, 6.5);
    body.lineTo(19.5, 6.5);
    body.lineTo(19.5, 19.5);
    body.closeSubpath();
    Shape(p, body, back, edge);
    Shape(p, Polygon({{5.5, 16}, {5.5, 8.5}, {17.5, 8.5}, {17.5, 16}}), kPaper,
          Outline(QColor(0x9a, 0x9a, 0x9a)));
    Shape(p, Polygon({{2.5, 19.5}, {6, 11.5}, {22.5, 11.5}, {19.5, 19.5}}),
          Vertical(11.5, 19.5, front, QColor(0xe8, 0xa8, 0x2a)), edge);
}

void DrawReload(QPainter& p) {
    // A circular arrow turning clockwise.
    const QPointF centre(12, 12.5);
    const double radius = 7;
    const double startDeg = 60; // the tail, at the upper right
    const double spanDeg = 285; // counter-clockwise in Qt's angles, drawn clockwise below
    QPainterPath arc;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    arc.arcMoveTo(box, startDeg);
    arc.arcTo(box, startDeg, -spanDeg);
    QPen band = Outline(kBlueDark, 4.6);
    band.setCapStyle(Qt::FlatCap);
    p.setBrush(Qt::NoBrush);
    p.setPen(band);
    p.drawPath(arc);
    band.setColor(kBlue);
    band.setWidthF(2.6);
    p.setPen(band);
    p.drawPath(arc);

    // The head at the arc's end, pointing along the clockwise direction.
    const double endRad = (startDeg - spanDeg) * std::numbers::pi / 180;
    const QPointF end(centre.x() + radius * std::cos(endRad),
                      centre.y() - radius * std::sin(endRad));
    const QPointF along(std::sin(endRad), std::cos(endRad)); // clockwise tangent on screen
    const QPointF out(std::cos(endRad), -std::sin(endRad));  // away from the centre
    const QPointF tip = end + along * 4.2;
    Shape(p, Polygon({tip, end + out * 4.2, end - out * 4.2}), kBlue, Outline(kBlueDark));
}

void DrawPlaylist(QPainter& p) {
    // Three list rows; the first one plays.
    const QPen line = Outline(kSlate, 2);
    for (int row = 0; row < 3; ++row) {
        const double y = 6 + row * 6;
        p.setPen(line);
        p.drawLine(QPointF(10.5, y), QPointF(20.5, y));
        if (row == 0)
            Shape(p, Polygon({{3.5, y - 3}, {3.5, y + 3}, {8.5, y}}), kGreen, Outline(kGreenDark));
        else
            Shape(p, Circle(QPointF(5.5, y), 2), kSlate, Qt::NoPen);
    }
}

void DrawUserPlay(QPainter& p) {
    // A play controller: the turntable and the seven keys, white below and blue above.
    QPainterPath body;
    body.addRoundedRect(QRectF(1.5, 5.5, 21, 14), 2.5, 2.5);
    Shape(p, body, Vertical(5.5, 19.5, QColor(0x55, 0x5d, 0x68), QColor(0x30, 0x35, 0x3c)),
          Outline(QColor(0x1e, 0x22, 0x27)));
    Shape(p, Circle(QPointF(7, 12.5), 4.3),
          Vertical(8, 17, QColor(0xd8, 0xdc, 0xe0), QColor(0x8e, 0x95, 0x9c)),
          Outline(QColor(0x1e, 0x22, 0x27), 0.8));
    Shape(p, Circle(QPointF(7, 12.5), 1.1), QColor(0x40, 0x45, 0x4c), Qt::NoPen);
    for (int k = 0; k < 4; ++k)
        p.fillRect(QRectF(12.5 + k * 2.4, 13.5, 1.6, 4), QColor(0xf4, 0xf4, 0xf4));
    for (int k = 0; k < 3; ++k)
        p.fillRect(QRectF(13.7 + k * 2.4, 8, 1.6, 4), QColor(0x6c, 0xa8, 0xff));
}

// A sheet with a folded corner, marked with a red record dot.
void DrawRecordSheet(QPainter& p) {
    const QPen edge = Outline(QColor(0x6e, 0x74, 0x7a));
    Shape(p, Polygon({{4.5, 2.5}, {13.5, 2.5}, {17.5, 6.5}, {17.5, 20.5}, {4.5, 20.5}}), kPaper,
          edge);
    Shape(p, Polygon({{13.5, 2.5}, {13.5, 6.5}, {17.5, 6.5}}), QColor(0xdc, 0xdf, 0xe2), edge);
    p.setPen(Outline(QColor(0xa8, 0xae, 0xb4), 1));
    p.drawLine(QPointF(7, 14.5), QPointF(15, 14.5));
    p.drawLine(QPointF(7, 17.5), QPointF(12, 17.5));
    Shape(p, Circle(QPointF(9, 8.5), 2.6), kRed, Outline(kRedDark, 0.8));
}

void DrawRecLoad(QPainter& p) {
    // The record sheet with an arrow that lifts it out.
    DrawRecordSheet(p);
    Shape(
        p,
        Polygon({{18, 9}, {23, 14.5}, {20, 14.5}, {20, 21.5}, {16, 21.5}, {16, 14.5}, {13, 14.5}}),
        Vertical(9, 21.5, QColor(0x5c, 0xd0, 0x6c), kGreen), Outline(kGreenDark));
}

void DrawRecSave(QPainter& p) {
    // A floppy disk with the red record dot on its label.
    QPainterPath disk;
    disk.moveTo(3.5, 3.5);
    disk.lineTo(17.5, 3.5);
    disk.lineTo(20.5, 6.5);
    disk.lineTo(20.5, 20.5);
    disk.lineTo(3.5, 20.5);
    disk.closeSubpath();
    Shape(p, disk, Vertical(3.5, 20.5, QColor(0x4a, 0x8a, 0xe6), kBlueDark),
          Outline(QColor(0x12, 0x30, 0x60)));
    // The shutter.
    p.fillRect(QRectF(7, 3.5, 9, 5.5), QColor(0xc8, 0xd0, 0xd8));
    p.fillRect(QRectF(12.5, 4.5, 2, 3.5), QColor(0x5a, 0x66, 0x72));
    // The label.
    QPainterPath label;
    label.addRoundedRect(QRectF(6, 11.5, 12, 9), 1, 1);
    Shape(p, label, kPaper, Outline(QColor(0x12, 0x30, 0x60), 0.8));
    Shape(p, Circle(QPointF(12, 16), 2.6), kRed, Outline(kRedDark, 0.8));
}

// Two triangles and a bar: "|<<" when `forward` is false, ">>|" when true.
void DrawSkip(QPainter& p, bool forward) {
    p.save();
    if (forward) {
        p.translate(kButton, 0);
        p.scale(-1, 1);
    }
    const QBrush fill = Vertical(6, 18, kSlateLight, kSlate);
    const QPen edge = Outline(kInk);
    Shape(p, Polygon({{4, 6}, {6.5, 6}, {6.5, 18}, {4, 18}}), fill, edge);
    Shape(p, Polygon({{13.5, 6}, {13.5, 18}, {7, 12}}), fill, edge);
    Shape(p, Polygon({{20.5, 6}, {20.5, 18}, {14, 12}}), fill, edge);
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// imgIcons

const QPainterPath& PlayTriangle() {
    static const QPainterPath triangle = Polygon({{7, 4.5}, {7, 19.5}, {19.5, 12}});
    return triangle;
}

void DrawPlay(QPainter& p) {
    Shape(p, PlayTriangle(), Vertical(4.5, 19.5, QColor(0x5c, 0xd0, 0x6c), kGreen),
          Outline(kGreenDark, 1.2));
}

void DrawPlaying(QPainter& p) {
    // The play symbol lit up: a glow behind a brighter triangle.
    QRadialGradient glow(QPointF(12, 12), 12);
    glow.setColorAt(0, QColor(0xff, 0xf0, 0x60, 230));
    glow.setColorAt(0.6, QColor(0xff, 0xd0, 0x30, 120));
    glow.setColorAt(1, QColor(0xff, 0xc0, 0x20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(12, 12), 12, 12);
    Shape(p, PlayTriangle(),
          Vertical(4.5, 19.5, QColor(0xb8, 0xff, 0x80), QColor(0x3c, 0xc8, 0x3c)),
          Outline(kGreenDark, 1.2));
}

void DrawStop(QPainter& p) {
    QPainterPath square;
    square.addRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
    Shape(p, square, Vertical(6, 18, kSlateLight, kSlate), Outline(kInk, 1.2));
}

void DrawRecordClear(QPainter& p) {
    Shape(p, Circle(QPointF(12, 12), 6.5), Qt::NoBrush, Outline(kRed, 2));
}

void DrawRecordTicked(QPainter& p) {
    QRadialGradient shine(QPointF(10, 9.5), 8);
    shine.setColorAt(0, QColor(0xff, 0x7a, 0x6e));
    shine.setColorAt(1, kRed);
    Shape(p, Circle(QPointF(12, 12), 7), shine, Outline(kRedDark, 1.2));
}

// ---------------------------------------------------------------------------------------------
// The program icon: a bold "Z" on a rounded square, drawn on a 32-unit square.

void DrawProgramIcon(QPainter& p) {
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QLinearGradient face(0, 1, 32, 31);
    face.setColorAt(0, QColor(0x5a, 0x3c, 0xd8));
    face.setColorAt(1, QColor(0x12, 0x4c, 0xb0));
    Shape(p, tile, face, Outline(QColor(0x14, 0x1c, 0x50), 1.2));
    const QPainterPath z = Polygon({{7, 6.5},
                                    {25, 6.5},
                                    {25, 11},
                                    {14, 21},
                                    {25, 21},
                                    {25, 25.5},
                                    {7, 25.5},
                                    {7, 21},
                                    {18, 11},
                                    {7, 11}});
    Shape(p, z, Vertical(6.5, 25.5, QColor(0xff, 0xff, 0xff), QColor(0xa8, 0xf0, 0xff)),
          Outline(QColor(0x10, 0x18, 0x40), 1.2));
}

// ---------------------------------------------------------------------------------------------

bool Write(const std::string& folder, const char* name, int size, double units, const Draw& draw) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / units, size / units);
        draw(p);
    }
    const QString path = QString::fromStdString(folder) + '/' + name + ".png";
    if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
        std::fprintf(stderr, "icon_gen: cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_gen OUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Button {
        const char* name;
        Draw draw;
    };
    const Button buttons[] = {
        {"cmdOpen", DrawOpen},
        {"cmdReload", DrawReload},
        {"chkPlaylist", DrawPlaylist},
        {"chkUserPlay", DrawUserPlay},
        {"cmdRecLoad", DrawRecLoad},
        {"cmdRecSave", DrawRecSave},
        {"cmdRew", [](QPainter& p) { DrawSkip(p, false); }},
        {"cmdFF", [](QPainter& p) { DrawSkip(p, true); }},
        {"imgIcons0", DrawPlay},
        {"imgIcons1", DrawPlaying},
        {"imgIcons3", DrawStop},
        {"imgIcons4", DrawRecordClear},
        {"imgIcons5", DrawRecordTicked},
    };
    bool ok = true;
    for (const Button& b : buttons)
        ok = Write(folder, b.name, kButton, kButton, b.draw) && ok;
    ok = Write(folder, "zeltrix", 32, 32, DrawProgramIcon) && ok;
    ok = Write(folder, "zeltrix16", 16, 32, DrawProgramIcon) && ok;
    for (const int size : {48, 64, 128, 256})
        ok = Write(folder, ("zeltrix" + std::to_string(size)).c_str(), size, 32, DrawProgramIcon) &&
             ok;
    return ok ? 0 : 1;
}
