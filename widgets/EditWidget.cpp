// EditWidget: keys, clipboard, undo, limits, scrolling, mouse selection, caret blink and drawing of
// the one-line text entry.
#include "widgets/EditWidget.h"

#include "base/ICursorManager.h"
#include "base/InputManager.h"
#include "base/OSServices.h"
#include "base/System.h"
#include "base/TextUtils.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "widgets/EditListener.h"

#include <algorithm>
#include <cstdlib>
#include <locale>

namespace Mivo {

namespace {

// Turns key codes, characters and mouse positions into edits of one string, a caret index and a
// selection anchor, where an anchor of -1 means no selection. KeyDown and KeyChar both end in
// ProcessKey, which edits first, then applies the length and width limits, clamps the caret,
// scrolls, and last asks the listener whether the text may stay. The mouse handlers set caret and
// anchor through GetCharAt. Draw and the measuring code go through GetDisplayString, so a masked
// field never shows its real text, and count from mLeftPos, the first visible character, which
// FocusCursor keeps in step with the caret.
const int kKeyShift = 16;
const int kKeyCtrl = 17;
const int kKeyAlt = 18;
const int kKeyBack = 8;
const int kKeyReturn = 13;
const int kKeyEnd = 35;
const int kKeyHome = 36;
const int kKeyLeft = 37;
const int kKeyRight = 39;
const int kKeyDelete = 46;

// These are control characters, not key codes: Ctrl with a letter gives the letter's place in the
// alphabet, so C is 3, V is 22, X is 24 and Z is 26. ProcessKey tests them before it looks at the
// key.
const wchar_t kCharCopy = 3;
const wchar_t kCharPaste = 22;
const wchar_t kCharCut = 24;
const wchar_t kCharUndo = 26;

int TextWidth(Font* font, const std::wstring& text) { return static_cast<int>(font->StringWidth(text)); }

} // namespace

EditWidget::EditWidget(int id, EditListener* listener)
    : mId(id), mFont(nullptr), mEditListener(listener), mShowingCursor(false), mDrawSelOverride(false),
      mHadDoubleClick(false), mDrawBackground(true), mDrawOutline(true), mCursorPos(0), mHilitePos(-1),
      mBlinkAcc(0), mBlinkDelay(40), mLeftPos(0), mMaxChars(-1), mMaxPixels(-1), mPasswordChar(0),
      mUndoCursor(0), mUndoHilitePos(0), mLastModifyIdx(0) {
    // The array has NUM_COLORS rows whatever is listed, so a colour added without a row here would
    // be zero-filled and start out black.
    static const int kDefaultColors[NUM_COLORS][3] = {
        {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
    SetColorsRGB(kDefaultColors, NUM_COLORS);
    mWantsFocus = true;
}

EditWidget::~EditWidget() { ClearWidthCheckFonts(); }

bool EditWidget::WantsFocus() { return true; }

void EditWidget::ClearWidthCheckFonts() { mWidthCheckList.clear(); }

// Takes ownership of the font: the list entry deletes it when the list is cleared, so the caller
// must not delete it or add the same pointer twice. A maxPixels of zero or less makes the entry
// use the field's own mMaxPixels.
void EditWidget::AddWidthCheckFont(Font* font, int maxPixels) {
    WidthCheck check;
    check.mFont.reset(font);
    check.mMaxPixels = maxPixels;
    mWidthCheckList.push_back(std::move(check));
}

// Drops every width check font added before, so AddWidthCheckFont calls belong after this one. The
// drawing font itself is only borrowed.
void EditWidget::SetFont(Font* font, Font* widthCheckFont) {
    mFont = font;
    ClearWidthCheckFonts();
    if (widthCheckFont != nullptr)
        AddWidthCheckFont(widthCheckFont, -1);
}

// Replaces the text without asking the listener, applying the limits or recording an undo step;
// the limits take effect at the next key that ProcessKey handles.
void EditWidget::SetText(const std::wstring& text, bool leftPosToZero) {
    mString = text;
    mCursorPos = static_cast<int>(mString.size());
    // With the anchor at 0 and the caret at the end the whole new text is selected, so the next
    // typed character replaces it.
    mHilitePos = 0;
    if (leftPosToZero)
        mLeftPos = 0;
    else
        FocusCursor(true);
    WidgetContainer::MarkDirty();
}

std::wstring EditWidget::GetText() { return mString; }

void EditWidget::SetBounds(int x, int y, int width, int height) {
    ResizeTo(static_cast<float>(x), static_cast<float>(y), width, height);
    // The visible width may have changed, so the scroll position is worked out again for the
    // caret.
    FocusCursor(false);
}

const std::wstring& EditWidget::GetDisplayString() {
    if (mPasswordChar == 0)
        return mString;
    // The mask has one character for each character of the text, so indices into either string are
    // interchangeable and it needs rebuilding only when the length changes.
    if (mPasswordDisplayString.size() != mString.size())
        mPasswordDisplayString.assign(mString.size(), mPasswordChar);
    return mPasswordDisplayString;
}

bool EditWidget::IsPartOfWord(wchar_t ch) {
    // Letters of the player's own language count as word characters. The locale is an object of its
    // own rather than the process's: the loader thread reads numbers at the same time.
    std::shared_ptr<OSServices> services = System::GetOSServices();
    const std::locale locale = MakeLocale(services ? services->GetLocaleName() : std::string("C.UTF-8"));
    return std::isalnum(ch, locale) || ch == L'_';
}

// Finds the caret index for a point by comparing x with the middle of each visible character,
// shifted by 5 pixels because the text is drawn 4 pixels in. With characters 10 wide, no scrolling
// and x = 22, the thresholds are 10, 20 and 30, so the result is 2.
int EditWidget::GetCharAt(int x, int /*y*/) {
    if (mFont == nullptr)
        return 0;
    const std::wstring& display = GetDisplayString();
    int result = 0;
    for (int i = mLeftPos; i < static_cast<int>(display.size()); ++i) {
        const int lo = TextWidth(mFont, display.substr(mLeftPos, i - mLeftPos));
        const int hi = TextWidth(mFont, display.substr(mLeftPos, i - mLeftPos + 1));
        if ((lo + hi) / 2 + 5 <= x)
            result = i + 1;
    }
    return result;
}

// Measures the prefix as one string. Callers must make sure mFont is set, because only an index of
// zero or less returns before the font is used.
int EditWidget::DisplayWidthTo(int index) {
    const std::wstring& display = GetDisplayString();
    if (index <= 0)
        return 0;
    return TextWidth(mFont, display.substr(0, static_cast<size_t>(index)));
}

// Scrolls until the caret is in view, by one character at a time or by ten. For 20 characters 10
// wide in a field 100 wide, 92 pixels are usable: with the caret at the end, single steps stop at
// mLeftPos 11, while big jumps go from 0 to 10 to 19 and leave free room for further typing.
void EditWidget::FocusCursor(bool bigJump) {
    const int step = bigJump ? 10 : 1;
    while (mCursorPos < mLeftPos && mLeftPos > 0) {
        mLeftPos = std::max(0, mLeftPos - step);
        MarkDirty();
    }
    if (mFont == nullptr || mWidth < 9)
        return;
    const int lastPos = std::max(0, static_cast<int>(GetDisplayString().size()) - 1);
    // Stops once the text cannot scroll further: a last character wider than the field would
    // otherwise keep this loop going for ever.
    while (mLeftPos < lastPos && DisplayWidthTo(mCursorPos) - DisplayWidthTo(mLeftPos) >= mWidth - 8) {
        mLeftPos = std::min(lastPos, mLeftPos + step);
        MarkDirty();
    }
}

// Cuts characters off the end until the text fits. Without check fonts it is measured in the
// drawing font; with them, each listed font cuts in turn, so the text ends up fitting all that
// have a limit. With a limit of 80 and characters 10 wide, nine characters become eight.
void EditWidget::EnforceMaxPixels() {
    if (mMaxPixels <= 0 && mWidthCheckList.empty())
        return;
    if (mWidthCheckList.empty()) {
        if (mFont == nullptr)
            return;
        while (!mString.empty() && TextWidth(mFont, mString) > mMaxPixels)
            mString.pop_back();
        return;
    }
    for (WidthCheck& check : mWidthCheckList) {
        const int limit = check.mMaxPixels > 0 ? check.mMaxPixels : mMaxPixels;
        if (limit <= 0 || check.mFont == nullptr)
            continue;
        while (!mString.empty() && TextWidth(check.mFont.get(), mString) > limit)
            mString.pop_back();
    }
}

// Selects the word around the caret, leaving the caret just past its last character. In "one two"
// with the caret at 1, the anchor walks back to 0, the caret walks to 2, and the final step makes
// it 3. A caret at the very end selects nothing. In a masked field the mask is examined, so word
// boundaries in the real text are not revealed.
void EditWidget::HiliteWord() {
    const std::wstring display = GetDisplayString();
    const int length = static_cast<int>(display.size());
    if (mCursorPos < 0 || mCursorPos >= length)
        return;
    mHilitePos = mCursorPos;
    while (mHilitePos > 0 && IsPartOfWord(display[mHilitePos - 1]))
        --mHilitePos;
    while (mCursorPos < length - 1 && IsPartOfWord(display[mCursorPos + 1]))
        ++mCursorPos;
    if (mCursorPos < length)
        ++mCursorPos;
}

void EditWidget::PutOnClipboard(const std::wstring& text) {
    std::shared_ptr<OSServices> services = System::GetOSServices();
    // The whole text goes over as UTF-8, so no character is cut down on the way.
    if (services)
        services->SetClipboardText(WStringToUTF8(text));
}

std::wstring EditWidget::TakeClipboardText() {
    std::shared_ptr<OSServices> services = System::GetOSServices();
    return services ? services->GetClipboardText() : std::wstring();
}

void EditWidget::EraseSelection() {
    // The start is read first because it is derived from the caret and the anchor, which are both
    // overwritten below.
    const int start = SelectionStart();
    mString.erase(static_cast<size_t>(start), static_cast<size_t>(SelectionLength()));
    mCursorPos = start;
    mHilitePos = -1;
}

void EditWidget::ProcessKey(int key, wchar_t ch) {
    if (mFont == nullptr)
        return;
    // A modifier pressed alone must not get as far as the end of this method, where the selection
    // could be dropped.
    if (key == kKeyShift || key == kKeyCtrl || key == kKeyAlt)
        return;

    std::shared_ptr<InputManager> input = System::GetInputManager();
    const bool shift = input && input->IsShiftDown();
    const bool ctrl = input && input->IsCtrlDown();
    bool removeHilite = !shift;
    bool bigChange = false;
    // The caret's place before the move becomes the anchor, so a shifted arrow key extends a
    // selection from here. If the caret does not move after all, the anchor equals it and is
    // cleared near the end.
    if (shift && !HasSelection())
        mHilitePos = mCursorPos;

    // The state before the edit serves two purposes: it is put back if the listener refuses the
    // text, and it becomes the undo step after a big change.
    const std::wstring oldString = mString;
    const int oldCursorPos = mCursorPos;
    const int oldHilitePos = mHilitePos;

    if (ch == kCharCopy || ch == kCharCut) {
        if (HasSelection()) {
            // Copying from the display string puts mask characters on the clipboard when the field
            // is masked, not the real text.
            PutOnClipboard(GetDisplayString().substr(static_cast<size_t>(SelectionStart()),
                                                     static_cast<size_t>(SelectionLength())));
            if (ch == kCharCopy) {
                removeHilite = false;
            } else {
                EraseSelection();
                bigChange = true;
            }
        }
    } else if (ch == kCharPaste) {
        const std::wstring clip = TakeClipboardText();
        if (!clip.empty()) {
            std::wstring pasted;
            // Only the first line of the clipboard is taken, and characters the font lacks or the
            // listener refuses are left out one by one. The length limits come later and cut the
            // end of the whole text, not of the pasted part.
            for (wchar_t c : clip) {
                if (c == L'\r' || c == L'\n')
                    break;
                if (mFont->HasCharacter(c) && (mEditListener == nullptr || mEditListener->AllowChar(mId, c)))
                    pasted += c;
            }
            if (HasSelection())
                EraseSelection();
            mCursorPos = std::min(std::max(mCursorPos, 0), static_cast<int>(mString.size()));
            mString.insert(static_cast<size_t>(mCursorPos), pasted);
            mCursorPos += static_cast<int>(pasted.size());
            bigChange = true;
        }
    } else if (ch == kCharUndo) {
        mLastModifyIdx = -1;
        // Swapping rather than copying keeps the current state as the new undo step, so a second
        // undo brings it back. The big change flag stays false, as setting it would overwrite that
        // step.
        std::swap(mString, mUndoString);
        std::swap(mCursorPos, mUndoCursor);
        std::swap(mHilitePos, mUndoHilitePos);
        removeHilite = false;
    } else {
        const std::wstring& display = GetDisplayString();
        const int length = static_cast<int>(display.size());
        switch (key) {
        case kKeyBack:
            if (!mString.empty()) {
                if (HasSelection()) {
                    EraseSelection();
                    bigChange = true;
                } else {
                    if (mCursorPos > 0 && mCursorPos <= static_cast<int>(mString.size()))
                        mString.erase(static_cast<size_t>(mCursorPos - 1), 1);
                    // The caret may become -1 here when it was already at 0; the clamp after the
                    // switch brings it back, and the arrow keys rely on it as well.
                    --mCursorPos;
                    mHilitePos = -1;
                    // Neighbouring edits share one undo step. Backspace at 6 stores 4 and leaves
                    // the caret at 5; the next Backspace finds 5 equal to 4 + 1, so no new step
                    // begins. Backspacing elsewhere does not match and starts one.
                    if (oldCursorPos != mLastModifyIdx + 1)
                        bigChange = true;
                    mLastModifyIdx = oldCursorPos - 2;
                }
            }
            break;
        case kKeyDelete:
            if (!mString.empty()) {
                if (HasSelection()) {
                    EraseSelection();
                    bigChange = true;
                } else {
                    if (mCursorPos >= 0 && mCursorPos < static_cast<int>(mString.size()))
                        mString.erase(static_cast<size_t>(mCursorPos), 1);
                    // Delete leaves the caret where it is, so a run of deletions is recognised by
                    // an unchanged index.
                    if (mCursorPos != mLastModifyIdx)
                        bigChange = true;
                    mLastModifyIdx = mCursorPos;
                }
            }
            break;
        case kKeyReturn:
            if (mEditListener != nullptr)
                mEditListener->EditWidgetText(mId, mString);
            break;
        case kKeyHome:
            mCursorPos = 0;
            break;
        case kKeyEnd:
            mCursorPos = static_cast<int>(mString.size());
            break;
        case kKeyLeft:
            if (ctrl) {
                // Moves back over separators and then over the word before them, to land on that
                // word's first character: in "one two", from 7 to 4 and then to 0.
                while (mCursorPos > 0 && mCursorPos <= length && !IsPartOfWord(display[mCursorPos - 1]))
                    --mCursorPos;
                while (mCursorPos > 0 && mCursorPos <= length && IsPartOfWord(display[mCursorPos - 1]))
                    --mCursorPos;
            } else if (shift || !HasSelection()) {
                --mCursorPos;
            } else {
                mCursorPos = SelectionStart();
            }
            break;
        case kKeyRight:
            if (ctrl) {
                // Both loops look one character ahead and stop one short of the target; the
                // increment below completes the move. In "one two" from 0, the first loop reaches
                // 2, the second 3, and the increment gives 4, the start of "two".
                while (mCursorPos >= 0 && mCursorPos < length - 1 && IsPartOfWord(display[mCursorPos + 1]))
                    ++mCursorPos;
                while (mCursorPos >= 0 && mCursorPos < length - 1 && !IsPartOfWord(display[mCursorPos + 1]))
                    ++mCursorPos;
            }
            if (shift || !HasSelection())
                ++mCursorPos;
            else
                mCursorPos = std::max(mCursorPos, mHilitePos);
            break;
        default:
            // Keys from KeyDown carry a character of 0 and fail this test, so a key without a case
            // of its own inserts nothing and leaves the selection alone.
            if (ch > 31 && TextWidth(mFont, std::wstring(1, ch)) > 0 &&
                (mEditListener == nullptr || mEditListener->AllowChar(mId, ch))) {
                if (!HasSelection()) {
                    // Typing at 5 stores 5 and moves the caret to 6, so the next character matches
                    // 5 + 1 and joins the same undo step.
                    if (mCursorPos != mLastModifyIdx + 1)
                        bigChange = true;
                    mLastModifyIdx = mCursorPos;
                } else {
                    EraseSelection();
                    bigChange = true;
                }
                mCursorPos = std::min(std::max(mCursorPos, 0), static_cast<int>(mString.size()));
                mString.insert(static_cast<size_t>(mCursorPos), 1, ch);
                ++mCursorPos;
                mHilitePos = -1;
                FocusCursor(false);
            } else {
                removeHilite = false;
            }
            break;
        }
    }

    // A limit of -1 means unlimited. Limits run before the clamp below, because they can shorten
    // the text to less than the caret or anchor index.
    if (mMaxChars != -1 && static_cast<int>(mString.size()) > mMaxChars)
        mString.resize(static_cast<size_t>(std::max(mMaxChars, 0)));
    EnforceMaxPixels();
    const int length = static_cast<int>(mString.size());
    mCursorPos = std::min(std::max(mCursorPos, 0), length);
    if (mHilitePos > length)
        mHilitePos = length;
    // Restarting the blink with the caret visible keeps it in sight while it moves.
    if (mCursorPos != oldCursorPos) {
        mBlinkAcc = 0;
        mShowingCursor = true;
    }
    FocusCursor(true);
    if (removeHilite || mHilitePos == mCursorPos)
        mHilitePos = -1;

    bool flag = false;
    // The listener sees the text after the limits have been applied. It is asked even when a key
    // only moved the caret, and a refusal then undoes the move too.
    const bool allowed = mEditListener == nullptr || mEditListener->AllowText(mId, mString, &flag);
    if (!allowed) {
        mString = oldString;
        mCursorPos = oldCursorPos;
        mHilitePos = oldHilitePos;
    } else if (bigChange) {
        mUndoString = oldString;
        mUndoCursor = oldCursorPos;
        mUndoHilitePos = oldHilitePos;
    }
    MarkDirty();
}

void EditWidget::KeyDown(int key) {
    // Letters arrive as characters; Z stays a key so that Ctrl+Z can reach the key table.
    if (key < 65 || key > 89) {
        if (mEditListener == nullptr || mEditListener->AllowKey(mId, key))
            ProcessKey(key, 0);
    }
    Widget::KeyDown(key);
}

void EditWidget::KeyChar(int ch) {
    if (mFont == nullptr)
        return;
    const wchar_t c = static_cast<wchar_t>(ch);
    // For a printable character the listener is asked here and again in ProcessKey, so AllowChar
    // should give the same answer both times.
    if (mFont->HasCharacter(c) && (mEditListener == nullptr || mEditListener->AllowChar(mId, c)))
        ProcessKey(0, c);
}

void EditWidget::MouseEnter() {
    Widget::MouseEnter();
    if (std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCursor(CURSOR_TEXT);
}

void EditWidget::MouseLeave() {
    Widget::MouseLeave();
    if (std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCursor(CURSOR_POINTER);
}

void EditWidget::MouseDownButton(int x, int y, int button, int clicks) {
    Widget::MouseDownButton(x, y, button, clicks);
    mHilitePos = -1;
    mCursorPos = GetCharAt(x, y);
    if (clicks >= 2) {
        // Remembered so that the release selects the word again, since a small drag in between
        // moves the caret and would spoil the selection.
        mHadDoubleClick = true;
        HiliteWord();
    }
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseUpButton(int x, int y, int button, int clicks) {
    Widget::MouseUpButton(x, y, button, clicks);
    if (mHilitePos == mCursorPos)
        mHilitePos = -1;
    if (mHadDoubleClick) {
        mHilitePos = -1;
        mCursorPos = GetCharAt(x, y);
        mHadDoubleClick = false;
        HiliteWord();
    }
    MarkDirty();
}

void EditWidget::MouseDrag(int x, int y) {
    Widget::MouseDrag(x, y);
    // The first drag step fixes the anchor at the pressed position; later steps move only the
    // caret. A drag that ends where it began has its empty selection cleared on release.
    if (mHilitePos == -1)
        mHilitePos = mCursorPos;
    mCursorPos = GetCharAt(x, y);
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::GotFocus() {
    Widget::GotFocus();
    mShowingCursor = true;
    mBlinkAcc = 0;
    MarkDirty();
    if (std::shared_ptr<InputManager> input = System::GetInputManager())
        input->BeginTextInput(this);
    if (mEditListener != nullptr)
        mEditListener->EditGotFocus(mId);
}

void EditWidget::LostFocus() {
    Widget::LostFocus();
    mShowingCursor = false;
    MarkDirty();
    if (std::shared_ptr<InputManager> input = System::GetInputManager())
        input->EndTextInput();
    if (mEditListener != nullptr)
        mEditListener->EditLostFocus(mId);
}

void EditWidget::Update() {
    Widget::Update();
    // The counter must exceed the delay, so with the default of 40 the caret changes on every 41st
    // update while the field has focus.
    if (mHasFocus && ++mBlinkAcc > mBlinkDelay) {
        mShowingCursor = !mShowingCursor;
        mBlinkAcc = 0;
        MarkDirty();
    }
}

void EditWidget::MarkDirty() {
    // A see-through background means what lies below must be drawn again too.
    if (GetColor(COLOR_BKG).mAlpha == 255)
        WidgetContainer::MarkDirty();
    else
        WidgetContainer::MarkDirtyFull();
}

// Draws the same text at the same place in both passes; only the clip and the colours differ, so
// highlighted letters line up exactly with the plain ones beneath.
void EditWidget::DrawTextPass(Graphics* g, const IRect& clip, bool hilite) {
    const TRect<float> savedClip = g->GetClipRect();
    std::unique_ptr<Graphics> pass(g->Create());
    pass->SetFont(mFont);
    pass->ClipRect(static_cast<float>(clip.mX), static_cast<float>(clip.mY), static_cast<float>(clip.mWidth),
                   static_cast<float>(clip.mHeight));
    if (hilite) {
        pass->SetColor(GetColor(COLOR_HILITE));
        pass->FillRect(static_cast<float>(clip.mX), static_cast<float>(clip.mY), static_cast<float>(clip.mWidth),
                       static_cast<float>(clip.mHeight));
        pass->SetColor(GetColor(COLOR_HILITE_TEXT));
    } else {
        pass->SetColor(GetColor(COLOR_TEXT));
    }
    const std::wstring& display = GetDisplayString();
    std::wstring shown = mLeftPos < static_cast<int>(display.size()) ? display.substr(static_cast<size_t>(mLeftPos))
                                                                     : std::wstring();
    // Centres the line vertically and adds the ascent to reach the baseline: a field 30 high with
    // a font 20 high and an ascent of 16 gives 5 + 16 = 21.
    const int textY = (mHeight - static_cast<int>(mFont->GetHeight())) / 2 + static_cast<int>(mFont->GetAscent());
    pass->DrawString(shown, 4.0f, static_cast<float>(textY), -1, nullptr);
    pass.reset();
    g->SetClipRect(savedClip);
}

void EditWidget::Draw(Graphics* g) {
    if (mFont == nullptr)
        return;
    if (mDrawBackground) {
        g->SetColor(GetColor(COLOR_BKG));
        g->FillRect(0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight));
    }

    // The plain text goes down first, and the second pass paints the selection or caret box over
    // it.
    DrawTextPass(g, IRect(4, 0, mWidth - 8, mHeight), false);

    const int leftWidth = DisplayWidthTo(mLeftPos);
    int c = DisplayWidthTo(mCursorPos) - leftWidth;
    // Without a selection the box is a caret two pixels wide. In the hidden phase of the blink its
    // left edge moves up by two as well, which leaves a box of no width.
    int e = c + 2;
    if (HasSelection())
        e = DisplayWidthTo(mHilitePos) - leftWidth;
    if (!mShowingCursor)
        c += 2;
    const int limit = std::max(0, mWidth - 8);
    // Both edges are held inside the text area, because a selection can reach beyond the visible
    // part on either side.
    c = std::min(std::max(c, 0), limit);
    e = std::min(std::max(e, 0), limit);
    const int fontHeight = static_cast<int>(mFont->GetHeight());
    // The caret may lie on either side of the anchor, hence the smaller edge and the absolute
    // width. Edges 50 and 10 give a box at 14 that is 40 wide.
    const IRect box(std::min(c, e) + 4, (mHeight - fontHeight) / 2, std::abs(e - c), fontHeight);
    DrawTextPass(g, box, mHasFocus || mDrawSelOverride);

    if (mDrawOutline) {
        g->SetColor(GetColor(COLOR_OUTLINE));
        g->DrawRect(0.0f, 0.0f, static_cast<float>(mWidth - 1), static_cast<float>(mHeight - 1));
    }
}

} // namespace Mivo
