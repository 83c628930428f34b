#pragma once
// The display device: the frame surfaces (back surface, BGA canvas, sound grid), the skin and
// lane-background surfaces, the chart's pictures, and the presentation of each frame.
// UI thread only.

#include "base/log_service.h"
#include "chart/chart.h"
#include "movie/movie_decoder.h"
#include "render/rect_layout.h"
#include "render/surface.h"

#include <QFont>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace zeltra {

// Shows a finished frame: a drawing-area widget when windowed, a full-screen window otherwise.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    // Must repaint before returning: no frame may be skipped or queued behind the event loop.
    virtual void Present(const Surface& back, const SurfaceRect& view) = 0;
    // False while an exclusive full-screen display has been taken away.
    virtual bool DisplayOwned() { return true; }
};

struct DisplayState {
    bool FullScreen = false;
    bool ModeSwitching = false;
    bool DisplayLost = false;
    // Windowed frames are composed at the layout's own size and shown scaled to fit the drawing
    // area (render/frame_fit.h); else at the drawing area's size, pixel for pixel.
    bool FitFrame = false;
    int32_t DispWidth = 640;
    int32_t DispHeight = 480;
    SurfaceRect ViewRect{0, 0, 640, 480};
    SurfaceRect WindowRect{0, 0, 640, 480};
    BgaPlacement BgaRect{0, 0, 640, 480};
    SurfaceRect CanvasRect{0, 0, 640, 480};
    SurfaceRect BgaSrcRect{0, 0, 256, 256};
};

class DisplayDevice {
public:
    DisplayDevice(Log& log, Chart& chart) : log_(log), chart_(chart) {}

    // Creates the device for the current mode; windowed it draws into a drawing area of
    // `drawingWidth` x `drawingHeight`.
    void CreateDisplay();
    // Releases and re-creates BackSurface, BgaCanvas and the grids (nothing without a device).
    void CreateSurfaces();
    // Releases every display resource, the chart's pictures included.
    void ReleaseDisplay();
    bool HasDevice() const { return device_; }

    // The windowed drawing area's inner size (DispWidth x DispHeight when windowed and not
    // fitting frames).
    void SetDrawingAreaSize(int width, int height);
    // Switches state.FitFrame and the frame size with it; the surfaces are made again by the
    // caller.
    void SetFitFrame(bool on);

    // A chart picture: ".bmp" names are decoded as BMP, others by what their bytes are; a file
    // that is no picture may be a movie. A picture or movie larger than BgaSrcRect comes scaled
    // down to fit it, centred in a square of its size. An empty Surface when the file is
    // neither (or there is no device).
    LoadedPicture LoadPicture(const std::string& path, bool direct);
    // LoadPicture in two halves, for decoding on other threads: the decode, fitted into
    // `square` (any thread; a null image when the file cannot be decoded), and its surface.
    static QImage DecodePicture(const std::string& path, bool direct, const SurfaceRect& square);
    static LoadedPicture PictureSurface(const QImage& picture);
    // A chart's #BMP file by its content: a picture when it decodes as one, else a movie
    // (render/movie_surface.h), else neither (`error` says why it is no movie).
    struct ChartPictureFile {
        QImage picture;
        std::unique_ptr<MovieDecoder> movie;
        std::string error;
    };
    static ChartPictureFile DecodeChartPicture(const std::string& path, bool direct,
                                               const SurfaceRect& square);
    // Its surface; empty when it is neither.
    static LoadedPicture ChartPictureSurface(ChartPictureFile& file, const SurfaceRect& square);
    // A chart's picture for `slot`, remembered so that a new display can load it again.
    void RememberChartPicture(int slot, const std::string& path, bool direct) {
        chartPictures_.push_back({slot, path, direct});
    }
    // A new chart load begins: the last chart's pictures are not loaded again.
    void ForgetChartPictures() { chartPictures_.clear(); }
    // After the display was made again: the remembered pictures into the chart's slots.
    void ReloadChartPictures();

    // Shows ViewRect of BackSurface through the presenter.
    void Present();
    void SetPresenter(FramePresenter* presenter) { presenter_ = presenter; }
    FramePresenter* Presenter() const { return presenter_; }

    // Free display memory as far as it can be known here: not at all, so 0.
    int64_t FreeMemory() const { return 0; }

    // Renders that must show each movie's exact frame (the chart tool) wait for the decoder;
    // a play never does.
    bool WaitForMovieFrames = false;

    DisplayState state;
    QFont font; // the main window's font
    std::unique_ptr<Surface> BackSurface;
    std::unique_ptr<Surface> BgaCanvas;
    std::unique_ptr<Surface> GridSurface;     // the sound monitor for 256 slots
    std::unique_ptr<Surface> WideGridSurface; // and for the 1296 of a base-36 chart
    // The grid for a chart of `slotCount` slots; null before the surfaces exist.
    const Surface* SoundGrid(int slotCount) const {
        return (slotCount > kHexSlotCount ? WideGridSurface : GridSurface).get();
    }
    std::unique_ptr<Surface> SkinSurface;
    std::unique_ptr<Surface> VLineSurface;

private:
    Log& log_;
    Chart& chart_;
    FramePresenter* presenter_ = nullptr;
    bool device_ = false;
    struct RememberedPicture {
        int slot;
        std::string path;
        bool direct;
    };
    std::vector<RememberedPicture> chartPictures_;
    int drawingWidth_ = 640;
    int drawingHeight_ = 480;
};

} // namespace zeltra
