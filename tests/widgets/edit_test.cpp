// Edit field tests: typing, selection, the clipboard keys, undo, limits, scrolling, word selection,
// password display, caret blink, focus and the listener's veto.
#include "support/RecordingRenderer.h"
#include "support/StandInApp.h"
#include "widgets/EditListener.h"
#include "widgets/EditWidget.h"

#include "app/WinServices.h"
#include "base/TextUtils.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Every character 10 pixels wide (wide ones 40), every character held, control characters too.
class FixedFont : public Font {
public:
    FixedFont() {
        mHeight = 20;
        mAscent = 15;
    }
    bool Load(const std::string&, const std::string&) override { return true; }
    // Widths simply add up, without kerning, so the pixel positions in the tests can be worked out
    // by counting characters.
    float StringWidth(const std::wstring& text) override {
        float w = 0.0f;
        for (wchar_t c : text)
            w += c == L'W' ? 40.0f : 10.0f;
        return w;
    }
    // Nothing is missing until a test adds to the set, so a character is refused for the font's
    // sake only where a test asks for it.
    bool HasCharacter(wchar_t ch) override { return mMissing.count(ch) == 0; }
    std::set<wchar_t> mMissing;
};

// A clipboard in memory; what the field writes is kept as the bytes it handed over.
class MemoryServices : public WinServices {
public:
    std::wstring GetClipboardText() override { return UTF8ToWString(mClipboard); }
    int SetClipboardText(const std::string& text) override {
        mClipboard = text;
        // Counting the writes tells a repeated write of the same text from no write at all, which
        // the stored bytes alone can't show.
        ++mSetCount;
        return 1;
    }
    std::string GetLocaleName() override { return mLocale; }
    std::string mClipboard;
    std::string mLocale = "C.UTF-8";
    int mSetCount = 0;
};

class EditApp : public StandInApp {
public:
    // The fixture keeps its own shared pointer to the same services, so a test can fill the
    // clipboard and read back what the field wrote.
    explicit EditApp(std::shared_ptr<OSServices> services) { mOSServices = std::move(services); }
};

// Stands in for the owner of the field: it logs what it is told and can veto single characters or
// a whole new text. Both vetoes are off until a test sets them.
class RecordingEditListener : public EditListener {
public:
    void EditWidgetText(int id, const std::wstring& text) override {
        mLog.push_back("enter " + std::to_string(id) + " " + WStringToUTF8(text));
    }
    bool AllowChar(int, wchar_t ch) override { return mRefused.count(ch) == 0; }
    bool AllowText(int, const std::wstring& text, bool* flag) override {
        *flag = true;
        // Logged before the answer is given, so a refused text appears in the log too.
        mLog.push_back("allow " + WStringToUTF8(text));
        return mAllowText;
    }
    void EditGotFocus(int id) override { mLog.push_back("got " + std::to_string(id)); }
    void EditLostFocus(int id) override { mLog.push_back("lost " + std::to_string(id)); }
    std::vector<std::string> mLog;
    std::set<wchar_t> mRefused;
    bool mAllowText = true;
};

// Control characters are numbered by the letter's place in the alphabet: C is the 3rd, V the 22nd,
// X the 24th and Z the 26th. They go to KeyChar, not KeyDown.
const int kCtrlC = 3;
const int kCtrlV = 22;
const int kCtrlX = 24;
const int kCtrlZ = 26;

class EditTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the services exist before the app that
    // takes them, and the font and listener before the field that points to them. The field is
    // destroyed first, while both are still alive. Keep it declared last.
    EditTest() : services(std::make_shared<MemoryServices>()), app(services), edit(5, &listener) {
        edit.SetFont(&font);
        // The field keeps 4 pixels free on each side, so 208 leaves 200 for text, or 20 characters
        // of 10 pixels.
        edit.Resize(IRect(0, 0, 208, 30));
    }
    void Type(const std::wstring& text) {
        for (wchar_t c : text)
            edit.KeyChar(c);
    }
    // Key 17 is Ctrl. It is released again here so that later keys in the same test are not taken
    // as Ctrl combinations. This helper reaches the fixture's field only; tests with other fields
    // do the same steps themselves.
    void Ctrl(int ch) {
        app.Input().Hold(17);
        edit.KeyChar(ch);
        app.Input().Release(17);
    }
    std::string Text() { return WStringToUTF8(edit.GetText()); }

    std::shared_ptr<MemoryServices> services;
    EditApp app;
    FixedFont font;
    RecordingEditListener listener;
    EditWidget edit;
};

TEST_F(EditTest, TypingAfterSetTextReplacesTheWholeText) {
    edit.SetText(L"hello");
    EXPECT_EQ(5, edit.mCursorPos);
    // The selection runs between the anchor mHilitePos and the cursor, here 0 to 5, so SetText
    // leaves the whole text selected. An anchor of -1 means no selection.
    EXPECT_EQ(0, edit.mHilitePos);
    Type(L"x");
    EXPECT_EQ("x", Text());
    EXPECT_EQ(1, edit.mCursorPos);
    EXPECT_EQ(-1, edit.mHilitePos);
}

// There is a single level of undo that swaps back and forth: the second Ctrl+Z brings back what
// the first took away, including the cursor at 3.
TEST_F(EditTest, UndoTakesBackARunOfTypingAndASecondUndoRedoesIt) {
    Type(L"abc");
    Ctrl(kCtrlZ);
    EXPECT_EQ("", Text());
    Ctrl(kCtrlZ);
    EXPECT_EQ("abc", Text());
    EXPECT_EQ(3, edit.mCursorPos);

    // Typing somewhere else starts a new step.
    edit.KeyDown(36);
    // Home (36) and then right (39) put the cursor at 1, between a and b. The X typed there is
    // undone alone, and "abc" stays.
    edit.KeyDown(39);
    Type(L"X");
    EXPECT_EQ("aXbc", Text());
    Ctrl(kCtrlZ);
    EXPECT_EQ("abc", Text());
}

TEST_F(EditTest, OnlyTheLetterKeysAToYStayAwayFromTheKeyTable) {
    Type(L"ab");
    listener.mLog.clear();
    edit.KeyDown(65);
    edit.KeyDown(89);
    EXPECT_TRUE(listener.mLog.empty());
    // Code 90 is Z, just past the range that is left out. It gets as far as asking the listener
    // about the unchanged text, which is how the log shows the difference from 65 and 89.
    edit.KeyDown(90);
    EXPECT_EQ(std::vector<std::string>{"allow ab"}, listener.mLog);
    EXPECT_EQ("ab", Text());
}

TEST_F(EditTest, KeyTable) {
    struct Case {
        const wchar_t* start; // text typed first (cursor at its end)
        std::vector<int> keys; // key codes; negative: with Shift held; above 1000: with Ctrl held
        const char* text;
        int cursor;
        int anchor;
    };
    // Codes: 8 backspace, 35 end, 36 home, 37 left, 39 right, 46 delete. Take the row with -37
    // twice: the cursor goes from 3 to 1 and the anchor stays at 3, where the selection began. A
    // plain arrow then drops the selection and lands on its left or right end instead of moving
    // one step from the cursor.
    const std::vector<Case> cases = {
        {L"abc", {8}, "ab", 2, -1},
        {L"abc", {36, 46}, "bc", 0, -1},
        {L"abc", {36, 8}, "abc", 0, -1},
        {L"abc", {35, 46}, "abc", 3, -1},
        {L"abc", {37, 37}, "abc", 1, -1},
        {L"abc", {36, 39}, "abc", 1, -1},
        {L"abc", {-37, -37}, "abc", 1, 3},
        {L"abc", {-37, -37, 37}, "abc", 1, -1},   // left end of the selection
        {L"abc", {-37, -37, 39}, "abc", 3, -1},   // right end of the selection
        {L"abc", {-36, 8}, "", 0, -1},
        {L"abc", {-37, -37, 46}, "a", 1, -1},
        {L"abc def", {1037}, "abc def", 4, -1},
        {L"abc def", {1037, 1037}, "abc def", 0, -1},
        {L"abc def", {36, 1039}, "abc def", 4, -1},
    };
    for (const Case& c : cases) {
        // A new field for each row, so no text, selection or undo step carries over. It has no
        // listener that could refuse a change.
        EditWidget field(1, nullptr);
        field.SetFont(&font);
        field.Resize(IRect(0, 0, 400, 30));
        // Typed rather than set with SetText, which would leave the whole text selected and change
        // what the first key does.
        for (const wchar_t* p = c.start; *p != 0; ++p)
            field.KeyChar(*p);
        for (int key : c.keys) {
            const bool shift = key < 0;
            const bool ctrl = key > 1000;
            // Undoes the packing of the table: -37 is Shift with 37, and 1037 is Ctrl with 37.
            const int code = shift ? -key : (ctrl ? key - 1000 : key);
            if (shift)
                app.Input().Hold(16);
            if (ctrl)
                app.Input().Hold(17);
            field.KeyDown(code);
            // Both modifiers are let go after each key, held or not, so the next key starts
            // without them.
            app.Input().Release(16);
            app.Input().Release(17);
        }
        std::string keys;
        for (int key : c.keys)
            keys += std::to_string(key) + " ";
        EXPECT_EQ(c.text, WStringToUTF8(field.GetText())) << keys;
        EXPECT_EQ(c.cursor, field.mCursorPos) << keys;
        EXPECT_EQ(c.anchor, field.mHilitePos) << keys;
    }
}

// Nothing is left of the cursor to delete, yet the listener is asked about the same text. A
// shortcut that returned early at position 0 would change what listeners see.
TEST_F(EditTest, BackspaceAtTheStartStillAsksTheListener) {
    Type(L"ab");
    edit.KeyDown(36);
    listener.mLog.clear();
    edit.KeyDown(8);
    EXPECT_EQ(std::vector<std::string>{"allow ab"}, listener.mLog);
    EXPECT_EQ(0, edit.mCursorPos);
}

TEST_F(EditTest, EnterReportsTheText) {
    Type(L"hi");
    listener.mLog.clear();
    edit.KeyDown(13);
    ASSERT_FALSE(listener.mLog.empty());
    // Looks at the first entry alone: the report must come first, and whatever is logged after it
    // is left open.
    EXPECT_EQ("enter 5 hi", listener.mLog.front());
}

TEST_F(EditTest, ARefusedChangeLeavesTextCursorAndSelectionAsTheyWere) {
    edit.SetText(L"abc");
    // Set after SetText, so the veto applies to the keys. Typing and backspace would both have
    // replaced the selected "abc", and neither may leave a trace in text, cursor or anchor.
    listener.mAllowText = false;
    Type(L"x");
    edit.KeyDown(8);
    EXPECT_EQ("abc", Text());
    EXPECT_EQ(3, edit.mCursorPos);
    EXPECT_EQ(0, edit.mHilitePos);
}

TEST_F(EditTest, CopyAndCutPutTheSelectedCharactersOnTheClipboardUnchanged) {
    // Mixes an accented letter, two CJK characters and an emoji beyond 16 bits, so a conversion
    // that loses or splits characters shows up in the comparison.
    const std::wstring text = L"Zo\u00EB \u540D\u5B57 \U0001F600";
    edit.SetText(text);
    Ctrl(kCtrlC);
    EXPECT_EQ(text, UTF8ToWString(services->mClipboard));
    EXPECT_EQ(0, edit.mHilitePos) << "copy keeps the selection";

    // Home followed by three Shift+right steps selects positions 0 to 3, the word before the
    // space. Cutting it leaves the cursor at 0.
    edit.KeyDown(36);
    app.Input().Hold(16);
    edit.KeyDown(39);
    edit.KeyDown(39);
    edit.KeyDown(39);
    app.Input().Release(16);
    Ctrl(kCtrlX);
    EXPECT_EQ(L"Zo\u00EB", UTF8ToWString(services->mClipboard));
    EXPECT_EQ(text.substr(3), edit.GetText());
    EXPECT_EQ(0, edit.mCursorPos);

    // Without a selection nothing is copied.
    const int before = services->mSetCount;
    // The cut has removed the selection, so this copy has nothing to take and must not overwrite
    // the clipboard, not even with an empty text.
    Ctrl(kCtrlC);
    EXPECT_EQ(before, services->mSetCount);
}

TEST_F(EditTest, PasteStopsAtTheLineEndSkipsRefusedCharactersAndKeepsTheMaximumLength) {
    services->mClipboard = "0123456789";
    // Ten characters are on the clipboard and five fit: the paste is cut to the first five, not
    // refused as a whole.
    edit.SetMaxChars(5);
    Ctrl(kCtrlV);
    EXPECT_EQ("01234", Text());
    EXPECT_EQ(5, edit.mCursorPos);

    EditWidget other(2, &listener);
    other.SetFont(&font);
    other.Resize(IRect(0, 0, 400, 30));
    font.mMissing.insert(L'#');
    listener.mRefused.insert(L'!');
    // The font lacks '#', the listener refuses '!' and the line end stops the paste, so "a#b!c"
    // gives "abc" and "def" is never reached. FixedFont does hold the line end characters, so it
    // is not the font that stops them.
    services->mClipboard = "a#b!c\r\ndef";
    other.SetText(L"xyz");
    app.Input().Hold(17);
    other.KeyChar(kCtrlV);
    app.Input().Release(17);
    EXPECT_EQ(L"abc", other.GetText()) << "the selection is replaced";
    // Deleting the selection and inserting the pasted text count as one undo step; a single Ctrl+Z
    // brings back "xyz".
    other.KeyChar(kCtrlZ);
    EXPECT_EQ(L"xyz", other.GetText());

    // A clipboard of refused characters still deletes the selection.
    services->mClipboard = "###";
    other.SetText(L"xyz");
    other.KeyChar(kCtrlV);
    EXPECT_EQ(L"", other.GetText());
}

TEST_F(EditTest, PasswordFieldShowsAndCopiesTheMaskCharacter) {
    edit.SetPasswordChar(L'*');
    edit.SetText(L"secret");
    EXPECT_EQ(L"******", edit.GetDisplayString());
    Ctrl(kCtrlC);
    // Copying hands over the mask, never the secret. GetText still returns the real characters, as
    // the last check shows.
    EXPECT_EQ("******", services->mClipboard);
    Type(L"ab");
    EXPECT_EQ(L"**", edit.GetDisplayString());
    EXPECT_EQ("ab", Text());
}

TEST_F(EditTest, CaretBlinksEveryFortyOneUpdatesWhileFocused) {
    edit.GotFocus();
    ASSERT_TRUE(edit.mShowingCursor);
    // Forty updates leave the caret as it is and the next one flips it. The count then starts
    // again, so another 41 bring it back.
    for (int i = 0; i < 40; ++i)
        edit.Update();
    EXPECT_TRUE(edit.mShowingCursor);
    edit.Update();
    EXPECT_FALSE(edit.mShowingCursor);
    for (int i = 0; i < 41; ++i)
        edit.Update();
    EXPECT_TRUE(edit.mShowingCursor);

    // The caret is showing at this point, so this checks that losing focus hides it at once,
    // without waiting for the next blink.
    edit.LostFocus();
    EXPECT_FALSE(edit.mShowingCursor);
    for (int i = 0; i < 100; ++i)
        edit.Update();
    EXPECT_FALSE(edit.mShowingCursor);
    EXPECT_EQ((std::vector<std::string>{"got 5", "lost 5"}), listener.mLog);
}

TEST_F(EditTest, PixelLimitCutsTheTextWithTheEditFontOrTheWidthCheckFont) {
    // At 10 pixels a character, "abc" takes 30 and a fourth would need 40, which is over 35.
    edit.SetMaxPixels(35);
    Type(L"abcdef");
    EXPECT_EQ("abc", Text());

    EditWidget checked(3, nullptr);
    // Here the limit is measured with the second font: "ab" takes 20 of 25 pixels and "abc" would
    // take 30.
    checked.SetFont(&font, new FixedFont());
    checked.SetMaxPixels(25);
    checked.Resize(IRect(0, 0, 400, 30));
    for (wchar_t c : std::wstring(L"abcd"))
        checked.KeyChar(c);
    EXPECT_EQ(L"ab", checked.GetText());
    // An added font brings its own limit, and the text has to meet both. Backspace leaves "a" at
    // 10 pixels; "az" would be 20, within 25 but over 15, so the z is dropped.
    checked.AddWidthCheckFont(new FixedFont(), 15);
    checked.KeyDown(8);
    checked.KeyChar(L'z');
    EXPECT_EQ(L"a", checked.GetText());
}

TEST_F(EditTest, CursorKeepsInViewAndANarrowFieldNeverScrolls) {
    // 208 wide: the text scrolls once the cursor is 200 pixels past the first visible character.
    Type(std::wstring(19, L'a'));
    // Nineteen characters end at 190, still inside the 200 visible pixels. The twentieth puts the
    // cursor at 200, and that is enough to scroll.
    EXPECT_EQ(0, edit.mLeftPos);
    Type(L"a");
    EXPECT_GT(edit.mLeftPos, 0);
    edit.KeyDown(36);
    EXPECT_EQ(0, edit.mLeftPos);

    EditWidget narrow(4, nullptr);
    narrow.SetFont(&font);
    // 8 pixels are used up by the free space at both sides, so there is no width left to scroll
    // in.
    narrow.Resize(IRect(0, 0, 8, 30));
    for (int i = 0; i < 30; ++i)
        narrow.KeyChar(L'a');
    EXPECT_EQ(0, narrow.mLeftPos);

    // A character wider than the field must not keep the scrolling going.
    EditWidget tight(6, nullptr);
    tight.SetFont(&font);
    tight.Resize(IRect(0, 0, 20, 30));
    tight.KeyChar(L'W');
    tight.KeyChar(L'W');
    // The field has 12 pixels for text and a W takes 40, so the cursor can't come into view behind
    // it. Scrolling has to stop with the last character as the first visible one.
    EXPECT_EQ(1, tight.mLeftPos);
}

TEST_F(EditTest, ClicksPlaceTheCursorAndADoubleClickSelectsTheWord) {
    edit.SetText(L"abc def");
    edit.KeyDown(36);
    // Characters are 10 wide; the cursor goes after a character once x passes its middle + 5.
    edit.MouseDownButton(9, 5, 0, 1);
    EXPECT_EQ(0, edit.mCursorPos);
    edit.MouseDownButton(10, 5, 0, 1);
    EXPECT_EQ(1, edit.mCursorPos);
    edit.MouseUpButton(10, 5, 0, 1);
    // A press sets an anchor, but a release at the same place leaves no selection behind.
    EXPECT_EQ(-1, edit.mHilitePos);

    // The anchor comes from the press at position 1. The fourth character has its middle at 35, so
    // x = 40 just passes it and the cursor goes to 4.
    edit.MouseDrag(40, 5);
    EXPECT_EQ(1, edit.mHilitePos);
    EXPECT_EQ(4, edit.mCursorPos);

    // The last argument is the click count. Two selects the word around the position, here "abc"
    // from 0 to 3.
    edit.MouseDownButton(15, 5, 0, 2);
    EXPECT_EQ(0, edit.mHilitePos);
    EXPECT_EQ(3, edit.mCursorPos);
    // The release selects the word under the release point.
    edit.MouseUpButton(55, 5, 0, 2);
    EXPECT_EQ(4, edit.mHilitePos);
    EXPECT_EQ(7, edit.mCursorPos);
}

// A word is made of the letters the system's locale knows, whatever the process locale is.
TEST_F(EditTest, ADoubleClickSelectsAWordOfTheLocalesLetters) {
    struct Case {
        const char* locale;
        int hilite;
        int cursor;
    };
    const Case cases[] = {
        {"C.UTF-8", 0, 4},
        {"xx_XX.UTF-8", 1, 3}, // a locale the system lacks knows only ASCII letters
    };
    for (const Case& c : cases) {
        // Both rows use the same field, so the locale has to be looked up again after a change,
        // not kept from the first double click.
        services->mLocale = c.locale;
        edit.SetText(L"\u0142\u00F3d\u017A \u017C\u00F3\u0142w"); // łódź żółw
        // x = 15 gives position 1. With C.UTF-8 the whole first word, 0 to 4, is selected. With
        // the unknown locale the first and fourth letters are not letters, so the selection ends
        // at 1 and 3.
        edit.MouseDownButton(15, 5, 0, 2);
        EXPECT_EQ(c.hilite, edit.mHilitePos) << c.locale;
        EXPECT_EQ(c.cursor, edit.mCursorPos) << c.locale;
        edit.MouseUpButton(15, 5, 0, 2);
    }
}

TEST_F(EditTest, EnterAndLeaveSwitchBetweenTextAndPointerCursors) {
    edit.MouseEnter();
    edit.MouseLeave();
    EXPECT_EQ((std::vector<int>{3, 0}), app.Cursors().mCursorCalls);
}

TEST_F(EditTest, DrawShowsTheCaretAsATwoPixelBarInTheHiliteColour) {
    RecordingRenderer renderer;
    ScopedAppRenderer scoped(&renderer);
    Type(L"ab");
    edit.GotFocus();
    Graphics g;
    renderer.ClearCalls();
    edit.Draw(&g);
    const std::vector<std::string> fills = renderer.GetCalls({"FillRectTransformed"});
    ASSERT_EQ(2u, fills.size());
    EXPECT_EQ("fill 0,0,208,30 0xFFFFFFFF", DescribeFill(fills[0]));
    // The caret's x is the 4 free pixels plus 20 for "ab", and its height is the font's 20.
    EXPECT_EQ("fill 24,5,2,20 0xFF000000", DescribeFill(fills[1]));

    // Without focus the box is filled only when the override is set.
    edit.LostFocus();
    renderer.ClearCalls();
    edit.Draw(&g);
    EXPECT_EQ(1u, renderer.GetCalls({"FillRectTransformed"}).size());
}

} // namespace
} // namespace Mivo
