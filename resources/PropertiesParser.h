// PropertiesParser: reads a property file (a spreadsheet workbook saved as XML, or a
// database export) and hands every key and value pair to the application's string table.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class XMLParser;
class XMLElement;

class PropertiesParser {
public:
    using StringSink = std::function<void(const std::string& key, const std::wstring& value)>;

    explicit PropertiesParser(StringSink sink);
    // The application receives the pairs through its AddString (key, value); not owned.
    template <class App>
    explicit PropertiesParser(App* app)
        : PropertiesParser(StringSink([app](const std::string& key, const std::wstring& value) {
              app->AddString(key, value);
          }))
    {
    }
    virtual ~PropertiesParser();
    PropertiesParser(const PropertiesParser&) = delete;
    PropertiesParser& operator=(const PropertiesParser&) = delete;

    // True when the file was read without failure. Pairs read before a failure stay added.
    bool LoadFile(const std::string& fileName);
    // "PropertiesParser::" + what failed first, with its line and file; empty after success.
    const std::string& GetErrorText() const { return mError; }
    bool HasFailed() const { return mHasFailed; }

private:
    void Fail(const std::string& message);
    void ParseDocument();
    // Each level answers false when reading must stop (a failure or the end of the data).
    // Reads one level: childName elements go to child, other elements are skipped whole,
    // text fails, any end tag ends the level.
    using ChildReader = std::function<bool(const XMLElement& element)>;
    bool ParseContainer(const char* childName, const ChildReader& child);
    bool ParseWorkbook();
    bool ParseWorksheet();
    bool ParseTable();
    bool ParseRow();
    bool ParseCell(std::wstring& text);
    bool ParseData(std::wstring& text);
    bool ParseDataroot();
    bool ParseDatabaseRow();
    bool Skip(const XMLElement& element);

    StringSink mSink;
    std::unique_ptr<XMLParser> mXMLParser;
    std::string mError;
    bool mHasFailed = false;
};

} // namespace Mivo
