// The trophy room's rows: a progress row (title with its count, bar) and a time row (title alone), both with
// icon, description, points and the achieved or failed sign.
#include "game/profile/TrophyRows.h"

#include "game/profile/Trophy.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "resources/ResourceManager.h"

#include <algorithm>

namespace Mivo {

namespace {

// Null until SetTrophyRowFonts runs; the rows of all trophies share this pair.
Font* gListFont = nullptr;
Font* gLargeFont = nullptr;
sTrophyRowImages gImages;

Image* FindImage(const std::string& id)
{
    // HasImage is asked first, so an empty or unknown id gives null and the callers skip the
    // drawing.
    ResourceManager* resources = GetGlobalResourceManager();
    return resources != nullptr && !id.empty() && resources->HasImage(id) ? resources->GetImage(id) : nullptr;
}

void DrawImageAt(Graphics* g, const std::string& id, float x, float y)
{
    if (Image* image = FindImage(id))
        g->DrawImage(image, x, y);
}

// Steps 1 to 6 of both rows; the title line is the caller's.
void DrawRowTop(TrophyBase& trophy, int position, int listTop, Graphics* g, std::wstring title)
{
    // Rows lie 150 apart: position 2 with listTop 40 gives top 340, and the offsets below count
    // from there.
    const float top = static_cast<float>(position * 150 + listTop);
    ResetTrophyRowState(g);
    g->SetFont(gListFont);
    // The icon is centred on (200, top + 130), so one 64 wide starts at x 168.
    if (Image* icon = FindImage(trophy.sIcoNameShown))
        g->DrawImage(icon, 200.0f - icon->GetWidth() / 2.0f, top + 130.0f - icon->GetHeight() / 2.0f);
    // Black is set only after the icon, which is drawn under the white of the reset.
    g->SetColor(Color(0, 0, 0));
    g->DrawString(title, 285.0f, top + 90.0f, -1, nullptr);
    g->DrawStringWordWrapped(trophy.GetDescription(), 285.0f, top + 120.0f, 450.0f, -1, nullptr);
    g->SetFont(gLargeFont);
    std::wstring points = std::to_wstring(trophy.iPoints);
    g->DrawString(points, 785.0f, top + 135.0f, -1, nullptr);
    // Back to white before the caller draws the bar and signs. The reset leaves the font alone, so
    // the list font is set again separately.
    ResetTrophyRowState(g);
    g->SetFont(gListFont);
}

void DrawSigns(const TrophyBase& trophy, int position, int listTop, Graphics* g)
{
    const float top = static_cast<float>(position * 150 + listTop);
    // Both signs use the same place; a free trophy shows neither.
    if (trophy.bFailed)
        DrawImageAt(g, gImages.mFailSign, 650.0f, top + 120.0f);
    if (trophy.bFinished)
        DrawImageAt(g, gImages.mOkSign, 650.0f, top + 120.0f);
}

} // namespace

void SetTrophyRowFonts(Font* listFont, Font* largeFont)
{
    // Only the pointers are kept, so the fonts must outlive the rows drawn with them.
    gListFont = listFont;
    gLargeFont = largeFont;
}

Font* GetTrophyListFont() { return gListFont; }
Font* GetTrophyLargeFont() { return gLargeFont; }

void SetTrophyRowImages(const sTrophyRowImages& images) { gImages = images; }

const sTrophyRowImages& GetTrophyRowImages() { return gImages; }

int TrophyBarWidth(int imageWidth, int total, int required)
{
    if (imageWidth <= 0)
        return 0;
    // Returning here also keeps zero out of the division below.
    if (required <= 0)
        return imageWidth;
    // The product is made in 64 bits so that a large count cannot overflow it. 300 wide with 3 of
    // 4 gives 225; 5 of 4 gives 375, cut to 300.
    const long long width = static_cast<long long>(imageWidth) * std::max(total, 0) / required;
    return static_cast<int>(std::min<long long>(width, imageWidth));
}

void ResetTrophyRowState(Graphics* g)
{
    g->SetColor(Color(255, 255, 255));
    g->SetDrawMode(0);
    g->SetColorizeImages(true);
    g->SetBlendEnabled(true);
    g->SetLinearFilter(true);
    g->SetSnapToPixels(false);
    g->SetWrapMode(WRAP_CLAMP);
}

void ProgressTrophy::DrawRow(int position, int listTop, Graphics* g)
{
    const std::wstring title =
        GetTitle() + L" : " + std::to_wstring(iTotal) + L"/" + std::to_wstring(iRequired);
    DrawRowTop(*this, position, listTop, g, title);
    const float top = static_cast<float>(position * 150 + listTop);
    DrawImageAt(g, gImages.mBarBackground, 285.0f, top + 160.0f);
    // Drawn after its background so that it lies on top. The region starts at the image's left
    // edge and widens with the count; at zero nothing is drawn.
    if (Image* bar = FindImage(gImages.mBar)) {
        const int width = TrophyBarWidth(static_cast<int>(bar->GetWidth()), iTotal, iRequired);
        if (width > 0)
            g->DrawImageRegion(bar, 279.0f, top + 155.0f,
                               TRect<float>(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(bar->GetHeight())));
    }
    DrawSigns(*this, position, listTop, g);
}

void TimeSumTrophy::DrawRow(int position, int listTop, Graphics* g)
{
    // The title goes in without the run count, which this row does not show.
    DrawRowTop(*this, position, listTop, g, GetTitle());
    DrawSigns(*this, position, listTop, g);
}

void TimeEachTrophy::DrawRow(int position, int listTop, Graphics* g)
{
    DrawRowTop(*this, position, listTop, g, GetTitle());
    DrawSigns(*this, position, listTop, g);
}

} // namespace Mivo
