#include "app/key_config_dialog.h"

#include "app/virtual_keys.h"
#include "chart/file_write.h"
#include "config/key_config_file.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <array>

namespace zeltra {

namespace {

constexpr int kTwipsPerPixel = 15;

struct KeyShape {
    int left;
    int top;
    int width;
    int height;
    bool circle;
    QRgb fill;
};

constexpr QRgb kWhite = 0xffffffu;
constexpr QRgb kBlue = 0x0000ffu;
constexpr QRgb kRed = 0xff0000u;

// The shapes in twips, by list position. Each turntable sits where the playfield draws it: left
// of player 1's keys, right of player 2's; player 2's row is 1560 lower.
constexpr std::array kShapes = std::to_array<KeyShape>({
    {1200, 1800, 360, 480, false, kWhite}, // 11
    {1440, 1200, 360, 480, false, kBlue},  // 12
    {1680, 1800, 360, 480, false, kWhite}, // 13
    {1920, 1200, 360, 480, false, kBlue},  // 14
    {2160, 1800, 360, 480, false, kWhite}, // 15
    {240, 1320, 840, 840, true, kRed},     // 16
    {2400, 1200, 360, 480, false, kBlue},  // 18
    {2640, 1800, 360, 480, false, kWhite}, // 19
    {240, 3360, 360, 480, false, kWhite},  // 21
    {480, 2760, 360, 480, false, kBlue},   // 22
    {720, 3360, 360, 480, false, kWhite},  // 23
    {960, 2760, 360, 480, false, kBlue},   // 24
    {1200, 3360, 360, 480, false, kWhite}, // 25
    {2160, 2880, 840, 840, true, kRed},    // 26
    {1440, 2760, 360, 480, false, kBlue},  // 28
    {1680, 3360, 360, 480, false, kWhite}, // 29
});
static_assert(kShapes.size() == kKeyLanes.size());

const KeyShape& ShapeAt(int listPosition) {
    return kShapes[static_cast<size_t>(listPosition)];
}

bool StrictlyContains(const KeyShape& shape, double x, double y) {
    if (shape.circle) {
        const double radius = shape.width / 2.0;
        const double dx = x - (shape.left + radius);
        const double dy = y - (shape.top + shape.height / 2.0);
        return dx * dx + dy * dy < radius * radius;
    }
    return x > shape.left && x < shape.left + shape.width && y > shape.top &&
           y < shape.top + shape.height;
}

// The order 1 and 2 step through: each side's keys 1 to 7, then its turntable.
constexpr std::array<int, 16> kLaneCycle = {11, 12, 13, 14, 15, 18, 19, 16,
                                            21, 22, 23, 24, 25, 28, 29, 26};
constexpr int kPreviousLaneKey = 49; // the digit 1
constexpr int kNextLaneKey = 50;     // the digit 2

int ListPosition(int lane) {
    const auto* found = std::find(kKeyLanes.begin(), kKeyLanes.end(), lane);
    return found == kKeyLanes.end() ? -1 : static_cast<int>(found - kKeyLanes.begin());
}

int StepLane(int lane, int step) {
    const auto* found = std::find(kLaneCycle.begin(), kLaneCycle.end(), lane);
    const int index = found == kLaneCycle.end() ? 0 : static_cast<int>(found - kLaneCycle.begin());
    const int size = static_cast<int>(kLaneCycle.size());
    return kLaneCycle[static_cast<size_t>((index + step + size) % size)];
}

struct DialogTexts {
    const char* info;
    const char* confirm;
    const char* cancel;
    const char* defaults;
    const char* clear;
};

constexpr DialogTexts kEnglish = {
    "Click the key you want to set, then press the key for it. 1 and 2 also move.", "OK", "Cancel",
    "Default", "Clear"};
constexpr DialogTexts kJapanese = {
    "設定したいボタンをクリックして、そのキーを押してください。1,2でも移動可能です。", "設定完了",
    "キャンセル", "初期状態", "クリア"};

} // namespace

KeyConfigDialog::KeyConfigDialog(KeyTable& live, std::filesystem::path keyFile, UiLanguage language)
    : QDialog(nullptr), live_(live), keyFile_(std::move(keyFile)) {
    CreateWidgets(language);
    ConnectWidgets();
    working_ = live_;
    FillList();
    SetDefault(11);
}

void KeyConfigDialog::CreateWidgets(UiLanguage language) {
    const DialogTexts& texts = language == UiLanguage::Japanese ? kJapanese : kEnglish;
    setObjectName(QStringLiteral("frmKeyCnf"));
    setWindowTitle(QStringLiteral("KeyConfig"));
    setModal(false);
    setFixedSize(400, 312);

    infoLabel = new QLabel(QString::fromUtf8(texts.info), this);
    infoLabel->setObjectName(QStringLiteral("lblInfo"));
    infoLabel->setWordWrap(true);
    infoLabel->setGeometry(16, 8, 368, 44);
    for (int side = 0; side < 2; ++side) {
        playerLabels[side] = new QLabel(QStringLiteral("%1P").arg(side + 1), this);
        playerLabels[side]->setObjectName(QStringLiteral("lblPlayer_%1").arg(side));
        playerLabels[side]->setGeometry(16, side == 0 ? 60 : 164, 32, 16);
    }

    keyList = new QListWidget(this);
    keyList->setObjectName(QStringLiteral("lstKey"));
    keyList->setGeometry(216, 60, 168, 196);
    for (size_t i = 0; i < kKeyLanes.size(); ++i)
        keyList->addItem(QString());

    struct ButtonPlace {
        QPushButton*& button;
        const char* name;
        const char* text;
    };
    const ButtonPlace buttons[] = {{okButton, "cmdOK", texts.confirm},
                                   {cancelButton, "cmdCancel", texts.cancel},
                                   {defaultButton, "cmdDefault", texts.defaults},
                                   {clearButton, "cmdClear", texts.clear}};
    int left = 16;
    for (const ButtonPlace& place : buttons) {
        place.button = new QPushButton(QString::fromUtf8(place.text), this);
        place.button->setObjectName(QString::fromLatin1(place.name));
        place.button->setAutoDefault(false);
        place.button->setGeometry(left, 272, 88, 28);
        left += 92;
    }

    focusTaker = new QWidget(this);
    focusTaker->setObjectName(QStringLiteral("picFocus"));
    focusTaker->setGeometry(0, 0, 1, 1);
    focusTaker->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Keys reach the dialog before any of its controls.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void KeyConfigDialog::ConnectWidgets() {
    connect(keyList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (const QListWidgetItem* entry = keyList->item(row))
            SetDefault(entry->text().left(2).toInt());
    });
    connect(okButton, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { close(); });
    connect(defaultButton, &QPushButton::clicked, this, [this] {
        working_ = DefaultKeyTable();
        FillList();
    });
    connect(clearButton, &QPushButton::clicked, this, [this] {
        working_.fill(0);
        FillList();
    });
}

void KeyConfigDialog::Open() {
    if (!isVisible()) {
        working_ = live_;
        FillList();
        SetDefault(11);
    }
    show();
    raise();
    activateWindow();
    focusTaker->setFocus();
}

void KeyConfigDialog::Confirm() {
    live_ = working_;
    // A file that cannot be written keeps the old bindings and is tried again at shutdown.
    if (!keyFile_.empty() && !SaveKeyConfig(keyFile_, live_) && log)
        log->WriteLog(WriteFailedLine(keyFile_));
    close();
}

void KeyConfigDialog::SetDefault(int lane) {
    const int position = ListPosition(lane);
    if (position < 0)
        return;
    currentLane_ = lane;
    {
        const QSignalBlocker block(keyList);
        keyList->setCurrentRow(position);
    }
    update();
}

void KeyConfigDialog::KeyDown(int code) {
    if (code == kPreviousLaneKey || code == kNextLaneKey) {
        SetDefault(StepLane(currentLane_, code == kNextLaneKey ? 1 : -1));
        return;
    }
    if (code <= 0 || code >= static_cast<int>(working_.size()))
        return;
    working_[static_cast<size_t>(code)] = static_cast<int16_t>(currentLane_);
    FillList();
}

void KeyConfigDialog::FillList() {
    // Texts only: the selection stays on the current lane.
    for (size_t i = 0; i < kKeyLanes.size(); ++i) {
        QString text = QString::number(kKeyLanes[i]) + QLatin1Char('\t');
        for (size_t code = 0; code < working_.size(); ++code)
            if (working_[code] == kKeyLanes[i])
                text +=
                    QLatin1Char('[') + VirtualKeyName(static_cast<int>(code)) + QLatin1Char(']');
        keyList->item(static_cast<int>(i))->setText(text);
    }
}

QRect KeyConfigDialog::ShapeRect(int listPosition) {
    const KeyShape shape = ShapeAt(listPosition);
    return {shape.left / kTwipsPerPixel, shape.top / kTwipsPerPixel, shape.width / kTwipsPerPixel,
            shape.height / kTwipsPerPixel};
}

QRect KeyConfigDialog::FrameRect() const {
    return ShapeRect(ListPosition(currentLane_));
}

bool KeyConfigDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int code = VirtualKeyOf(*static_cast<QKeyEvent*>(event));
        focusTaker->setFocus();
        if (code != 0)
            KeyDown(code);
        return true;
    }
    // The release of a key whose press was taken would still click a button.
    if (event->type() == QEvent::KeyRelease)
        return true;
    return QDialog::eventFilter(watched, event);
}

void KeyConfigDialog::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const double x = event->position().x() * kTwipsPerPixel;
    const double y = event->position().y() * kTwipsPerPixel;
    for (size_t i = 0; i < kKeyLanes.size(); ++i)
        if (StrictlyContains(ShapeAt(static_cast<int>(i)), x, y)) {
            SetDefault(kKeyLanes[i]);
            return;
        }
}

void KeyConfigDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Outlines are drawn inside each shape's bounds.
    painter.setPen(QPen(Qt::black, 2));
    for (size_t i = 0; i < kKeyLanes.size(); ++i) {
        const KeyShape shape = ShapeAt(static_cast<int>(i));
        painter.setBrush(QColor(shape.fill));
        const QRectF bounds = QRectF(ShapeRect(static_cast<int>(i))).adjusted(1, 1, -1, -1);
        if (shape.circle)
            painter.drawEllipse(bounds);
        else
            painter.drawRect(bounds);
    }
    painter.setPen(QPen(QColor(kRed), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(FrameRect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

} // namespace zeltra
