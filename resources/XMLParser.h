// XMLParser: the small pull parser under every XML reader of the game, and
// XMLElement, the item it hands out (start tag, end tag or text run).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/TextUtils.h"

namespace Mivo {

struct PakFile;
class XMLParsedFile;

// Attribute-name order of an element: case-insensitive by default, byte by byte on request.
struct XMLAttributeLess {
    bool mIgnoreCase = true;
    bool operator()(const char* a, const char* b) const;
};

class XMLElement {
public:
    enum Kind : int { kNone = 0, kStart = 1, kEnd = 2, kText = 3 };

    // Attribute names compared without regard to case.
    XMLElement();
    // ignoreCase false compares attribute names byte by byte.
    explicit XMLElement(bool ignoreCase);

    bool FindAttribute(const std::string& name, const char** value) const;
    bool GetAttribute(const std::string& name, std::string& value) const;
    // Stores both pointers as given; the caller keeps the texts alive as long as the element.
    void SetAttribute(const char* name, const char* value);
    void Clear();

    // Zero-terminated, inside the parser's buffer; null for text items.
    const char* mName = nullptr;
    std::wstring mText;
    std::map<const char*, const char*, XMLAttributeLess> mAttributes;
    int mKind = kNone;
};

// True when the element's name equals name byte for byte (false for text items).
bool CStringCompare(const XMLElement& element, const char* name);
inline bool CStringCompare(const XMLElement* element, const char* name)
{
    return element != nullptr && CStringCompare(*element, name);
}

class XMLParser {
public:
    enum Encoding : int { kBytes = 1, kUTF8 = 2, kUTF16 = 3 };

    XMLParser();
    virtual ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Reads the whole file through the file layer. A byte-order mark chooses the encoding
    // unless force is set (it is skipped either way). False (error flag set) when it does not open.
    bool OpenFile(const std::string& name, int encoding = kBytes, bool forceEncoding = true);
    // Reads and parses the whole file at once, for readers that take the same file many times in a run.
    // Null when it does not open or does not parse to its end.
    static std::shared_ptr<const XMLParsedFile> ParseWhole(const std::string& name, int encoding = kBytes,
                                                           bool forceEncoding = true);
    // Hands out the items of a file parsed before, as OpenFile on that file would have; the file is not read.
    void OpenParsed(const std::shared_ptr<const XMLParsedFile>& parsed);
    // The next item; false at the end of the data or on a syntax error (error flag set).
    bool NextElement(XMLElement* element);
    // Reads on until an end tag of exactly this name; false when the data ends first.
    bool SkipToEndTag(const char* name);

    std::string GetFileName() const { return mFileName; }
    bool HasFailed() const { return mHasFailed; }
    // The parser keeps no message; callers build theirs from the line and file name.
    std::string GetErrorText() const { return std::string(); }
    // 1 plus the line feeds before the read position.
    int CountLines() const;
    void SetSkipAttributes(bool skip) { mSkipAttributes = skip; }

private:
    bool Fail();
    bool ReadTag(XMLElement* element);
    bool ReadEndTag(XMLElement* element);
    bool ReadAttributes(XMLElement* element);
    bool ReadAttribute(XMLElement* element);
    bool ReadText(XMLElement* element);
    // The next character; false only at the end of the data.
    bool NextChar(wchar_t& ch);
    void AppendEntity(const std::string& entity, std::wstring& text) const;
    // Cuts a name or value in place: a zero over the byte just read.
    void TerminateBehind();
    const char* At(int pos) const;

    UTFReader mReader;
    std::string mFileName;
    PakFile* mFile = nullptr;
    bool mHasFailed = false;
    const char* mPendingName = nullptr;
    bool mSkipAttributes = false;
    int mState = 0;
    // Line feeds overwritten by terminators still count as lines.
    std::vector<int> mCutLineFeeds;
    // While parsing whole: the attributes of the current item in the file's order.
    std::vector<std::pair<const char*, const char*>>* mAttributeLog = nullptr;
    // Set by OpenParsed: the items handed out instead of the file's.
    std::shared_ptr<const XMLParsedFile> mParsed;
    size_t mParsedNext = 0;
};

} // namespace Mivo
