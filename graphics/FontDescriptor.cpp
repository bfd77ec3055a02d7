// Reader of the font descriptor language: keyword lines, quoted character lists, number lists and
// the layer statement with the font metrics.
#include "graphics/FontDescriptor.h"

#include "base/TextUtils.h"
#include "base/Utils.h"

#include <algorithm>
#include <cwctype>

namespace Mivo {

const wchar_t* const kFontLayerKeyword = L"CreateLayer               Main;";

namespace {

const wchar_t* const kQuotesOrClose = L"'\")";
const wchar_t* const kLineBreaks = L"\r\n";

bool IsBlank(const std::wstring& text)
{
    for (wchar_t c : text) {
        if (!std::iswspace(static_cast<wint_t>(c)))
            return false;
    }
    return true;
}

// Only a number out of the int range is refused; anything else converts as StringToInt reads it.
bool ParseNumber(const std::wstring& text, int& value)
{
    return StringToInt(WStringToString(TrimWString(text)), value, 0);
}

class DescriptorReader {
public:
    DescriptorReader(UTFReader& reader, FontDescription& out) : mReader(reader), mOut(out) {}

    bool Run()
    {
        for (;;) {
            std::wstring line;
            wchar_t end = 0;
            // A last line without a line break is not read.
            if (!mReader.ReadUntilAnyChar(line, end, kLineBreaks))
                return true;
            if (line.empty())
                continue;
            bool lineEnded = false;
            if (line == L"Define CharList") {
                if (!ReadCharList())
                    return false;
            } else if (line == L"Define WidthList") {
                if (!ReadNumberList())
                    return false;
            } else if (line == L"Define RectList") {
                if (!ReadGroupList(false))
                    return false;
            } else if (line == L"Define OffsetList") {
                if (!ReadGroupList(true))
                    return false;
            } else if (line == L"Define KerningPairs") {
                // The data ends at a semicolon directly followed by a line feed, which also ends the line.
                if (!mReader.SkipPastString(L";\n"))
                    return false;
                lineEnded = true;
            } else if (line == L"Define KerningValues") {
                if (!mReader.SkipToChar(L';'))
                    return false;
            } else if (line == kFontLayerKeyword) {
                return ReadLayer();
            } else {
                return false;
            }
            if (!lineEnded)
                mReader.SkipToAnyChar(kLineBreaks, end);
        }
    }

private:
    CharData* Glyph(size_t index)
    {
        // Numbers beyond the character list belong to no glyph and are dropped.
        return index < mOut.mGlyphs.size() ? mOut.mGlyphs[index].get() : nullptr;
    }

    bool ReadCharList()
    {
        if (!mReader.SkipToChar(L'('))
            return false;
        for (;;) {
            wchar_t found = 0;
            if (!mReader.SkipToAnyChar(kQuotesOrClose, found))
                return false;
            if (found == L')')
                return true;
            wchar_t ch = 0;
            if (!mReader.ReadChar(ch))
                return false;
            if (!mReader.SkipToAnyChar(kQuotesOrClose, found) || found == L')')
                return false;
            auto glyph = std::make_shared<CharData>();
            glyph->mChar = ch;
            mOut.mGlyphs.push_back(glyph);
        }
    }

    // Reads one number ended by ',' or ')'; blank text just before ')' is no number (an empty list or
    // a trailing comma).
    bool ReadNumber(int& value, bool& present, wchar_t& end)
    {
        std::wstring text;
        if (!mReader.ReadUntilAnyChar(text, end, L",)"))
            return false;
        present = !(end == L')' && IsBlank(text));
        value = 0;
        return !present || ParseNumber(text, value);
    }

    bool ReadNumberList()
    {
        if (!mReader.SkipToChar(L'('))
            return false;
        for (size_t index = 0;;) {
            int value = 0;
            bool present = false;
            wchar_t end = 0;
            if (!ReadNumber(value, present, end))
                return false;
            if (present) {
                if (CharData* glyph = Glyph(index))
                    glyph->mAdvance = value;
                ++index;
            }
            if (end == L')')
                return true;
        }
    }

    // Groups of up to four numbers in parentheses, separated by commas across any number of lines.
    // A rectangle takes all four; an offset the first two, the rest of its group being passed over.
    bool ReadGroupList(bool offsets)
    {
        if (!mReader.SkipToChar(L'('))
            return false;
        for (size_t index = 0;; ++index) {
            wchar_t found = 0;
            if (!mReader.SkipToAnyChar(L"()", found))
                return false;
            if (found == L')')
                return true;
            int values[4] = {0, 0, 0, 0};
            int count = 0;
            for (;;) {
                int value = 0;
                bool present = false;
                wchar_t end = 0;
                if (!ReadNumber(value, present, end))
                    return false;
                if (present)
                    values[count++] = value;
                if (end == L')' || count == 4)
                    break;
            }
            if (CharData* glyph = Glyph(index)) {
                int* fields[4] = {&glyph->mRectX, &glyph->mRectY, &glyph->mRectWidth, &glyph->mRectHeight};
                if (offsets) {
                    fields[0] = &glyph->mOffsetX;
                    fields[1] = &glyph->mOffsetY;
                }
                for (int i = 0; i < (offsets ? std::min(count, 2) : count); ++i)
                    *fields[i] = values[i];
            }
            wchar_t next = 0;
            if (!mReader.SkipWhileAnyChar(L" \t\r\n", next) || next != L',')
                return true;
        }
    }

    bool ReadMetric(const wchar_t* keyword, int& field)
    {
        if (!mReader.SkipPastString(keyword) || !mReader.SkipPastString(L"Main"))
            return false;
        std::wstring text;
        wchar_t end = 0;
        if (!mReader.ReadUntilAnyChar(text, end, L";"))
            return false;
        return ParseNumber(text, field);
    }

    bool ReadLayer()
    {
        wchar_t end = 0;
        std::wstring name;
        if (!mReader.SkipToChar(L'\'') || !mReader.ReadUntilAnyChar(name, end, L"'"))
            return false;
        mOut.mImageName = WStringToUTF8(name);
        if (!ReadMetric(L"LayerSetAscent", mOut.mAscent) ||
            !ReadMetric(L"LayerSetAscentPadding", mOut.mAscentPadding) ||
            !ReadMetric(L"LineSpacingOffset", mOut.mLineSpacingOffset) ||
            !ReadMetric(L"LayerSetPointSize", mOut.mPointSize))
            return false;
        // The layer statement ends the descriptor; whatever follows is ignored.
        mReader.Seek(0, 2);
        return true;
    }

    UTFReader& mReader;
    FontDescription& mOut;
};

} // namespace

bool ReadFontDescription(UTFReader& reader, FontDescription& out)
{
    return DescriptorReader(reader, out).Run();
}

} // namespace Mivo
