// Edit field clipboard round trip through the system clipboard (needs a display): copy from one
// field, paste into another, with characters outside Latin-1 on the way.
#include "support/StandInApp.h"
#include "widgets/EditWidget.h"

#include "app/WinServices.h"
#include "graphics/Font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Mivo {
namespace {

class AnyFont : public Font {
public:
    AnyFont() {
        mHeight = 16;
        mAscent = 12;
    }
    bool Load(const std::string&, const std::string&) override { return true; }
    float StringWidth(const std::wstring& text) override { return 8.0f * static_cast<float>(text.size()); }
    bool HasCharacter(wchar_t) override { return true; }
};

class ClipboardApp : public StandInApp {
public:
    ClipboardApp() { mOSServices = std::make_shared<WinServices>(); }
};

TEST(EditClipboardDisplayTest, CopyAndPasteRoundTripThroughTheSystemClipboard) {
    ClipboardApp app;
    AnyFont font;
    EditWidget source(1, nullptr);
    EditWidget target(2, nullptr);
    for (EditWidget* edit : {&source, &target}) {
        edit->SetFont(&font);
        edit->Resize(IRect(0, 0, 600, 24));
    }
    const std::wstring text = L"Gr\u00FC\u00DFe \u0141\u00F3d\u017A \u540D\u524D \u20AC5";
    source.SetText(text);
    app.Input().Hold(17);
    source.KeyChar(3);
    target.KeyChar(22);
    app.Input().Release(17);
    EXPECT_EQ(text, target.GetText());

    // Cut empties the source and the clipboard still holds the text.
    source.SetText(L"x\u0436y");
    app.Input().Hold(17);
    source.KeyChar(24);
    target.SetText(L"");
    target.KeyChar(22);
    app.Input().Release(17);
    EXPECT_EQ(L"", source.GetText());
    EXPECT_EQ(L"x\u0436y", target.GetText());
}

} // namespace
} // namespace Mivo
