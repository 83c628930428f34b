/*
 * Holds the surfaces a frame is composed from and turns chart files into surfaces. CreateDisplay
 * sets the device flag that CreateSurfaces and LoadPicture test first, so it has to run before
 * them. A chart file goes through DecodeChartPicture, which yields an image or an open movie, and
 * then ChartPictureSurface, which wraps the result; LoadPicture runs both halves.
 * ReloadChartPictures repeats that for the remembered files once a released display has been made
 * again.
 */
#include "render/display_device.h"

#include "render/frame_fit.h"
#include "render/movie_surface.h"
#include "render/qt_regular_file.h"
#include "render/rgb_colour.h"
#include "render/sound_grid.h"

#include <QImageReader>
#include <QPainter>

namespace zeltra {

namespace {

// The BGA is composed in a square: a picture that does not fit it would be cut or, wider than
// it, dropped whole. Such a picture is scaled down once, here, keeping its shape, and centred
// in a black square of the square's size; a smaller one keeps its own pixels and size.
QImage FitBgaSquare(const QImage& picture, const SurfaceRect& square) {
    const QSize area(square.Width(), square.Height());
    // Both sides must fit: a 256 x 256 picture passes unchanged, a 300 x 100 one is scaled.
    if (picture.width() <= area.width() && picture.height() <= area.height())
        return picture;
    // For a 256 x 256 square, a 640 x 480 picture becomes 256 x 192 and is drawn at y = 32, with
    // black rows above and below.
    const QImage scaled = picture.convertToFormat(QImage::Format_RGB32)
                              .scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage fitted(area, QImage::Format_RGB32);
    fitted.fill(Qt::black);
    QPainter painter(&fitted);
    painter.drawImage((area.width() - scaled.width()) / 2, (area.height() - scaled.height()) / 2,
                      scaled);
    return fitted;
}

} // namespace

void DisplayDevice::CreateDisplay() {
    log_.WriteLog("initializing directdraw...");
    device_ = true;
    // Full screen has one fixed frame size; windowed, the size last set by SetDrawingAreaSize
    // stays.
    if (state.FullScreen) {
        state.DispWidth = 640;
        state.DispHeight = 480;
        state.ViewRect = {0, 0, 640, 480};
    }
    log_.WriteLog("  * VRAM available total: " + std::to_string(FreeMemory()) + "bytes");
    state.BgaSrcRect = {0, 0, 256, 256};
}

void DisplayDevice::SetDrawingAreaSize(int width, int height) {
    // The size is stored in every mode, clamped to at least 1, so that SetFitFrame can apply it
    // later without asking the widget again.
    drawingWidth_ = std::max(width, 1);
    drawingHeight_ = std::max(height, 1);
    if (!state.FullScreen) {
        state.DispWidth = state.FitFrame ? kLayoutFrameWidth : drawingWidth_;
        state.DispHeight = state.FitFrame ? kLayoutFrameHeight : drawingHeight_;
        state.ViewRect = {0, 0, state.DispWidth, state.DispHeight};
    }
}

void DisplayDevice::SetFitFrame(bool on) {
    state.FitFrame = on;
    // Running the stored size through again picks the layout's size or the area's by the new flag.
    // In full screen the frame size stays as it is.
    SetDrawingAreaSize(drawingWidth_, drawingHeight_);
}

void DisplayDevice::CreateSurfaces() {
    if (!device_)
        return;
    log_.WriteLog("  releasing surfaces...");
    BackSurface.reset();
    BgaCanvas.reset();
    log_.WriteLog("  done. VRAM " + std::to_string(FreeMemory()) + "bytes free");

    log_.WriteLog("  creating surfaces...");
    // The canvas is at least one pixel each way, while CanvasRect keeps the unclamped size: a
    // BgaRect of width 0 gives a canvas 1 wide and an empty rectangle.
    const int canvasWidth = std::max(state.BgaRect.Width, 1);
    const int canvasHeight = std::max(state.BgaRect.Height, 1);
    BgaCanvas = std::make_unique<Surface>(canvasWidth, canvasHeight);
    state.CanvasRect = {0, 0, state.BgaRect.Width, state.BgaRect.Height};

    // Windowed, 48 rows more than are ever shown.
    BackSurface = state.FullScreen
                      ? std::make_unique<Surface>(640, 480)
                      : std::make_unique<Surface>(state.DispWidth, state.DispHeight + 48);
    BackSurface->SetForeColor(Rgb(0, 0, 255));
    BackSurface->SetFillStyle(kFillNone);
    BackSurface->SetFillColor(Rgb(0, 0, 128));
    BackSurface->SetColorKey(true);
    BackSurface->SetFont(font);

    // Both grids are made whatever the chart, so SoundGrid can switch between them by slot count
    // alone: 16 x 16 is 256 slots, 36 x 36 is 1296.
    GridSurface = std::make_unique<Surface>(kSoundGridSize, kSoundGridSize + 17);
    DrawSoundGrid(*GridSurface, 16, font);
    WideGridSurface = std::make_unique<Surface>(kSoundGridSize, kSoundGridSize + 17);
    DrawSoundGrid(*WideGridSurface, 36, font);
    log_.WriteLog("  * VRAM free: " + std::to_string(FreeMemory()) + "bytes");
}

void DisplayDevice::ReleaseDisplay() {
    BackSurface.reset();
    BgaCanvas.reset();
    SkinSurface.reset();
    GridSurface.reset();
    WideGridSurface.reset();
    // Only the surfaces go: each slot's SourceRect and the remembered file list stay, which lets
    // ReloadChartPictures fill the slots again.
    for (BmpSlot& slot : chart_.Bmp)
        slot.Surface.reset();
    device_ = false;
}

QImage DisplayDevice::DecodePicture(const std::string& path, bool direct,
                                    const SurfaceRect& square) {
    QFile file;
    if (!OpenRegularQFile(file, path))
        return {};
    QImageReader reader(&file, direct ? QByteArray("BMP") : QByteArray());
    // Pictures named ".bmp" that are something else still decode by their content.
    reader.setDecideFormatFromContent(!direct);
    QImage image = reader.read();
    // The failed BMP attempt may have moved the read position, so the file is rewound before a
    // second reader, given no format, tries it.
    if (image.isNull() && direct && file.seek(0))
        image = QImageReader(&file).read();
    if (image.isNull())
        return {};
    // A picture that already fits comes back in its own format, so the conversion is needed here
    // too; it also drops any alpha channel.
    return FitBgaSquare(image, square).convertToFormat(QImage::Format_RGB32);
}

LoadedPicture DisplayDevice::PictureSurface(const QImage& picture) {
    if (picture.isNull())
        return {};
    auto surface = std::make_shared<Surface>(picture);
    surface->SetColorKey(true);
    // The size reported is that of the fitted picture, not of the file: 640 x 480 fitted into 256
    // x 256 reports 256 x 256.
    return {surface, surface->width(), surface->height()};
}

DisplayDevice::ChartPictureFile
DisplayDevice::DecodeChartPicture(const std::string& path, bool direct, const SurfaceRect& square) {
    ChartPictureFile file;
    file.picture = DecodePicture(path, direct, square);
    // The movie decoder is tried only after picture decoding has failed, so at most one of the two
    // results is filled.
    if (file.picture.isNull())
        file.movie = MovieDecoder::Open(path, square.Width(), square.Height(), &file.error);
    return file;
}

LoadedPicture DisplayDevice::ChartPictureSurface(ChartPictureFile& file,
                                                 const SurfaceRect& square) {
    if (!file.picture.isNull())
        return PictureSurface(file.picture);
    if (!file.movie)
        return {};
    // The decoder moves into the surface, so a movie file yields its surface once; a second call
    // with the same file returns an empty result.
    auto surface = std::make_shared<MovieSurface>(std::move(file.movie), square);
    surface->SetColorKey(true);
    return {surface, surface->width(), surface->height()};
}

LoadedPicture DisplayDevice::LoadPicture(const std::string& path, bool direct) {
    if (!device_)
        return {};
    ChartPictureFile file = DecodeChartPicture(path, direct, state.BgaSrcRect);
    return ChartPictureSurface(file, state.BgaSrcRect);
}

void DisplayDevice::ReloadChartPictures() {
    for (const RememberedPicture& file : chartPictures_) {
        // The slot indexes chart_.Bmp directly, so one out of range is skipped.
        if (file.slot < 0 || file.slot >= kSlotCount)
            continue;
        LoadedPicture picture = LoadPicture(file.path, file.direct);
        BmpSlot& target = chart_.Bmp[static_cast<size_t>(file.slot)];
        // A file that no longer loads empties its slot but leaves SourceRect alone. When a slot
        // was remembered twice, the later entry decides.
        target.Surface = std::move(picture.Surface);
        if (target.Surface)
            target.SourceRect = {0, 0, picture.Width, picture.Height};
    }
}

void DisplayDevice::Present() {
    if (presenter_ && BackSurface)
        presenter_->Present(*BackSurface, state.ViewRect);
}

} // namespace zeltra
