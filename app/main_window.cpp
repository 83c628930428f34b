#include "app/main_window.h"

#include "base/log_service.h"
#include "chart/numbers.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

namespace zeltra {

namespace {

// The design inner size: the left column beside a 256-pixel drawing area.
constexpr int kDesignWidth = 460;
constexpr int kDesignHeight = 256;

} // namespace

MainWindow::MainWindow(PlayOptions& options, WindowState& window, DisplayDevice& display,
                       CommandBarActions commands)
    : pages(options, window), window_(window), display_(display) {
    setObjectName(QStringLiteral("frmMain"));
    setAcceptDrops(true);
    // The panels were laid out for a small UI font: 8 points keeps every caption inside its
    // control.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    picture1 = new TitlePanel(this);
    picture1->setGeometry(0, 0, kLeftColumnWidth, 60);
    cmdBox = new CommandBar(options, window.ApplyingSettings, std::move(commands), this);
    cmdBox->setGeometry(0, 60, kLeftColumnWidth, 60);
    page0 = new LoadPlayPage(pages, this);
    page1 = new NoteDisplayPage(pages, this);
    page2 = new OtherPage(pages, this);
    frSet = {page0, page1, page2};
    for (QFrame* frame : frSet)
        frame->setGeometry(0, 144, 200, 113);
    setBox = new PageSelector(pages, {page0, page1, page2}, this);
    setBox->setGeometry(4, 123, 196, 20);
    picDraw = new DrawingArea(display, this);
    picDraw->setObjectName(QStringLiteral("picDraw"));
    picDraw->setGeometry(kLeftColumnWidth, 0, 256, 256);

    picture1->onWindowSize = [this](int mode) { SelectWindowMode(mode); };
    picture1->onAutoHide = [this](bool on) {
        window_.AutoHide = on;
        FormResize();
    };
    pages.sizePresetChanged = [this](const QString& text) { ApplySizePreset(text); };
    resize(kDesignWidth, kDesignHeight);
}

void MainWindow::PreperForm(UiLanguage language, const QStringList& rectNames) {
    setWindowTitle(
        QString::fromUtf8(kProductCaption.data(), static_cast<int>(kProductCaption.size())));
    picture1->picTitle->Curtitle(std::string(kProductCaption.substr(7)));
    ApplyStrings(language);
    page1->SetRectItems(rectNames);
    page0->Load();
    page1->Load();
    page2->Load();
    setBox->Load();
}

void MainWindow::ApplyStrings(UiLanguage language) {
    for (QWidget* control : findChildren<QWidget*>()) {
        const QVariant tag = control->property("tag");
        if (!tag.isValid())
            continue;
        const int n = tag.toInt();
        if (const auto caption = Caption(n, language)) {
            const QString text = QString::fromStdString(*caption);
            // Only controls that show a caption take one.
            if (auto* button = qobject_cast<QAbstractButton*>(control);
                button && !button->text().isEmpty())
                button->setText(text);
            else if (auto* label = qobject_cast<QLabel*>(control))
                label->setText(text);
        }
        if (const auto tip = ToolTip(n, language))
            control->setToolTip(QString::fromStdString(*tip));
    }
    page2->ApplyStrings(language);
}

void MainWindow::FormResize() {
    DisplayState& state = display_.state;
    if (state.ModeSwitching)
        return;
    const QPoint origin = picDraw->mapToGlobal(QPoint(0, 0));
    state.WindowRect = {origin.x(), origin.y(), origin.x() + picDraw->width(),
                        origin.y() + picDraw->height()};
    const bool minimized = isMinimized();
    if (minimized != window_.Minimized) {
        window_.Minimized = minimized;
        if (onMinimizedChanged)
            onMinimizedChanged();
    }
    if (minimized) {
        // Into the tray, out of the task bar; without a tray it stays where the user finds it.
        if (canHideToTray && canHideToTray())
            hide();
        return;
    }
    if (isHidden())
        show();
    if (state.FullScreen)
        return;
    const int innerWidth = width();
    const int innerHeight = height();
    const int page = std::clamp<int>(window_.SettingPage, 0, 2);
    switch (window_.WndMode) {
    case 0:
        for (int i = 0; i < 3; ++i)
            frSet[static_cast<size_t>(i)]->setVisible(i == page);
        setBox->show();
        cmdBox->show();
        picture1->setGeometry(0, 0, kLeftColumnWidth, picture1->height());
        cmdBox->setGeometry(0, picture1->height(), kLeftColumnWidth, cmdBox->height());
        picDraw->setGeometry(picture1->width(), 0, std::max(innerWidth - picture1->width(), 1),
                             std::max(innerHeight, 1));
        break;
    case 1:
        frSet[static_cast<size_t>(page)]->hide();
        setBox->hide();
        cmdBox->show();
        picture1->setGeometry(0, 0, kLeftColumnWidth, picture1->height());
        // 124 wide: the controls from x 128 on are cut off.
        cmdBox->setGeometry(picture1->width(), 0, 124, cmdBox->height());
        picDraw->setGeometry(0, cmdBox->height(), std::max(innerWidth, 1),
                             std::max(innerHeight - picture1->height(), 1));
        break;
    default:
        break;
    }
}

void MainWindow::SelectWindowMode(int mode) {
    window_.WndMode = static_cast<int16_t>(mode);
    FormResize();
}

void MainWindow::ApplySizePreset(const QString& text) {
    const auto size = ToWhole32(256.0 * LeadingNumber(text.toStdString()));
    if (!size || *size <= 0)
        return;
    // The window grows or shrinks by what the drawing area lacks; its top left stays.
    resize(width() + (*size - picDraw->width()), height() + (*size - picDraw->height()));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        FormResize();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (onClose)
        onClose();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty() || !onDrop)
        return;
    event->acceptProposedAction();
    onDrop(files);
}

} // namespace zeltra
