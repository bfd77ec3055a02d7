// TextBoxes: where a scene's texts are drawn, line by line, as TRenderableString::Draw lays them out, and what a
// player would read wrong in them: a line broken inside a word, a line off the screen, a text that runs out of
// the picture it is written on (a picture beside it in the same clip whose box holds the text's first line).
#pragma once

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

struct sTextBox {
    float mLeft = 0.0f;
    float mTop = 0.0f;
    float mRight = 0.0f;
    float mBottom = 0.0f;

    float Area() const { return (mRight - mLeft) * (mBottom - mTop); }
    bool Inside(const sTextBox& frame, float slack) const
    {
        return mLeft >= frame.mLeft - slack && mTop >= frame.mTop - slack && mRight <= frame.mRight + slack &&
               mBottom <= frame.mBottom + slack;
    }
    std::string Text() const
    {
        auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
        return "(" + n(mLeft) + ", " + n(mTop) + ")-(" + n(mRight) + ", " + n(mBottom) + ")";
    }
};

// The lines of a text as its wrap gives them, with each line's box on the screen (translation and scale of the
// clip; texts are not turned).
struct sTextLines {
    std::vector<std::wstring> mLines;
    std::vector<sTextBox> mBoxes;
};

inline sTextLines LayOutText(TRenderableString& text, ClipBase& clip)
{
    sTextLines out;
    Font* font = text.GetFont();
    if (font == nullptr || text.GetText().empty())
        return out;
    Graphics g;
    g.SetFont(font);
    g.WrapText(text.GetText(), text.GetWrapWidth(), out.mLines);
    const MivoTransform2D world = clip.GetTransform() ? clip.GetTransform()->GetWorldTransform() : MivoTransform2D();
    const MivoVector2 scale = world.GetScale();
    float lineStart = 0.0f;
    if (text.GetJustification() == TRenderableString::kLeft)
        lineStart = -text.GetWrapWidth() / 2.0f;
    else if (text.GetJustification() == TRenderableString::kRight)
        lineStart = text.GetWrapWidth() / 2.0f;
    const float originX = text.GetXOffset() + lineStart;
    const float originY = text.GetYOffset() - text.GetTextHeight() / 2.0f;
    const float spacing = font->GetLineSpacing();
    for (size_t i = 0; i < out.mLines.size(); ++i) {
        const float width = font->StringWidth(out.mLines[i]);
        float left = originX;
        if (text.GetJustification() == TRenderableString::kCentre)
            left -= width / 2.0f;
        else if (text.GetJustification() == TRenderableString::kRight)
            left -= width;
        const float top = originY - font->GetAscentPadding() + static_cast<float>(i) * spacing;
        const MivoVector2 a = world.TransformPoint(MivoVector2(left, top));
        const MivoVector2 b = world.TransformPoint(MivoVector2(left + width * (scale.x != 0.0f ? 1.0f : 0.0f),
                                                               top + font->GetAscent()));
        out.mBoxes.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    }
    return out;
}

// The line breaks of the wrap that fall inside a word of the text (not at a space or a line end).
inline int BreaksInsideWords(const std::wstring& text, const std::vector<std::wstring>& lines)
{
    int inside = 0;
    size_t at = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        at = text.find(lines[i], at);
        if (at == std::wstring::npos)
            return inside;
        at += lines[i].size();
        const bool atGap = at >= text.size() || text[at] == L' ' || text[at] == L'\n' ||
                           (at > 0 && (text[at - 1] == L' ' || text[at - 1] == L'-'));
        inside += atGap ? 0 : 1;
    }
    return inside;
}

inline bool ShownDeep(const ClipBase& clip)
{
    for (std::shared_ptr<ClipBase> up = clip.GetParent(); up; up = up->GetParent())
        if (!up->IsVisible())
            return false;
    return clip.IsVisible();
}

// The box of a picture drawn centred on its clip; false for a hidden one or one without an image.
inline bool PictureBox(ClipBase& clip, sTextBox& box)
{
    const auto image = std::dynamic_pointer_cast<TImageExRenderable>(clip.GetContent());
    if (!image || !image->IsVisible() || !ShownDeep(clip) || image->GetWidth() <= 0 || !clip.GetTransform())
        return false;
    const MivoTransform2D world = clip.GetTransform()->GetWorldTransform();
    const MivoVector2 at = world.GetTranslation();
    const float w = static_cast<float>(image->GetWidth()) * std::fabs(world.GetScale().x) / 2.0f;
    const float h = static_cast<float>(image->GetHeight()) * std::fabs(world.GetScale().y) / 2.0f;
    box = {at.x - w, at.y - h, at.x + w, at.y + h};
    return true;
}

// Each clip of the scene whose own flag and its parents' show it, from the root down.
template <class Each>
void ForEachShownClip(Scene& scene, const Each& each)
{
    std::vector<std::shared_ptr<ClipBase>> pending;
    if (const std::shared_ptr<ClipBase> root = scene.GetRoot())
        pending.push_back(root);
    while (!pending.empty()) {
        const std::shared_ptr<ClipBase> clip = pending.back();
        pending.pop_back();
        if (!clip->IsVisible())
            continue;
        for (const std::shared_ptr<ClipBase>& child : clip->GetChildren())
            pending.push_back(child);
        each(clip);
    }
}

// What a player would read wrong in the shown texts of the scene, each fault naming the text and its place.
inline std::vector<std::string> TextFaults(Scene& scene, float screenWidth = 1024.0f, float screenHeight = 768.0f)
{
    std::vector<std::string> faults;
    const sTextBox screen{0.0f, 0.0f, screenWidth, screenHeight};
    ForEachShownClip(scene, [&](const std::shared_ptr<ClipBase>& clip) {
        const auto text = std::dynamic_pointer_cast<TRenderableString>(clip->GetContent());
        if (!text || text->GetText().empty() || text->GetFinalColor().mAlpha == 0 || !ShownDeep(*clip))
            return;
        const sTextLines laid = LayOutText(*text, *clip);
        if (laid.mBoxes.empty())
            return;
        const std::string name = "the text \"" + std::string(text->GetText().begin(), text->GetText().end()) +
                                 "\" of " + clip->GetName();
        if (const int cuts = BreaksInsideWords(text->GetText(), laid.mLines); cuts > 0)
            faults.push_back(name + " breaks " + std::to_string(cuts) + " time(s) inside a word");
        sTextBox all = laid.mBoxes.front();
        for (const sTextBox& line : laid.mBoxes)
            all = {std::min(all.mLeft, line.mLeft), std::min(all.mTop, line.mTop), std::max(all.mRight, line.mRight),
                   std::max(all.mBottom, line.mBottom)};
        // Wholly outside (a tab waiting beyond the edge) nothing of it is seen.
        if (all.mRight <= 0.0f || all.mLeft >= screenWidth || all.mBottom <= 0.0f || all.mTop >= screenHeight)
            return;
        if (!all.Inside(screen, 1.0f)) {
            faults.push_back(name + " leaves the screen: " + all.Text());
            return;
        }
        // The picture it is written on: one beside it in its clip (a panel, a tab) whose box holds its first line.
        const std::shared_ptr<ClipBase> parent = clip->GetParent();
        if (!parent)
            return;
        const sTextBox& first = laid.mBoxes.front();
        const float cx = (first.mLeft + first.mRight) / 2.0f;
        const float cy = (first.mTop + first.mBottom) / 2.0f;
        for (const std::shared_ptr<ClipBase>& sibling : parent->GetChildren()) {
            sTextBox frame;
            if (sibling == clip || !PictureBox(*sibling, frame))
                continue;
            if (frame.mRight - frame.mLeft >= screenWidth || cx < frame.mLeft || cx > frame.mRight ||
                cy < frame.mTop || cy > frame.mBottom)
                continue;
            if (!all.Inside(frame, 2.0f))
                faults.push_back(name + " at " + all.Text() + " runs out of the picture of " + sibling->GetName() +
                                 " at " + frame.Text());
        }
    });
    return faults;
}

} // namespace Mivo
