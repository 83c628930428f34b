/*
 * Lets the user bind keyboard keys and pad inputs to lanes, and pad inputs to player commands.
 * Edits go to two copies, working_ and padWorking_, which Open loads and only Confirm writes back
 * to the live table, the pad router and the files. Either a lane or a command is current:
 * SetDefault and SetCommand switch between them, and KeyDown and TakePadNews bind what arrives to
 * it. Changes to the copies are followed by FillList, which rebuilds the row texts. Key presses
 * are caught by eventFilter before any control sees them.
 */
#include "app/key_config_dialog.h"

#include "app/pad_axes_view.h"
#include "app/virtual_keys.h"
#include "chart/file_write.h"
#include "config/key_config_file.h"
#include "input/pad_bindings_file.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <tuple>

namespace zeltra {

namespace {

// Shapes are kept in twips and divide evenly into pixels: 1200 / 15 = 80, 360 / 15 = 24.
constexpr int kTwipsPerPixel = 15;

// For a circle, width is the diameter and also sets the hit radius, so height has to equal it.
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
// Catches a missing or extra shape but not a wrong order; the entries must follow kKeyLanes one
// for one.
static_assert(kShapes.size() == kKeyLanes.size());

// The position must be a valid index, 0 to 15. ListPosition gives -1 for an unknown lane, which
// must not get here.
const KeyShape& ShapeAt(int listPosition) {
    return kShapes[static_cast<size_t>(listPosition)];
}

// Points on the outline count as outside. Lane 16 has its centre at (660, 1740) and radius 420:
// the point (255, 1335) lies in its bounding square, but 405² + 405² = 328050 exceeds 420² =
// 176400, so it misses.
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
// KeyDown treats these two codes as steps before anything else, so neither digit can be bound
// here.
constexpr int kPreviousLaneKey = 49; // the digit 1
constexpr int kNextLaneKey = 50;     // the digit 2

// Gives -1 for a number that is no lane; SetDefault relies on this to ignore it.
int ListPosition(int lane) {
    const auto* found = std::find(kKeyLanes.begin(), kKeyLanes.end(), lane);
    return found == kKeyLanes.end() ? -1 : static_cast<int>(found - kKeyLanes.begin());
}

// The pad commands' rows, in list order; 1 and 2 reach them after the lanes while a pad is
// plugged in, as only pads bind to them.
constexpr std::array kPadCommands = {PadCommand::Play,      PadCommand::Stop,
                                     PadCommand::Next,      PadCommand::Previous,
                                     PadCommand::HiSpeedUp, PadCommand::HiSpeedDown};

// A text missing from the resources becomes an empty string.
QString ResText(int id, UiLanguage language) {
    return QString::fromStdString(LoadResString(id, language).value_or(""));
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

// Widgets come first, since the later steps use them. FillList needs the rows CreateWidgets added,
// and SetDefault then marks lane 11 as current.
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
    // Kept in the order of kPadCommands, because FillList pairs names and commands by index; the
    // resource numbers must be consecutive for the same reason.
    for (size_t i = 0; i < kPadCommands.size(); ++i)
        commandNames_.push_back(ResText(kPadCommandRows + static_cast<int>(i), language));
    setObjectName(QStringLiteral("frmKeyCnf"));
    setWindowTitle(QStringLiteral("KeyConfig"));
    setModal(false);
    setFixedSize(680, 428);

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
    keyList->setGeometry(216, 60, 256, 196);
    // Rows are added empty here and get their text from FillList, which expects one row per lane
    // to exist.
    for (size_t i = 0; i < kKeyLanes.size(); ++i)
        keyList->addItem(QString());

    commandLabel = new QLabel(ResText(kPadCommandsLabel, language), this);
    commandLabel->setObjectName(QStringLiteral("lblCommand"));
    commandLabel->setGeometry(488, 40, 176, 16);
    commandList = new QListWidget(this);
    commandList->setObjectName(QStringLiteral("lstCommand"));
    commandList->setGeometry(488, 60, 176, 196);
    for (size_t i = 0; i < kPadCommands.size(); ++i)
        commandList->addItem(QString());
    padInfoLabel = new QLabel(ResText(kPadBindText, language), this);
    padInfoLabel->setObjectName(QStringLiteral("lblPadInfo"));
    padInfoLabel->setWordWrap(true);
    padInfoLabel->setGeometry(16, 262, 648, 30);
    padView = new PadAxesView(language, this);
    padView->setGeometry(16, 294, 648, 84);

    // The button is a reference to the member pointer, so creating it in the loop sets okButton
    // and the others.
    struct ButtonPlace {
        QPushButton*& button;
        const char* name;
        const char* text;
    };
    const ButtonPlace buttons[] = {{okButton, "cmdOK", texts.confirm},
                                   {cancelButton, "cmdCancel", texts.cancel},
                                   {defaultButton, "cmdDefault", texts.defaults},
                                   {clearButton, "cmdClear", texts.clear}};
    // Buttons are 88 wide with a gap of 4, so they start at 16, 108, 200 and 292.
    int left = 16;
    for (const ButtonPlace& place : buttons) {
        place.button = new QPushButton(QString::fromUtf8(place.text), this);
        place.button->setObjectName(QString::fromLatin1(place.name));
        place.button->setAutoDefault(false);
        place.button->setGeometry(left, 388, 88, 28);
        left += 92;
    }

    focusTaker = new QWidget(this);
    focusTaker->setObjectName(QStringLiteral("picFocus"));
    focusTaker->setGeometry(0, 0, 1, 1);
    // It takes the keyboard focus but must not swallow clicks on the pixel it covers.
    focusTaker->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Keys reach the dialog before any of its controls.
    installEventFilter(this);
    // Must stay after the last widget is created: findChildren sees just those that exist, and a
    // control without the filter would handle keys itself.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void KeyConfigDialog::ConnectWidgets() {
    connect(keyList, &QListWidget::currentRowChanged, this, [this](int row) {
        // Reads the lane from the first two characters of the row, so FillList has to begin each
        // text with the two-digit lane number. A row of -1 has no item and is ignored.
        if (const QListWidgetItem* entry = keyList->item(row))
            SetDefault(entry->text().left(2).toInt());
    });
    connect(commandList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(kPadCommands.size()))
            SetCommand(kPadCommands[static_cast<size_t>(row)]);
    });
    connect(okButton, &QPushButton::clicked, this, [this] { Confirm(); });
    // Nothing is undone here: the edits live in the copies, and the next Open overwrites them.
    connect(cancelButton, &QPushButton::clicked, this, [this] { close(); });
    // Old bindings of the plugged-in pads go before the defaults are added, so the two do not mix.
    // Pads not plugged in keep theirs.
    connect(defaultButton, &QPushButton::clicked, this, [this] {
        working_ = DefaultKeyTable();
        ClearPluggedPads();
        for (const PadState& pad : capture_.Pads())
            if (!padWorking_.Knows(pad.guid))
                AddDefaultPadBindings(padWorking_, pad.guid);
        FillList();
    });
    connect(clearButton, &QPushButton::clicked, this, [this] {
        // 0 in the table means the key plays no lane.
        working_.fill(0);
        ClearPluggedPads();
        FillList();
    });
}

// Without this call pads_ is not set and the dialog handles the keyboard alone. The reader is kept
// by pointer and must outlive its use here.
void KeyConfigDialog::UsePads(PadReader& reader, std::filesystem::path padFile) {
    pads_ = &reader;
    padFile_ = std::move(padFile);
}

void KeyConfigDialog::ClearPluggedPads() {
    // A copy, because Unbind changes the bindings while the loop walks them.
    const std::vector<PadBinding> all = padWorking_.All();
    for (const PadBinding& b : all)
        for (const PadState& pad : capture_.Pads())
            if (pad.guid == b.guid)
                padWorking_.Unbind(b.guid, b.input);
}

void KeyConfigDialog::Open() {
    // When the dialog is already open it is just brought to the front, and edits not yet confirmed
    // stay. Otherwise the copies are loaded afresh, which drops what a cancelled opening left in
    // them.
    if (!isVisible()) {
        working_ = live_;
        if (pads_) {
            pads_->WithRouter([this](PadRouter& router) { padWorking_ = router.Bindings(); });
            // The pads as they stand come with the reader's first news.
            capture_ = PadCapture{};
            padsKnown_ = false;
            padView->SetPads({});
            // Turned on after the old capture state is cleared, so new input does not meet pads
            // from an earlier opening.
            pads_->SetCapture(true);
        }
        FillList();
        SetDefault(11);
    }
    show();
    raise();
    activateWindow();
    focusTaker->setFocus();
}

// The live tables are replaced whether or not the files can be written; an empty path skips the
// file. The log is optional.
void KeyConfigDialog::Confirm() {
    live_ = working_;
    // A file that cannot be written keeps the old bindings and is tried again at shutdown.
    if (!keyFile_.empty() && !SaveKeyConfig(keyFile_, live_) && log)
        log->WriteLog(WriteFailedLine(keyFile_));
    if (pads_) {
        pads_->WithRouter([this](PadRouter& router) {
            router.Bindings() = padWorking_;
            router.SetDefaultsForNewPads(false);
        });
        if (!padFile_.empty() && !SavePadBindings(padFile_, padWorking_) && log)
            log->WriteLog(WriteFailedLine(padFile_));
    }
    // Last, because closing leads to hideEvent, which ends the capture: by then the router already
    // holds the new bindings.
    close();
}

// Confirm and Cancel both get here through close(), so neither has to end the capture itself.
void KeyConfigDialog::hideEvent(QHideEvent* event) {
    // Pads play again; what was captured and not confirmed is dropped with the copy.
    if (pads_)
        pads_->SetCapture(false);
    QDialog::hideEvent(event);
}

void KeyConfigDialog::TakePadNews(const PadNews& news) {
    // Inputs still on their way from before this opening come before the pads' news.
    if (!pads_ || !isVisible() || (!news.pads && !padsKnown_))
        return;
    // The list of pads is applied before the raw inputs of the same news, so that those are read
    // against the current pads.
    const bool plugged = news.pads.has_value();
    if (plugged) {
        capture_.Plugged(*news.pads);
        padsKnown_ = true;
    }
    // Worked out once, so all inputs captured from one piece of news go to the same target.
    const PadTarget target = currentCommand_ != PadCommand::None
                                 ? PadTarget{0, currentCommand_}
                                 : PadTarget{static_cast<int16_t>(currentLane_), PadCommand::None};
    const std::vector<CapturedInput> bound = capture_.Take(news.raw);
    for (const CapturedInput& captured : bound)
        BindCapturedInput(padWorking_, captured, target);
    // Plugging in or out changes the list even when nothing was bound, because PadNames shows
    // plugged-in pads only. The axes view also follows movement that binds nothing.
    if (plugged || !bound.empty())
        FillList();
    if (plugged || !news.raw.empty())
        padView->SetPads(capture_.Pads());
}

// Makes a command current in place of a lane. currentLane_ keeps its value, so code that needs the
// target has to test currentCommand_ first, as TakePadNews and Step do.
void KeyConfigDialog::SetCommand(PadCommand command) {
    const auto* found = std::find(kPadCommands.begin(), kPadCommands.end(), command);
    if (found == kPadCommands.end())
        return;
    currentCommand_ = command;
    {
        // setCurrentRow would emit currentRowChanged and run the lists' handlers in the middle of
        // the switch. Row -1 in the other list also makes a later click on its former row count as
        // a change again.
        const QSignalBlocker blockKeys(keyList);
        keyList->clearSelection();
        keyList->setCurrentRow(-1);
        const QSignalBlocker blockCommands(commandList);
        commandList->setCurrentRow(static_cast<int>(found - kPadCommands.begin()));
    }
    update();
}

// Moves by 1 or -1 through the lanes and, with a pad plugged in, the commands, wrapping at both
// ends. From lane 11 a step back gives (0 - 1 + 16) % 16 = 15, lane 26; with a pad the cycle has
// 22 entries and the same step reaches HiSpeedDown.
void KeyConfigDialog::Step(int step) {
    std::vector<PadTarget> cycle;
    for (int lane : kLaneCycle)
        cycle.push_back({static_cast<int16_t>(lane), PadCommand::None});
    if (!capture_.Pads().empty())
        for (PadCommand command : kPadCommands)
            cycle.push_back({0, command});
    const PadTarget current = currentCommand_ != PadCommand::None
                                  ? PadTarget{0, currentCommand_}
                                  : PadTarget{static_cast<int16_t>(currentLane_), PadCommand::None};
    const auto found = std::find(cycle.begin(), cycle.end(), current);
    // A current command is missing from the cycle once the last pad is unplugged. Stepping then
    // counts from index 0, so a step forward lands on lane 12.
    const int index = found == cycle.end() ? 0 : static_cast<int>(found - cycle.begin());
    const int size = static_cast<int>(cycle.size());
    const PadTarget next = cycle[static_cast<size_t>((index + step + size) % size)];
    if (next.command != PadCommand::None)
        SetCommand(next.command);
    else
        SetDefault(next.lane);
}

// Makes a lane current and ends any command selection; an unknown lane changes nothing. Clicks on
// shapes, the list and Step all come through here, which keeps list, frame and target in
// agreement.
void KeyConfigDialog::SetDefault(int lane) {
    const int position = ListPosition(lane);
    if (position < 0)
        return;
    currentLane_ = lane;
    currentCommand_ = PadCommand::None;
    {
        const QSignalBlocker block(keyList);
        keyList->setCurrentRow(position);
        const QSignalBlocker blockCommands(commandList);
        commandList->clearSelection();
        commandList->setCurrentRow(-1);
    }
    update();
}

// The table is indexed by key code, so a key has one lane while a lane may have several keys. If a
// key held 11 and lane 13 is current, pressing it moves its name from row 11 to row 13. While a
// command is current the keyboard binds nothing.
void KeyConfigDialog::KeyDown(int code) {
    if (code == kPreviousLaneKey || code == kNextLaneKey) {
        Step(code == kNextLaneKey ? 1 : -1);
        return;
    }
    if (currentCommand_ != PadCommand::None || code <= 0 ||
        code >= static_cast<int>(working_.size()))
        return;
    working_[static_cast<size_t>(code)] = static_cast<int16_t>(currentLane_);
    FillList();
}

void KeyConfigDialog::FillList() {
    // Texts only: the selection stays on the current lane.
    for (size_t i = 0; i < kKeyLanes.size(); ++i) {
        // A row reads as the lane, a tab, the keyboard keys in code order, then the pad inputs,
        // each name in brackets.
        QString text = QString::number(kKeyLanes[i]) + QLatin1Char('\t');
        for (size_t code = 0; code < working_.size(); ++code)
            if (working_[code] == kKeyLanes[i])
                text +=
                    QLatin1Char('[') + VirtualKeyName(static_cast<int>(code)) + QLatin1Char(']');
        text += PadNames({kKeyLanes[i], PadCommand::None});
        keyList->item(static_cast<int>(i))->setText(text);
        // Long with pads: the whole entry also as its tip.
        keyList->item(static_cast<int>(i))->setToolTip(text);
    }
    for (size_t i = 0; i < kPadCommands.size(); ++i) {
        const QString text = commandNames_[i] + QLatin1Char('\t') + PadNames({0, kPadCommands[i]});
        commandList->item(static_cast<int>(i))->setText(text);
        commandList->item(static_cast<int>(i))->setToolTip(text);
    }
}

QString KeyConfigDialog::PadNames(const PadTarget& target) const {
    // Bindings of pads that are plugged in, by their numbers now; the others are kept unshown.
    std::vector<std::tuple<int, int, int, int>> found;
    for (const PadBinding& b : padWorking_.All()) {
        if (b.target != target)
            continue;
        for (const PadState& pad : capture_.Pads())
            if (pad.guid == b.guid) {
                // Two plugged-in pads with the same guid share their bindings; the break lists
                // such a binding once, under the first pad's number.
                found.emplace_back(pad.number, static_cast<int>(b.input.kind), b.input.index,
                                   b.input.direction);
                break;
            }
    }
    // Sorted by pad number, then kind, index and direction, so the text does not depend on the
    // order in which bindings were made.
    std::sort(found.begin(), found.end());
    QString text;
    for (const auto& [number, kind, index, direction] : found)
        text += QLatin1Char('[') +
                QString::fromStdString(
                    PadInputName(number, {static_cast<PadInputKind>(kind), index, direction})) +
                QLatin1Char(']');
    return text;
}

QRect KeyConfigDialog::ShapeRect(int listPosition) {
    const KeyShape shape = ShapeAt(listPosition);
    return {shape.left / kTwipsPerPixel, shape.top / kTwipsPerPixel, shape.width / kTwipsPerPixel,
            shape.height / kTwipsPerPixel};
}

// Empty while a command is current, which paintEvent takes as no frame.
QRect KeyConfigDialog::FrameRect() const {
    if (currentCommand_ != PadCommand::None)
        return {};
    return ShapeRect(ListPosition(currentLane_));
}

// Takes key events for the dialog and its children. Passed on, arrows would move a list's
// selection, Tab the focus, and Escape would close the dialog, so those keys could not be bound.
bool KeyConfigDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int code = VirtualKeyOf(*static_cast<QKeyEvent*>(event));
        focusTaker->setFocus();
        // A key without a code is still swallowed, but binds nothing.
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
    // Pixels become twips before the test. Lane 11 starts at pixel 80: 80 * 15 = 1200 lies on its
    // edge and misses, 81 * 15 = 1215 is inside.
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
        // Half of the 2-pixel pen falls outside the path, hence the inset of 1. The 3-pixel frame
        // below uses 1.5 for the same reason.
        const QRectF bounds = QRectF(ShapeRect(static_cast<int>(i))).adjusted(1, 1, -1, -1);
        if (shape.circle)
            painter.drawEllipse(bounds);
        else
            painter.drawRect(bounds);
    }
    if (FrameRect().isNull())
        return;
    // Drawn after the shapes so that none covers it; it is a rectangle around the turntables too.
    painter.setPen(QPen(QColor(kRed), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(FrameRect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

} // namespace zeltra
