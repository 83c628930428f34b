/*
 * Drives the three option pages and their page selector as a user would, and checks what reaches
 * the option fields, the window state and the window's callbacks. The pages share one context: a
 * changed control writes to the options and may call back to the window, while Load goes the other
 * way and shows the fields in the controls. The tests click, type and choose entries, then compare
 * fields, recorded calls, captions and geometry. Where a handler must not run during setup,
 * signals are blocked first.
 */
#include "app/load_play_page.h"
#include "app/note_display_page.h"
#include "app/option_pages_context.h"
#include "app/other_page.h"
#include "app/page_selector.h"
#include "chart/chart.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Readable failures for texts.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zeltra {
namespace {

// The page's sheets lay themselves out when their turn comes: now.
void ActivateLayouts(QWidget* page) {
    // The page's own layout goes first, because it gives the sheets the size that their layouts
    // then divide. The page must have a layout; a child without one is skipped.
    page->layout()->activate();
    for (QWidget* sheet : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (sheet->layout())
            sheet->layout()->activate();
}

// Holds one set of options, a window state, the context that joins them, and the pages under a
// plain parent widget. The callbacks only count or record, so a test can tell whether, how often
// and with what value the window was called.
class OptionPagesTest : public ::testing::Test {
protected:
    // The member initializers have built the pages before this body runs, so the callbacks are
    // still empty at that time. They work later only because the pages look them up in the shared
    // context when they need them.
    OptionPagesTest() {
        context.isPlaying = [this] { return playing; };
        context.focusDrawingArea = [this] { ++focusCalls; };
        context.sizePresetChanged = [this](const QString& text) { sizeTexts.push_back(text); };
        // Copies the field at the moment of the call, which lets a test prove that the name was
        // stored before the window was told.
        context.rectChanged = [this] {
            ++rectCalls;
            rectSeen = options.Rect;
        };
        context.speedChanged = [this](float speed) { speeds.push_back(speed); };
        context.showKeyConfig = [this] { ++keyConfigCalls; };
        // Loading puts the default options into the controls, so that each test starts with pages
        // and fields that agree.
        loadPlayPage->Load();
        noteDisplayPage->Load();
        otherPage->Load();
    }

    // Searches all descendants of the window by object name. A missing control is a non-fatal
    // failure and still returns null, so a caller that goes on must check the pointer.
    template <typename T = QWidget> T* Find(const char* name) {
        T* widget = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The index is the number in the control's name: Box(2) is chkSet_2. The pages fill the array
    // while they are built.
    QCheckBox* Box(int element) { return context.displayBoxes[element]; }
    // Changes the box without running its handler, so a test can prepare several boxes and then
    // trigger just one. The blocker ends with this function, and later changes send signals again.
    static void SetQuietly(QCheckBox* box, int value) {
        const QSignalBlocker block(box);
        SetCheckValue(box, value);
    }

    // Must stay above the context, which is initialized from it and from the window state; members
    // are initialized in the order of their declaration.
    PlayOptions options;
    WindowState windowState;
    OptionPagesContext context{options, windowState};
    bool playing = false;
    int focusCalls = 0;
    int rectCalls = 0;
    int keyConfigCalls = 0;
    std::string rectSeen;
    std::vector<QString> sizeTexts;
    std::vector<float> speeds;

    // Owns the pages and the selector as their Qt parent, so the raw pointers below need no
    // delete. Being declared after the context, it is destroyed first, and the pages never outlive
    // the context they use.
    QWidget window;
    LoadPlayPage* loadPlayPage = new LoadPlayPage(context, &window);
    NoteDisplayPage* noteDisplayPage = new NoteDisplayPage(context, &window);
    OtherPage* otherPage = new OtherPage(context, &window);
    // Comes after the three pages because its initializer reads their pointers. The order in the
    // list is the page number: 0 load and play, 1 note display, 2 other.
    PageSelector* selector =
        new PageSelector(context, {loadPlayPage, noteDisplayPage, otherPage}, &window);
};

// Looks up each control by its object name, so renaming one breaks this test as well as any lookup
// by that name.
TEST_F(OptionPagesTest, ControlsCarryTheirNamesTagsAndDesignCaptions) {
    struct Design {
        const char* name;
        int tag; // 0: none
        const char* caption;
    };
    const Design designs[] = {
        {"optSelSet_0", 20, "Setting"},
        {"optSelSet_1", 21, "NoteSet"},
        {"optSelSet_2", 22, "Other"},
        {"lblCap_4", 40, "Load:"},
        {"chkSet_0", 41, "WAV"},
        {"chkSet_1", 42, "BGA"},
        {"lblCap_6", 50, "Play:"},
        {"chkSet_4", 51, "BG"},
        {"chkSet_5", 52, "Key"},
        {"chkSet_6", 53, "Rec"},
        {"lblCap_0", 33, "Sleep"},
        {"cmbSleep", 34, ""},
        {"cmbSize", 32, ""},
        {"lblCap_2", 31, "x"},
        {"chkSet_2", 61, "NOTE"},
        {"chkSet_3", 62, "BGA"},
        {"chkSet_7", 63, "Rec"},
        {"chkSet_8", 64, "V-Line"},
        {"chkSet_9", 65, "Grid"},
        {"chkSet_10", 66, "Gauge"},
        {"lblCap_1", 70, "RectData:"},
        {"cmbRect", 71, ""},
        {"lblCap_3", 72, "Hi-Speed"},
        {"cmbHispeed", 73, ""},
        {"chkUPSet_0", 80, "Hidden"},
        {"chkUPSet_1", 81, "Sudden"},
        {"chkUPSet_2", 82, "Stealth"},
        {"chkUPSet_3", 84, "Reverse"},
        {"chkUPSet_4", 83, "Accel."},
        {"chkUPSet_5", 85, "Unknown"},
        {"lblCap_7", 87, "Real Hi-Speed"},
        {"cmbFreq", 88, ""},
        {"chkNoEndWait", 0, "演奏完了後音停止を待たない(&P)"},
        {"chkNouseStretch", 0, "判定表示の拡縮を行わない(&N)"},
        {"cmdKeyConf", 86, "KeyConfig"},
    };
    // Tag 0 in the table means that the property must be absent altogether, which is why validity
    // is tested there and not a value of 0.
    for (const Design& d : designs) {
        QWidget* control = Find(d.name);
        // Find has already reported the missing control; going on with the next one keeps the rest
        // of the table checked.
        if (!control)
            continue;
        const QVariant tag = control->property("tag");
        if (d.tag == 0)
            EXPECT_FALSE(tag.isValid()) << d.name;
        else
            EXPECT_EQ(tag.toInt(), d.tag) << d.name;
        // Stays empty for a control that is neither a button nor a label. The combo boxes
        // therefore have "" as their caption in the table.
        QString caption;
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            caption = button->text();
        else if (auto* label = qobject_cast<QLabel*>(control))
            caption = label->text();
        EXPECT_EQ(caption, QString::fromUtf8(d.caption)) << d.name;
    }
    EXPECT_EQ(Find("picSetBox"), selector);
    const std::pair<QWidget*, const char*> frames[] = {
        {loadPlayPage, "Frame1"}, {noteDisplayPage, "NOTE DISPLAY"}, {otherPage, "Frame1"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[i].first->objectName(), ControlName("frSet", i));
        EXPECT_EQ(frames[i].first->windowTitle(), QString::fromLatin1(frames[i].second));
    }
    // Ties the two ways to reach a display box together: the context's array entry and the named
    // control must be the same widget, whichever page holds it.
    for (int element = 0; element < 11; ++element)
        EXPECT_EQ(Box(element), Find(ControlName("chkSet", element).toLatin1().constData()));
}

// Uses one fixed page size, 200 by 113, and asks that no direct child reaches outside it.
TEST_F(OptionPagesTest, ThePagesFitTheirFramesAndTheSelectorItsButtons) {
    window.show();
    for (QWidget* page :
         std::initializer_list<QWidget*>{loadPlayPage, noteDisplayPage, otherPage}) {
        // Qt limits a resize to the widget's minimum size, so a page whose contents need more room
        // would fail the size check below.
        page->resize(200, 113);
        page->show();
        page->layout()->activate();
        EXPECT_EQ(page->size(), QSize(200, 113)) << page->objectName().toStdString();
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(page->rect().contains(child->geometry()))
                << child->objectName().toStdString();
        }
    }
    // Three buttons of 64 pixels stand side by side from the left edge: they start at x 0, 64 and
    // 128.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(selector->pageButton(i)->geometry(), QRect(i * 64, 0, 64, 16));
}

// Values 0 clear, 1 ticked, 2 grey, by element: WAV, BGA, NOTE, BGA shown, BG, Key, Rec played,
// Rec shown, V-Line, Grid, Gauge.
struct DisplayCase {
    // The fields in shown follow from element 2 on: shown[i] is true when values[i + 2] is not 0.
    // A V-Line box with 2 at element 8, for example, gives shown[6] true.
    std::array<int, 11> values;
    int changed; // the one box whose change runs the handler
    // The two load fields have the opposite sense and are stricter: only a ticked box, value 1,
    // makes them false. Both 0 and 2 give true.
    bool noWav, noBga;
    // ShowObj, ShowBGA, PlaySound, PlayKeySound, PlayRec, ShowRec, ShowVLine, ShowGlid, ShowGauge
    std::array<bool, 9> shown;
    // Covers elements 7 to 10. They are enabled when the NOTE box, element 2, is ticked or grey,
    // and disabled when it is clear.
    bool lateBoxesEnabled;
};

// Switches the language on a living page, so the second row also proves that texts already set are
// replaced.
TEST_F(OptionPagesTest, TheOtherPagesFixedBoxesSpeakTheInterfaceLanguageAndFit) {
    const struct {
        UiLanguage language;
        const char* noEndWait;
        const char* noStretch;
        const char* nextAfter;
        const char* nextWhenAsked;
    } cases[] = {
        {UiLanguage::English, "Sto&p sounds at the end", "&No judgement zoom", "Next in 60 s",
         "Next: wait"},
        {UiLanguage::Japanese, "演奏完了後音停止を待たない(&P)", "判定表示の拡縮を行わない(&N)",
         "次曲 60 秒後", "次曲: 待つ"},
    };
    window.show();
    otherPage->resize(200, 113);
    otherPage->show();
    // All texts are set before the layout is measured, since a longer caption takes room from the
    // controls beside it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.noEndWait);
        otherPage->ApplyStrings(c.language);
        // The key configuration button shares the row; the main window gives it its caption.
        otherPage->keyConfigButton()->setText(QString::fromStdString(*Caption(86, c.language)));
        EXPECT_EQ(otherPage->noEndWaitBox()->text(), QString::fromUtf8(c.noEndWait));
        EXPECT_EQ(otherPage->noStretchBox()->text(), QString::fromUtf8(c.noStretch));
        QSpinBox& next = *otherPage->nextAfterBox();
        // Zero is shown as words, without a number or a unit.
        next.setValue(0);
        EXPECT_EQ(next.text(), QString::fromUtf8(c.nextWhenAsked));
        // The box keeps 60 from here on, so the fit below is measured with the text that contains
        // a number.
        next.setValue(60);
        EXPECT_EQ(next.text(), QString::fromUtf8(c.nextAfter));
        // New texts change the size hints; without this step the geometry would still be the one
        // for the previous texts.
        ActivateLayouts(otherPage);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 otherPage->noEndWaitBox(), otherPage->noStretchBox(), &next,
                 otherPage->keyConfigButton(), otherPage->longNoteModeCombo(),
                 otherPage->timingButton(), otherPage->frequencyCombo()}) {
            EXPECT_TRUE(otherPage->rect().contains(control->geometry()))
                << control->objectName().toStdString();
            // A control narrower than its size hint would cut its text off, even when it lies
            // inside the page.
            EXPECT_GE(control->width(), control->sizeHint().width())
                << control->objectName().toStdString() << ": the whole text shows";
        }
    }
}

// Walks through the sheets of the page: from the first to the timing sheet, on to the controller
// sheet, and back by the two back buttons. Each round ends on the first sheet, where the next
// language has to start.
TEST_F(OptionPagesTest, TheTimingSheetSpeaksTheInterfaceLanguageAndFits) {
    const struct {
        UiLanguage language;
        const char* automatic;
        const char* atOnce;
    } cases[] = {{UiLanguage::English, "auto", "at once"},
                 {UiLanguage::Japanese, "自動", "すぐに"}};
    window.show();
    otherPage->resize(200, 113);
    otherPage->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.automatic);
        otherPage->ApplyStrings(c.language);
        otherPage->timingButton()->click();
        EXPECT_TRUE(otherPage->judgeOffsetBox()->isVisible());
        EXPECT_FALSE(otherPage->keyConfigButton()->isVisible()) << "one sheet at a time";
        QSpinBox& visual = *otherPage->visualOffsetBox();
        // The smallest value of this box stands for the automatic offset and is shown as a word.
        visual.setValue(visual.minimum());
        EXPECT_EQ(visual.text(), QString::fromUtf8(c.automatic));
        // Entry 1 is the choice that sets KeySoundsAtOnce, so its text and its position belong
        // together.
        EXPECT_EQ(otherPage->keySoundsCombo()->itemText(1), QString::fromUtf8(c.atOnce));
        // A sign and three digits in both boxes make the fit check harder than a short number or
        // the default would.
        otherPage->judgeOffsetBox()->setValue(-300);
        visual.setValue(-300);
        ActivateLayouts(otherPage);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 otherPage->judgeOffsetBox(), &visual, otherPage->judgeModeCombo(),
                 otherPage->keySoundsCombo(), otherPage->calibrateButton(),
                 otherPage->timingBackButton(), otherPage->controllerButton()}) {
            EXPECT_TRUE(otherPage->rect().contains(control->geometry()))
                << control->objectName().toStdString();
            EXPECT_GE(control->width(), control->sizeHint().width())
                << control->objectName().toStdString() << ": the whole text shows";
        }
        // The controller sheet replaces the timing sheet, so the offset box must no longer be
        // visible.
        otherPage->controllerButton()->click();
        EXPECT_FALSE(otherPage->judgeOffsetBox()->isVisible());
        EXPECT_EQ(otherPage->turntableTimeoutBox()->toolTip(),
                  QString::fromStdString(*LoadResString(1446, c.language)));
        // Four digits, again to measure the fit with a long text.
        otherPage->turntableTimeoutBox()->setValue(1000);
        ActivateLayouts(otherPage);
        for (QWidget* control : {static_cast<QWidget*>(otherPage->turntableTimeoutBox()),
                                 static_cast<QWidget*>(otherPage->controllerBackButton())}) {
            EXPECT_TRUE(otherPage->rect().contains(control->geometry()))
                << control->objectName().toStdString();
            EXPECT_GE(control->width(), control->sizeHint().width())
                << control->objectName().toStdString() << ": the whole text shows";
        }
        // The first step back leads to the timing sheet, not to the first sheet; only the second
        // step shows the key configuration button again.
        otherPage->controllerBackButton()->click();
        EXPECT_TRUE(otherPage->judgeOffsetBox()->isVisible());
        otherPage->timingBackButton()->click();
        EXPECT_TRUE(otherPage->keyConfigButton()->isVisible());
    }
}

// Prepares all boxes silently, changes a single one aloud, and expects all eleven fields to be
// right. A handler that wrote only the field of its own box would fail.
TEST_F(OptionPagesTest, AnyDisplayBoxReReadsAllElevenWithTheirInterlocks) {
    const DisplayCase cases[] = {
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, false, false, {1, 1, 1, 1, 1, 1, 1, 1, 1}, true},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 10, true, true, {0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        // Grey load boxes mean "not loaded"; a grey NOTE box means notes are shown.
        {{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 1, true, true, {1, 1, 1, 1, 1, 1, 1, 1, 1}, true},
        // Without notes the late boxes are disabled, and their fields still follow them.
        {{1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}, 2, false, false, {0, 1, 1, 1, 1, 1, 1, 1, 1}, false},
        {{2, 1, 0, 0, 0, 0, 0, 0, 2, 0, 1}, 8, true, false, {0, 0, 0, 0, 0, 0, 1, 0, 1}, false},
        {{0, 2, 2, 0, 1, 0, 2, 0, 1, 0, 2}, 5, true, true, {1, 0, 1, 0, 1, 0, 1, 0, 1}, true},
    };
    PlayOptions& o = options;
    // Has the same order as DisplayCase::shown, because the loops below use one index for both.
    bool* const shown[] = {&o.ShowObj, &o.ShowBGA,   &o.PlaySound, &o.PlayKeySound, &o.PlayRec,
                           &o.ShowRec, &o.ShowVLine, &o.ShowGlid,  &o.ShowGauge};
    for (const DisplayCase& c : cases) {
        for (int element = 0; element < 11; ++element)
            SetQuietly(Box(element), c.values[element]);
        // The box under test starts at another value, or setting it would be no change and send no
        // signal. A goal of 1 starts from 0; a goal of 0 or 2 starts from 1.
        SetQuietly(Box(c.changed), c.values[c.changed] == 1 ? 0 : 1);
        // Every field starts as the opposite of what is expected, so one that the handler leaves
        // alone shows up as a failure.
        o.NoWAV = !c.noWav;
        o.NoBGA = !c.noBga;
        for (int i = 0; i < 9; ++i)
            *shown[i] = !c.shown[i];

        // This is the only change that sends signals; the other ten boxes were set with signals
        // blocked and have to be read by this handler.
        SetCheckValue(Box(c.changed), c.values[c.changed]);

        SCOPED_TRACE(c.changed);
        EXPECT_EQ(o.NoWAV, c.noWav);
        EXPECT_EQ(o.NoBGA, c.noBga);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(*shown[i], c.shown[i]) << "field " << i;
        for (int element = 0; element < 11; ++element) {
            // Elements 0 to 6 stay enabled in every case; the later ones depend on the NOTE box.
            EXPECT_EQ(Box(element)->isEnabled(), element < 7 || c.lateBoxesEnabled) << element;
            // The interlock only disables boxes. Their values, grey ones included, must be left as
            // they were set.
            EXPECT_EQ(CheckValue(Box(element)), c.values[element]) << element;
        }
    }
}

// Grey can be set by code but not by a click: from grey, a click leads to clear, and the next one
// would tick the box.
TEST_F(OptionPagesTest, ClickingADisplayBoxTogglesClearAndTickedOnly) {
    QCheckBox* note = Box(2);
    const std::pair<int, int> clicks[] = {{1, 0}, {0, 1}, {2, 0}};
    for (const auto& [before, after] : clicks) {
        SetQuietly(note, before);
        note->click();
        EXPECT_EQ(CheckValue(note), after) << before;
        EXPECT_EQ(options.ShowObj, after != 0);
        // Grid stands for the late boxes here; it must follow the NOTE box on a click too.
        EXPECT_EQ(Box(9)->isEnabled(), after != 0);
    }
}

// Changes one modifier box at a time and expects that all six fields are written from the six
// boxes.
TEST_F(OptionPagesTest, NoteModifiersGoToTheirFieldsInElementOrder) {
    bool* const fields[] = {&options.Hidden,  &options.Sudden, &options.Stealth,
                            &options.Reverse, &options.Accel,  &options.Nazo};
    for (int ticked = 0; ticked < 6; ++ticked) {
        for (int i = 0; i < 6; ++i)
            SetQuietly(noteDisplayPage->noteModifierBox(i), 0);
        // With all fields true beforehand, the five clear boxes must actively write false; a
        // handler for the changed box alone would leave them true.
        for (bool* field : fields)
            *field = true;
        // Grey counts as set, like ticked.
        SetCheckValue(noteDisplayPage->noteModifierBox(ticked), ticked % 2 ? 2 : 1);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(*fields[i], i == ticked) << "ticked " << ticked << ", field " << i;
    }
}

// While ApplyingSettings is set, display and modifier boxes may change without writing their
// fields. The other controls in the table write at once in either state.
TEST_F(OptionPagesTest, OnlyTheGuardedHandlersWaitWhileSettingsAreApplied) {
    struct GuardCase {
        const char* control;
        bool guarded;
        std::function<void()> act;
        // Tells whether the value from act has arrived in the options.
        std::function<bool()> changed;
    };
    // The visual offset has two rows because its box writes two fields. An ordinary value such as
    // 40 turns automatic off, while the minimum turns it on and stores 0, not the minimum itself.
    const GuardCase cases[] = {
        {"chkSet_3", true, [&] { Box(3)->click(); }, [&] { return !options.ShowBGA; }},
        {"chkSet_0", true, [&] { Box(0)->click(); }, [&] { return options.NoWAV; }},
        {"chkUPSet_2", true, [&] { noteDisplayPage->noteModifierBox(2)->click(); },
         [&] { return options.Stealth; }},
        {"chkNoEndWait", false, [&] { otherPage->noEndWaitBox()->click(); },
         [&] { return options.DontWait; }},
        {"chkNouseStretch", false, [&] { otherPage->noStretchBox()->click(); },
         [&] { return options.DontStretch; }},
        {"spnNextAfter", false, [&] { otherPage->nextAfterBox()->setValue(4); },
         [&] { return options.NextAfter == 4; }},
        {"cmbLNMode", false, [&] { otherPage->longNoteModeCombo()->setCurrentIndex(1); },
         [&] { return options.LongNoteMode == kLongNoteModeCn; }},
        {"spnJudgeOffset", false, [&] { otherPage->judgeOffsetBox()->setValue(-25); },
         [&] { return options.JudgeOffsetMs == -25; }},
        {"spnVisualOffset", false, [&] { otherPage->visualOffsetBox()->setValue(40); },
         [&] { return options.VisualOffsetMs == 40 && !options.VisualOffsetAuto; }},
        {"spnVisualOffset auto", false,
         [&] { otherPage->visualOffsetBox()->setValue(otherPage->visualOffsetBox()->minimum()); },
         [&] { return options.VisualOffsetAuto && options.VisualOffsetMs == 0; }},
        {"cmbJudgeMode", false, [&] { otherPage->judgeModeCombo()->setCurrentIndex(1); },
         [&] { return options.JudgeInMs; }},
        {"cmbKeySounds", false, [&] { otherPage->keySoundsCombo()->setCurrentIndex(1); },
         [&] { return options.KeySoundsAtOnce; }},
        {"spnTurntableTimeout", false, [&] { otherPage->turntableTimeoutBox()->setValue(60); },
         [&] { return options.TurntableTimeoutMs == 60; }},
        {"cmbHispeed", false, [&] { noteDisplayPage->hiSpeedCombo()->setEditText("3x"); },
         [&] { return options.HiSpeed == 3.0f; }},
        {"cmbSleep", false, [&] { loadPlayPage->sleepCombo()->setEditText("7"); },
         [&] { return options.Sleep == 7; }},
    };
    for (const bool applying : {true, false}) {
        for (const GuardCase& c : cases) {
            // Assigns into the same object, since the context goes on using it. The loads then
            // bring the controls back to the defaults, so every case starts from a real change.
            options = PlayOptions();
            loadPlayPage->Load();
            noteDisplayPage->Load();
            otherPage->Load();
            // Set after the loads, so that the flag only affects the action under test.
            windowState.ApplyingSettings = applying;
            c.act();
            // Only one combination is expected to leave the field alone: a guarded control while
            // settings are being applied.
            EXPECT_EQ(c.changed(), !(applying && c.guarded))
                << c.control << (applying ? " while applying" : "");
        }
    }
}

// Runs every control in all four combinations of playing and applying. Only playing matters: the
// applying flag holds back a display box's field but not its return of the focus.
TEST_F(OptionPagesTest, DisplayBoxesAndPageButtonsHandTheFocusBackWhilePlaying) {
    struct FocusCase {
        const char* control;
        bool refocus;
        std::function<void()> click;
    };
    const FocusCase cases[] = {
        {"chkSet_4", true, [&] { Box(4)->click(); }},
        {"chkSet_10", true, [&] { Box(10)->click(); }},
        {"optSelSet_1", true, [&] { selector->pageButton(1)->click(); }},
        {"optSelSet_0", true, [&] { selector->pageButton(0)->click(); }},
        {"chkUPSet_0", false, [&] { noteDisplayPage->noteModifierBox(0)->click(); }},
        {"chkNoEndWait", false, [&] { otherPage->noEndWaitBox()->click(); }},
    };
    for (const bool isPlaying : {true, false}) {
        for (const bool applying : {true, false}) {
            for (const FocusCase& c : cases) {
                playing = isPlaying;
                windowState.ApplyingSettings = applying;
                // Reset for each click, so the check below also catches a handler that gives the
                // focus back twice.
                focusCalls = 0;
                c.click();
                EXPECT_EQ(focusCalls, isPlaying && c.refocus ? 1 : 0)
                    << c.control << " playing " << isPlaying << " applying " << applying;
            }
        }
    }
}

// Sends each key directly and synchronously, so the widget has handled it before the next one
// follows. The text goes with the event because a line edit inserts that text, not the key code.
void Type(QWidget* target, const std::vector<std::pair<Qt::Key, QString>>& keys) {
    for (const auto& [key, text] : keys) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
}

TEST_F(OptionPagesTest, NumericCombosTakeOnlyDigitsDotsAndBackspace) {
    // Character 8 is the text that a backspace key press carries, so the filter must let it
    // through by key or by character.
    const QString backspace(QChar(8));
    struct TypingCase {
        std::vector<std::pair<Qt::Key, QString>> keys;
        const char* text;
    };
    // The filter looks at single characters and not at the whole number, so a second dot is
    // accepted. Minus, space, comma and Return leave no trace in the text.
    const TypingCase typing[] = {
        {{{Qt::Key_1, "1"},
          {Qt::Key_A, "a"},
          {Qt::Key_Period, "."},
          {Qt::Key_5, "5"},
          {Qt::Key_X, "x"}},
         "1.5"},
        {{{Qt::Key_1, "1"}, {Qt::Key_Period, "."}, {Qt::Key_Period, "."}, {Qt::Key_5, "5"}},
         "1..5"},
        {{{Qt::Key_2, "2"}, {Qt::Key_5, "5"}, {Qt::Key_Backspace, backspace}, {Qt::Key_0, "0"}},
         "20"},
        {{{Qt::Key_Minus, "-"},
          {Qt::Key_Space, " "},
          {Qt::Key_9, "9"},
          {Qt::Key_Return, "\r"},
          {Qt::Key_Comma, ","}},
         "9"},
    };
    QComboBox* const numeric[] = {otherPage->frequencyCombo(), noteDisplayPage->hiSpeedCombo(),
                                  loadPlayPage->sizeCombo(), loadPlayPage->sleepCombo()};
    for (QComboBox* combo : numeric) {
        // Taken before typing, because an editable QComboBox by default adds its text as a new
        // entry on Return. The last typing case presses Return, and the count must not grow.
        const int items = combo->count();
        // Tests deliver to the line edit; a user's keys arrive at the combo box itself.
        for (QWidget* target :
             {static_cast<QWidget*>(combo->lineEdit()), static_cast<QWidget*>(combo)}) {
            for (const TypingCase& c : typing) {
                // Every case starts with an empty text, since the keys are added to what is there.
                combo->lineEdit()->clear();
                Type(target, c.keys);
                EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.text))
                    << combo->objectName().toStdString() << " via "
                    << target->metaObject()->className();
            }
        }
        EXPECT_EQ(combo->count(), items) << combo->objectName().toStdString();
    }
    // What was typed is what the field gets: "1..5" is 1.
    noteDisplayPage->hiSpeedCombo()->lineEdit()->clear();
    // Reuses the second typing case. The number is read up to the second dot, "1.", and the rest
    // is ignored.
    Type(noteDisplayPage->hiSpeedCombo()->lineEdit(), typing[1].keys);
    EXPECT_EQ(options.HiSpeed, 1.0f);

    // The Rect list takes names.
    noteDisplayPage->rectCombo()->lineEdit()->clear();
    // A letter must get through here, so this combo box cannot share the numeric filter.
    Type(noteDisplayPage->rectCombo()->lineEdit(), {{Qt::Key_A, "a"}, {Qt::Key_Period, "."}});
    EXPECT_EQ(noteDisplayPage->rectCombo()->currentText(), QStringLiteral("a."));
}

// HiSpeed takes the number as it is, while Sleep rounds it to a whole number with halves going to
// the even neighbour: 2.5 gives 2 and 3.5 gives 4. Text without a leading number counts as 0.
TEST_F(OptionPagesTest, HiSpeedAndSleepTakeTheLeadingNumberOfTheirText) {
    struct ValueCase {
        const char* text;
        float hiSpeed;
        std::optional<int32_t> sleep; // nothing: the field keeps its value
    };
    const ValueCase cases[] = {
        {"1.5x", 1.5f, 2}, {"", 0.0f, 0},       {"abc", 0.0f, 0},
        {"10", 10.0f, 10}, {"2.5", 2.5f, 2},    {"3.5", 3.5f, 4},
        {"1..5", 1.0f, 1}, {"0.75x", 0.75f, 1}, {"99999999999", 99999999999.0f, std::nullopt},
    };
    for (const ValueCase& c : cases) {
        // No row expects -1, so a field that was not written can be told from one that was set to
        // 0.
        options.HiSpeed = -1;
        options.Sleep = -1;
        noteDisplayPage->hiSpeedCombo()->setEditText(QString::fromLatin1(c.text));
        loadPlayPage->sleepCombo()->setEditText(QString::fromLatin1(c.text));
        EXPECT_EQ(options.HiSpeed, c.hiSpeed) << c.text;
        // A missing expectation becomes -1, the value set above. This is the row with 99999999999,
        // which does not fit into 32 bits but does fit into a float.
        EXPECT_EQ(options.Sleep, c.sleep.value_or(-1)) << c.text;
    }
    // Too large for a float: HiSpeed stays.
    options.HiSpeed = 2;
    // Builds a 1 with 40 zeros, beyond the largest float of about 3.4e38.
    noteDisplayPage->hiSpeedCombo()->setEditText(QStringLiteral("1") +
                                                 QString(40, QLatin1Char('0')));
    EXPECT_EQ(options.HiSpeed, 2.0f);

    // A choice acts even when the text stays the same.
    ChooseEntry(noteDisplayPage->hiSpeedCombo(), 4);
    EXPECT_EQ(options.HiSpeed, 1.5f);
    options.HiSpeed = 9;
    // The combo box already shows this entry, so no text change is sent. The field can only return
    // from 9 to 1.5 if the choice itself is handled.
    ChooseEntry(noteDisplayPage->hiSpeedCombo(), 4);
    EXPECT_EQ(options.HiSpeed, 1.5f);
    options.Sleep = 99;
    // Row and value are the same in this list: row 15 is "15".
    ChooseEntry(loadPlayPage->sleepCombo(), 15);
    EXPECT_EQ(options.Sleep, 15);
}

// Reads the state between construction and Load, when the combo boxes still show their built-in
// entries rather than the option fields.
TEST_F(OptionPagesTest, CombosStartAtTheirDesignEntries) {
    // Fresh pages: the fixture's have loaded the fields.
    OptionPagesContext fresh(options, windowState);
    // Declared after the context, so the pages are deleted before the context they refer to.
    QWidget parent;
    const LoadPlayPage* loadPage = new LoadPlayPage(fresh, &parent);
    const NoteDisplayPage* notePage = new NoteDisplayPage(fresh, &parent);
    const OtherPage* otherPage = new OtherPage(fresh, &parent);
    const std::pair<QComboBox*, QStringList> lists[] = {
        {loadPage->sleepCombo(),
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}},
        {loadPage->sizeCombo(), {"1x", "1.5x", "2x", "3x", "4x"}},
        {notePage->hiSpeedCombo(),
         {"0.5x", "0.75x", "1x", "1.2x", "1.5x", "2x", "3x", "4x", "5x", "6x", "7x", "8x", "10x",
          "12x", "16x"}},
        {otherPage->frequencyCombo(),
         {"3.0x", "2.5x", "2.0x", "1.75x", "1.5x", "1.25x", "1.0x", "0.75x", "0.5x"}},
    };
    // In the same order as the lists above; the loop below pairs them by index.
    const char* const initial[] = {"10", "1x", "1x", "1.0x"};
    for (int i = 0; i < 4; ++i) {
        QComboBox* combo = lists[i].first;
        QStringList items;
        for (int row = 0; row < combo->count(); ++row)
            items << combo->itemText(row);
        EXPECT_EQ(items, lists[i].second) << combo->objectName().toStdString();
        EXPECT_EQ(combo->currentText(), QString::fromLatin1(initial[i]));
        EXPECT_TRUE(combo->isEditable());
    }
    // Building the pages wrote no field.
    EXPECT_EQ(options.Sleep, PlayOptions().Sleep);
    EXPECT_TRUE(speeds.empty());
}

// Checks what each list hands over: the frequency list gives a parsed number, the size list its
// raw text, and the Rect list stores its name in the options first.
TEST_F(OptionPagesTest, TheListsCallTheWindowWithTheirValues) {
    const float listed[] = {3.0f, 2.5f, 2.0f, 1.75f, 1.5f, 1.25f, 1.0f, 0.75f, 0.5f};
    for (int i = 0; i < 9; ++i) {
        speeds.clear();
        ChooseEntry(otherPage->frequencyCombo(), i);
        // One choice may report more than once, so the number of calls is left open. At least one
        // must come, and each must carry the speed of the chosen entry.
        ASSERT_FALSE(speeds.empty()) << i;
        for (float speed : speeds)
            EXPECT_EQ(speed, listed[i]) << i;
    }
    speeds.clear();
    // A typed value need not be in the list; the trailing x is ignored when the number is read.
    otherPage->frequencyCombo()->setEditText(QStringLiteral("1.1x"));
    EXPECT_EQ(speeds, std::vector<float>{1.1f});

    ChooseEntry(loadPlayPage->sizeCombo(), 1);
    ASSERT_FALSE(sizeTexts.empty());
    EXPECT_EQ(sizeTexts.back(), QStringLiteral("1.5x"));
    // The text arrives without an x, just as typed, so the receiver has to accept both forms.
    loadPlayPage->sizeCombo()->setEditText(QStringLiteral("3"));
    EXPECT_EQ(sizeTexts.back(), QStringLiteral("3"));

    // A single edit must lead to exactly one call.
    noteDisplayPage->rectCombo()->setEditText(QStringLiteral("wide.zxr"));
    EXPECT_EQ(rectCalls, 1);
    EXPECT_EQ(rectSeen, "wide.zxr"); // the field is set before the window reads it

    otherPage->keyConfigButton()->click();
    EXPECT_EQ(keyConfigCalls, 1);
}

// Gives the pages a context in which no callback is set. Each action must still do its own work on
// the fields and skip only the call.
TEST_F(OptionPagesTest, EmptyCallbacksDoNothing) {
    OptionPagesContext bare(options, windowState);
    QWidget parent;
    auto* loadPage = new LoadPlayPage(bare, &parent);
    auto* notePage = new NoteDisplayPage(bare, &parent);
    auto* otherPage = new OtherPage(bare, &parent);
    auto* pages = new PageSelector(bare, {loadPage, notePage, otherPage}, &parent);
    // These pages were never loaded, so their boxes do not reflect the options. One click makes
    // the handler read all of them.
    bare.displayBoxes[4]->click();
    pages->pageButton(2)->click();
    ChooseEntry(loadPage->sizeCombo(), 2);
    notePage->rectCombo()->setEditText(QStringLiteral("a.zxr"));
    ChooseEntry(otherPage->frequencyCombo(), 0);
    otherPage->keyConfigButton()->click();
    // The boxes start clear; only the clicked one is ticked.
    EXPECT_TRUE(options.PlaySound);
    // The NOTE box is clear, so the click on the BG box has written false here as well.
    EXPECT_FALSE(options.ShowObj);
    EXPECT_EQ(windowState.SettingPage, 2);
    EXPECT_EQ(options.Rect, "a.zxr");
}

// Page number, visible frame and checked button must agree after each way of changing the page: a
// click, SelectPage, and Load.
TEST_F(OptionPagesTest, ThePageSelectorShowsOneFrameAndKeepsThePage) {
    QWidget* const frames[] = {loadPlayPage, noteDisplayPage, otherPage};
    auto expectShown = [&](int page) {
        EXPECT_EQ(windowState.SettingPage, page);
        for (int i = 0; i < 3; ++i) {
            // Asks isHidden and not isVisible, because the window is never shown in this test and
            // none of its children would count as visible.
            EXPECT_EQ(frames[i]->isHidden(), i != page) << "page " << page << ", frame " << i;
            EXPECT_EQ(selector->pageButton(i)->isChecked(), i == page);
        }
    };
    expectShown(0);
    // Page 1 comes twice on purpose: a click on the button that is already checked must not
    // uncheck it or hide its frame.
    for (int page : {2, 1, 1, 0}) {
        selector->pageButton(page)->click();
        expectShown(page);
    }
    selector->SelectPage(2);
    expectShown(2);
    // Writing the field alone moves nothing; Load is what brings frames and buttons in line with
    // it.
    windowState.SettingPage = 1;
    selector->Load();
    expectShown(1);
}

// Sets fields away from their defaults, loads the pages, and expects the controls to follow
// without any callback.
TEST_F(OptionPagesTest, LoadShowsTheFieldsWithoutRunningHandlers) {
    options.NoWAV = true;
    options.NoBGA = false;
    options.PlaySound = false;
    options.ShowObj = false;
    options.ShowRec = true;
    options.ShowGauge = true;
    options.Reverse = true;
    options.Sleep = 7;
    options.HiSpeed = 1.5f;
    options.RealHiSpeed = 2.0f;
    options.Rect = "wide.zxr";
    options.DontStretch = true;
    options.NextAfter = 9;
    options.LongNoteMode = kLongNoteModeHcn;
    options.JudgeOffsetMs = 17;
    options.VisualOffsetMs = -8;
    options.JudgeInMs = true;
    // Kept for the comparison at the end, which shows whether loading has written back to the
    // options.
    const PlayOptions before = options;
    loadPlayPage->Load();
    noteDisplayPage->Load();
    otherPage->Load();

    // In element order. The first two are inverted: NoWAV true gives a clear box, NoBGA false a
    // ticked one. Elements 3, 5, 6, 8 and 9 show fields that keep their defaults.
    const int values[] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1};
    for (int element = 0; element < 11; ++element) {
        EXPECT_EQ(CheckValue(Box(element)), values[element]) << element;
        // ShowObj is false, so the late boxes are disabled, although Rec and Gauge among them are
        // ticked.
        EXPECT_EQ(Box(element)->isEnabled(), element < 7) << element;
    }
    // Box 3 is Reverse, the only modifier set above.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(noteDisplayPage->noteModifierBox(i)->isChecked(), i == 3) << i;
    EXPECT_EQ(loadPlayPage->sleepCombo()->currentText(), QStringLiteral("7"));
    // The two speeds are written differently: 1.5 becomes "1.5x" here, while a whole number in the
    // next list keeps its decimal, "2.0x". Each matches the entries of its own list.
    EXPECT_EQ(noteDisplayPage->hiSpeedCombo()->currentText(), QStringLiteral("1.5x"));
    EXPECT_EQ(otherPage->frequencyCombo()->currentText(), QStringLiteral("2.0x"));
    EXPECT_EQ(noteDisplayPage->rectCombo()->currentText(), QStringLiteral("wide.zxr"));
    EXPECT_FALSE(otherPage->noEndWaitBox()->isChecked());
    EXPECT_TRUE(otherPage->noStretchBox()->isChecked());
    EXPECT_EQ(otherPage->nextAfterBox()->value(), 9);
    EXPECT_EQ(otherPage->longNoteModeCombo()->currentIndex(), 2);
    EXPECT_EQ(otherPage->judgeOffsetBox()->value(), 17);
    // A negative offset must appear as a number; only the box's minimum means automatic.
    EXPECT_EQ(otherPage->visualOffsetBox()->value(), -8);
    EXPECT_EQ(otherPage->judgeModeCombo()->currentIndex(), 1);
    EXPECT_EQ(otherPage->keySoundsCombo()->currentIndex(), 0);
    // Loading has changed the Rect text and the speed text, so a handler left active would have
    // called the window by now.
    EXPECT_EQ(rectCalls, 0);
    EXPECT_TRUE(speeds.empty());
    EXPECT_EQ(options.Sleep, before.Sleep);
    EXPECT_EQ(options.ShowBGA, before.ShowBGA);
}

// One step of the list is 256 pixels on both sides: 512 by 512 is "2x" and 448 by 448 is "1.75x".
// Sides with different factors, such as 512 by 300, have no name and leave the text empty.
TEST_F(OptionPagesTest, TheSizeListNamesASizeWithoutResizing) {
    const struct {
        int width, height;
        const char* text;
        int entry; // -1: none of the list's
    } cases[] = {
        {512, 512, "2x", 2},
        {384, 384, "1.5x", 1},
        {448, 448, "1.75x", -1},
        {512, 300, "", -1},
    };
    for (const auto& c : cases) {
        loadPlayPage->ShowSize(c.width, c.height);
        EXPECT_EQ(loadPlayPage->sizeCombo()->currentText(), QString::fromLatin1(c.text)) << c.text;
        // A size without an entry of its own still shows its factor as text, so only the listed
        // sizes have a row to compare.
        if (c.entry >= 0) {
            EXPECT_EQ(loadPlayPage->sizeCombo()->currentIndex(), c.entry) << c.text;
        }
    }
    // Showing the size must not count as choosing it, or the window would be asked to resize to
    // the size it has just reported.
    EXPECT_TRUE(sizeTexts.empty()) << "the window is not resized";
}

TEST_F(OptionPagesTest, TheRectListAndTheSizeCaptionChangeNoOption) {
    noteDisplayPage->rectCombo()->setEditText(QStringLiteral("mine.zxr"));
    // The edit above has called the window already; counting starts again so that only the new
    // list is measured.
    rectCalls = 0;
    // The name in use is not among the new entries and must survive. An empty QComboBox makes the
    // first entry it receives the current one, so the old text has to be kept on purpose.
    noteDisplayPage->SetRectItems({"default.zxr", "wide.zxr"});
    EXPECT_EQ(noteDisplayPage->rectCombo()->count(), 2);
    EXPECT_EQ(noteDisplayPage->rectCombo()->currentText(), QStringLiteral("mine.zxr"));
    EXPECT_EQ(options.Rect, "mine.zxr");
    EXPECT_EQ(rectCalls, 0);
    ChooseEntry(noteDisplayPage->rectCombo(), 1);
    EXPECT_EQ(options.Rect, "wide.zxr");
    // A choice may report more than once, so only a minimum is asked for.
    EXPECT_GE(rectCalls, 1);

    // The caption takes the text exactly as it is given.
    loadPlayPage->SetSizeCaption(QStringLiteral("256x256"));
    EXPECT_EQ(loadPlayPage->captionLabel(2)->text(), QStringLiteral("256x256"));
}

} // namespace
} // namespace zeltra
