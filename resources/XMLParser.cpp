// The XML pull parser: names and values are cut out of the file buffer in place,
// text is decoded into wide strings with a handful of entities.
#include "resources/XMLParser.h"

#include <algorithm>
#include <cstring>

#include "base/PakInterface.h"
#include "base/Utils.h"

namespace Mivo {

// Hands out start tags, text and end tags one at a time, either from a file held in memory or from
// a list parsed earlier. Names and attribute values are pointers into the byte buffer, ended by a
// zero written over the delimiter behind them, so they live only as long as that buffer. In file
// mode mState tells NextElement what comes next: 0 a tag, 1 the end of a self-closing tag, 2 the
// text behind a start tag. ParseWhole drives a parser through a file and keeps the items with
// their own copy of the bytes, which OpenParsed then replays.
bool XMLAttributeLess::operator()(const char* a, const char* b) const
{
    return (mIgnoreCase ? CompareNoCase(a, b) : std::strcmp(a, b)) < 0;
}

// Attribute names match without regard to case unless the other constructor is given false.
XMLElement::XMLElement() : mAttributes(XMLAttributeLess{true}) {}

XMLElement::XMLElement(bool ignoreCase) : mAttributes(XMLAttributeLess{ignoreCase}) {}

bool XMLElement::FindAttribute(const std::string& name, const char** value) const
{
    auto it = mAttributes.find(name.c_str());
    if (it == mAttributes.end())
        return false;
    if (value != nullptr)
        *value = it->second;
    return true;
}

// Leaves value untouched when the attribute is absent, so a caller can preset a default.
bool XMLElement::GetAttribute(const std::string& name, std::string& value) const
{
    const char* found = nullptr;
    if (!FindAttribute(name, &found))
        return false;
    value = found;
    return true;
}

// Stores the two pointers, not copies, so both strings must outlive the element's use. Unlike
// parsing, which keeps the first value of a repeated name, this replaces it.
void XMLElement::SetAttribute(const char* name, const char* value)
{
    mAttributes[name] = value;
}

void XMLElement::Clear()
{
    mName = nullptr;
    mText.clear();
    mAttributes.clear();
    mKind = kNone;
}

bool CStringCompare(const XMLElement& element, const char* name)
{
    // Text items have a null name and therefore match nothing. The comparison is case-sensitive,
    // whatever the element's attribute rule is.
    return element.mName != nullptr && name != nullptr && std::strcmp(element.mName, name) == 0;
}

// The items of a whole file and the bytes their names and values point into.
class XMLParsedFile {
public:
    struct sItem {
        int mKind = XMLElement::kNone;
        const char* mName = nullptr;
        std::wstring mText;
        // Kept as a list in file order, repeats included; each replay builds the caller's map from
        // it.
        std::vector<std::pair<const char*, const char*>> mAttributes;
    };
    std::string mFileName;
    std::unique_ptr<char[]> mBytes;
    std::vector<sItem> mItems;
};

XMLParser::XMLParser() = default;

XMLParser::~XMLParser()
{
    if (mFile != nullptr)
        PakFileClose(mFile);
}

bool XMLParser::OpenFile(const std::string& name, int encoding, bool forceEncoding)
{
    if (mFile != nullptr)
        PakFileClose(mFile);
    mReader.Release();
    mCutLineFeeds.clear();
    mPendingName = nullptr;

    // The narrow name as it is: widening it byte by byte and back to UTF-8 would change its other bytes.
    mParsed.reset();
    mFile = PakFileOpen(name, "rb");
    if (mFile == nullptr) {
        mHasFailed = true;
        return false;
    }
    mReader.Attach(mFile, encoding);
    if (forceEncoding)
        mReader.SetEncoding(encoding);
    // Names and values are cut out in place, which needs the whole file in one buffer.
    mReader.LoadWholeFile();
    mFileName = name;
    mHasFailed = false;
    mState = 0;
    return true;
}

// Returns null both when the file cannot be opened and when it is malformed; a partly parsed list
// is never handed out.
std::shared_ptr<const XMLParsedFile> XMLParser::ParseWhole(const std::string& name, int encoding, bool forceEncoding)
{
    XMLParser parser;
    if (!parser.OpenFile(name, encoding, forceEncoding))
        return nullptr;
    const auto parsed = std::make_shared<XMLParsedFile>();
    parsed->mFileName = name;
    std::vector<std::pair<const char*, const char*>> attributes;
    // The log receives every attribute, even those this element's map drops as repeats, so the
    // case rule of the element used at replay decides what counts as a repeat.
    parser.mAttributeLog = &attributes;
    XMLElement element(false);
    while (parser.NextElement(&element)) {
        XMLParsedFile::sItem item;
        item.mKind = element.mKind;
        item.mName = element.mName;
        item.mText = element.mText;
        item.mAttributes.swap(attributes);
        parsed->mItems.push_back(std::move(item));
        attributes.clear();
    }
    if (parser.HasFailed())
        return nullptr;

    // The cut names and values move with the bytes into the kept copy.
    const char* const buffer = reinterpret_cast<const char*>(parser.mReader.GetBuffer());
    const size_t size = buffer != nullptr ? static_cast<size_t>(std::max(parser.mReader.GetSize(), 0)) : 0;
    // Copied only after the last item, because parsing writes terminating zeros into the buffer as
    // it goes. The extra byte ends the copy with a zero.
    parsed->mBytes.reset(new char[size + 1]);
    if (size > 0)
        std::memcpy(parsed->mBytes.get(), buffer, size);
    parsed->mBytes[size] = 0;
    // Keeps the offset and changes the base: a name 12 bytes into the reader's buffer ends up 12
    // bytes into mBytes. The null name of a text item stays null.
    const auto moved = [&](const char* at) { return at != nullptr ? parsed->mBytes.get() + (at - buffer) : nullptr; };
    for (XMLParsedFile::sItem& item : parsed->mItems) {
        item.mName = moved(item.mName);
        for (std::pair<const char*, const char*>& attribute : item.mAttributes)
            attribute = {moved(attribute.first), moved(attribute.second)};
    }
    return parsed;
}

// Replay only reads the shared list and keeps its place in mParsedNext, so several parsers can
// walk one list independently.
void XMLParser::OpenParsed(const std::shared_ptr<const XMLParsedFile>& parsed)
{
    if (mFile != nullptr)
        PakFileClose(mFile);
    mFile = nullptr;
    mReader.Release();
    mCutLineFeeds.clear();
    mPendingName = nullptr;
    mParsed = parsed;
    mParsedNext = 0;
    mFileName = parsed ? parsed->mFileName : std::string();
    mHasFailed = false;
    mState = 0;
}

// Separates malformed input from a normal end: NextElement returns false for both, and only
// HasFailed tells them apart.
bool XMLParser::Fail()
{
    mHasFailed = true;
    return false;
}

const char* XMLParser::At(int pos) const
{
    return reinterpret_cast<const char*>(mReader.GetBuffer()) + pos;
}

// Expects the reader to stand just past the delimiter. For "<a>" it stands at 3, so the zero goes
// over the '>' at 2 and the name reads "a". Callers test their saved copy of the delimiter, since
// the buffer no longer has it.
void XMLParser::TerminateBehind()
{
    int pos = mReader.GetPosition() - 1;
    if (pos < 0 || pos >= mReader.GetSize())
        return;
    // A line feed about to be overwritten is remembered, or CountLines would miss it.
    if (mReader.GetBuffer()[pos] == '\n')
        mCutLineFeeds.push_back(pos);
    mReader.PutBackChar(pos, 0);
}

// Gives the 1-based line of the read position. In "<a\nb='1'>" the line feed behind the name has
// become a zero, so the buffer holds none, but the remembered position brings the result to 2.
int XMLParser::CountLines() const
{
    const unsigned char* buffer = mReader.GetBuffer();
    int end = std::min(mReader.GetPosition(), mReader.GetSize());
    int lines = 1;
    if (buffer != nullptr)
        lines += int(std::count(buffer, buffer + std::max(end, 0), '\n'));
    for (int pos : mCutLineFeeds) {
        if (pos < end)
            ++lines;
    }
    return lines;
}

bool XMLParser::NextElement(XMLElement* element)
{
    element->Clear();
    if (mParsed) {
        if (mParsedNext >= mParsed->mItems.size())
            return false;
        const XMLParsedFile::sItem& item = mParsed->mItems[mParsedNext++];
        element->mKind = item.mKind;
        element->mName = item.mName;
        element->mText = item.mText;
        // In the file's order, so a repeated attribute keeps its first value as it did in the file.
        for (const std::pair<const char*, const char*>& attribute : item.mAttributes)
            element->mAttributes.emplace(attribute.first, attribute.second);
        return true;
    }
    if (mReader.GetBuffer() == nullptr)
        return false;
    switch (mState) {
    case 1:
        return ReadEndTag(element);
    case 2:
        return ReadText(element);
    default:
        return ReadTag(element);
    }
}

bool XMLParser::ReadTag(XMLElement* element)
{
    for (;;) {
        // Running out of '<' is the normal end of the file, not a failure. Text behind an end tag
        // is passed over here, as only a start tag leads to ReadText.
        if (!mReader.SkipToByte('<'))
            return false;
        unsigned char c = 0;
        if (!mReader.ReadByte(c))
            return Fail();
        if (c == '?') {
            if (!mReader.SkipToByte('>'))
                return false;
            continue;
        }
        if (c == '!') {
            // Looks for the full closing sequence, so a '>' inside a comment does not end it.
            if (!mReader.SkipPastBytes("-->"))
                return Fail();
            continue;
        }
        if (c == '/')
            return ReadEndTag(element);

        // The byte just read is the first of the name, so step back to include it.
        mReader.Seek(-1, 1);
        int start = mReader.GetPosition();
        unsigned char delimiter = 0;
        if (!mReader.SkipToAnyByte("/> \t\r\n", delimiter))
            return Fail();
        TerminateBehind();
        element->mKind = XMLElement::kStart;
        element->mName = At(start);
        if (delimiter == '>') {
            mState = 2;
            return true;
        }
        if (delimiter == '/') {
            mState = 1;
            mPendingName = element->mName;
            return true;
        }
        return ReadAttributes(element);
    }
}

// Serves both "</a>", entered behind the slash, and the second half of "<a/>", entered behind its
// slash with state 1. In the latter nothing stands before the '>', so the name comes out empty and
// the one saved in mPendingName is used.
bool XMLParser::ReadEndTag(XMLElement* element)
{
    int start = mReader.GetPosition();
    if (!mReader.SkipToByte('>'))
        return Fail();
    TerminateBehind();
    element->mKind = XMLElement::kEnd;
    element->mName = At(start);
    if (element->mName[0] == 0 && mPendingName != nullptr)
        element->mName = mPendingName;
    mPendingName = nullptr;
    mState = 0;
    return true;
}

bool XMLParser::ReadAttributes(XMLElement* element)
{
    unsigned char c = 0;
    if (mSkipAttributes) {
        for (;;) {
            if (!mReader.SkipToAnyByte("/>", c))
                return Fail();
            if (c == '>') {
                mState = 2;
                return true;
            }
            // A slash closes the tag only when '>' follows; otherwise it belongs to a value such
            // as a path. The peeked byte is put back either way, for ReadEndTag or for the next
            // search.
            unsigned char next = 0;
            if (!mReader.ReadByte(next))
                return Fail();
            mReader.Seek(-1, 1);
            if (next == '>') {
                mState = 1;
                mPendingName = element->mName;
                return true;
            }
        }
    }
    for (;;) {
        if (!mReader.SkipWhileAnyByte(" \t\r\n", c))
            return Fail();
        if (c == '>') {
            mState = 2;
            return true;
        }
        if (c == '/') {
            mState = 1;
            mPendingName = element->mName;
            return true;
        }
        mReader.Seek(-1, 1);
        if (!ReadAttribute(element))
            return Fail();
    }
}

// Returns a plain false on bad syntax, which ReadAttributes turns into a failure. Values stay as
// written: entities are decoded in text only.
bool XMLParser::ReadAttribute(XMLElement* element)
{
    int nameStart = mReader.GetPosition();
    unsigned char c = 0;
    if (!mReader.SkipToAnyByte("= \r\n", c))
        return false;
    TerminateBehind();
    if (c != '=') {
        if (!mReader.SkipWhileAnyByte(" \r\n", c) || c != '=')
            return false;
    }
    unsigned char quote = 0;
    if (!mReader.SkipWhileAnyByte(" \r\n", quote) || (quote != '"' && quote != '\''))
        return false;
    int valueStart = mReader.GetPosition();
    // Only the quote character that opened the value closes it, so an apostrophe may stand inside
    // double quotes.
    if (!mReader.SkipToByte(quote))
        return false;
    TerminateBehind();
    // The first value of a repeated attribute stays.
    element->mAttributes.emplace(At(nameStart), At(valueStart));
    if (mAttributeLog != nullptr)
        mAttributeLog->emplace_back(At(nameStart), At(valueStart));
    return true;
}

// Takes the part between '&' and ';'. Unknown names and invalid numbers add nothing. Both "#65"
// and "#x41" give 'A'.
void XMLParser::AppendEntity(const std::string& entity, std::wstring& text) const
{
    if (entity == "quot")
        text += L'"';
    else if (entity == "apos")
        text += L'\'';
    else if (entity == "amp")
        text += L'&';
    else if (entity == "lt")
        text += L'<';
    else if (entity == "gt")
        text += L'>';
    else if (entity == "nbsp")
        text += L' ';
    else if (entity == "cr")
        text += L'\n';
    else if (!entity.empty() && entity[0] == '#') {
        // StringToInt handles decimal directly; the "x" form is rewritten to "0x41" first, and the
        // digit check rejects trailing characters such as in "#x4G".
        int code = 0;
        bool ok = false;
        if (entity.size() > 2 && (entity[1] == 'x' || entity[1] == 'X')) {
            // The standard hexadecimal form, beside the 0x form StringToInt reads.
            ok = HexStringToInt(("0x" + entity.substr(2)).c_str(), code) &&
                 entity.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
        } else {
            ok = StringToInt(entity.c_str() + 1, code, 0);
        }
        // The full code point: a character above 127 is kept as written.
        if (ok && code > 0 && code <= 0x10FFFF)
            text += wchar_t(code);
    }
}

bool XMLParser::NextChar(wchar_t& ch)
{
    // Taken before the read, so that a broken sequence advances by exactly one byte and the loops
    // always make progress.
    int before = mReader.GetPosition();
    bool invalid = false;
    if (mReader.ReadChar(ch, invalid))
        return true;
    if (!invalid)
        return false;
    // A broken sequence shows as one replacement character; what follows its first byte
    // (a "<" perhaps) is read again.
    mReader.Seek(before + 1, 0);
    ch = 0xFFFD;
    return true;
}

// Drops leading white space but keeps trailing: "  Tom &amp; Al <" gives "Tom & Al " with the
// final space. Text cut off by the end of the file is still returned.
bool XMLParser::ReadText(XMLElement* element)
{
    wchar_t ch = 0;
    // Leading white space; a white-space-only run before a tag yields no item.
    do {
        if (!NextChar(ch))
            return false;
    } while (ch == L' ' || ch == L'\n' || ch == L'\t' || ch == L'\r');
    if (ch == L'<') {
        // ReadTag searches for the '<' itself, so it must be unread first.
        mReader.Seek(-1, 1);
        mState = 0;
        return ReadTag(element);
    }

    element->mKind = XMLElement::kText;
    mState = 0;
    bool inEntity = false;
    std::string entity;
    do {
        if (ch == L'<') {
            mReader.Seek(-1, 1);
            return true;
        }
        if (inEntity) {
            if (ch == L';') {
                AppendEntity(entity, element->mText);
                inEntity = false;
            } else {
                entity += char(ch & 0xFF);
            }
        } else if (ch == L'&') {
            inEntity = true;
            entity.clear();
        } else {
            element->mText += ch;
        }
    } while (NextChar(ch));
    return true;
}

// Consumes items up to and including the first end tag of that name, without counting nested
// elements of the same name. Self-closing tags match too, since they also yield an end item. False
// means the input ended or failed first.
bool XMLParser::SkipToEndTag(const char* name)
{
    XMLElement element(false);
    while (NextElement(&element)) {
        if (element.mKind == XMLElement::kEnd && CStringCompare(element, name))
            return true;
    }
    return false;
}

} // namespace Mivo
