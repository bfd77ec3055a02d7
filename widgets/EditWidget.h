// EditWidget: the one-line text entry: cursor and selection, horizontal scrolling, password display,
// limits in characters and pixels, one level of undo, the clipboard keys and word selection.
#pragma once

#include "widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class EditListener;
class Font;

class EditWidget : public Widget {
public:
    enum {
        COLOR_BKG = 0,
        COLOR_OUTLINE = 1,
        COLOR_TEXT = 2,
        COLOR_HILITE = 3,
        COLOR_HILITE_TEXT = 4,
        NUM_COLORS = 5
    };

    // A font the text is measured with against a width (-1: the field's maximum pixels).
    struct WidthCheck {
        std::unique_ptr<Font> mFont;
        int mMaxPixels = -1;
    };

    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    virtual void ProcessKey(int key, wchar_t ch);
    virtual void HiliteWord();
    // The field draws with font (not owned) and takes ownership of widthCheckFont, which may be null.
    virtual void SetFont(Font* font, Font* widthCheckFont = nullptr);
    virtual void SetText(const std::wstring& text, bool leftPosToZero = true);
    virtual std::wstring GetText();
    virtual bool IsPartOfWord(wchar_t ch);
    virtual int GetCharAt(int x, int y);
    virtual void SetBounds(int x, int y, int width, int height);
    virtual void FocusCursor(bool bigJump);

    void Update() override;
    void Draw(Graphics* g) override;
    void MarkDirty() override;
    bool WantsFocus() override;
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(int ch) override;
    void KeyDown(int key) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDownButton(int x, int y, int button, int clicks) override;
    void MouseUpButton(int x, int y, int button, int clicks) override;
    void MouseDrag(int x, int y) override;

    void SetMaxChars(int maxChars) { mMaxChars = maxChars; }
    void SetMaxPixels(int maxPixels) { mMaxPixels = maxPixels; }
    void SetPasswordChar(wchar_t ch) { mPasswordChar = ch; }
    const std::wstring& GetDisplayString();
    void ClearWidthCheckFonts();
    // Takes ownership of the font.
    void AddWidthCheckFont(Font* font, int maxPixels = -1);
    void EnforceMaxPixels();
    bool HasSelection() const { return mHilitePos != -1 && mHilitePos != mCursorPos; }

    int mId;
    std::wstring mString;
    std::wstring mPasswordDisplayString;
    Font* mFont;
    std::vector<WidthCheck> mWidthCheckList;
    EditListener* mEditListener;
    bool mShowingCursor;
    bool mDrawSelOverride;
    bool mHadDoubleClick;
    bool mDrawBackground;
    bool mDrawOutline;
    int mCursorPos;
    // The selection runs between this and the cursor; -1 when there is none.
    int mHilitePos;
    int mBlinkAcc;
    int mBlinkDelay;
    int mLeftPos;
    int mMaxChars;
    int mMaxPixels;
    wchar_t mPasswordChar;
    std::wstring mUndoString;
    int mUndoCursor;
    int mUndoHilitePos;
    int mLastModifyIdx;

private:
    void PutOnClipboard(const std::wstring& text);
    std::wstring TakeClipboardText();
    int SelectionStart() const { return mHilitePos < mCursorPos ? mHilitePos : mCursorPos; }
    int SelectionLength() const { return mHilitePos < mCursorPos ? mCursorPos - mHilitePos : mHilitePos - mCursorPos; }
    void EraseSelection();
    int DisplayWidthTo(int index);
    void DrawTextPass(Graphics* g, const IRect& clip, bool hilite);
};

} // namespace Mivo
