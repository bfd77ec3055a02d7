// EditListener: what an edit field reports to its owner and the questions it asks before it accepts
// keys, characters and every change of its text.
#pragma once

#include <string>

namespace Mivo {

class EditListener {
public:
    virtual ~EditListener() = default;

    // Enter was pressed.
    virtual void EditWidgetText(int id, const std::wstring& text) {
        (void)id, (void)text;
    }
    virtual bool AllowKey(int id, int key) {
        (void)id, (void)key;
        return true;
    }
    virtual bool AllowChar(int id, wchar_t ch) {
        (void)id, (void)ch;
        return true;
    }
    // Asked after every change; false takes the change back. The flag is not read afterwards.
    virtual bool AllowText(int id, const std::wstring& text, bool* flag) {
        (void)id, (void)text;
        if (flag != nullptr)
            *flag = true;
        return true;
    }
    virtual void EditGotFocus(int id) { (void)id; }
    virtual void EditLostFocus(int id) { (void)id; }
};

} // namespace Mivo
